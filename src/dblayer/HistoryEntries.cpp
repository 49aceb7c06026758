#include "src/dblayer/HistoryEntries.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/NumberText.h"
#include "src/dblayer/DbOperationFrame.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include <functional>
#include <vector>

wxString ReadServerTime()
{
    std::vector<wxString> rows;
    RunListQuery(IsOracleDialect ? "Select SYSDATE as COL from dual" : "select GETDATE() as COL", rows);
    if (rows.empty())
        return wxString();
    wxString time = rows.front();
    time.Replace("T", " ");
    return time.BeforeFirst('.');
}

bool InsertAdHistory(int32_t& newId, int32_t adId, int32_t userId, const wxString& actionName,
                     const wxString& reason, int32_t revision, const wxString& workStation, int32_t customerId,
                     bool* answered)
{
    // The procedure stores the reason through markup and, on SQL Server,
    // through dynamic SQL: both need their special characters escaped.
    wxString text = reason;
    if (!IsOracleDialect)
        text.Replace("'", "''");
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");

    CProcedureValues values;
    values.Number(adId)
        .Number(userId)
        .FreeText(actionName)
        .FreeText(ReadServerTime())
        .FreeText(text, DbNull::WhenEmpty)
        .Number(revision)
        .FreeText(workStation, DbNull::WhenEmpty)
        .Number(customerId, DbNull::WhenEmptyOrMinusOne);
    const CProcedureAnswer answer = RunProcedure("Pi_Aoadhistory", 1, values);
    if (answered)
        *answered = answer.answered;
    return UsualProcedureResult(answer, newId);
}

bool InsertPrePrintHistory(int32_t& newId, int32_t preprintId, int32_t userId, int32_t actionId,
                           const wxString& reason, int32_t revision, const wxString& workStation, int32_t customerId,
                           int32_t previousStatusId, int32_t newStatusId, bool* answered)
{
    CProcedureValues values;
    values.Number(preprintId)
        .Number(userId)
        .Number(actionId)
        .FreeText(reason, DbNull::WhenEmpty)
        .Number(revision)
        .FreeText(workStation, DbNull::WhenEmpty)
        .Number(customerId, DbNull::WhenEmptyOrMinusOne)
        .Number(previousStatusId)
        .Number(newStatusId);
    const CProcedureAnswer answer = RunProcedure("PI_KV_AOPREPRINTHISTORY", 1, values);
    if (answered)
        *answered = answer.answered;
    return UsualProcedureResult(answer, newId);
}

bool InsertAdHistoryEntry(int32_t& newId, int32_t historyId, int32_t previousStatusId, int32_t newStatusId,
                          const wxString& actionId)
{
    CProcedureValues values;
    values.Number(historyId)
        .Number(previousStatusId, DbNull::WhenEmptyOrMinusOne)
        .Number(newStatusId, DbNull::WhenEmptyOrMinusOne)
        .IdText(actionId, DbNull::WhenEmpty);
    return UsualProcedureResult(RunProcedure("Pi_KV_AoAdHistory", 1, values), newId);
}

bool CompleteAdHistoryEntry(int32_t historyId, int32_t previousStatusId, int32_t newStatusId,
                            const wxString& actionId)
{
    int32_t entryId = 0;
    if (InsertAdHistoryEntry(entryId, historyId, previousStatusId, newStatusId, actionId))
        return true;
    // Only this try again needs the count: refused or lost, it is told
    // nowhere, and the entry stays as the failed call left it.
    wxString links;
    CHeldWebserviceError quiet;
    const bool read = RunScalarQuery(
        wxString::Format("SELECT COUNT(*) AS COL FROM KV_AOADHISTORY WHERE AOADHISTORYID = %d", static_cast<int>(historyId)),
        links);
    quiet.End();
    if (!read)
        return false;
    if (links != "0")
        return true;
    return InsertAdHistoryEntry(entryId, historyId, previousStatusId, newStatusId, actionId);
}

namespace
{
/// The ids of "1,2," as SQL numbers; empty when one is not a number.
wxString HistoryIdList(const wxString& ids, size_t& count)
{
    wxString list;
    count = 0;
    for (const wxString& id : wxSplit(ids, ',', '\0'))
    {
        if (id.empty())
            continue;
        wxString checked;
        if (!SqlCheckedInt(id, checked))
            return wxString();
        list << (count++ ? "," : "") << checked;
    }
    return list;
}
}  // namespace

wxString OwnWorkStationCondition(WorkStationColumn column, bool asIdentifier)
{
    // The print and preprint histories call the column WORKSTATIONADDRESS,
    // the internet ads' history WORKSTATION.
    const wxString name = column == WorkStationColumn::Address ? "WORKSTATIONADDRESS" : "WORKSTATION";
    const wxString workStation = WorkStationName();
    // No name goes out as DBNull to a procedure, but left out of a typed
    // request, which a service may store as the empty text (SQL Server
    // keeps it apart from NULL).
    if (workStation.empty())
        return " AND (" + name + " IS NULL OR " + name + " = '')";
    // As the procedure stored it: an identifier went out in seven bits.
    return " AND " + name + " = '" + SqlEscape(asIdentifier ? wxString(SevenBitText(workStation)) : workStation) +
           "'";
}

