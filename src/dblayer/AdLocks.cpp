#include "src/dblayer/AdLocks.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/HeldWebserviceError.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Log/CLogWriter.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/PrintRowNotices.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/HistoryEntries.h"
#include "webservice/WsCallTimeout.h"
#include "webservice/WsSettlingCalls.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

const char* const kAdOpenedLockReason = "Ad is Opened";
const char* const kRestartLockReason = "Restart Ad";
const char* const kFinalOutputLockReason = "Create Final Output";
const char* const kRevertLockReason = "Revert to Version";
const char* const kJobJacketLockReason = "Import Job Jacket";

namespace
{
const int kInternetLockKind = 2;

// Written only while no lock row of the ad exists, in one statement, so two
// users starting the same ad at once can't both get a lock. ^8 narrows an
// internet ad's lock to its unit: the campaign id alone is every unit's. ^9
// is a deadline: an insert that reaches the database after its call gave up
// must not leave a lock that nobody knows of.
const char* const kInsertLockIfFree =
    "Insert Into KV_LockObject (ObjectType, ObjectId, userId, LockTime, ISPREPRINT, REASON, CAMPAIGNUNITID) "
    "SELECT 2, ^1, ^2, ^3,^4,'^5', '^6'^7 WHERE NOT EXISTS (SELECT 1 FROM KV_LockObject WHERE ObjectType = 2 AND "
    "ObjectId = ^1 AND ISPREPRINT = ^4^8) AND ^9";
// The lock as other clients take it: a service that refuses the guarded
// form above still takes this one, and the read-back tells whose lock stands.
const char* const kInsertLock =
    "Insert Into KV_LockObject (ObjectType, ObjectId, userId, LockTime, ISPREPRINT, REASON, CAMPAIGNUNITID) "
    "Values(2, ^1, ^2, ^3,^4,'^5', '^6')";
const char* const kLockRow =
    "SELECT userId AS COL1, ^1 AS COL2, REASON AS COL3 FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = ^2 AND "
    "ISPREPRINT = ^3^4";
const char* const kDeleteLock =
    "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = ^1 AND ISPREPRINT = ^2^3^4";
// Only the reason changes: the lock's holder and time are the session's
// user and start, which the procedure ending it records.
const char* const kMarkLock =
    "UPDATE KV_LockObject SET REASON = '^1' WHERE ObjectType = 2 AND ObjectId = ^2 AND ISPREPRINT = ^3^4^5";

// The marks of a lock whose session is being ended. Each ends with the
// server's time it was made at (kMarkedSince): an ending counts as
// abandoned from when it began, not from when the document was opened.
// Other clients show a lock's reason as it is, so a mark stays short: what
// it says, who made it (a take-over: the taker's user id and workstation,
// so that each taker knows his own mark) and since when.
const char* const kClosingReason = "Closing";
const char* const kTakeOverMark = "Checkin ";
// How earlier builds wrote a take-over's mark; such a lock is read as one.
const char* const kEarlierTakeOverMark = "Force Checkin by ";
const char* const kMarkedSince = " since ";
const size_t kServerTimeLength = 19;  // "yyyy-mm-dd hh:mm:ss"

// A command or an ending holds its lock for about ten calls, one after
// another, each of which its client gives up after the time-out, and for
// the file work between them. A lock of one older than twelve time-outs is
// one its client no longer runs (it crashed, or lost its service for
// good): a take-over may end it then, else the ad would stay locked for
// good. A younger one may still be at work on the ad's files.
const int kAbandonedLockTimeouts = 12;
const int kAbandonedLockSeconds = kAbandonedLockTimeouts * kWsCallTimeoutSeconds;

/// The lock time as text, the way the lock dialogs show it.
wxString LockTimeText()
{
    return IsOracleDialect ? "TO_CHAR(LockTime, 'yyyy-mm-dd hh24:mi:ss')" : "Convert(varchar(20), LockTime, 120)";
}

/// A time text of the server as a date value in SQL, read by its pattern
/// whatever the session's date format or language.
wxString ServerTimeValue(const wxString& text)
{
    const wxString quoted = "'" + SqlEscape(text) + "'";
    return IsOracleDialect ? "TO_DATE(" + quoted + ", 'yyyy-mm-dd hh24:mi:ss')"
                           : "CONVERT(datetime, " + quoted + ", 120)";
}

wxString UnitClause(const CAdLockKey& key)
{
    return key.kind == kInternetLockKind ? " AND CAMPAIGNUNITID = " + key.unit : wxString();
}

/// The clause that names one lock: its holder, its time and its reason.
wxString LockClause(const CAdLock& lock)
{
    return " AND userId = " + SqlInt(lock.userId) + " AND " + LockTimeText() + " = '" + SqlEscape(lock.lockTime) +
           "' AND REASON = '" + SqlEscape(lock.reason) + "'";
}

/// "yyyy-mm-dd hh:mm:ss" read into a calendar time counted as UTC (the
/// server's clock only moves forward here: no zone is involved).
bool ParseServerTime(const wxString& text, std::time_t& seconds)
{
    std::tm parts{};
    char rest = 0;
    if (std::sscanf(text.utf8_str().data(), "%4d-%2d-%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &rest) != 6)
        return false;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    seconds = timegm(&parts);
    return seconds != static_cast<std::time_t>(-1);
}

wxString FormatServerTime(std::time_t seconds)
{
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

/// The database server's clock, "yyyy-mm-dd hh:mm:ss": the time a lock is
/// taken with, and what its deadline counts from.
bool ReadLockClock(wxString& now, std::time_t& seconds)
{
    // The service may add a fraction and a zone (+01:00, -05:00, Z) to the
    // server's local time: the time is what comes before them.
    now = ReadServerTime().Left(19);
    return ParseServerTime(now, seconds);
}

/// The time a lock's command or ending began: an ending's mark carries it,
/// a command's lock was taken then. A mark whose time can't be read (one
/// another client wrote in its own form) counts from the lock's time, else
/// it would never count as abandoned.
wxString EndingBegan(const CAdLock& lock)
{
    const size_t at = lock.reason.rfind(kMarkedSince);
    std::time_t seconds = 0;
    if (at != wxString::npos && lock.reason.length() == at + wxStrlen(kMarkedSince) + kServerTimeLength &&
        ParseServerTime(lock.reason.Mid(at + wxStrlen(kMarkedSince)), seconds))
        return lock.reason.Mid(at + wxStrlen(kMarkedSince));
    return lock.lockTime;
}

/// Whether a lock's reason is a take-over's mark, this build's or an
/// earlier one's.
bool IsTakeOverMark(const wxString& reason)
{
    if (reason.StartsWith(kEarlierTakeOverMark))
        return true;
    // "Checkin <user id> <workstation> since <time>": the id is digits.
    wxString rest;
    if (!reason.StartsWith(kTakeOverMark, &rest) || rest.Find(kMarkedSince) == wxNOT_FOUND)
        return false;
    const wxString id = rest.BeforeFirst(' ');
    return !id.empty() && id.find_first_not_of("0123456789") == wxString::npos;
}

/// The ad's row in the print lists, wherever they are, shows who holds it
/// (0: nobody).
void ShowLockedBy(const wxString& adNumber, bool preprint, int32_t userId)
{
    CPrintRowNotice notice(adNumber, preprint);
    notice.lockedById = userId;
    PostPrintRowNotice(std::move(notice));
}

/// What marking a lock came to.
enum class LockMark
{
    Marked,
    Gone,
    Unknown,
    Refused,  ///< the service refused the mark: the lock is as it was
    NotSent,  ///< the mark never left: the lock is as it was
    Withheld  ///< the user ended the wait before the mark left: the lock is as it was
};

/// Marks the lock `lock` with `mark` and the server's time now as its
/// reason, naming it whole: only one mark can take, and whoever made it
/// knows it is his. `marked` gets the lock as marked; `seen` (when given)
/// the lock the read-back found. `notSent` gets the mark's result when it
/// never left, for the road to tell.
LockMark MarkAdLock(const CAdLockKey& key, const CAdLock& lock, const wxString& markText, CAdLock& marked,
                    CAdLock* seen = nullptr, WriteResult* notSent = nullptr)
{
    wxString now;
    std::time_t seconds = 0;
    if (!ReadLockClock(now, seconds))
        return LockMark::Unknown;
    const wxString mark = markText + kMarkedSince + now;
    marked = lock;
    marked.reason = mark;
    const wxString sql = FillSqlTemplate(
        kMarkLock, {SqlEscape(mark), key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(lock)});
    // A lost answer is settled by the lock read back: marked, the mark
    // landed; still unmarked, it is sent once more (a mark names the lock
    // whole, so a second one changes nothing once the first took).
    CAdLock found;
    bool read = false;
    const auto readBack = [&] {
        read = ReadAdLock(key, found);
        if (read && seen)
            *seen = found;
        return !read ? EndState::Unread
                     : found.SameLock(marked) && found.reason == mark ? EndState::There : EndState::NotThere;
    };
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        read = false;
        const WriteResult r = RunWrite(WriteCall::Statement(sql), Settle::ReadEndState(readBack));
        if (r.IsRefused() && !AnsweredUnchanged(r))
        {
            KVLOG("The service refused the mark of the ad's lock; the session is ended without it", sql);
            return LockMark::Refused;
        }
        // Ended by the user before it left: the ending is given up. A
        // first send whose answer was lost may still land.
        if (r.IsNotSent() && CWsSettlingCalls::WorkCancelled())
            return attempt == 0 ? LockMark::Withheld : LockMark::Unknown;
        if (r.IsNotSent())
        {
            if (notSent)
                *notSent = r;
            return LockMark::NotSent;
        }
        if (r.settled && r.IsLanded())
            return LockMark::Marked;
        // An answer that it was done is checked by the lock read back too:
        // a service may answer so for a statement that changed no row.
        if (r.IsLanded())
        {
            const CWsSettlingCalls settling;
            const EndState state = readBack();
            return state == EndState::There ? LockMark::Marked
                   : state == EndState::Unread ? LockMark::Unknown
                                               : LockMark::Gone;
        }
        // Answered without a change: the lock is no longer as named, not
        // this one's to end.
        if (AnsweredUnchanged(r))
            return readBack() == EndState::Unread ? LockMark::Unknown : LockMark::Gone;
        if (!read)
            return LockMark::Unknown;
        // Anybody else's lock, or another mark: not this one's to end.
        if (!found.SameLock(lock) || found.reason != lock.reason)
            return LockMark::Gone;
        // Unmarked, and the user gave the ending up: it is not sent again.
        if (CWsSettlingCalls::WorkCancelled())
            return LockMark::Unknown;
    }
    return LockMark::Unknown;
}
}  // namespace

bool IsAdNumberForm(const wxString& text)
{
    if (text.empty() || text.length() > 50)
        return false;
    for (wxUniChar c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

std::optional<CAdLock> AdLockOf(const wxString& userId, const wxString& lockTime, const wxString& reason)
{
    // A holder that could not be read, taken as 0, would name nobody's lock:
    // its release would change no row and be taken as done while the lock
    // stays. A stored 0 is read as the holder it names.
    int32_t id = 0;
    if (!ParseDbInteger(userId, id) || id < 0)
        return std::nullopt;
    CAdLock lock;
    lock.userId = id;
    lock.lockTime = lockTime;
    lock.reason = reason;
    return lock;
}

std::optional<CAdLock> ShownAdLockOf(const wxString& userId, const wxString& lockTime, const wxString& reason)
{
    std::optional<CAdLock> lock = AdLockOf(userId, lockTime, reason);
    if (!lock)
    {
        KVLOG("The ad's lock names a holder that is not a user id", userId);
        ShowMessage(_("The lock of the ad could not be read: the service named its holder unreadably. Nothing was "
                      "changed; try again, or ask your administrator to look at the ad's lock."),
                    _("Ad is locked"), wxOK | wxICON_ERROR);
    }
    return lock;
}

bool IsLockOfCommandOrEnding(const wxString& reason)
{
    return reason == kRestartLockReason || reason == kFinalOutputLockReason || reason == kRevertLockReason ||
           reason == kJobJacketLockReason || reason == kClosingReason ||
           reason.StartsWith(wxString(kClosingReason) + kMarkedSince) || IsTakeOverMark(reason);
}

wxString AdLockAbandonedFrom(const CAdLock& lock)
{
    std::time_t taken = 0;
    return ParseServerTime(EndingBegan(lock), taken) ? FormatServerTime(taken + kAbandonedLockSeconds) : wxString();
}

bool IsAbandonedAdLock(const CAdLock& lock)
{
    std::time_t taken = 0, now = 0;
    wxString clock;
    return IsLockOfCommandOrEnding(lock.reason) && ParseServerTime(EndingBegan(lock), taken) &&
           ReadLockClock(clock, now) && now - taken >= kAbandonedLockSeconds;
}

CAdLockKey PrintAdLockKey(const wxString& adId, bool preprint)
{
    CAdLockKey key;
    key.kind = preprint ? 1 : 0;
    if (!SqlCheckedInt(adId, key.objectId))
        key.objectId.clear();
    return key;
}

namespace
{
/// Every lock row the ad has (a plain insert beside another's leaves two).
bool ReadAdLocks(const CAdLockKey& key, std::vector<CAdLock>& locks)
{
    const wxString sql = FillSqlTemplate(kLockRow, {LockTimeText(), key.objectId, SqlInt(key.kind), UnitClause(key)});
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::vector<wxString> users, times, reasons;
        // The second try settles the first's failure: only its own is told.
        std::optional<CQuietReads> quiet;
        if (attempt == 0)
            quiet.emplace();
        if (!RunThreeColumnQuery(sql, users, times, reasons))
            continue;
        locks.clear();
        for (size_t i = 0; i < users.size() && i < times.size() && i < reasons.size(); ++i)
        {
            // A row whose holder can't be read fails the read: it is never
            // taken as nobody's lock, nor as a lock of user 0.
            const std::optional<CAdLock> lock = AdLockOf(users[i], times[i], reasons[i]);
            if (!lock)
            {
                KVLOG("The ad's lock names a holder that is not a user id", users[i]);
                locks.clear();
                return false;
            }
            locks.push_back(*lock);
        }
        return true;
    }
    return false;
}
}  // namespace

bool TakeAdLockForFiles(const CAdLockKey& key, const wxString& reason, CAdLock& taken)
{
    switch (TakeAdLock(key, reason, taken))
    {
    case AdLockResult::Locked:
        return true;
    case AdLockResult::AlreadyLocked:
        ShowMessage(wxString::Format(_("Ad Is Currently Locked, So %s Is not possible"), wxGetTranslation(reason)),
                    wxGetTranslation(reason), wxOK | wxCENTRE);
        return false;
    case AdLockResult::NotLocked:
        break;
    }
    TellAdLockNotTaken(reason);
    return false;
}

void TellAdLockNotTaken(const wxString& reason)
{
    // The user ended the wait: nothing failed that he needs to hear of.
    if (CWsSettlingCalls::WorkCancelled())
    {
        KVLOG("The ad's lock was not taken: the user ended the wait", reason);
        return;
    }
    ShowDatabaseFailure(_("Operation could not be completed due to database error"), _("Application Error"),
                        wxOK | wxCENTRE);
}

bool ReadAdLock(const CAdLockKey& key, CAdLock& holder)
{
    std::vector<CAdLock> locks;
    if (!ReadAdLocks(key, locks))
        return false;
    holder = locks.empty() ? CAdLock() : locks.front();
    return true;
}

AdLockResult TakeAdLock(const CAdLockKey& key, const wxString& reason, CAdLock& taken, CAdLock* holder)
{
    wxString unit;
    if (!key.IsSet() || !SqlCheckedInt(key.unit, unit))
        return AdLockResult::NotLocked;
    SweepAbandonedLockInserts();
    wxString now;
    std::time_t seconds = 0;
    if (!ReadLockClock(now, seconds))
        return AdLockResult::NotLocked;
    CAdLock mine;
    mine.userId = LoggedInUserId;
    mine.lockTime = now;
    mine.reason = reason;
    const wxString deadlineTime = FormatServerTime(seconds + kWsCallTimeoutSeconds);
    wxString lateUntil = deadlineTime;
    const wxString deadline = (IsOracleDialect ? "SYSDATE < " : "GETDATE() < ") + ServerTimeValue(deadlineTime);
    // An insert without an answer that the read-back did not find may still
    // land before its deadline, in the name of a client that gave it up.
    const auto mayStillLand = [&] {
        RememberAbandonedLockInsert(
            FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(mine)}),
            lateUntil);
    };
    const wxString insert = FillSqlTemplate(
        kInsertLockIfFree, {key.objectId, SqlInt(mine.userId), ServerTimeValue(now), SqlInt(key.kind),
                            SqlEscape(reason), unit, IsOracleDialect ? " FROM DUAL" : "", UnitClause(key), deadline});
    const wxString plain = FillSqlTemplate(kInsertLock, {key.objectId, SqlInt(mine.userId), ServerTimeValue(now),
                                                         SqlInt(key.kind), SqlEscape(reason), unit});
    // Whatever the insert's answer, the table tells whose lock stands; only
    // what it tells reaches the user. A lost answer is settled by the rows
    // read back: the guarded insert carries its deadline, the plain one none.
    std::vector<CAdLock> rows;
    bool rowsRead = false;
    const auto readRows = [&] {
        rowsRead = ReadAdLocks(key, rows);
        if (!rowsRead)
            return EndState::Unread;
        for (const CAdLock& row : rows)
            if (row.SameLock(mine) && row.reason == reason)
                return EndState::There;
        return EndState::NotThere;
    };
    // The guarded insert that ran and found the ad locked inserted nothing:
    // an answer ("not updated"), not a refusal of its form, so the plain
    // insert does not follow it.
    // Without its guard the insert has no deadline either: one that got no
    // answer may land as long as a command may hold its lock.
    const WriteResult inserted = RunWrite(WriteCall::Statement(insert), Settle::ReadPastDeadline(readRows),
                                          WriteCall::Statement(plain), Settle::ReadEndState(readRows));
    const bool plainSent = inserted.plainForm;
    const wxString sent = plainSent ? plain : insert;
    if (plainSent)
        KVLOG("The service refused the guarded lock insert; the lock is taken the plain way", insert);
    if (inserted.IsNotSent())
    {
        // Nothing left: no lock can land, and the user hears of the outage.
        TellWrite(inserted, WriteWords());
        return AdLockResult::NotLocked;
    }
    const bool unanswered = !inserted.IsLanded() && !inserted.IsRefused();
    if (unanswered && plainSent)
        lateUntil = FormatServerTime(seconds + kAbandonedLockSeconds);
    // An answer the insert was done (or, guarded, that it found a lock).
    const bool answeredCall = !inserted.settled && (inserted.IsLanded() || AnsweredUnchanged(inserted));
    const bool updated = answeredCall && inserted.IsLanded();
    const bool answered = updated;
    // Settled, the rows were read (or could not be): else they are read now.
    const bool readFailed = inserted.settled && !rowsRead;
    // A Cancel of the insert leaves it unknown as well: what settles it goes
    // out, and settling calls the user cancelled are told by what they may leave.
    CLockInsertSettling settling(_("The wait for the web service was cancelled before the ad's lock could be checked. "
                                   "The ad may remain locked in your name; a forced check-in of the ad frees it."),
                                 _("Ad Lock"));
    if (!rowsRead && (readFailed || !ReadAdLocks(key, rows)))
    {
        // A service that refuses the read-back leaves the insert's own answer:
        // one that landed is the lock, as other clients take it; a guarded
        // one that found a row is another's lock.
        if (LastDbCallRefused() && answeredCall && !CWsSettlingCalls::WorkCancelled())
        {
            KVLOG("The service refused the read-back of the ad's lock; the insert's answer stands", sent);
            if (updated)
            {
                settling.End();
                taken = mine;
                return AdLockResult::Locked;
            }
            if (sent == insert)
            {
                settling.End();
                return AdLockResult::AlreadyLocked;
            }
        }
        // Unknown whether it went in: it must not stay in the user's name.
        const bool released = ReleaseAdLock(key, mine);
        if (unanswered || !released)
            mayStillLand();
        KVLOG("The ad's lock could not be read back; whether it was taken is not known", sent);
        settling.Tell(released);
        return AdLockResult::NotLocked;
    }
    // The lock is this insert's only while it is the ad's only row: a plain
    // insert lands beside another's, and of two such rows neither holds.
    bool ours = false;
    CAdLock found;
    for (const CAdLock& row : rows)
    {
        if (!ours && row.SameLock(mine) && row.reason == reason)
            ours = true;
        else if (!found.IsSet())
            found = row;
    }
    if (ours && found.IsSet())
    {
        KVLOG("The ad's lock went in beside another's; it is taken back", sent);
        if (ReleaseAdLock(key, mine))
            ForgetAbandonedLockInsert(
                FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(mine)}));
        else
            mayStillLand();
    }
    else if (ours)
    {
        found = mine;
        // The user gave the work up: its lock goes with it.
        if (CWsSettlingCalls::WorkCancelled())
        {
            const bool released = ReleaseAdLock(key, found);
            if (!released)
                mayStillLand();
            settling.Tell(released);
            return AdLockResult::NotLocked;
        }
        settling.End();
        ForgetAbandonedLockInsert(
            FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(mine)}));
        taken = found;
        return AdLockResult::Locked;
    }
    settling.End();
    if (unanswered && !ours)
        mayStillLand();
    if (found.IsSet())
    {
        if (holder)
            *holder = found;
        return AdLockResult::AlreadyLocked;
    }
    if (answered)
        KVLOG("The ad could not be locked", sent);
    // Lost and not in the table, or refused in every form it was sent in:
    // the service failed the user.
    if (unanswered || (inserted.IsRefused() && !AnsweredUnchanged(inserted)))
        ShowWebserviceError();
    return AdLockResult::NotLocked;
}

