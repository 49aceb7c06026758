#pragma once
/// The customer lock: a LOCKOBJECT row of object type 1 that the booking
/// application keeps as well. A customer's contacts and account notes are
/// opened only while this client holds it.
#include <wx/string.h>

/// Takes (`lock` true) or releases the lock of the account, by its decimal
/// id. Taking it refuses with "The Customer you are trying to open is
/// Locked." while any type-1 row of the account exists, whoever wrote it,
/// and refuses silently when the count cannot be read (the runner has told
/// the user). Releasing removes this user's own row only. False for an id
/// that is not a number; nothing is sent then.
bool LockCustomer(const wxString& accountId, bool lock);
