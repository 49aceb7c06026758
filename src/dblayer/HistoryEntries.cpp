#include "src/dblayer/HistoryEntries.h"

#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/StoredProcedures.h"
#include "src/dblayer/DbOperationFrame.h"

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
                     const wxString& reason, int32_t revision, const wxString& workStation, int32_t customerId)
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
    return UsualProcedureResult(RunProcedure("Pi_Aoadhistory", 1, values), newId);
}

bool InsertPrePrintHistory(int32_t& newId, int32_t preprintId, int32_t userId, int32_t actionId,
                           const wxString& reason, int32_t revision, const wxString& workStation, int32_t customerId,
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
    return UsualProcedureResult(RunProcedure("PI_KV_AOPREPRINTHISTORY", 1, values), newId);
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
    wxString links;
    if (!RunScalarQuery(wxString::Format("SELECT COUNT(*) AS COL FROM KV_AOADHISTORY WHERE ADHISTORYID = %d",
                                         static_cast<int>(historyId)),
                        links))
        return false;
    if (links != "0")
        return true;
    return InsertAdHistoryEntry(entryId, historyId, previousStatusId, newStatusId, actionId);
}