bool KeepReleaseOfLateHandOver(const CAdLockKey& key, const CAdLock& handed, const wxString& ownEntryQuery)
{
    if (!key.IsSet() || !handed.IsSet() || ownEntryQuery.empty())
        return false;
    CAdLock mine = handed;
    mine.userId = LoggedInUserId;
    mine.reason = kAdOpenedLockReason;
    const wxString release =
        FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(mine)}) +
        " AND EXISTS (" + ownEntryQuery + ")";
    // A call held past the time-out runs within as long as a command may
    // hold its lock; after that nothing is left to land. Without the clock
    // that time counts from the next lock read's.
    wxString now;
    std::time_t seconds = 0;
    if (ReadLockClock(now, seconds))
        RememberAbandonedLockInsert(release, FormatServerTime(seconds + kAbandonedLockSeconds));
    else
        RememberAbandonedLockInsertFromNextClock(release, kAbandonedLockSeconds);
    return true;
}

void ForgetReleasesOfLateHandOver(const CAdLockKey& key)
{
    if (!key.IsSet())
        return;
    ForgetAbandonedLockInserts(FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key),
                                                             " AND userId = " + SqlInt(LoggedInUserId) + " AND "}),
                               "' AND REASON = '" + wxString(kAdOpenedLockReason) + "' AND EXISTS (");
}

