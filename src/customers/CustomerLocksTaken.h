#pragma once
/// The customer locks this workstation took, kept beside the preference file
/// until their release landed. LOCKOBJECT does not say which workstation
/// wrote a row: after a crash, or a release whose answer got lost, a row of
/// the user's own keeps the customer locked for good, and only this record
/// tells it apart from the same user's lock on another workstation, which
/// must stay. A record names the user, the service, this host, the running
/// copy of the program and the row's lock time.
#include <wx/string.h>

#include <vector>

/// Records the row the logged-in user takes for `account` at the server's
/// time `lockTime` ("yyyy-mm-dd hh:mm:ss"), before its insert is sent.
void RecordCustomerLockTaken(const wxString& account, const wxString& lockTime);

/// Forgets that row: its release landed, or it never went in.
void ForgetCustomerLockTaken(const wxString& account, const wxString& lockTime);

/// The lock times this host recorded for `account`, of the logged-in user
/// against this service, whose program is no longer running (this run's
/// own included: what it still holds, the caller knows).
std::vector<wxString> LeftoverCustomerLockTimes(const wxString& account);
