// The conditions of one criterion code for the print, preprint and internet
// searches.
#include "src/search/CSearchAdsHelper.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "src/search/SearchState.h"
#include "src/search/SearchText.h"

using namespace search_text;

namespace
{
bool SearchOnAllCustomers()
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->Text(CReadPrefs::PrefsSearchOnAllCustomer) != "0" &&
           !prefs->Text(CReadPrefs::PrefsSearchOnAllCustomer).empty();
}

wxString JointAdEmptyTest()
{
    return IsOracleDialect ? "(trim(N.JointAdNumber) IS NULL OR N.JointAdNumber = '')"
                           : "(N.JointAdNumber IS NULL OR N.JointAdNumber = '')";
}

/// The fuzzy or exact comparison of an ad number; `v` is escaped already.
wxString AdNumberComparison(const wxString& v, int32_t mode)
{
    if (mode != -1)
        return CSearchAdsHelper::GetOperatorText(mode) + " '" + v + "'";
    const wxString t = HasWildcard(v) ? LikeTyped(v) : "%" + LikeTyped(v) + (EndsInTwoCharSuffix(v) ? "" : "%");
    return "like '" + t + "'";
}

/// The campaign-unit condition of the internet search; a unit that is no
/// number can match no unit id.
wxString UnitCondition(const wxString& unit)
{
    wxString id;
    if (!SqlCheckedInt(unit, id))
        id = "NULL";
    return "  AND KV.CAMPAIGNUNITID = " + id;
}

wxString FoldUnit(const wxString& c, const wxString& unit)
{
    return unit.empty() ? c : c.Left(c.length() - 1) + SqlEscape(unit) + "'";
}
} // namespace