void ShowWriteNotKnown(const wxString& what)
{
    // Doing it again could do it twice: the user looks first.
    ShowOutcomeNotKnown(wxString::Format(wxGetTranslation("The service did not answer: whether %s is not known. Look "
                                                          "in the ad's history before doing it again."),
                                         what));
}

bool TellSettledWrite(SettledWrite outcome, const wxString& refused, const wxString& what, long style)
{
    switch (outcome)
    {
    case SettledWrite::Written:
        return true;
    case SettledWrite::Refused:
        ShowDatabaseFailure(refused, wxGetTranslation("Message"), style);
        return false;
    case SettledWrite::NotKnown:
        ShowWriteNotKnown(what);
        return false;
    }
    return false;
}

wxString ReadHistoryMark(bool preprint)
{
    const CHeldWebserviceError quiet;
    std::vector<wxString> rows;
    if (!RunListQuery(preprint ? "SELECT MAX(ID) AS COL FROM KV_AOPREPRINTHISTORY" : "SELECT MAX(ID) AS COL FROM AOADHISTORY",
                      rows))
        return wxString();
    return rows.empty() || rows.front().empty() ? wxString("0") : SqlInt(DbToInt(rows.front()));
}

namespace
{
/// What tells the entry of `write` from others after the user's own
/// (`AND …`, over the history table of `preprint`'s kind).
wxString OwnEntryFilter(bool preprint, const HistoryWrite& write)
{
    // Only this write's own entry: its action and the status it set. An
    // entry without an action may carry none or -1, as the id went out.
    // `table`: the alias the action's column is read through.
    const auto actionOf = [&](const wxString& table) {
        return write.actionId < 0 ? "(" + table + "ACTIONID IS NULL OR " + table + "ACTIONID = -1)"
                                  : table + "ACTIONID = " + SqlInt(write.actionId);
    };
    wxString action = actionOf(wxString());
    // A preprint's entry carries its named action's id (its History page
    // joins on it), or none where the database has no such action.
    if (preprint && write.actionId < 0 && !write.actionName.empty())
        action = "(ACTIONID IN (SELECT ID FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME = '" +
                 SqlEscape(write.actionName) + "') OR ACTIONID IS NULL OR ACTIONID = -1)";
    const wxString status = write.newStatusId < 0 ? wxString() : " AND NEWPRODSTATUSID = " + SqlInt(write.newStatusId);
    wxString sql;
    if (preprint)
        sql << " AND " << action << status;
    else if (!write.actionName.empty())
        sql << " AND AOADHISTORY.ACTION = '" << SqlEscape(write.actionName) << "'";
    else
        sql << " AND EXISTS (SELECT 1 FROM KV_AOADHISTORY L WHERE L.AOADHISTORYID = AOADHISTORY.ID AND " << actionOf("L.")
            << (write.newStatusId < 0 ? wxString() : " AND L.NEWPRODSTATUSID = " + SqlInt(write.newStatusId)) << ")";
    return sql + OwnWorkStationCondition(WorkStationColumn::Address, write.workStationAsId);
}
}  // namespace

wxString OwnHistoryEntryQuery(bool preprint, const wxString& adId, const wxString& mark, const HistoryWrite& write)
{
    wxString id;
    if (!SqlCheckedInt(adId, id) || mark.empty())
        return wxString();
    return FillSqlTemplate(preprint ? "SELECT 1 FROM KV_AOPREPRINTHISTORY WHERE PreprintInfoId = ^1 AND ID > ^2 AND "
                                      "USERID = ^3"
                                    : "SELECT 1 FROM AOADHISTORY WHERE AdInfoID = ^1 AND ID > ^2 AND USERID = ^3",
                           {id, mark, SqlInt(LoggedInUserId)}) +
           OwnEntryFilter(preprint, write);
}

int32_t HistoryEntryAfter(bool preprint, const wxString& ids, const wxString& mark, const HistoryWrite& write)
{
    size_t count = 0;
    const wxString list = HistoryIdList(ids, count);
    if (list.empty() || mark.empty())
        return -1;
    const wxString sql =
        FillSqlTemplate(preprint ? "SELECT COUNT(DISTINCT PreprintInfoId) AS COL1, MAX(ID) AS COL2 FROM "
                                   "KV_AOPREPRINTHISTORY WHERE PreprintInfoId IN (^1) AND ID > ^2 AND USERID = ^3"
                                 : "SELECT COUNT(DISTINCT AdInfoID) AS COL1, MAX(ID) AS COL2 FROM AOADHISTORY WHERE "
                                   "AdInfoID IN (^1) AND ID > ^2 AND USERID = ^3",
                        {list, mark, SqlInt(LoggedInUserId)}) +
        OwnEntryFilter(preprint, write);
    std::vector<wxString> counts, newest;
    if (!RunTwoColumnQuery(sql, counts, newest) || counts.empty())
        return -1;
    if (DbToInt(counts.front()) != static_cast<int32_t>(count) || newest.empty())
        return 0;
    return DbToInt(newest.front());
}

