#include "src/printlist/AdLockAndGutter.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "Common/Text/NumberText.h"
#include "src/actions/ProdActionIds.h"
#include "src/dblayer/NamedSelects.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/intl.h>

#include <optional>
#include <vector>

namespace
{
// The stored statements carry runs of eleven tabs between their lines.
const wxString kTabs(11, '\t');

wxString LockStatement(bool preprint)
{
    if (preprint)
        return IsOracleDialect
                   ? "SELECT U.UserFName||' '|| U.UserMName||' '|| U.UserLName AS COL1," + kTabs +
                         "U.BUSINESSTELEPHONE AS COL2, TO_CHAR(L.LockTime, 'yyyy-mm-dd hh24:mi:ss') AS COL3, U.UserID "
                         "AS COL4, L.REASON AS COL5 " +
                         kTabs + "FROM KV_LOCKOBJECT L INNER JOIN UsrUsers U ON L.UserId = U.UserID " + kTabs +
                         "INNER JOIN Kv_PrePrintInfo A ON A.PrePrintInfoId = L.ObjectId " + kTabs +
                         "AND L.ObjectType=2 AND L.ISPREPRINT = 1 AND A.PrePrintInfoId = '^1' "
                   : "SELECT COALESCE(U.UserFName, '')+' '+ COALESCE(U.UserMName, '')+' '+ COALESCE(U.UserLName, '') AS COL1," +
                         kTabs +
                         "U.BUSINESSTELEPHONE AS COL2, Convert(varchar(20), L.LockTime, 120) AS COL3, U.UserID AS "
                         "COL4, L.REASON AS COL5 " +
                         kTabs + "FROM KV_LOCKOBJECT L INNER JOIN UsrUsers U ON L.UserId = U.UserID " + kTabs +
                         "INNER JOIN Kv_PrePrintInfo A ON A.PrePrintInfoId = L.ObjectId " + kTabs +
                         "AND L.ObjectType=2 AND L.ISPREPRINT = 1 AND A.PrePrintInfoId = '^1' ";
    return IsOracleDialect
               ? "SELECT U.UserFName||' '|| U.UserMName||' '|| U.UserLName AS COL1, " + kTabs +
                     "U.BUSINESSTELEPHONE AS COL2, TO_CHAR(L.LockTime, 'yyyy-mm-dd hh24:mi:ss') AS COL3, U.UserID AS "
                     "COL4, L.REASON AS COL5 " +
                     kTabs + "FROM KV_LOCKOBJECT L INNER JOIN UsrUsers U ON L.UserId = U.UserID " + kTabs +
                     "INNER JOIN AoAdInfo A ON A.Id = L.ObjectId " + kTabs +
                     "AND L.ObjectType=2 AND L.ISPREPRINT = 0 AND A.Id = '^1'"
               : "SELECT COALESCE(U.UserFName, '')+' '+ COALESCE(U.UserMName, '')+' '+ COALESCE(U.UserLName, '') AS COL1, " +
                     kTabs +
                     "U.BUSINESSTELEPHONE AS COL2, Convert(varchar(20), L.LockTime, 120) AS COL3, U.UserID AS COL4, "
                     "L.REASON AS COL5 " +
                     kTabs + "FROM KV_LOCKOBJECT L INNER JOIN UsrUsers U ON L.UserId = U.UserID " + kTabs +
                     "INNER JOIN AoAdInfo A ON A.Id = L.ObjectId " + kTabs +
                     "AND L.ObjectType=2 AND L.ISPREPRINT = 0 AND A.Id = '^1'";
}

/// The row's database id as checked decimal text; false when it is none.
bool AdIdOf(int32_t row, wxString& id)
{
    const CPrintAdController* rows = CPrintAdController::Instance();
    return rows->IsInside(row) && SqlCheckedInt(rows->GetColumnText(row, PrintAdField::AdId), id);
}

/// Whether the ad has its gutter row; `read` (when given) false when that
/// could not be read.
bool HasGutterRow(const wxString& adId, bool* read = nullptr)
{
    wxString count;
    const bool answered = RunScalarQuery(
        FillSqlTemplate("Select Count(*) as COL FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = ^1", {adId}), count);
    if (read)
        *read = answered;
    return !count.empty() && count != "0";
}
}  // namespace