void CSearchAdsHelper::AddCriterion(int32_t code, const wxString& value, int32_t mode, const wxString& extra)
{
    const bool allAds = IsAllAds();
    const bool oracle = IsOracleDialect;
    const wxString& v = value;
    switch (code)
    {
    case kCritProdGroup:
        if (m_prodGroupCount > 1)
        {
            m_printConditions.push_back(WithInList(" A.AssignedProductionGroup IN ", v, oracle));
            First(m_preprintQuery, "MA.PREPRINTINFOID = A.ID", WithInList("MA.PREPRINTINFOID = A.ID AND MA.AssignedProductionGroup IN", v, oracle));
            First(m_internetQuery, "KV.CAMPAIGNID = A.ID", WithInList("KV.CAMPAIGNID = A.ID AND KV.ASSIGNEDPRODUCTIONGROUPID IN ", v, oracle));
        }
        break;
    case kCritInternalType:
        if (!allAds)
            First(m_printQuery, "= Q.Id", "= Q.Id AND Q.InternalType >= " + v);
        break;
    case kCritAdNumber:
    case kCritExternalAdNumber:
    case kCritAdOrExternalNumber:
        AddAdNumberCriterion(code, v, mode);
        break;
    case kCritCustomerNumber:
        AddCustomerCondition(code, v, mode, 0);
        break;
    case kCritCustomerName:
        AddCustomerCondition(code, v, 1, 0);
        break;
    case kCritJointAdNumber:
        AddJointAdCriterion(v, extra);
        break;
    case kCritResized:
        if (!allAds)
            First(m_printQuery, "H.VersionNum = 1", "H.VersionNum = 1 AND " + v);
        m_preprintQuery += " AND 1<>1 ";
        break;
    case kCritStatus:
        m_printConditions.push_back(WithInList(" A.PRODSTATUSID IN ", v, oracle));
        First(m_preprintQuery, "MA.PREPRINTINFOID = A.ID", WithInList("MA.PREPRINTINFOID = A.ID AND MA.PRODSTATUSID IN ", v, oracle));
        First(m_internetQuery, "KV.CAMPAIGNID = A.ID", WithInList("KV.CAMPAIGNID = A.ID AND KV.STATUSID IN ", v, oracle));
        break;
    case kCritProduct:
        m_printConditions.push_back(WithInList(" G.ProductId IN ", v, oracle));
        First(m_preprintQuery, "A.Id = G1.PreprintId", WithInList("A.Id = G1.PreprintId AND G1.ProductId IN ", v, oracle));
        First(m_internetQuery, "A.ID = AF.CAMPAIGNID", WithInList("A.ID = AF.CAMPAIGNID AND AF.SITEID IN ", v, oracle));
        break;
    case kCritAdType:
        m_printConditions.push_back(WithInList(" A.AdtypeId  IN ", v, oracle));
        break;
    case kCritProdMethod:
        m_printConditions.push_back(WithInList(" A.ProdMethodId IN ", v, oracle));
        All(m_preprintQuery, "INNER JOIN KV_PREPRINTINFO MA",
            WithInList(" AND  A.ProdMethodId IN ", v, oracle) + "\tINNER JOIN KV_PREPRINTINFO MA");
        break;
    case kCritBookingStatus:
        m_printConditions.push_back(WithInList(" N.OrderStatusId IN ", v, oracle));
        First(m_preprintQuery, "= N.Id", WithInList("= N.Id and  N.OrderStatusId IN ", v, oracle));
        First(m_internetQuery, "AO.ID = A.ADORDERID", WithInList("AO.ID = A.ADORDERID AND AO.ORDERSTATUSID IN ", v, oracle));
        break;
    case kCritZone:
        m_printConditions.push_back(WithInList(" G.ZoneId IN ", v, oracle));
        First(m_preprintQuery, "A.Id = G1.PreprintId", WithInList("A.Id = G1.PreprintId AND G1.ZoneId IN", v, oracle));
        break;
    case kCritAssignedTo:
        m_printConditions.push_back(WithInList(" A.AssignedTo IN ", v, oracle));
        First(m_preprintQuery, "MA.PREPRINTINFOID = A.ID", WithInList("MA.PREPRINTINFOID = A.ID AND MA.AssignedTo IN ", v, oracle));
        First(m_internetQuery, "KV.CAMPAIGNID = A.ID", WithInList("KV.CAMPAIGNID = A.ID AND KV.ASSIGNEDTO IN ", v, oracle));
        break;
    case kCritColour: {
        const wxString x = v.empty() ? wxString() : WithInList(" H.ColorTypeId NOT IN ", v, oracle) + " AND ";
        const wxString y = oracle ? " H.ColorTypeId IS NOT NULL" : " H.ColorTypeId <> ''";
        First(m_printQuery, "H.VersionNum = 1", x + y + " AND H.VersionNum = 1 ");
        First(m_preprintQuery, "A.Id = G1.PreprintId",
              " A.Id = G1.PreprintId AND " +
                  wxString(oracle ? " A.PREPRINTCOLORID IS NOT NULL" : " A.PREPRINTCOLORID <> ''"));
        break;
    }
    case kCritSalesRep:
        m_printConditions.push_back(WithInList(" N.SellerId IN ", v, oracle));
        First(m_preprintQuery, "= N.Id", WithInList("= N.Id AND N.SellerId IN ", v, oracle));
        First(m_internetQuery, "AO.ID = A.ADORDERID", WithInList("AO.ID = A.ADORDERID AND AO.SELLERID IN ", v, oracle));
        break;
    case kCritCollection:
        if (!allAds)
            First(m_printQuery, "A.Id = G.AdId", WithInList("A.Id = G.AdId AND A.Id IN ", v, oracle));
        if (v != "NULL")
            m_preprintConditions.push_back("1<>1");
        break;
    case kCritAdNumberList:
        First(m_printQuery, "A.Id = G.AdId",
              v.empty() ? wxString("A.Id = G.AdId AND A.AdNumber IS NULL")
                        : WithInList("A.Id = G.AdId AND A.AdNumber IN ", v, oracle));
        break;
    case kCritPlacement:
        m_printConditions.push_back(WithInList(" G.PlacementId IN ", v, oracle));
        break;
    case kCritSalesTeam:
        First(m_printQuery, "WHERE 1<>0", " INNER  JOIN USRUSERS U ON N.SellerId = U.UserId  WHERE 1<>0");
        m_printConditions.push_back(WithInList(" U.SalesTeamNameId IN ", v, oracle));
        All(m_preprintQuery, "WHERE 1<>0",
            WithInList(" INNER  JOIN USRUSERS U ON N.SellerId = U.UserId AND U.SalesTeamNameId IN ", v, oracle) + " WHERE 1<>0");
        break;
    case kCritRecent:
        if (oracle)
        {
            m_printConditions.push_back("A.Id \t\t\t= H.AdInfoId AND NVL(H.ProdDeadline,sysdate) - SysDate > 0 ");
            First(m_preprintQuery, "A.Id = G1.PreprintId",
                  "A.Id = G1.PreprintId AND NVL(A.DateExpected, sysdate) - sysdate > 0 ");
            First(m_internetQuery, "KV.CAMPAIGNID = A.ID", "KV.CAMPAIGNID = A.ID AND NVL(A.StartDate, sysdate) - SysDate > 0 ");
        }
        else
        {
            m_printConditions.push_back("A.Id \t\t\t= H.AdInfoId AND datediff(day,GetDate(), H.ProdDeadline ) > 0 ");
            First(m_preprintQuery, "A.Id = G1.PreprintId",
                  "A.Id = G1.PreprintId AND DATEDIFF(dd,GetDate(),COALESCE(A.DateExpected ,GetDate())) > 0 ");
            First(m_internetQuery, "KV.CAMPAIGNID = A.ID",
                  "KV.CAMPAIGNID = A.ID AND DATEDIFF(dd,GetDate(),COALESCE(A.StartDate ,GetDate())) > 0 ");
        }
        break;
    case kCritOrderTaker:
        m_printConditions.push_back(WithInList(" N.REPID IN ", v, oracle));
        First(m_preprintQuery, "AOADORDER N\t\t\t    ON G1.AdOrderId = N.Id",
              WithInList("AOADORDER N\t\t\t    ON G1.AdOrderId = N.Id AND N.REPID IN  ", v, oracle));
        First(m_internetQuery, "AO.ID = A.ADORDERID", WithInList("AO.ID = A.ADORDERID AND AO.REPID IN  ", v, oracle));
        break;
    case kCritCampaignType:
        First(m_internetQuery, "KV.CAMPAIGNID = A.ID", WithInList("KV.CAMPAIGNID = A.ID AND A.CAMPAIGNTYPEID IN ", v, oracle));
        break;
    case kCritInternetUnit:
        First(m_internetQuery, "AU.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = AU.ID",
              WithInList("AU.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = AU.ID AND AU.INTERNETUNITID IN ", v, oracle));
        break;
    case kCritPosition:
        m_printConditions.push_back(WithInList(" G.PositionId IN ", v, oracle));
        break;
    case kCritComplexity:
        First(m_printQuery, "WHERE 1<>0", "LEFT OUTER JOIN KV_AOADPRODCOMPLEXITY  KV_PC ON A.Id = KV_PC.AdInfoId  WHERE 1<>0");
        All(m_printQuery, "(select COMPLEXITYID from KV_AOADPRODCOMPLEXITY WHERE AdInfoId = a.id)", "KV_PC.COMPLEXITYID");
        m_printConditions.push_back(WithInList(" KV_PC.COMPLEXITYID IN ", v, oracle));
        First(m_preprintQuery, "KV_PREPRINTINFO MA      ON MA.PREPRINTINFOID = A.ID",
              WithInList(" KV_PREPRINTINFO MA      ON MA.PREPRINTINFOID = A.ID AND MA.ComplexityId IN ", v, oracle));
        First(m_internetQuery, "KV_INTERNETADINFO KV ON KV.CAMPAIGNID = A.ID",
              WithInList(" KV_INTERNETADINFO KV ON KV.CAMPAIGNID = A.ID  AND KV.COMPLEXITYID IN ", v, oracle));
        break;
    case kCritStandby:
        All(m_printQuery, "A.Id = G.AdId", "A.Id = G.AdId AND G.ISSTANDBY = 1 ");
        break;
    case kCritOrderNumber: {
        // Typed text: apostrophes doubled so the literal holds it whole.
        const wxString e = SqlEscape(v);
        if (HasWildcard(e))
            mode = 1;
        wxString c;
        if (mode == -1)
            c = "like '%" + LikeTyped(e) + "%'";
        else if (mode == 1)
            c = Has(e, "%") ? "LIKE '" + LikeTyped(e) + "'" : "LIKE '%" + LikeTyped(e) + "%'";
        else
            c = GetOperatorText(mode) + " '" + e + "'";
        First(m_printQuery, "G.AdOrderId\t\t= N.Id", "G.AdOrderId\t\t= N.Id AND N.AdOrderNumber " + c);
        First(m_preprintQuery, "G1.AdOrderId = N.Id", "G1.AdOrderId = N.Id AND N.AdOrderNumber " + c);
        First(m_internetQuery, "AO.ID = A.ADORDERID", "AO.ID = A.ADORDERID AND AO.AdOrderNumber " + c);
        break;
    }
    default:
        break;
    }
}

