#pragma once
/// The booking application holds a lock on an order while a user has it
/// open there, and saves the whole order back when it is closed, which can
/// overwrite what production changes meanwhile. Every command that changes
/// an ad (or mails about it) asks here first.
#include <wx/string.h>
#include <vector>

/// True when the command may go on for the ad of this booking order. A
/// locked order is refused ("Ad is Locked. ...") unless the application
/// setting PrefsAppIsSuppressAdLock is exactly "1"; then the user is asked,
/// naming who holds it, and Yes goes on. Shows at most one box. When the
/// lock cannot be read the user has seen the service's error and the
/// command stops: an unread lock is not a free order.
bool OrderLockCheck(const wxString& orderNumber);

/// The same over several rows' orders in list order: the first locked one
/// decides. Its refusal or No stops the command; its Yes ends the checking,
/// so the orders after it are not asked about. A lock that cannot be read
/// stops the command there.
bool OrderLockCheck(const std::vector<wxString>& orderNumbers);