WriteResult DeleteAdLock(const CAdLockKey& key, const CAdLock& lock)
{
    if (!key.IsSet() || !lock.IsSet())
        return WriteResult::RefusedWith(std::string());
    const wxString sql =
        FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(lock)});
    // Deleting one named lock twice does no harm; leaving it would. An
    // answer that no row went means the lock is not there.
    const WriteResult r = RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
    if (AnsweredUnchanged(r))
        return WriteResult::Done();
    if (!r.IsLanded())
        KVLOG(r.IsUnknown() ? "The ad's lock could not be released; whether it is gone is not known"
                            : "The ad's lock was not released",
              sql);
    return r;
}

bool ReleaseAdLock(const CAdLockKey& key, const CAdLock& lock)
{
    const WriteResult r = DeleteAdLock(key, lock);
    if (r.IsLanded())
        return true;
    if (!r.IsRefused())
        ShowWebserviceError();
    return false;
}

AdLockResult LockAdForEditing(const wxString& adNumber, const wxString& adId, bool preprint, CAdLock& taken,
                              CAdLock* holder)
{
    const AdLockResult result = TakeAdLock(PrintAdLockKey(adId, preprint), kAdOpenedLockReason, taken, holder);
    if (result == AdLockResult::Locked)
        ShowLockedBy(adNumber, preprint, LoggedInUserId.load());
    return result;
}

