#include "src/customers/CustomerLock.h"
#include "src/customers/CustomerLocksTaken.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Log/CLogWriter.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/HistoryEntries.h"
#include "webservice/WsCallTimeout.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

namespace
{
// Any type-1 row keeps the customer locked, whoever wrote it: the booking
// application keeps its locks in the same table, under the same user ids,
// and a row the user left elsewhere is a lock as well.
const char* const kLockCount = "Select count(1) from LOCKOBJECT where objecttype =1 and objectid = ^1";
// Written only while no row exists, in one statement, and only before its
// deadline: an insert that reaches the database after its call gave up must
// not leave a lock that nobody will release.
const char* const kGuardedInsert =
    "Insert into LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME) select 1, ^1, ^2, ^3^4 where NOT EXISTS "
    "(select 1 from LOCKOBJECT where objecttype = 1 and objectid = ^1) and ^5";
// The lock as other clients take it: a service that refuses the guarded
// form above still takes this one, and the read-back tells whose lock
// stands. Its time is the server's, read just before, so that the row can
// be told for this workstation's.
const char* const kPlainInsert = "Insert into LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME) values (1, ^1, ^2, ^3)";
// Without a deadline, an insert that got no answer may land as long as a
// call is held anywhere on its way: its row is looked for that long.
const int kPlainInsertLandsWithin = 12 * kWsCallTimeoutSeconds;
const char* const kCustomerLockRows =
    "Select USERID as COL1, ^2 as COL2 from LOCKOBJECT where objecttype = 1 and objectid = ^1";
const char* const kReleaseOwnRow =
    "Delete from LOCKOBJECT WHERE objecttype = 1 and objectid = ^1 AND USERID = ^2 AND ^3 = '^4'";

/// The lock time this client took each account's lock with: the row it
/// releases, and no other (another workstation of the same user may hold
/// its own).
std::mutex g_heldLock;
std::map<wxString, wxString> g_heldSince;
const bool g_heldReset = [] {
    RegisterSessionReset([] {
        std::lock_guard<std::mutex> guard(g_heldLock);
        g_heldSince.clear();
    });
    return true;
}();

wxString CustomerLockTimeText()
{
    return IsOracleDialect ? "TO_CHAR(LOCKTIME, 'yyyy-mm-dd hh24:mi:ss')" : "Convert(varchar(20), LOCKTIME, 120)";
}

wxString CustomerLockTimeValue(const wxString& text)
{
    const wxString quoted = "'" + SqlEscape(text) + "'";
    return IsOracleDialect ? "TO_DATE(" + quoted + ", 'yyyy-mm-dd hh24:mi:ss')"
                           : "CONVERT(datetime, " + quoted + ", 120)";
}

/// The server's clock, "yyyy-mm-dd hh:mm:ss", and the same time plus the
/// call time-out (or `after` seconds): the lock's time and its insert's deadline.
bool ReadCustomerLockClock(wxString& now, wxString& deadline, wxString* late = nullptr)
{
    now = ReadServerTime().Left(19);
    std::tm parts{};
    char rest = 0;
    if (std::sscanf(now.utf8_str().data(), "%4d-%2d-%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &rest) != 6)
        return false;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t taken = timegm(&parts);
    const auto format = [](std::time_t seconds) {
        std::tm at{};
        gmtime_r(&seconds, &at);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &at);
        return wxString(text);
    };
    deadline = format(taken + kWsCallTimeoutSeconds);
    if (late)
        *late = format(taken + kPlainInsertLandsWithin);
    return true;
}

/// Deletes the row taken at `lockTime`; sent again once when no answer came
/// (deleting it twice does no harm, leaving it would).
bool ReleaseCustomerRow(const wxString& account, const wxString& user, const wxString& lockTime)
{
    const wxString sql = FillSqlTemplate(kReleaseOwnRow, {account, user, CustomerLockTimeText(), SqlEscape(lockTime)});
    const WriteResult r = RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
    if (r.IsLanded())
        return true;
    if (!r.IsRefused())
        ShowWebserviceError();
    KVLOG("The customer's lock could not be released; whether it is gone is not known", sql);
    return false;
}

/// The user's release of the lock the dialog was opened under. A lost
/// answer is settled by reading whether the row is gone: sent again, a
/// release the user gave up waiting for would hold the window a second time.
/// After a Cancel nothing more goes out, and the user hears that the
/// customer may still be locked.
bool ReleaseHeldCustomerLock(const wxString& account, const wxString& user, const wxString& lockTime)
{
    const wxString sql = FillSqlTemplate(kReleaseOwnRow, {account, user, CustomerLockTimeText(), SqlEscape(lockTime)});
    const auto gone = [&] {
        if (CWsSettlingCalls::WorkCancelled())
            return EndState::Unread;
        std::vector<wxString> users, times;
        if (!RunTwoColumnQuery(FillSqlTemplate(kCustomerLockRows, {account, CustomerLockTimeText()}), users, times))
            return EndState::Unread;
        const bool stays = [&] {
            for (size_t i = 0; i < users.size() && i < times.size(); ++i)
                if (users[i] == user && times[i] == lockTime)
                    return true;
            return false;
        }();
        if (!stays)
            return EndState::There;
        // The release never reached the service: deleting exactly this row
        // twice does no harm, leaving it locks the customer for everyone.
        return RunWrite(WriteCall::Statement(sql), Settle::None()).IsLanded() ? EndState::There : EndState::NotThere;
    };
    const WriteResult r = RunWrite(WriteCall::Statement(sql), Settle::ReadEndState(gone));
    // Nothing to delete: the row went while the dialog was open (an
    // administrator removed it), and no other row is this one.
    if (r.IsLanded() || AnsweredUnchanged(r))
        return true;
    KVLOG("The customer's lock could not be released", sql);
    if (CWsSettlingCalls::WorkCancelled())
    {
        ShowOutcomeNotKnown(_("The wait for the web service was cancelled: the customer's lock may not be released. "
                              "Other users cannot open the customer until your administrator removes its lock."));
        return false;
    }
    WriteWords words;
    words.whether = _("the customer's lock was released");
    words.checkFirst = _("If other users cannot open the customer, your administrator frees it by removing its lock.");
    words.caption = _("Customer Locked Error");
    TellWrite(r, words);
    return false;
}

void RefuseLockedCustomer()
{
    ShowMessage(_("The Customer you are trying to open is Locked."), _("Customer Locked Error"),
                wxOK | wxCENTRE | wxICON_ERROR);
}

enum class Leftover
{
    None,     ///< a lock of someone else, or one that may still be held
    Declined, ///< the user keeps it
    Failed,   ///< its removal was told
    Removed
};

/// A row of the user's own that this workstation recorded, and that no
/// running copy of the program holds, is a leftover of a crash or of a
/// release whose answer got lost: nothing else would ever remove it. Offered
/// to the user only when every row of the account is such a leftover; each
/// goes by its own user and time, so that a lock taken meanwhile stays.
Leftover RemoveLeftoverLocks(const wxString& account, const wxString& user)
{
    std::vector<wxString> recorded = LeftoverCustomerLockTimes(account);
    {
        std::lock_guard<std::mutex> guard(g_heldLock);
        const auto held = g_heldSince.find(account);
        if (held != g_heldSince.end())
            recorded.erase(std::remove(recorded.begin(), recorded.end(), held->second), recorded.end());
    }
    if (recorded.empty())
        return Leftover::None;
    std::vector<wxString> users, times;
    {
        const CQuietReads quiet;
        if (!RunTwoColumnQuery(FillSqlTemplate(kCustomerLockRows, {account, CustomerLockTimeText()}), users, times))
            return Leftover::None;
    }
    if (users.empty() || users.size() != times.size())
        return Leftover::None;
    for (size_t i = 0; i < users.size(); ++i)
        if (users[i] != user || std::find(recorded.begin(), recorded.end(), times[i]) == recorded.end())
            return Leftover::None;
    if (!AskYesNo(wxString::Format(_("The Customer you are trying to open is still locked by you on this "
                                     "workstation since %s: the program ended, or lost its connection, before "
                                     "it could release the lock.\n\nDo you want to release that lock and open "
                                     "the Customer?"),
                                   times.front()),
                  _("Customer Locked Error"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION))
        return Leftover::Declined;
    for (const wxString& time : times)
    {
        const wxString sql =
            FillSqlTemplate(kReleaseOwnRow, {account, user, CustomerLockTimeText(), SqlEscape(time)});
        const WriteResult released = RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
        // Nothing to delete: the row was there when the user was asked, so it
        // went meanwhile (an administrator removed it), as the user asked.
        if (!released.IsLanded() && !AnsweredUnchanged(released))
        {
            KVLOG("The user's leftover customer lock could not be released", sql);
            WriteWords words;
            words.refused = _("Your lock of the Customer could not be released.");
            words.caption = _("Customer Locked Error");
            words.style = wxOK | wxCENTRE | wxICON_ERROR;
            words.whether = _("your lock of the Customer was released");
            words.checkFirst = _("Open the Customer again: while your lock stays, you are asked again.");
            TellWrite(released, words);
            return Leftover::Failed;
        }
        ForgetCustomerLockTaken(account, time);
    }
    KVLOG("The user released a customer lock this workstation had left", account);
    return Leftover::Removed;
}

/// This workstation's record of the row an insert may write: kept while
/// the row may stand, forgotten when it is known not to.
class CRecordedLock
{
public:
    CRecordedLock(const wxString& account, const wxString& lockTime) : m_account(account), m_lockTime(lockTime)
    {
        RecordCustomerLockTaken(account, lockTime);
    }
    ~CRecordedLock()
    {
        if (!m_kept)
            ForgetCustomerLockTaken(m_account, m_lockTime);
    }
    CRecordedLock(const CRecordedLock&) = delete;
    CRecordedLock& operator=(const CRecordedLock&) = delete;
    void Keep() { m_kept = true; }

private:
    const wxString m_account;
    const wxString m_lockTime;
    bool m_kept = false;
};
} // namespace

bool LockCustomer(const wxString& accountId, bool lock)
{
    wxString account;
    if (!SqlCheckedInt(accountId, account))
        return false;
    const wxString user = SqlInt(LoggedInUserId.load());

    if (!lock)
    {
        wxString since;
        {
            std::lock_guard<std::mutex> guard(g_heldLock);
            const auto held = g_heldSince.find(account);
            if (held == g_heldSince.end())
                return true;
            since = held->second;
            g_heldSince.erase(held);
        }
        if (!ReleaseHeldCustomerLock(account, user, since))
            return false;
        ForgetCustomerLockTaken(account, since);
        return true;
    }

    SweepAbandonedLockInserts();
    wxString count;
    if (!RunScalarQuery(FillSqlTemplate(kLockCount, {account}), count) || count.empty())
        return false;
    if (count != "0")
    {
        const Leftover leftover = RemoveLeftoverLocks(account, user);
        if (leftover == Leftover::Removed)
            return LockCustomer(accountId, true);
        if (leftover == Leftover::None)
            RefuseLockedCustomer();
        return false;
    }
    wxString now;
    wxString deadline;
    wxString late;
    if (!ReadCustomerLockClock(now, deadline, &late))
        return false;
    const wxString insert = FillSqlTemplate(
        kGuardedInsert, {account, user, CustomerLockTimeValue(now), IsOracleDialect ? " FROM DUAL" : "",
                         (IsOracleDialect ? "SYSDATE < " : "GETDATE() < ") + CustomerLockTimeValue(deadline)});
    const wxString plainInsert = FillSqlTemplate(kPlainInsert, {account, user, CustomerLockTimeValue(now)});
    // Whatever the insert's answer, the table tells whose lock stands; a
    // lost answer is told only when the table cannot settle it. Only the row
    // this insert wrote is this lock's: the user's by its time, so that the
    // same user's row of another workstation is none of it.
    const wxString rowsSql = FillSqlTemplate(kCustomerLockRows, {account, CustomerLockTimeText()});
    std::vector<wxString> users, times;
    bool read = false;
    const auto readRows = [&] {
        users.clear();
        times.clear();
        read = RunTwoColumnQuery(rowsSql, users, times);
        if (!read)
            return EndState::Unread;
        for (size_t i = 0; i < users.size() && i < times.size(); ++i)
            if (users[i] == user && times[i] == now)
                return EndState::There;
        return EndState::NotThere;
    };
    // Recorded before it is sent: a crash may come at any moment after.
    CRecordedLock recorded(account, now);
    // The guarded insert that ran and found a row inserted nothing: an
    // answer ("not updated"), not a refusal of its form, so the plain insert
    // does not follow it.
    // The guarded insert carries its deadline; the plain one none, so a
    // lost one of its may land as long as a call is held anywhere.
    const WriteResult inserted = RunWrite(WriteCall::Statement(insert), Settle::ReadPastDeadline(readRows),
                                          WriteCall::Statement(plainInsert), Settle::ReadEndState(readRows));
    const bool plain = inserted.plainForm;
    if (plain)
        KVLOG("The service refused the guarded customer lock; it is taken the plain way", insert);
    // The guarded insert answered that it found a row: the rows tell whose.
    const bool foundRow = !plain && AnsweredUnchanged(inserted);
    if (inserted.IsRefused() && !foundRow)
    {
        // Refused in every form: nothing can land later.
        ShowWebserviceError();
        return false;
    }
    if (inserted.IsNotSent())
    {
        TellWrite(inserted, WriteWords());
        return false;
    }
    const bool unanswered = !inserted.IsLanded() && !foundRow;
    if (unanswered && plain)
        deadline = late;
    // Answered (not settled by the rows read back).
    const bool answeredCall = !inserted.settled && (inserted.IsLanded() || foundRow);
    // Its answer was that the row went in.
    const bool updated = answeredCall && inserted.IsLanded();
    // An insert without an answer that the read-back did not find may still
    // land before its deadline, in the name of a client that gave it up.
    const auto mayStillLand = [&] {
        recorded.Keep();
        RememberAbandonedLockInsert(
            FillSqlTemplate(kReleaseOwnRow, {account, user, CustomerLockTimeText(), SqlEscape(now)}), deadline);
    };
    // A Cancel of the insert leaves it unknown as well: what settles it goes
    // out, and settling calls the user cancelled are told by what they may leave.
    CLockInsertSettling settling(
        _("The wait for the web service was cancelled before the customer's lock could be checked. The customer may "
          "remain locked for other users; your administrator frees it by removing its lock."),
        _("Customer Locked Error"));
    if (!inserted.settled)
    {
        // The second read settles the first's failure: only its own is told.
        const CQuietReads quiet;
        readRows();
    }
    if (!read && readRows() == EndState::Unread)
    {
        // A service that refuses the read-back leaves the insert's own answer:
        // a row that went in is the lock, as other clients take it; a guarded
        // insert that found a row met another's lock.
        if (LastDbCallRefused() && answeredCall && !CWsSettlingCalls::WorkCancelled())
        {
            settling.End();
            KVLOG("The service refused the read-back of the customer's lock; the insert's answer stands", insert);
            if (updated)
            {
                recorded.Keep();
                std::lock_guard<std::mutex> guard(g_heldLock);
                g_heldSince[account] = now;
                return true;
            }
            if (!plain)
            {
                RefuseLockedCustomer();
                return false;
            }
        }
        if (unanswered)
            KVLOG("The customer's lock insert got no answer", insert);
        // Not known whether it went in: it must not stay in the user's name.
        const bool released = ReleaseCustomerRow(account, user, now);
        if (unanswered || !released)
            mayStillLand();
        KVLOG("The customer's lock could not be read back; whether it was taken is not known", insert);
        settling.Tell(released);
        return false;
    }
    // Only the row this insert wrote is this lock's; any other row, the
    // user's own among them, is a lock beside it.
    bool ours = false;
    bool others = false;
    for (size_t i = 0; i < users.size(); ++i)
    {
        if (!ours && users[i] == user && i < times.size() && times[i] == now)
            ours = true;
        else
            others = true;
    }
    // The user gave the work up: its lock goes with it.
    if (ours && CWsSettlingCalls::WorkCancelled())
    {
        const bool released = ReleaseCustomerRow(account, user, now);
        if (!released)
            mayStillLand();
        settling.Tell(released);
        return false;
    }
    settling.End();
    if (!ours && unanswered)
        mayStillLand();
    if (ours && !others)
    {
        ForgetAbandonedLockInsert(
            FillSqlTemplate(kReleaseOwnRow, {account, user, CustomerLockTimeText(), SqlEscape(now)}));
        recorded.Keep();
        std::lock_guard<std::mutex> guard(g_heldLock);
        g_heldSince[account] = now;
        return true;
    }
    // Ours went in beside another's: it goes, and a release that got no
    // answer is sent again at the next lock read.
    if (ours && !ReleaseCustomerRow(account, user, now))
        mayStillLand();
    if (others)
        RefuseLockedCustomer();
    else if (unanswered)
        ShowWebserviceError();
    else
        KVLOG("The customer could not be locked", insert);
    return false;
}
