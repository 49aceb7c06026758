/*
 * Builds the SELECT text for the history and session lists; nothing here runs a statement. Each
 * function picks a fixed template by IsOracleDialect, fills its ^ markers or appends integer ids,
 * and returns the finished text. The two dialects of a statement must keep the same COLn aliases
 * in the same order. Most templates stop where a condition can follow, so the order in which
 * pieces are appended matters.
 */
#include "src/panes/HistorySql.h"
#include "Common/Base/SessionState.h"

namespace
{
const char* const kPrintSelectOracle =
    "SELECT A.ADNUMBER as COL1, H.REVISIONNO as COL2, H.USERID as COL5,\tH.WORKSTATIONADDRESS as COL6, "
    "H.ACTION as COL7,TO_CHAR(H.TIMESTAMP, 'yyyy-mm-dd hh24:mi:ss') as COL8, H.REASON as COL9,H.CUSTOMERID as "
    "COL10,MH.PrevProdStatusId AS COL11, MH.NewProdStatusId AS COL12 ";
// Convert style 120 gives yyyy-mm-dd hh:mi:ss, the same shape as the Oracle mask, so COL8 reads
// alike in both dialects.
const char* const kPrintSelectSqlServer =
    "SELECT A.ADNUMBER as COL1, H.REVISIONNO as COL2, H.USERID as COL5,\tH.WORKSTATIONADDRESS as COL6, "
    "H.ACTION as COL7,Convert(varchar(20), H.TIMESTAMP, 120) as COL8, H.REASON as COL9,H.CUSTOMERID as "
    "COL10,MH.PrevProdStatusId AS COL11, MH.NewProdStatusId AS COL12 ";
// Ends in "A.ID =", so the ad id must be the next thing appended. The join to version 1 of the
// content admits entries whose revision is 1 or null. The outer join keeps entries without a
// KV_AOADHISTORY row; their COL11 and COL12 are null.
const char* const kPrintSource =
    " FROM AOADHISTORY H \t\t\t\t\t\t\t\t\t\tINNER JOIN AOADINFO A on H.AdInfoID = A.ID "
    "\t\t\t\t\t\t\t\t\t\tINNER JOIN AoAdContent C ON C.AdInfoID = A.ID AND C.VersionNum = 1 AND (H.RevisionNo = "
    "C.VersionNum OR H.RevisionNo IS NULL)\t\t\t\t\t\t\t\t\t\t\tleft outer join KV_AOADHISTORY MH on "
    "MH.aoadhistoryid = H.Id \t\t\t\t\t\t\t\t\t\twhere  A.ID =";
// ^T stands for the date expression, the only part that differs by dialect. An entry without a
// matching AOPRODACTION row drops out.
const char* const kPreprintHistory =
    "SELECT AOPREPRINTINFO.PrePrintNumber AS COL1, \t\t\t\t\t\t\t\t\t\t\tKV_AOPREPRINTHISTORY.REVISIONNO AS COL2, "
    "KV_AOPREPRINTHISTORY.USERID AS COL5, \t\t\t\t\t\t\t\t\t\t\tKV_AOPREPRINTHISTORY.WORKSTATIONADDRESS AS COL6, "
    "AOPRODACTION.Name AS COL7, \t\t\t\t\t\t\t\t\t\t\t^T AS COL8, \t\t\t\t\t\t\t\t\t\t\tKV_AOPREPRINTHISTORY.REASON "
    "AS COL9, \t\t\t\t\t\t\t\t\t\t\tKV_AOPREPRINTHISTORY.CUSTOMERID AS COL10, "
    "\t\t\t\t\t\t\t\t\t\t\tKV_AOPREPRINTHISTORY.PrevProdStatusId AS COL11, "
    "\t\t\t\t\t\t\t\t\t\t\tKV_AOPREPRINTHISTORY.NewProdStatusId AS COL12 FROM KV_AOPREPRINTHISTORY,AOPREPRINTINFO, "
    "\t\t\t\t\t\t\t\t\t\tAOPRODACTION WHERE KV_AOPREPRINTHISTORY.PreprintInfoID = AOPREPRINTINFO.ID  "
    "\t\t\t\t\t\t\t\t\t\tAND AOPRODACTION.Id = KV_AOPREPRINTHISTORY.ActionId AND AOPRODACTION.Program = "
    "161\t\t\t\t\t\t\t\t\t\tAND AOPREPRINTINFO.ID = ";
// COL2 and COL10 are selected as NULL so that the column set matches the print history.
const char* const kInternetHistoryOracle =
    "SELECT A.CAMPAIGNNUMBER as COL1, NULL as COL2, H.USERID as COL5,\tH.WORKSTATION as COL6, AP.NAME as COL7,  "
    "TO_CHAR(H.TIMESTAMP, 'yyyy-mm-dd hh24:mi:ss') as COL8, H.REASON as COL9, NULL as COL10, H.PREVPRODSTATUSID "
    "AS COL11, H.NEWPRODSTATUSID AS COL12  FROM KV_INTERNETADHISTORY H INNER JOIN AOINCAMPAIGN A on H.CAMPAIGNID "
    "= A.ID  INNER JOIN AOPRODACTION AP ON AP.ID = H.ACTIONID WHERE H.CAMPAIGNID = ^1  AND H.CAMPAIGNUNITID = ^2 ";
const char* const kInternetHistorySqlServer =
    "SELECT A.CAMPAIGNNUMBER as COL1, NULL as COL2, H.USERID as COL5,\tH.WORKSTATION as COL6, AP.NAME as COL7, "
    "Convert(varchar(20), H.TIMESTAMP, 120) as COL8, H.REASON as COL9, NULL as COL10, H.PREVPRODSTATUSID AS "
    "COL11, H.NEWPRODSTATUSID AS COL12  FROM KV_INTERNETADHISTORY H INNER JOIN AOINCAMPAIGN A on H.CAMPAIGNID = "
    "A.ID  INNER JOIN AOPRODACTION AP ON AP.ID = H.ACTIONID WHERE H.CAMPAIGNID = ^1  AND H.CAMPAIGNUNITID = ^2 ";
const char* const kSessionsOracle =
    "select TO_CHAR(S.StartDate, 'yyyy-mm-dd hh24:mi:ss') as COL1 ,TO_CHAR(S.EndDate, 'yyyy-mm-dd hh24:mi:ss') as "
    "COL2,S.Duration as COL3,S.UserId as COL4,S.IDLETIME as COL5 from ^S S ";
const char* const kSessionsSqlServer =
    "select Convert(varchar(20), S.StartDate, 120) as COL1 ,Convert(varchar(20), S.EndDate, 120) as "
    "COL2,S.Duration as COL3,S.UserId as COL4,S.IDLETIME as COL5 from ^S S ";

// Returns the select without a WHERE; the trailing space and the alias S let the caller append
// one.
wxString Sessions(bool preprint)
{
    wxString sql = IsOracleDialect ? kSessionsOracle : kSessionsSqlServer;
    sql.Replace("^S", preprint ? "KV_PreprintSessionHistory" : "KV_SessionHistory");
    return sql;
}
} // namespace