void CSearchAdsHelper::AddAdNumberCriterion(int32_t code, const wxString& value, int32_t mode)
{
    wxString v = value;
    wxString unit;
    if (code == kCritAdNumber)
    {
        unit = SplitUnit(v);
        if (HasWildcard(v))
            mode = 1;
    }
    // Apostrophes doubled for every ad-number kind, so the literal holds the text whole.
    v = SqlEscape(v);
    const wxString c = AdNumberComparison(v, mode);
    if (code == kCritAdNumber)
    {
        const wxString folded = FoldUnit(c, unit);
        m_printConditions.push_back("A.Id = G.AdId AND A.AdNumber " + folded);
        First(m_preprintQuery, "A.Id = G1.PreprintId", "A.Id = G1.PreprintId AND A.PreprintNumber " + folded);
        First(m_internetQuery, "KV.CAMPAIGNID = A.ID",
              "KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER " + c + (unit.empty() ? wxString() : UnitCondition(unit)));
        return;
    }
    if (IsAllAds())
        return;
    if (code == kCritExternalAdNumber)
        First(m_printQuery, "A.Id = G.AdId", "A.Id = G.AdId AND A.ExternalAdNumber " + c);
    else
        First(m_printQuery, "A.Id = G.AdId",
              "A.Id = G.AdId AND (A.ExternalAdNumber  " + c + " Or A.Adnumber  " + c + ") ");
}

