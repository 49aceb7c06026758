#include "src/dblayer/AdLocks.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Log/CLogWriter.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/PrintRowNotices.h"

#include <vector>

namespace
{
// Written only while no lock row of the ad exists, in one statement, so two
// users starting the same ad at once can't both get a lock. ^8 narrows an
// internet ad's lock to its unit: the campaign id alone is every unit's.
const char* const kInsertLockIfFree =
    "Insert Into KV_LockObject (ObjectType, ObjectId, userId, LockTime, ISPREPRINT, REASON, CAMPAIGNUNITID) "
    "SELECT 2, ^1, ^2, ^3,^4,'^5', '^6'^7 WHERE NOT EXISTS (SELECT 1 FROM KV_LockObject WHERE ObjectType = 2 AND "
    "ObjectId = ^1 AND ISPREPRINT = ^4^8)";
const char* const kLockHolder =
    "SELECT userId AS COL FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = ^1 AND ISPREPRINT = ^2^3";
const int kInternetLockKind = 2;

const char* const kDeletePreprintLock =
    "DELETE FROM KV_LockObject WHERE ObjectType =2 AND ObjectId = \t\t\t\t\t\t\t\t\t\t(SELECT Id FROM AoPrePrintInfo "
    "WHERE PrePrintNumber = '^1') AND ISPREPRINT = 1";
const char* const kDeleteAdLock =
    "DELETE FROM KV_LockObject WHERE ObjectType =2 AND ObjectId = \t\t\t\t\t\t\t\t\t\t(SELECT Id FROM AOADINFO WHERE "
    "AdNumber = '^1') AND ISPREPRINT = 0 ";

/// The ad's row in the print lists, wherever they are, shows who holds it.
void ShowLockedBy(const wxString& adNumber, bool preprint, const wxString& userName)
{
    CPrintRowNotice notice(adNumber, preprint);
    notice.lockedBy = userName;
    PostPrintRowNotice(std::move(notice));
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

AdLockResult InsertAdLock(const wxString& objectId, int kind, const wxString& campaignUnit, int32_t userId)
{
    // A lock already there is someone's open document (the user's own
    // included): never a second one.
    // Every reader keys an internet lock by campaign and unit; a print ad's by
    // its id alone.
    wxString unit;
    if (kind == kInternetLockKind && !SqlCheckedInt(campaignUnit, unit))
        return AdLockResult::NotLocked;
    const wxString unitClause = kind == kInternetLockKind ? " AND CAMPAIGNUNITID = " + unit : wxString();
    const wxString holderQuery = FillSqlTemplate(kLockHolder, {objectId, SqlInt(kind), unitClause});
    std::vector<wxString> holders;
    if (!RunListQuery(holderQuery, holders))
        return AdLockResult::NotLocked;
    if (!holders.empty())
        return AdLockResult::AlreadyLocked;

    // The server's own clock, in its own dialect: no time text to read back
    // and format, so the insert can't go out without a time.
    const wxString lockTime = IsOracleDialect ? "SYSDATE" : "GETDATE()";
    const wxString insert =
        FillSqlTemplate(kInsertLockIfFree, {objectId, SqlInt(userId), lockTime, SqlInt(kind), "Ad is Opened",
                                            SqlEscape(campaignUnit), IsOracleDialect ? " FROM DUAL" : "", unitClause});
    if (!RunWriteQuery(insert))
    {
        KVLOG("The ad could not be locked", insert);
        return AdLockResult::NotLocked;
    }
    // Whoever was first holds the lock; the other start has lost.
    holders.clear();
    if (!RunListQuery(holderQuery, holders) || holders.empty())
        return AdLockResult::NotLocked;
    wxString holder;
    return SqlCheckedInt(holders.front(), holder) && holder == SqlInt(userId) ? AdLockResult::Locked
                                                                              : AdLockResult::AlreadyLocked;
}

AdLockResult LockAdForEditing(const wxString& adNumber, const wxString& adId, bool preprint)
{
    wxString objectId;
    if (!SqlCheckedInt(adId, objectId))
        return AdLockResult::NotLocked;
    const AdLockResult result = InsertAdLock(objectId, preprint ? 1 : 0, "0", LoggedInUserId);
    if (result == AdLockResult::Locked)
        ShowLockedBy(adNumber, preprint, CUsrUsersTbl::Instance()->GetFullName(LoggedInUserId));
    return result;
}

AdLockResult LockInternetAdForEditing(int32_t campaignId, int32_t campaignUnitId)
{
    return InsertAdLock(SqlInt(campaignId), kInternetLockKind, SqlInt(campaignUnitId), LoggedInUserId);
}

bool UnlockAdRow(const wxString& adNumber, bool preprint, bool skip)
{
    if (skip)
        return false;
    if (!IsAdNumberForm(adNumber))
    {
        KVLOG("Not an ad number; no lock removed", adNumber);
        return false;
    }
    // The cell empties whether or not a lock row was there to delete.
    ShowLockedBy(adNumber, preprint, wxString());
    return DeleteRows(FillSqlTemplate(preprint ? kDeletePreprintLock : kDeleteAdLock, {SqlEscape(adNumber)}));
}

bool UnlockAndEndSession(const wxString& adNumber, const wxString& idleTime, bool preprint, bool forced,
                         int32_t* sessionKey)
{
    int32_t key = 0;
    if (!UpdateSessionAndUnlock(key, adNumber, idleTime, preprint, forced))
        return false;
    ShowLockedBy(adNumber, preprint, wxString());
    if (sessionKey)
        *sessionKey = key;
    return true;
}