// For example, a print ad 42 with history id 7 ends in "A.ID =42 AND H.ID = 7 ORDER BY TIMESTAMP
// DESC".
wxString PrintHistorySql(bool preprint, int32_t infoId, int32_t historyId)
{
    wxString sql;
    if (preprint)
    {
        sql = kPreprintHistory;
        sql.Replace("^T", IsOracleDialect ? "TO_CHAR(KV_AOPREPRINTHISTORY.TIMESTAMP, 'yyyy-mm-dd hh24:mi:ss')"
                                          : "Convert(varchar(20), KV_AOPREPRINTHISTORY.TIMESTAMP, 120)");
        // The template ends in an open comparison, so the id comes before any further AND.
        sql << infoId;
        if (historyId > 0)
            sql << " AND KV_AOPREPRINTHISTORY.ID = " << historyId;
    }
    else
    {
        sql << (IsOracleDialect ? kPrintSelectOracle : kPrintSelectSqlServer) << kPrintSource << infoId;
        if (historyId > 0)
            sql << " AND H.ID = " << historyId;
    }
    return sql + " ORDER BY TIMESTAMP DESC";
}

// The optional entry filter has to precede ORDER BY. The markers can be filled last because the
// appended text holds only fixed words and digits, never a ^.
wxString InternetHistorySql(int32_t campaignId, uint32_t campaignUnitId, int32_t historyId, bool ordered)
{
    wxString sql = IsOracleDialect ? kInternetHistoryOracle : kInternetHistorySqlServer;
    if (historyId > 0)
        sql << " AND H.ID = " << historyId;
    if (ordered)
        sql << " ORDER BY TIMESTAMP DESC";
    sql.Replace("^1", wxString::Format("%ld", static_cast<long>(campaignId)));
    // Formatted as unsigned, so a unit id above 2147483647 doesn't turn negative.
    sql.Replace("^2", wxString::Format("%lu", static_cast<unsigned long>(campaignUnitId)));
    return sql;
}

// No ORDER BY is added, so the rows come in whatever order the database gives.
wxString SessionsOfAdSql(bool preprint, int32_t infoId)
{
    return Sessions(preprint) << (preprint ? " where PreprintinfoId = " : " where AdInfoId = ") << infoId;
}

// Both conditions must hold: the id of another ad's session finds no row.
wxString SessionByIdSql(bool preprint, long sessionId, int32_t infoId)
{
    return Sessions(preprint) << " where S.Id = " << sessionId
                              << (preprint ? " and PreprintinfoId = " : " and AdInfoId = ") << infoId;
}
