#include "src/dblayer/HistoryEntries.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/MachineForms.h"
#include "Common/Text/NumberText.h"
#include "platform/Clock.h"
#include "platform/WallTime.h"
#include "src/dblayer/DbOperationFrame.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include <functional>
#include <vector>

namespace
{
bool PositiveId(const WriteResult& r)
{
    return r.FirstNumber() > 0;
}
}  // namespace

wxString ReadServerTime()
{
    std::vector<wxString> rows;
    const wxDateTime asked = CClock::WorkstationNow();
    RunListQuery(IsOracleDialect ? "Select SYSDATE as COL from dual" : "select GETDATE() as COL", rows);
    if (rows.empty())
        return wxString();
    wxString text = rows.front();
    text.Replace("T", " ");
    // An answer that is no time (another form, a field out of range) is no
    // reading: it neither sets the clock nor stands in a history entry or a
    // lock's time. A fraction or a zone after the seconds is not read.
    wxDateTime time;
    if (!WallTime::Parse(text, true, time))
    {
        KVLOG("The server's clock answered no time", rows.front());
        return wxString();
    }
    const wxString read = MachineDateTime(time);
    // Every reading keeps the program's clock with the server's.
    CClock::KeepServiceTime(read, asked);
    return read;
}

void RereadServerTime()
{
    // Beside the work it is part of: a clock not read fails neither the
    // refresh nor anything else, and shows no box.
    CQuietReads quiet;
    if (ReadServerTime().empty())
        KVLOG("The server's clock was not read again", "the program's clock keeps its last reading");
}

WriteCall InsertAdHistoryCall(int32_t adId, int32_t userId, const wxString& actionName, const wxString& reason,
                              int32_t revision, const wxString& workStation, int32_t customerId)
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
    return WriteCall::Procedure("Pi_Aoadhistory", 1, values).DoneWhen(PositiveId);
}

WriteCall InsertPrePrintHistoryCall(int32_t preprintId, int32_t userId, int32_t actionId, const wxString& reason,
                                    int32_t revision, const wxString& workStation, int32_t customerId,
                                    int32_t previousStatusId, int32_t newStatusId)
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
    return WriteCall::Procedure("PI_KV_AOPREPRINTHISTORY", 1, values).DoneWhen(PositiveId);
}

WriteCall InsertAdHistoryEntryCall(int32_t historyId, int32_t previousStatusId, int32_t newStatusId,
                                   const wxString& actionId)
{
    CProcedureValues values;
    values.Number(historyId)
        .Number(previousStatusId, DbNull::WhenEmptyOrMinusOne)
        .Number(newStatusId, DbNull::WhenEmptyOrMinusOne)
        .IdText(actionId, DbNull::WhenEmpty);
    return WriteCall::Procedure("Pi_KV_AoAdHistory", 1, values).DoneWhen(PositiveId);
}

WriteResult CompleteAdHistoryEntry(int32_t historyId, int32_t previousStatusId, int32_t newStatusId,
                                   const wxString& actionId)
{
    // Sending the link again while the first may still be on its way could
    // leave two, shown as two History rows: the table tells whether it went in.
    return RunWrite(InsertAdHistoryEntryCall(historyId, previousStatusId, newStatusId, actionId),
                    Settle::ReadEndState([historyId] {
                        wxString links;
                        if (!RunScalarQuery(
                                wxString::Format("SELECT COUNT(*) AS COL FROM KV_AOADHISTORY WHERE AOADHISTORYID = %d",
                                                 static_cast<int>(historyId)),
                                links))
                            return EndState::Unread;
                        return links == "0" ? EndState::NotThere : EndState::There;
                    }));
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

wxString InTheAdsHistory()
{
    return wxGetTranslation("the ad's history");
}

void ShowWriteNotKnown(const wxString& what)
{
    TellNotKnown(what, InTheAdsHistory());
}

bool TellHistoryWrite(const WriteResult& result, const wxString& refused, const wxString& whether, long style)
{
    WriteWords words;
    words.refused = refused;
    words.whether = whether;
    words.lookIn = InTheAdsHistory();
    words.style = style;
    return TellWrite(result, words);
}

WriteResult ResultOf(Landed landed)
{
    switch (landed)
    {
    case Landed::Yes:
        return WriteResult::Done();
    case Landed::Unknown:
        return WriteResult::Lost();
    case Landed::No:
        break;
    }
    return WriteResult::RefusedWith(std::string());
}

wxString ReadHistoryMark(bool preprint)
{
    // An empty history has no MAX: the mark is 0.
    std::vector<int32_t> rows;
    if (!RunNumberListQuery(
            preprint ? "SELECT MAX(ID) AS COL FROM KV_AOPREPRINTHISTORY" : "SELECT MAX(ID) AS COL FROM AOADHISTORY", rows))
        return wxString();
    return rows.empty() ? wxString("0") : SqlInt(rows.front());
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
    // The comment it carries: a plug-in's entry of the same action on the
    // same ad from this workstation is not the user's own. LIKE, as the
    // column may be a long-text type that "=" does not compare.
    if (write.reason)
    {
        if (write.reason->empty())
            sql << " AND REASON IS NULL";
        else
            sql << " AND REASON LIKE '" << SqlEscape(SqlLikeLiteral(*write.reason, IsOracleDialect.load()))
                << "' ESCAPE '\\'";
    }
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
                                   "KV_AOPREPRINTHISTORY WHERE ^1 AND ID > ^2 AND USERID = ^3"
                                 : "SELECT COUNT(DISTINCT AdInfoID) AS COL1, MAX(ID) AS COL2 FROM AOADHISTORY WHERE "
                                   "^1 AND ID > ^2 AND USERID = ^3",
                        {SqlInList(preprint ? "PreprintInfoId" : "AdInfoID", list, IsOracleDialect),
                         mark, SqlInt(LoggedInUserId)}) +
        OwnEntryFilter(preprint, write);
    std::vector<wxString> counts, newest;
    if (!RunTwoColumnQuery(sql, counts, newest) || counts.empty())
        return -1;
    int32_t found = 0;
    if (!ReadAnswerInt(counts.front(), found, "the count of history entries"))
        return -1;
    if (found != static_cast<int32_t>(count) || newest.empty())
        return 0;
    int32_t id = 0;
    return ReadAnswerInt(newest.front(), id, "the newest history entry") ? id : -1;
}