void CSearchAdsHelper::AddJointAdCriterion(const wxString& value, const wxString& extra)
{
    const bool allAds = IsAllAds();
    const bool oracle = IsOracleDialect;
    wxString s;
    if (value != "NULL" && !value.empty())
    {
        s = WithInList("= N.Id AND N.JointAdNumber IN ", value, oracle);
        if (!extra.empty())
        {
            wxString t;
            wxString rest = extra;
            const int first = extra.Find('~');
            if (first != wxNOT_FOUND)
            {
                const int last = extra.Find('~', true);
                t = extra.Mid(first + 1, last - first - 1);
                t.Replace("~", " ");
                t += " ";
                rest = extra.Left(first) + extra.Mid(last + 1);
            }
            // Tildes typed inside customer values come back only now.
            t.Replace(wxString(kTildeStandIn), "~");
            rest.Replace(wxString(kTildeStandIn), "~");
            if (Has(rest, " H.proddeadline") || Has(rest, " H.proofdeadline"))
            {
                if (!t.empty() && !allAds)
                    All(m_printQuery, "LEFT OUTER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID",
                        "INNER JOIN CUSTOMER K ON  J.CUSTOMERID = K.ACCOUNTID " + t);
                if (!allAds)
                    All(m_printQuery, "= H.AdInfoId", "= H.AdInfoId " + rest);
            }
            else
            {
                if (!t.empty() && !allAds)
                    All(m_printQuery, "LEFT OUTER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID",
                        "INNER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID " + t);
                s += rest + "  ";
            }
            All(m_printQuery, " (trim(n.jointadnumber) is null or n.jointadnumber = '') ", " ");
        }
    }
    else
    {
        s = IsOracleDialect ? "= N.Id AND trim(N.JointAdNumber) IS NULL"
                            : "= N.Id AND ( N.JointAdNumber IS NULL OR RTRIM(LTRIM(N.JOINTADNUMBER)) = '')";
    }
    if (!allAds)
        First(m_printQuery, "= N.Id", s);
}