AdLockResult LockInternetAdForEditing(int32_t campaignId, int32_t campaignUnitId, CAdLock& taken, CAdLock* holder)
{
    CAdLockKey key;
    key.objectId = SqlInt(campaignId);
    key.kind = kInternetLockKind;
    key.unit = SqlInt(campaignUnitId);
    return TakeAdLock(key, kAdOpenedLockReason, taken, holder);
}

void UnlockAdRow(const wxString& adNumber, bool preprint, const CAdLockKey& key, const CAdLock& lock)
{
    if (ReleaseAdLock(key, lock))
        ShowLockedBy(adNumber, preprint, 0);
}

namespace
{
AdSessionEnd EndSessionOfMarkedLock(const wxString& adNumber, const wxString& idleTime, bool preprint, bool forced,
                                    const CAdLockKey& key, const CAdLock& lock, int32_t* sessionKey,
                                    wxString* markedUntil)
{
    // The procedure ends whatever session the ad has: marked, this lock is
    // the only one the ad can have until it is gone.
    const wxString mark = forced ? kTakeOverMark + SqlInt(LoggedInUserId) + " " + WorkStationName()
                                 : wxString(kClosingReason);
    CAdLock marked, seen;
    WriteResult notSent;
    const LockMark marking = MarkAdLock(key, lock, mark, marked, &seen, &notSent);
    // From here on the lock may carry the mark: it stays until the
    // procedure ends it, or until it counts as abandoned.
    const auto mayStayMarked = [&] {
        if (markedUntil)
            *markedUntil = AdLockAbandonedFrom(marked);
        return AdSessionEnd::Unknown;
    };
    switch (marking)
    {
    case LockMark::Marked:
        break;
    case LockMark::Refused:
        // A service that refuses the mark: the session ends as other clients
        // end one, by its procedure alone.
        marked = lock;
        break;
    case LockMark::NotSent:
        // Nothing went out: the lock is as it was, and the user hears of the outage.
        TellWrite(notSent, WriteWords());
        return AdSessionEnd::Failed;
    case LockMark::Gone:
        // The close met a take-over of its lock: the taker ends it, or, should
        // he give the take-over up, gives it back, in the name of a document
        // closed now. Then it goes at this client's next lock read.
        if (!forced && seen.SameLock(lock) && IsTakeOverMark(seen.reason))
            RememberAbandonedLockInsertFromNextClock(
                FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(lock)}),
                kAbandonedLockSeconds);
        return AdSessionEnd::Gone;
    case LockMark::Withheld:
        // A take-over given up before its mark left leaves the holder's
        // lock as it was; a close's lock goes with its document, as below.
        if (forced)
            return AdSessionEnd::Cancelled;
        [[fallthrough]];
    case LockMark::Unknown:
        // The user ended the close's wait before its mark was seen: no end
        // went out, and its document is closed. Its lock goes, marked or not
        // (or never marked: he gave up the clock's read); a mark still on its
        // way then finds no lock.
        if (!forced && CWsSettlingCalls::WorkCancelled())
        {
            const CWsSettlingCalls settling;
            if (ReleaseAdLock(key, lock) && (!marked.IsSet() || ReleaseAdLock(key, marked)))
            {
                ShowLockedBy(adNumber, preprint, 0);
                return AdSessionEnd::Cancelled;
            }
        }
        // A take-over given up before any mark went out leaves the holder's lock as it was.
        if (forced && !marked.IsSet() && CWsSettlingCalls::WorkCancelled())
            return AdSessionEnd::Cancelled;
        // No end went out for the close, and its document is closed: its lock,
        // and its mark should that land, go at this client's next lock read.
        if (!forced)
        {
            RememberAbandonedLockInsertFromNextClock(
                FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(lock)}),
                kAbandonedLockSeconds);
            if (marked.IsSet())
                RememberAbandonedLockInsertFromNextClock(
                    FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(marked)}),
                    kAbandonedLockSeconds);
        }
        KVLOG("The ad's lock could not be read back; whether its session ended is not known", adNumber);
        // Without the clock no mark went out.
        return marked.IsSet() ? mayStayMarked() : AdSessionEnd::Failed;
    }
    // The user ended the wait once the mark went in: the end would not go
    // out, so nothing could land later for the marked lock to wait for. A
    // close's lock goes with its document; a take-over's is its holder's
    // again, as it was.
    const auto givenUp = [&] {
        const CWsSettlingCalls settling;
        // The holder's reason put back on its own marked lock: nobody else
        // sets it, so a lost answer is settled by sending it again.
        if (forced)
        {
            const WriteResult putBack =
                RunWrite(WriteCall::Statement(FillSqlTemplate(kMarkLock, {SqlEscape(lock.reason), key.objectId,
                                                                         SqlInt(key.kind), UnitClause(key),
                                                                         LockClause(marked)})),
                         Settle::SendAgain());
            // Its answer lost, the mark may stay: the user hears until when.
            if (putBack.IsUnknown())
            {
                if (markedUntil)
                    *markedUntil = AdLockAbandonedFrom(marked);
                return AdSessionEnd::GiveBackNotKnown;
            }
            if (!putBack.IsLanded())
                return mayStayMarked();
            return AdSessionEnd::Cancelled;
        }
        if (!ReleaseAdLock(key, marked))
            return mayStayMarked();
        ShowLockedBy(adNumber, preprint, 0);
        return AdSessionEnd::Cancelled;
    };
    if (CWsSettlingCalls::WorkCancelled())
        return givenUp();
    // A lost answer is settled by the marked lock: gone, the procedure ran.
    // Still there, the end may still be on its way: sent again, or the mark
    // removed, it could land later and end whatever lock the ad has then,
    // another holder's, so the marked lock keeps the ad for it.
    bool unread = false;
    const auto markedLockGone = [&] {
        CAdLock now;
        unread = !ReadAdLock(key, now);
        if (unread)
            return EndState::Unread;
        return !now.SameLock(marked) || now.reason != marked.reason ? EndState::There : EndState::NotThere;
    };
    const WriteResult end =
        UpdateSessionAndUnlock(adNumber, idleTime, preprint, forced, Settle::ReadEndState(markedLockGone));
    // The user's Cancel came before the end left: given up as above (a
    // take-over's marked lock is no abandoned one to remove).
    if (end.IsNotSent() && CWsSettlingCalls::WorkCancelled())
        return givenUp();
    if (end.IsUnknown())
    {
        KVLOG(unread ? "The ad's lock could not be read back; whether its session ended is not known"
                     : "The session's end got no answer and its lock stands; whether it is still on its way is not known",
              adNumber);
        return mayStayMarked();
    }
    if (end.IsNotLanded())
    {
        // Refused (or it never left), it can't land later, unless it ran
        // and answered that it did not: the marked lock says which.
        const EndState state = end.IsRefused() ? markedLockGone() : EndState::NotThere;
        if (state == EndState::Unread)
        {
            KVLOG("The ad's lock could not be read back; whether its session ended is not known", adNumber);
            return mayStayMarked();
        }
        if (state == EndState::NotThere)
        {
            // Without the record, at least the lock goes.
            KVLOG("The session's end was not done; the ad's lock is released without it", adNumber);
            if (!ReleaseAdLock(key, marked))
            {
                if (!end.IsNotSent())
                    return mayStayMarked();
                // Nothing went out: the marked lock goes at this client's
                // next lock read, or counts as abandoned.
                RememberAbandonedLockInsertFromNextClock(
                    FillSqlTemplate(kDeleteLock, {key.objectId, SqlInt(key.kind), UnitClause(key), LockClause(marked)}),
                    kAbandonedLockSeconds);
                TellWrite(end, WriteWords());
                return AdSessionEnd::Failed;
            }
            ShowLockedBy(adNumber, preprint, 0);
            if (end.IsNotSent())
            {
                TellWrite(end, WriteWords());
                return AdSessionEnd::Failed;
            }
            return AdSessionEnd::Refused;
        }
    }
    const int32_t session = end.IsLanded() && !end.settled ? end.FirstNumber() : 0;
    ShowLockedBy(adNumber, preprint, 0);
    if (sessionKey)
        *sessionKey = session;
    return AdSessionEnd::Ended;
}
}  // namespace

