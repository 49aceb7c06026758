#pragma once
/// Lock inserts whose client gave up before they ran. A lock (the ad's, the
/// customer's) is taken with an insert that carries a deadline; when its
/// answer does not come (the user pressed Cancel, or the service stalled)
/// and the read-back finds no row, the insert may still be on its way and
/// land before its deadline: a lock in the name of a client that told its
/// user nothing is locked. The client keeps the delete that names that one
/// row and sends it again at its next lock read, until a delete ran after
/// the deadline had passed on the server's clock (no later insert can
/// land then). What is still owed at the quit is kept beside the preference
/// file: the next run of the same user against the same service sends it.
/// The lock rows stay as other clients read them.
#include "Common/Db/HeldWebserviceError.h"
#include "Common/Db/WebserviceErrors.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/string.h>

#include <cstddef>

/// Remembers the row `deleteSql` removes, which an insert of the logged-in
/// user may still make until the server's time `deadline` ("yyyy-mm-dd
/// hh:mm:ss").
void RememberAbandonedLockInsert(const wxString& deleteSql, const wxString& deadline);

/// The same, when the server's clock could not be read: the deadline is
/// `seconds` after the clock the next sweep reads (later than the true one,
/// never earlier). Until then it is kept by this run only.
void RememberAbandonedLockInsertFromNextClock(const wxString& deleteSql, int seconds);

/// Removes every remembered row of the logged-in user; forgets those whose
/// deadline had passed before their delete ran. Quiet: what fails is logged
/// and tried again next time. Sends nothing while none is remembered.
void SweepAbandonedLockInserts();

/// A lock just taken is named as a remembered row is (the same user in the
/// same second): to the database they are one row, and the lock's own
/// release is what removes it, so the sweep must not.
void ForgetAbandonedLockInsert(const wxString& deleteSql);

/// Forgets every remembered row of the logged-in user whose delete starts
/// with `start` and holds `holding`: rows that are no longer the user's to
/// remove.
void ForgetAbandonedLockInserts(const wxString& start, const wxString& holding);

/// How many are remembered (tests).
size_t AbandonedLockInsertCount();

/// Forgets them all, kept ones too: a new client (tests: a walk's next order).
void ResetAbandonedLockInserts();

/// The next run of the program (tests): what this one remembers is dropped
/// and what it kept is read again.
void StartNextRunOfAbandonedLockInserts();

/// What settles a lock insert whose answer is not known (the read-back, the
/// release): its calls go out even after a Cancel, and their failures are
/// held. When the user cancelled one of them and the row is not known gone,
/// the user hears `mayRemain` (under `caption`): the lock may stand, and
/// what frees it.
class CLockInsertSettling
{
public:
    CLockInsertSettling(const wxString& mayRemain, const wxString& caption);
    CLockInsertSettling(const CLockInsertSettling&) = delete;
    CLockInsertSettling& operator=(const CLockInsertSettling&) = delete;

    /// The settling is over; `released`: the row is known gone. Shows the
    /// held failure's box, or says the lock may remain.
    void Tell(bool released);
    /// The lock was settled: a failure held on the way is not shown.
    void End() { m_held.End(); }

private:
    const CWsSettlingCalls m_settling;
    CHeldWebserviceError m_held;
    const wxString m_mayRemain;
    const wxString m_caption;
};
