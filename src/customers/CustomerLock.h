#pragma once
/// The customer lock: a LOCKOBJECT row of object type 1 that the booking
/// application keeps as well. A customer's contacts and account notes are
/// opened only while this client holds it.
#include <wx/string.h>

/// Takes (`lock` true) or releases the lock of the account, by its decimal
/// id. Taking it refuses with "The Customer you are trying to open is
/// Locked." while a type-1 row of another user exists (a row of the user's
/// own, left by a workstation whose answer got lost, keeps nobody out), and
/// refuses silently when the count cannot be read (the runner has told the
/// user). When every row is the user's own, left by this workstation (a
/// crash, a release whose answer got lost; CustomerLocksTaken.h), the user
/// is asked whether to release it: on Yes those rows alone go, and the lock
/// is taken. The insert is guarded and read back: a lost answer is settled by
/// what the table holds, and a row whose outcome stays unknown is deleted
/// again. Releasing removes the row this client took, by its time, and no
/// other. False for an id that is not a number; nothing is sent then.
bool LockCustomer(const wxString& accountId, bool lock);