void CSearchAdsHelper::AddCustomerCondition(int32_t code, const wxString& value, int32_t mode, int32_t)
{
    // The typed text is folded by the service, as the column is: the
    // client's own folding follows its locale, which under "C" folds no "Ü".
    wxString v = value;
    if (code == kCritCustomerNumber)
    {
        v = SqlEscape(v);
        wxString c;
        if (mode == 2)
            c = Has(v, "%") ? " lower(K.AccountNumber) like lower('" + LikeTyped(v) : " lower(K.AccountNumber) = lower('" + v;
        else
            c = " lower(K.AccountNumber) LIKE lower('" + (HasWildcard(v) ? LikeTyped(v) : "%" + LikeTyped(v) + "%");
        c += "')  AND (K.AccountNumber IS NOT NULL OR K.AccountNumber <> '') ";
        m_printConditions.push_back(c);
        m_printConditions.push_back(JointAdEmptyTest());
        m_preprintQuery += " AND " + c;
        m_internetQuery += " AND " + c;
        return;
    }
    if (code != kCritCustomerName)
        return;
    if (!SearchOnAllCustomers())
    {
        v = LikeTyped(SqlEscape(v));
        // Always a complete literal, whatever quotes and wildcards the name holds.
        const wxString p = HasWildcard(v) ? "lower('" + v + "')" : "lower('%" + v + "%')";
        m_printConditions.push_back(" ( LOWER(K.NAME1) LIKE " + p +
                                    " OR K.ACCOUNTID IN (SELECT ALIASACCOUNTID FROM CUSTOMERALIAS WHERE LOWER(NAME) LIKE " +
                                    p + ")) AND J.PRIMARYORDERERFLAG = 1");
        const wxString join = "J.CUSTOMERID = K.ACCOUNTID AND J.PRIMARYORDERERFLAG = 1 AND LOWER(K.NAME1) LIKE " + p;
        First(m_preprintQuery, "J.CUSTOMERID = K.ACCOUNTID", join);
        First(m_internetQuery, "J.CUSTOMERID = K.ACCOUNTID", join);
        for (wxString* text : {&m_printQuery, &m_preprintQuery, &m_internetQuery})
            All(*text, "LEFT OUTER JOIN CUSTOMER K", "INNER JOIN CUSTOMER K");
        return;
    }
    v = LikeTyped(SqlEscape(v));
    if (!HasWildcard(v))
        v = "%" + v + "%";
    const wxString query = FillSqlTemplate(
        "SELECT ao.id    FROM AOADORDER AO \t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOORDERCUSTOMERS AC ON AC.ADORDERID = AO.ID "
        "\t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN CUSTOMER C ON AC.CUSTOMERID = C.ACCOUNTID AND  (LOWER(C.NAME1) LIKE lower('^1') "
        "\t\t\t\t\t\t\t\t\t\t\t\tOR c.ACCOUNTID IN (SELECT ALIASACCOUNTID  FROM CUSTOMERALIAS WHERE LOWER(NAME) LIKE "
        "lower('^1')))UNION \t\t\t\t\t\t\t\t\t\t\t\tSELECT AO.ID   FROM AOADORDER AO \t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN "
        "AOORDERROLESLINK AR ON AR.ADORDERID = AO.ID \t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN CUSTOMER CC ON AR.CUSTOMERID = "
        "CC.ACCOUNTID AND  LOWER(CC.NAME1) LIKE lower('^1') ",
        {v});
    std::vector<wxString> rows;
    wxString ids;
    if (RunListQuery(query, rows))
    {
        for (const wxString& row : rows)
        {
            wxString id;
            if (SqlCheckedInt(row, id))
                ids += (ids.empty() ? "" : ",") + id;
        }
    }
    if (ids.empty())
        ids = "-1";
    // Every order of a common customer name: may well pass 1000 on Oracle.
    const wxString list = "( " + ids + " )";
    const bool oracle = IsOracleDialect;
    m_printConditions.push_back(WithInList(" N.Id IN ", list, oracle));
    m_printConditions.push_back(JointAdEmptyTest());
    First(m_preprintQuery, "G1.AdOrderId = N.Id", WithInList("G1.AdOrderId = N.Id AND N.Id IN ", list, oracle));
    First(m_internetQuery, "AO.ID = A.ADORDERID", WithInList("AO.ID = A.ADORDERID AND AO.ID IN ", list, oracle));
}
