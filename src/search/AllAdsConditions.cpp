// The All-Ads counterparts: the joint query of the matching joint-ad numbers
// and the child-ad filter for the children of the joint ads found.
#include "src/search/CSearchAdsHelper.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SqlText.h"
#include "src/search/SearchState.h"
#include "src/search/SearchText.h"

using namespace search_text;

namespace
{
struct AnchoredCode
{
    int32_t code;
    const char* anchor;
    const char* joint;
    const char* child;  ///< null: the child-ad filter is not extended
};

const AnchoredCode kAnchored[] = {
    {kCritStatus, "A.ID = E.ADID", " A.ID = E.ADID AND A.PRODSTATUSID IN ", "  AND A.PRODSTATUSID IN "},
    {kCritProduct, "A.ID = E.ADID", " A.ID = E.ADID AND E.PRODUCTID IN ", "  AND G.PRODUCTID IN "},
    {kCritAdType, "A.ID = E.ADID", " A.ID = E.ADID ANd A.ADTYPEID  IN ", "  AND A.ADTYPEID IN "},
    {kCritProdMethod, "A.ID = E.ADID", " A.ID = E.ADID AND A.PRODMETHODID IN ", "  AND A.PRODMETHODID IN "},
    {kCritBookingStatus, "C.ADORDERID  = B.ID", " C.ADORDERID  = B.ID AND B.ORDERSTATUSID IN ", "  AND N.ORDERSTATUSID IN "},
    {kCritZone, "A.ID = E.ADID", " A.ID = E.ADID AND E.ZONEID IN ", "  AND G.ZONEID IN "},
    {kCritAssignedTo, "A.ID = E.ADID", " A.ID = E.ADID AND A.ASSIGNEDTO IN ", "  AND A.ASSIGNEDTO IN "},
    {kCritSalesRep, "C.ADORDERID  = B.ID", "  C.ADORDERID  = B.ID AND B.SELLERID IN ", "  AND N.SELLERID IN "},
    {kCritPlacement, "A.ID = E.ADID", "A.ID = E.ADID AND E.PLACEMENTID IN ", "  AND G.PLACEMENTID IN "},
    {kCritSalesTeam, "B.SELLERID = U.USERID", " B.SELLERID = U.USERID AND U.SALESTEAMNAMEID IN ", nullptr},
    {kCritOrderTaker, "C.ADORDERID  = B.ID", " C.ADORDERID  = B.ID AND B.REPID IN  ", "  AND N.REPID IN "},
    {kCritPosition, "E.ADORDERID  = C.ADORDERID", " E.ADORDERID  = C.ADORDERID AND E.PositionId IN ",
     "  AND G.PositionId IN "},
};

const char* const kTabs = "\t\t\t\t\t\t\t\t\t\t\t\t";

/// A typed customer text as a LIKE pattern: quotes doubled, "%" around it
/// unless it holds a wildcard already. The service folds its case (lower()
/// around the literal), as the client's locale may not.
wxString CustomerPattern(const wxString& value)
{
    wxString v = LikeTyped(SqlEscape(value));
    if (!HasWildcard(v))
        v = "%" + v + "%";
    return v;
}
} // namespace