namespace
{
/// Runs `call` and settles an answer lost on its way back by the ads'
/// history: only such a one may have left the entries written, and the
/// history tells, after a Cancel too. Landed: `historyId` gets the
/// answered id, or the entry found.
WriteResult SettledByHistory(int32_t& historyId, bool preprint, const wxString& adIds, const WriteCall& call,
                             const HistoryWrite& entry)
{
    int32_t found = 0;
    WriteResult result = RunWrite(call, Settle::OwnEntryAfterMark([preprint] { return ReadHistoryMark(preprint); },
                                                                  [&](const wxString& mark) {
                                                                      found = HistoryEntryAfter(preprint, adIds, mark,
                                                                                                entry);
                                                                      return found < 0    ? EndState::Unread
                                                                             : found == 0 ? EndState::NotThere
                                                                                          : EndState::There;
                                                                  }));
    if (result.IsLanded())
        historyId = result.settled ? found : result.FirstNumber();
    return result;
}
}  // namespace

WriteResult ChangeAdStatusSettled(int32_t& historyId, const wxString& adIds, int32_t newStatusId,
                                  const wxString& comment, int32_t actionId, int32_t adKind, int32_t historyFlag)
{
    const bool preprint = adKind == 1;
    HistoryWrite entry;
    entry.actionId = actionId;
    entry.newStatusId = newStatusId;
    entry.reason = comment;
    const WriteResult outcome = SettledByHistory(
        historyId, preprint, adIds, ChangeAdStatusCall(adIds, newStatusId, comment, actionId, adKind, historyFlag),
        entry);
    // A close that asks for a revert may take back only what this program set.
    if (outcome.IsLanded() && newStatusId != -1)
        for (const wxString& id : wxSplit(adIds, ',', '\0'))
            if (!id.empty())
                RecordStatusWrittenHere(id, preprint, newStatusId);
    return outcome;
}

WriteResult InsertActionHistorySettled(int32_t& historyId, bool preprint, const wxString& recordId,
                                       const wxString& actionName, int32_t actionId, const wxString& reason,
                                       int32_t previousStatusId, int32_t newStatusId)
{
    // The History page lists revision 1 (or none): an entry of another
    // revision would never show.
    const int32_t revision = 1;
    HistoryWrite entry;
    if (preprint)
    {
        entry.actionId = actionId;
        entry.newStatusId = newStatusId;
    }
    else
        entry.actionName = actionName;
    entry.reason = reason;
    int32_t id = 0;
    if (!ReadAnswerInt(recordId, id, "the ad's record"))
        return WriteResult::NeverSent();
    return SettledByHistory(historyId, preprint, recordId + ",",
                            preprint ? InsertPrePrintHistoryCall(id, LoggedInUserId, actionId, reason, revision,
                                                                 WorkStationName(), -1, previousStatusId, newStatusId)
                                     : InsertAdHistoryCall(id, LoggedInUserId, actionName, reason, revision,
                                                           WorkStationName(), -1),
                            entry);
}

WriteResult HandleRestartAdSettled(int32_t& historyId, const wxString& adId, int32_t newStatusId,
                                   const wxString& comment, int32_t actionId, int32_t isPreprint)
{
    // The restart keeps the status when given none.
    HistoryWrite entry;
    entry.actionId = actionId;
    entry.newStatusId = newStatusId > 0 ? newStatusId : -1;
    entry.workStationAsId = true;
    // The request carries the comment in seven bits.
    entry.reason = wxString(SevenBitText(comment));
    return SettledByHistory(historyId, isPreprint == 1, adId + ",",
                            HandleRestartAdCall(adId, newStatusId, comment, actionId, isPreprint), entry);
}