AdSessionEnd UnlockAndEndSession(const wxString& adNumber, const wxString& idleTime, bool preprint, bool forced,
                                 const CAdLockKey& key, const CAdLock& lock, int32_t* sessionKey, wxString* markedUntil)
{
    if (!key.IsSet() || !lock.IsSet() || !IsAdNumberForm(adNumber))
        return AdSessionEnd::Gone;
    // A lock a command holds, or one being ended already, is no session to
    // end, unless its holder's client is long gone and a take-over ends it.
    if (IsLockOfCommandOrEnding(lock.reason) && !(forced && IsAbandonedAdLock(lock)))
        return AdSessionEnd::Gone;
    // An end whose outcome is not known has its caller's one box, which says
    // the service did not answer: a failed read-back is not told before it.
    CHeldWebserviceError held;
    const AdSessionEnd end = EndSessionOfMarkedLock(adNumber, idleTime, preprint, forced, key, lock, sessionKey,
                                                    markedUntil);
    // A Cancel is the user's own: the calls it cut short are no failure to tell.
    if (end == AdSessionEnd::Unknown || end == AdSessionEnd::Cancelled || end == AdSessionEnd::GiveBackNotKnown)
        held.End();
    else
        held.Tell();
    return end;
}

void ShowSessionEndNotKnown(const wxString& adNumber, const wxString& markedUntil)
{
    // A forced check-in is the only way out before the service acts; the
    // user is told from when it can be done.
    const wxString until = markedUntil.empty() ? wxString(_("a later time")) : markedUntil;
    TellNotKnownCheckingFirst(wxString::Format(_("the editing session of ad %s was ended"), adNumber),
                              wxString::Format(_("The ad stays locked until the service ends its session; if it is "
                                                 "still locked at %s, it can be checked in by force in Ad Lock Status "
                                                 "then."),
                                               until));
}

bool WriteDeadlineCondition(wxString& condition)
{
    wxString now;
    std::time_t seconds = 0;
    if (!ReadLockClock(now, seconds))
        return false;
    condition = (IsOracleDialect ? "SYSDATE < " : "GETDATE() < ") +
                ServerTimeValue(FormatServerTime(seconds + kWsCallTimeoutSeconds));
    return true;
}