void CSearchAdsHelper::AddAllAdsCriterion(int32_t code, const wxString& value)
{
    const bool oracle = IsOracleDialect;
    for (const AnchoredCode& entry : kAnchored)
    {
        if (entry.code != code)
            continue;
        All(m_jointQuery, entry.anchor, WithInList(entry.joint, value, oracle));
        if (entry.child)
            CSearchState::Instance().AppendChildAdFilter(WithInList(entry.child, value, oracle));
        return;
    }
    switch (code)
    {
    case kCritProdGroup: {
        const bool list = Has(value, "(");
        All(m_jointQuery, "A.ID = E.ADID",
            list ? WithInList(" A.ID = E.ADID AND A.ASSIGNEDPRODUCTIONGROUP IN ", value, oracle)
                 : " A.ID = E.ADID AND A.ASSIGNEDPRODUCTIONGROUP = " + value);
        CSearchState::Instance().AppendChildAdFilter(list ? WithInList(" AND A.ASSIGNEDPRODUCTIONGROUP IN ", value, oracle)
                                                          : " AND A.ASSIGNEDPRODUCTIONGROUP = " + value);
        break;
    }
    case kCritInternalType:
        m_jointQuery += " AND Q.INTERNALTYPE >= " + value;
        break;
    case kCritAdNumber: {
        // Typed text: quotes doubled so the literal holds it whole.
        const wxString text =
            " AND A.AdNumber like '%" + LikeTyped(SqlEscape(value)) + (EndsInTwoCharSuffix(value) ? "" : "%") + "' ";
        m_jointQuery += text;
        CSearchState::Instance().AppendChildAdFilter(text);
        break;
    }
    case kCritCustomerNumber: {
        const wxString v = CustomerPattern(value);
        m_jointQuery += " AND lower(D.AccountNumber) like lower('" + v + "')";
        CSearchState::Instance().AppendChildAdFilter(" ~ AND lower(K.AccountNumber) like lower('" + HideTildes(v) + "')~ ");
        break;
    }
    case kCritCustomerName: {
        const wxString v = CustomerPattern(value);
        CReadPrefs* prefs = CReadPrefs::Instance();
        const wxString all = prefs ? prefs->Text(CReadPrefs::PrefsSearchOnAllCustomer) : wxString();
        wxString alias = " OR D.ACCOUNTID IN (SELECT ALIASACCOUNTID  FROM CUSTOMERALIAS WHERE LOWER(NAME) LIKE lower('^1')) ";
        if (!all.empty() && all != "0")
            alias += wxString(" OR B.ID IN (SELECT AO.ID   FROM AOADORDER AO ") + kTabs +
                     "INNER JOIN AOORDERROLESLINK AR ON AR.ADORDERID = AO.ID " + kTabs +
                     "INNER JOIN CUSTOMER CC ON AR.CUSTOMERID = CC.ACCOUNTID AND  LOWER(CC.NAME1) LIKE lower('^1')))";
        else
            alias += ") AND C.PRIMARYORDERERFLAG = 1 ";
        m_jointQuery += " AND (lower(D.Name1) like lower('" + v + "')" + FillSqlTemplate(alias, {v});
        CSearchState::Instance().AppendChildAdFilter(" ~ AND lower(K.Name1) like lower('" + HideTildes(v) + "')~ ");
        break;
    }
    case kCritColour: {
        wxString p;
        if (Has(value, "("))
            p = WithInList(" AO.ADINFOID  = A.ID AND AO.COLORTYPEID NOT IN ", value, oracle) + " AND ";
        else if (!value.empty())
            p = " AO.ADINFOID  = A.ID AND AO.COLORTYPEID <> " + value + " AND ";
        else
            p = " AO.ADINFOID  = A.ID AND ";
        All(m_jointQuery, "AO.ADINFOID  = A.ID",
            p + (oracle ? " AO.COLORTYPEID IS NOT NULL" : " AO.COLORTYPEID <> ''") + " AND AO.VERSIONNUM = 1 ");
        break;
    }
    case kCritRecent:
        if (oracle)
        {
            All(m_jointQuery, "AO.ADINFOID  = A.ID", " AO.ADINFOID  = A.ID AND AO.ProdDeadline - SYSDATE > 0");
            CSearchState::Instance().AppendChildAdFilter(" AND H.proddeadline - SYSDATE > 0 ");
        }
        else
        {
            All(m_jointQuery, "AO.ADINFOID  = A.ID",
                " AO.ADINFOID  = A.ID AND COALESCE(AO.ProdDeadline, null) - GETDATE() > 0");
            CSearchState::Instance().AppendChildAdFilter("  AND COALESCE(H.proddeadline, null) - GETDATE() > 0 ");
        }
        break;
    case kCritComplexity: {
        const wxString j =
            WithInList("INNER JOIN KV_AOADPRODCOMPLEXITY  KV_PC ON A.Id = KV_PC.AdInfoId AND KV_PC.COMPLEXITYID IN ", value, oracle);
        CSearchState::Instance().AppendChildAdFilter(j);
        All(m_jointQuery, "WHERE 1<>0", j + " WHERE 1<>0 ");
        break;
    }
    default:
        break;
    }
}

void CSearchAdsHelper::AddJointAdsCustomerName(const wxString& list, const wxString& value, int32_t mode)
{
    if (!list.empty())
        m_jointAdsQuery = m_printQuery + " AND " + SqlInBracketed("A.AdNumber", list, IsOracleDialect);
    AddCustomerCondition(kCritCustomerName, value, mode, 1);
}

void CSearchAdsHelper::AddJointAdsCustomerNumber(const wxString& list, const wxString& value, int32_t mode)
{
    if (!list.empty())
        m_jointAdsQuery = m_printQuery + " AND " + SqlInBracketed("A.AdNumber", list, IsOracleDialect);
    AddCustomerCondition(kCritCustomerNumber, value, mode, 1);
}