namespace
{
/// Runs `write` (given where to say whether an answer came) and settles an
/// answer lost on its way back by the ads' history: only such a one may have
/// left the entries written, and the history tells, after a Cancel too.
/// `procedure` names the write in the log. Not found, it may still land:
/// the user hears that, not the lost answer.
SettledWrite SettledByHistory(int32_t& historyId, bool preprint, const wxString& adIds, const char* procedure,
                              const HistoryWrite& entry, const std::function<bool(bool*)>& write)
{
    const wxString mark = ReadHistoryMark(preprint);
    bool answered = false;
    CHeldWebserviceError held;
    const bool written = write(&answered);
    if (written)
        return SettledWrite::Written;
    if (answered)
    {
        held.Tell();
        return SettledWrite::Refused;
    }
    // The read-back's failure is held as well: what it settles is the one
    // word the user hears, "not known" when it could not read.
    const CWsSettlingCalls settling;
    const int32_t found = mark.empty() ? -1 : HistoryEntryAfter(preprint, adIds, mark, entry);
    held.End();
    if (found <= 0)
    {
        KVLOG(wxString(procedure) + (found < 0 ? ": whether it was recorded is not known"
                                               : ": not in the history; whether it is still on its way is not known"),
              adIds);
        return SettledWrite::NotKnown;
    }
    KVLOG(wxString(procedure) + ": the answer was lost; the history has it", adIds);
    historyId = found;
    return SettledWrite::Written;
}
}  // namespace

SettledWrite ChangeAdStatusSettled(int32_t& historyId, const wxString& adIds, int32_t newStatusId,
                                   const wxString& comment, int32_t actionId, int32_t adKind, int32_t historyFlag)
{
    const bool preprint = adKind == 1;
    bool settled = false;
    HistoryWrite entry;
    entry.actionId = actionId;
    entry.newStatusId = newStatusId;
    const SettledWrite outcome =
        SettledByHistory(historyId, preprint, adIds, "PDU_KV_CHANGESTATUS", entry, [&](bool* answered) {
            return settled = ChangeAdStatus(historyId, adIds, newStatusId, comment, actionId, adKind, historyFlag,
                                            answered);
        });
    // ChangeAdStatus remembers a status it was told of; one settled by the
    // history is remembered here.
    if (outcome == SettledWrite::Written && !settled && newStatusId != -1)
        for (const wxString& id : wxSplit(adIds, ',', '\0'))
            if (!id.empty())
                RecordStatusWrittenHere(id, preprint, newStatusId);
    return outcome;
}

SettledWrite InsertActionHistorySettled(int32_t& historyId, bool preprint, const wxString& recordId,
                                        const wxString& actionName, int32_t actionId, const wxString& reason,
                                        int32_t revision, int32_t previousStatusId, int32_t newStatusId)
{
    HistoryWrite entry;
    if (preprint)
    {
        entry.actionId = actionId;
        entry.newStatusId = newStatusId;
    }
    else
        entry.actionName = actionName;
    const int32_t id = DbToInt(recordId);
    const char* const procedure = preprint ? "PI_KV_AOPREPRINTHISTORY" : "Pi_Aoadhistory";
    return SettledByHistory(historyId, preprint, recordId + ",", procedure, entry, [&](bool* answered) {
        return preprint ? InsertPrePrintHistory(historyId, id, LoggedInUserId, actionId, reason, revision,
                                                WorkStationName(), -1, previousStatusId, newStatusId, answered)
                        : InsertAdHistory(historyId, id, LoggedInUserId, actionName, reason, revision,
                                          WorkStationName(), -1, answered);
    });
}

SettledWrite HandleRestartAdSettled(int32_t& historyId, const wxString& adId, int32_t newStatusId,
                                    const wxString& comment, int32_t actionId, int32_t isPreprint)
{
    // The restart keeps the status when given none.
    HistoryWrite entry;
    entry.actionId = actionId;
    entry.newStatusId = newStatusId > 0 ? newStatusId : -1;
    entry.workStationAsId = true;
    return SettledByHistory(historyId, isPreprint == 1, adId + ",", "WS_HandleRestartAd", entry, [&](bool* answered) {
        return HandleRestartAd(historyId, adId, newStatusId, comment, actionId, isPreprint, answered);
    });
}