bool GetAdLockDetails(int32_t row, wxString& userName, wxString& telephone, wxString& lockTime, wxString& userId,
                      wxString& reason, std::optional<CAdLock>* lock)
{
    const CPrintAdController* rows = CPrintAdController::Instance();
    if (!rows->IsInside(row))
        return false;
    const wxString sql = FillSqlTemplate(LockStatement(rows->IsPreprint(row)),
                                         {SqlEscape(rows->GetColumnText(row, PrintAdField::AdId))});
    wxString storedTime;
    FetchLockedAdRecord(sql, userName, telephone, lockTime, userId, reason, &storedTime);
    if (userName.empty())
        return false;
    if (lock)
        *lock = ShownAdLockOf(userId, storedTime, reason);
    return true;
}

void DeleteGutterSize(int32_t row)
{
    const CPrintAdController* rows = CPrintAdController::Instance();
    if (rows->IsInside(row))
        DeleteAdGutterSize(rows->GetColumnText(row, PrintAdField::AdId));
}

void DeleteAdGutterSize(const wxString& adId)
{
    wxString id;
    if (!SqlCheckedInt(adId, id) || !HasGutterRow(id))
        return;
    // The delete names the ad's rows: sent again, it does no harm.
    const WriteResult deleted =
        RunWrite(WriteCall::Statement(FillSqlTemplate("DELETE FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = ^1", {id})),
                 Settle::SendAgain());
    // A refusal leaves only the stored choice behind, as before the restart.
    if (deleted.IsRefused())
        return;
    WriteWords words;
    words.whether = _("the ad's gutter size was removed");
    words.lookIn = _("the gutter size the ad's next start offers");
    TellWrite(deleted, words);
}

WriteResult SetGutterSize(const wxString& adId, int32_t gutterSizeId)
{
    wxString id;
    if (!SqlCheckedInt(adId, id))
        return WriteResult::RefusedWith(std::string());
    // Not read, the row is not known missing: a second one would be added.
    // Its failure box told why: the caller's word after it stays quiet.
    bool read = false;
    const bool has = HasGutterRow(id, &read);
    if (!read)
        return WriteResult::RefusedWith(std::string());
    if (has)
        // The value is set, not changed by steps: sending it again does no harm.
        return RunWrite(WriteCall::Statement(FillSqlTemplate(
                            "UPDATE KV_ADINFOASGUTTERSIZE SET GUTTERSIZEID = ^1 WHERE AOADINFOID = ^2",
                            {SqlInt(gutterSizeId), id})),
                        Settle::SendAgain());
    // A lost insert is settled by the ad's row: there, it went in; not
    // there, it may still, and a second insert would add a second row.
    return ::SetAdGutterSize(id, gutterSizeId, Settle::ReadEndState([&] {
                                 bool again = false;
                                 const bool there = HasGutterRow(id, &again);
                                 return !again ? EndState::Unread : there ? EndState::There : EndState::NotThere;
                             }));
}

bool ConfirmPickup(int32_t state)
{
    if (state == 1)
        return AskYesNo(_("The Pickup is not built yet, do you want to continue"), _("Warning"));
    if (state == 2)
        return AskYesNo(_("Document is missing for Pickup, do you want to continue"), _("Warning"));
    return true;
}

std::optional<bool> CheckArchived(int32_t row)
{
    CPrintAdController* rows = CPrintAdController::Instance();
    wxString id;
    if (!AdIdOf(row, id))
        return false;
    const wxString archive = SqlInt(ProdActionIdOrNone("Archive Ad"));
    const wxString sql =
        rows->IsPreprint(row)
            ? FillSqlTemplate("select count(KVH.PREPRINTINFOID) from KV_AOPREPRINTHISTORY KVH\t\t\twhere "
                              "KVH.PREPRINTINFOID = ^1 and KVH.ACTIONID = ^2",
                              {id, archive})
            : FillSqlTemplate("select count(H.ID) from AOADHISTORY H\t\t\tinner join KV_AOADHISTORY KVH on "
                              "KVH.AOADHISTORYID = H.ID and H.ADINFOID = ^1\t\t\tand KVH.ACTIONID in (^2, ^3)",
                              {id, archive, SqlInt(ProdActionIdOrNone("Purge Ad"))});
    std::vector<int32_t> counts;
    // A history that could not be read is no "not archived": the row keeps
    // its mark, and the caller stops (the failure box told why).
    if (!RunNumberListQuery(sql, counts))
        return std::nullopt;
    const bool archived = !counts.empty() && counts.front() >= 1;
    rows->SetArchived(row, archived);
    return archived;
}
