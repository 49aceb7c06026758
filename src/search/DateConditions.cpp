// Date conditions: every date is a whole-day offset from the database
// server's present moment, never a literal date.
#include "src/search/CSearchAdsHelper.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SqlText.h"
#include "src/search/SearchState.h"
#include "src/search/SearchText.h"

using namespace search_text;

namespace
{
bool ExactChildAds()
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->Text(CReadPrefs::PrefsShowExactChildAd) != "0" &&
           !prefs->Text(CReadPrefs::PrefsShowExactChildAd).empty();
}

wxString Replaced(wxString text, const wxString& from, const wxString& to)
{
    text.Replace(from, to);
    return text;
}

wxString Filled(wxString text, const wxString& one, const wxString& two)
{
    text.Replace("^1", one);
    text.Replace("^2", two);
    return text;
}

/// Midnight of the day `n` days from today, as a SQL Server date.
wxString SqlServerDay(const wxString& n)
{
    return "DATEADD(dd, " + n + ", DATEDIFF(dd, 0, GETDATE()))";
}

const char* const kDocumentsJoin = "LEFT OUTER JOIN AODOCUMENTS DOC ON DOC.ADORDERID = N.ID";
} // namespace

void CSearchAdsHelper::AddComparison(int32_t field, int32_t op, const wxString& value)
{
    const bool oracle = IsOracleDialect;
    wxString c;
    switch (op)
    {
    case 0: c = " IN " + value; break;
    case 1: {
        const wxString e = LikeTyped(SqlEscape(value));
        c = HasWildcard(e) ? " LIKE '" + e + "' " : " LIKE '%" + e + "%' ";
        break;
    }
    case 2: c = " = " + value; break;
    case 3: c = value == "NULL" ? wxString(oracle ? " IS NULL" : " = ''") : " IS " + value; break;
    case 4: c = " < " + value; break;
    case 5: c = " <= " + value; break;
    case 6: c = " > " + value; break;
    case 7: c = " >= " + value; break;
    case 8: c = value == "NULL" ? wxString(oracle ? " IS NOT NULL" : " <> ''") : " <> " + value; break;
    default: c = value; break;
    }
    // "Is empty" on a text finds NULL and '' alike: Oracle keeps '' as NULL,
    // SQL Server keeps the two apart.
    const bool emptyApart = op == 3 && value == "NULL" && !oracle;
    const auto onText = [&](const wxString& column, const char* blank) {
        return emptyApart ? "(" + column + " IS NULL OR " + column + " = '')" : column + blank + c;
    };
    switch (field)
    {
    case kCritProdDeadline:
    case kCritStartDate:
    case kCritEarliestDeadline:
    case kCritProofDeadline: {
        // The operator and the single-token value (such as SysDate+3). An
        // empty date is NULL in both dialects: on SQL Server '' would read
        // as 1 January 1900.
        const bool emptyTest = (op == 3 || op == 8) && value == "NULL";
        const int blank = c.Find(' ', true);
        const wxString o = emptyTest ? wxString(op == 3 ? " IS" : " IS NOT")
                                     : blank == wxNOT_FOUND ? wxString() : c.Left(blank);
        const wxString v = emptyTest ? wxString("NULL") : blank == wxNOT_FOUND ? c : c.Mid(blank + 1);
        if (field == kCritProdDeadline)
            AddProdDeadlineComparison(o, v);
        else if (field == kCritStartDate)
            AddStartDateComparison(o, v);
        else if (field == kCritProofDeadline)
            AddProofDeadlineComparison(o, v);
        else
            AddEarliestDeadlineComparison(emptyTest ? o + " " + v : o + v);
        break;
    }
    case kCritColour:
        m_printConditions.push_back(onText("I.Name", ""));
        m_preprintConditions.push_back(onText("I.Name", ""));
        break;
    case kCritExternalAdNumber:
        m_printConditions.push_back(onText("A.ExternalAdnumber", " "));
        break;
    default:
        break;
    }
}

void CSearchAdsHelper::AddProofDeadlineComparison(const wxString& o, const wxString& v)
{
    const bool oracle = IsOracleDialect;
    const wxString c = v == "NULL"  ? o + " NULL"
                       : oracle ? o + Replaced(v, "SysDate", "TRUNC(SysDate)")
                                : o + "DATEADD(dd, 0, DATEDIFF(dd, 0," + v + "))";
    if (ExactChildAds())
        CSearchState::Instance().AppendChildAdFilter(oracle ? " AND TRUNC( H.proofdeadline) " + c : " AND   H.proofdeadline " + c);
    if (!Has(m_printQuery, kDocumentsJoin))
        All(m_printQuery, "WHERE 1<>0", wxString(kDocumentsJoin) + " WHERE 1<>0");
    wxString condition;
    if (oracle)
        condition = "TRUNC(NVL(DOC.DELIVERYDATE, H.ProofDeadline))" + c;
    else
    {
        m_printConditions.push_back("COALESCE(DOC.DELIVERYDATE, H.ProofDeadline) IS NOT NULL");
        condition = "COALESCE(DOC.DELIVERYDATE, H.ProofDeadline)" + c;
    }
    m_printConditions.push_back(condition);
    if (!Has(m_jointQuery, "AO.ProofDeadline IS NOT NULL"))
        m_jointQuery += " AND AO.ProofDeadline IS NOT NULL";
    m_jointQuery += " AND " + Replaced(condition, "H.ProofDeadline", "AO.ProofDeadline");
    m_preprintConditions.push_back("1<>1");
    All(m_internetQuery, "WHERE 1<>0", "WHERE 1<>1");
}

void CSearchAdsHelper::AddProdDeadlineComparison(const wxString& o, const wxString& v)
{
    const bool oracle = IsOracleDialect;
    const bool exact = ExactChildAds();
    const wxString c = v == "NULL"  ? o + " NULL"
                       : oracle ? o + Replaced(v, "SysDate", "TRUNC(SysDate)")
                                : o + "DATEADD(dd, 0, DATEDIFF(dd, 0," + v + "))";
    const wxString r = (oracle ? "  sb.ENDDATE " : " sb.ENDDATE ") + c;
    const wxString w = " ) OR (G.isstandby=1 AND sb.ENDDATE is not null AND  sb.ENDDATE " + c + " )) ";
    if (!oracle && exact)
        CSearchState::Instance().AppendChildAdFilter(" AND H.proddeadline " + c);
    if (CSearchState::Instance().IsStandbyOnlySearch())
        m_printConditions.push_back(r);
    else
    {
        All(m_printQuery, " AND H.PRODDEADLINE IS NOT NULL ", " ");
        m_printConditions.push_back(
            (oracle ? " (( H.PRODDEADLINE IS NOT NULL AND G.isstandby=0 AND TRUNC(H.ProdDeadline) "
                    : " (( H.PRODDEADLINE IS NOT NULL AND G.isstandby=0 AND H.ProdDeadline ") +
            c + w);
    }
    const wxString d = oracle ? "TRUNC(H.ProdDeadline)" + c : " H.PRODDEADLINE " + c;
    if (oracle && exact)
        CSearchState::Instance().SetChildAdFilter(Replaced(CSearchState::Instance().GetChildAdFilter(), "AND H.VERSIONNUM = 1", " AND H.VERSIONNUM = 1 AND " + d));
    if (!Has(m_jointQuery, "AO.PRODDEADLINE IS NOT NULL"))
        m_jointQuery += " AND AO.PRODDEADLINE IS NOT NULL";
    m_jointQuery += " AND " + Replaced(d, oracle ? "H.ProdDeadline" : "H.PRODDEADLINE", "AO.PRODDEADLINE");
    if (oracle)
        All(m_preprintQuery, "A.Id = G1.PreprintId", "A.Id = G1.PreprintId AND TRUNC(A.DateExpected) " + c);
    else
    {
        All(m_preprintQuery, "A.Id = G1.PreprintId", "A.Id = G1.PreprintId AND A.DATEEXPECTED " + c);
        if (!Has(m_preprintQuery, "AND A.DATEEXPECTED IS NOT NULL"))
            All(m_preprintQuery, "A.Id = G1.PreprintId", "A.Id = G1.PreprintId AND A.DATEEXPECTED IS NOT NULL ");
    }
    First(m_internetQuery, "KV.CAMPAIGNID = A.ID", "KV.CAMPAIGNID = A.ID AND A.STARTDATE " + c);
    if (!Has(m_internetQuery, "AND A.STARTDATE IS NOT NULL"))
        All(m_internetQuery, "KV.CAMPAIGNID = A.ID", "KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL");
}

void CSearchAdsHelper::AddStartDateComparison(const wxString& o, const wxString& v)
{
    const bool oracle = IsOracleDialect;
    const bool exact = ExactChildAds();
    const wxString c = v == "NULL"  ? o + " NULL"
                       : oracle ? o + Replaced(v, "SysDate", "TRUNC(SysDate)")
                                : o + " CONVERT(varchar(10)," + v + ",101)";
    const wxString r = " sb.STARTDATE " + c;
    const wxString w = " ) OR (G.isstandby=1 AND  sb.STARTDATE " + c + " )) ";
    const wxString d = (oracle ? " G.RunDateFirst " : " G.RUNDATEFIRST ") + c;
    // Children of a joint ad are no stand-by ads: both dialects filter them by their run date.
    if (exact)
        CSearchState::Instance().AppendChildAdFilter(" AND " + d);
    if (CSearchState::Instance().IsStandbyOnlySearch())
        m_printConditions.push_back(r);
    else if (oracle)
        m_printConditions.push_back(" ((G.isstandby=0 AND G.RunDateFirst " + c + w);
    else
    {
        All(m_printQuery, " AND G.RUNDATEFIRST IS NOT NULL ", " ");
        m_printConditions.push_back(" (( G.RunDateFirst IS NOT NULL AND G.isstandby=0 AND G.RunDateFirst " + c + w);
    }
    if (!Has(m_jointQuery, "E.RUNDATEFIRST IS NOT NULL"))
        m_jointQuery += " AND E.RUNDATEFIRST IS NOT NULL";
    m_jointQuery += " AND " + Replaced(d, oracle ? "G.RunDateFirst" : "G.RUNDATEFIRST", "E.RUNDATEFIRST");
    if (Has(m_preprintQuery, "LEFT OUTER JOIN AOPRPRUNDATES G"))
        All(m_preprintQuery, "LEFT OUTER JOIN AOPRPRUNDATES G", "INNER JOIN AOPRPRUNDATES G");
    All(m_preprintQuery, "G1.id = G.Prprunscheduleid",
        (oracle ? " G1.id = G.Prprunscheduleid AND G.STARTDATE " : "G1.id = G.Prprunscheduleid AND G.STARTDATE ") + c);
    if (!Has(m_preprintQuery, "G.STARTDATE IS NOT NULL"))
        All(m_preprintQuery, "G1.id = G.Prprunscheduleid",
            oracle ? " G1.id = G.Prprunscheduleid AND G.STARTDATE IS NOT NULL "
                   : "G1.id = G.Prprunscheduleid AND G.STARTDATE IS NOT NULL");
    All(m_internetQuery, "KV.CAMPAIGNID = A.ID", "KV.CAMPAIGNID = A.ID AND A.STARTDATE " + c);
    if (!Has(m_internetQuery, "A.STARTDATE IS NOT NULL"))
        First(m_internetQuery, "KV.CAMPAIGNID = A.ID", "KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL");
}

void CSearchAdsHelper::AddEarliestDeadlineComparison(const wxString& c)
{
    const bool oracle = IsOracleDialect;
    const wxString condition =
        (oracle ? " NVL(H.ProofDeadline, H.ProdDeadline)" : " COALESCE(H.ProofDeadline, H.ProdDeadline)") + c;
    m_printConditions.push_back(condition);
    m_jointQuery += " AND " + Replaced(Replaced(condition, "H.ProofDeadline", "AO.ProofDeadline"), "H.ProdDeadline",
                                       "AO.ProdDeadline");
    All(m_preprintQuery, "A.Id = G1.PreprintId",
        (oracle ? "A.Id = G1.PreprintId AND A.DateExpected " : "A.Id = G1.PreprintId AND A.DATEEXPECTED IS NOT NULL AND A.DATEEXPECTED") +
            c);
    All(m_internetQuery, "KV.CAMPAIGNID = A.ID", "KV.CAMPAIGNID = A.ID AND A.STARTDATE " + c);
    if (!Has(m_internetQuery, "A.STARTDATE IS NOT NULL"))
        First(m_internetQuery, "KV.CAMPAIGNID = A.ID", "KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL");
}

void CSearchAdsHelper::AddDateRange(const wxString& value, int32_t kind)
{
    const int comma = value.Find(',');
    const wxString from = comma == wxNOT_FOUND ? value : value.Left(comma);
    const wxString to = comma == wxNOT_FOUND ? wxString() : value.Mid(comma + 1);
    long long n = 0;
    if (!to.empty())
        to.ToLongLong(&n);
    const wxString base = IsOracleDialect ? "SysDate" : "GetDate()";
    switch (kind)
    {
    case kDateStart:
        if (!from.empty())
            AddComparison(kCritStartDate, 7, base + from);
        if (!to.empty())
            AddComparison(kCritStartDate, 4, base + OffsetText(n + 1));
        break;
    case kDateDeadline:
    case kDateProofDeadline: {
        // The deadline windows end a day after the start-date window does.
        const int32_t field = kind == kDateDeadline ? kCritProdDeadline : kCritProofDeadline;
        if (!from.empty())
            AddComparison(field, 7, base + from);
        if (!to.empty())
            AddComparison(field, 4, base + OffsetText(n + 2));
        break;
    }
    default:
        AddPubDateRange(from, to);
        break;
    }
}

void CSearchAdsHelper::AddPubDateRange(const wxString& from, const wxString& to)
{
    const bool oracle = IsOracleDialect;
    long long f = 0;
    long long t = 0;
    from.ToLongLong(&f);
    to.ToLongLong(&t);
    wxString p, q, j, child, one, two;
    if (!from.empty() || !to.empty())
    {
        All(m_printQuery, "INNER JOIN AoAdOrder N",
            " INNER JOIN RTCHARGEENTRYELEM RT ON RT.ADRUNSCHEDULEID = G.ID AND RT.CATEGORYCODE = 0 AND "
            "RT.CATEGORYSUBCODE = 1 INNER JOIN AoAdOrder N");
        All(m_preprintQuery, "INNER JOIN AOADORDER N",
            " INNER JOIN RTCHARGEENTRYELEM RT ON RT.ADRUNSCHEDULEID = G1.ID AND RT.CATEGORYCODE = 1 AND "
            "RT.CATEGORYSUBCODE = 256 INNER JOIN AOADORDER N");
        if (!from.empty() && !to.empty() && f != t)
        {
            one = OffsetText(f);
            two = OffsetText(t);
            p = oracle ? " AND RT.EFFECTIVEDATE BETWEEN TRUNC(SysDate)^1 AND TRUNC(SysDate)^2 "
                       : " AND RT.EFFECTIVEDATE BETWEEN CONVERT(VARCHAR(10),GETDATE()^1, 101) AND "
                         "CONVERT(VARCHAR(10),GETDATE()^2, 101) ";
            q = j = p;
            child = oracle ? " inner join rtchargeentryelem rt on rt.adrunscheduleid = g.id AND RT.EFFECTIVEDATE BETWEEN "
                             "TRUNC(SysDate)^1 AND TRUNC(SysDate)^2 "
                           : " inner join rtchargeentryelem rt on rt.adrunscheduleid = g.id AND RT.EFFECTIVEDATE BETWEEN "
                             "CONVERT(VARCHAR(10),GETDATE()^1, 101) AND CONVERT(VARCHAR(10),GETDATE()^2, 101) ";
        }
        else
        {
            one = two = OffsetText(from.empty() ? t : f);
            p = oracle ? " RT.EFFECTIVEDATE = TRUNC(SYSDATE)^1" : " RT.EFFECTIVEDATE = CONVERT(VARCHAR(10),GETDATE()^1, 101)";
            q = j = " AND" + p;
            child = oracle ? " inner join rtchargeentryelem rt on rt.adrunscheduleid = g.id AND RT.EFFECTIVEDATE "
                             "=(TRUNC(SYSDATE)^1) "
                           : " inner join rtchargeentryelem rt on rt.adrunscheduleid = g.id AND RT.EFFECTIVEDATE "
                             "=(CONVERT(VARCHAR(10),GETDATE()^1, 101)) ";
        }
    }
    const wxString i = oracle ? " AND NOT((AG.ENDDATE < TRUNC(SYSDATE)^1) OR (AG.StartDate > TRUNC(SysDate)^2)) "
                              : " AND NOT((AG.ENDDATE < CONVERT(VARCHAR(10),GETDATE()^1, 101)) OR (AG.STARTDATE > "
                                "CONVERT(VARCHAR(10),GETDATE()^2, 101)))";
    CSearchState::Instance().AppendChildAdFilter(Filled(child, one, two));
    p = Filled(p, one, two);
    q = Filled(q, one, two);
    j = Filled(j, one, two);
    if (IsAllAds())
    {
        j = " INNER JOIN RTCHARGEENTRYELEM RT ON E.ID = RT.ADRUNSCHEDULEID " + j + " INNER JOIN AOADINFO A ";
        All(m_jointQuery, "INNER JOIN AOADINFO A", j);
    }
    p.Replace("AND", "", false);
    m_printConditions.push_back(p);
    All(m_preprintQuery, "AND RT.CATEGORYSUBCODE = 256", "AND RT.CATEGORYSUBCODE = 256 " + q);
    First(m_internetQuery, "INNER JOIN AOADORDER",
          "INNER JOIN AOINFLIGHTGROUP AG ON AG.ID = AF.FLIGHTGROUPID \t\t\t\t\t\t\t\t\t\tAND AG.STARTDATE IS NOT NULL AND "
          "AG.ENDDATE IS NOT NULL " +
              Filled(i, one, two) + " INNER JOIN AOADORDER");
}

void CSearchAdsHelper::AddToDoDayWindow(int32_t field, int32_t day)
{
    const bool oracle = IsOracleDialect;
    const wxString d1 = wxString::Format("%d", day);
    const wxString d2 = wxString::Format("%d", day + 1);
    // Text bounds for date columns (the server reads them as dates).
    const wxString t1 = Filled(" CONVERT(VARCHAR(10),GETDATE()+^1, 101)", d1, d2);
    const wxString t2 = Filled(" CONVERT(VARCHAR(10),GETDATE()+^1, 101)", d2, d2);
    if (field == kCritStartDate)
    {
        const wxString s1 = oracle ? " TRUNC(SYSDATE)+" + d1 : t1;
        const wxString s2 = oracle ? " TRUNC(SYSDATE)+" + d2 : t2;
        const wxString b = Filled(oracle ? ") OR ( G.ISSTANDBY=1 AND TRUNC(sb.STARTDATE) >= TRUNC(SYSDATE)+^1 AND "
                                           "TRUNC(sb.STARTDATE) <  TRUNC(SYSDATE)+^2) ) "
                                         : ") OR ( G.ISSTANDBY=1 AND sb.STARTDATE >= CONVERT(VARCHAR(10),GETDATE()+^1, 101) "
                                           "AND sb.STARTDATE <  CONVERT(VARCHAR(10),GETDATE()+^2, 101)) ) ",
                                  d1, d2);
        m_printConditions.push_back(" ((G.RUNDATEFIRST IS NOT NULL AND G.ISSTANDBY=0 AND G.RUNDATEFIRST >=" + s1 +
                                    " AND G.RUNDATEFIRST < " + s2 + b);
        All(m_preprintQuery, "LEFT OUTER JOIN AOPRPRUNDATES G    ON G1.id = G.Prprunscheduleid",
            " INNER JOIN AOPRPRUNDATES G ON G1.id = G.Prprunscheduleid");
        All(m_preprintQuery, "G1.id = G.Prprunscheduleid",
            "G1.id = G.Prprunscheduleid AND G.STARTDATE IS NOT NULL AND G.STARTDATE >=" + s1 + " AND G.STARTDATE <" + s2);
        First(m_internetQuery, "KV.CAMPAIGNID = A.ID",
              "KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL AND A.STARTDATE >= " + s1 + " AND A.STARTDATE < " + s2);
        return;
    }
    if (field == kCritEarliestDeadline)
    {
        if (!Has(m_printQuery, kDocumentsJoin))
            All(m_printQuery, "WHERE 1<>0", wxString(kDocumentsJoin) + " WHERE 1<>0");
        wxString e;
        if (oracle)
        {
            const wxString lo = " >= TRUNC(SYSDATE)+" + d1;
            const wxString hi = " < TRUNC(SYSDATE)+" + d2;
            const wxString b = Filled(") OR (TRUNC(sb.ENDDATE) >= TRUNC(SYSDATE)+^1 AND TRUNC(sb.ENDDATE) <  "
                                      "TRUNC(SYSDATE)+^2)) ",
                                      d1, d2);
            m_printConditions.push_back(" ((TRUNC(NVL(NVL(DOC.DELIVERYDATE, H.ProofDeadline), H.ProdDeadline))" + lo +
                                        " and TRUNC(NVL(NVL(DOC.DELIVERYDATE, H.ProofDeadline), H.ProdDeadline))" + hi + b);
            e = " A.DateExpected " + lo + " and A.DateExpected " + hi;
        }
        else
        {
            // Dates compared as dates: text in mm/dd/yyyy order breaks at the turn of the year.
            const wxString lo = SqlServerDay(d1);
            const wxString hi = SqlServerDay(d2);
            const wxString earliest = "COALESCE(COALESCE(DOC.DELIVERYDATE,H.ProofDeadline), H.ProdDeadline)";
            m_printConditions.push_back(" ((" + earliest + " >= " + lo + " and " + earliest + " < " + hi +
                                        ") OR (sb.ENDDATE >= " + lo + " AND sb.ENDDATE < " + hi + ")) ");
            e = " A.DateExpected IS NOT NULL AND A.DateExpected >= " + t1 + " and A.DateExpected < " + t2;
        }
        m_preprintConditions.push_back(e);
        First(m_internetQuery, "WHERE 1<>0 ", " WHERE 1<>0 AND " + Replaced(e, "A.DateExpected", "A.StartDate"));
        return;
    }
    if (field == kCritPubDate)
    {
        All(m_printQuery, "A.Id = G.AdId",
            "A.Id = G.AdId AND (g.RUNDATEFIRST  IN (SELECT MIN(RUNDATEFIRST) FROM AOADRUNSCHEDULE WHERE adid = g.adid) OR "
            "G.RUNDATEFIRST IS NULL) ");
        const wxString r = Filled(oracle ? " RT.EFFECTIVEDATE >= TRUNC(SYSDATE)+^1 and RT.EFFECTIVEDATE < TRUNC(SYSDATE)+^2"
                                         : "RT.EFFECTIVEDATE >= CONVERT(VARCHAR(10), GETDATE()+^1, 101) and "
                                           "RT.EFFECTIVEDATE < CONVERT(VARCHAR(10), GETDATE()+^2, 101)",
                                  d1, d2);
        const wxString f = Filled(oracle ? " TRUNC(SYSDATE)+^1 BETWEEN B1.STARTDATE AND B1.ENDDATE "
                                         : "CONVERT(VARCHAR(10),GETDATE()+^1, 101) BETWEEN B1.STARTDATE AND B1.ENDDATE ",
                                  d1, d2);
        First(m_internetQuery, "INNER JOIN AOADORDER",
              "INNER JOIN AOINFLIGHTGROUP B1 ON B1.ID = AF.FLIGHTGROUPID \t\t\t\t\t\t\t\t\t\t\tAND B1.STARTDATE IS NOT "
              "NULL AND B1.ENDDATE IS NOT NULL  AND " +
                  f + " INNER JOIN AOADORDER");
        All(m_printQuery, "INNER JOIN AoAdContent H",
            "INNER JOIN RTCHARGEENTRYELEM RT ON RT.ADRUNSCHEDULEID = G.ID AND RT.CATEGORYCODE = 0 AND "
            "RT.CATEGORYSUBCODE = 1 AND " +
                r + " INNER JOIN AoAdContent H");
        All(m_preprintQuery, "INNER JOIN AOADORDER N",
            "INNER JOIN RTCHARGEENTRYELEM RT ON G1.ID = RT.ADRUNSCHEDULEID AND RT.CATEGORYCODE = 1 AND "
            "RT.CATEGORYSUBCODE = 256 AND " +
                r + " INNER JOIN AOADORDER N");
        return;
    }
    // Production deadline; stand-by ads by the end of their stand-by window.
    wxString s1, s2;
    if (oracle)
    {
        s1 = " TRUNC(SYSDATE)+" + d1;
        s2 = " TRUNC(SYSDATE)+" + d2;
        const wxString b = Filled(") OR (TRUNC(sb.ENDDATE) >= TRUNC(SYSDATE)+^1 AND TRUNC(sb.ENDDATE) <  TRUNC(SYSDATE)+^2)) ",
                                  d1, d2);
        All(m_printQuery, "A.Id \t\t\t= H.AdInfoId",
            "A.ID = H.ADINFOID AND ((TRUNC(H.PRODDEADLINE) >=" + s1 + " AND TRUNC(H.PRODDEADLINE) < " + s2 + b);
        All(m_preprintQuery, "A.Id = G1.PreprintId",
            "A.ID = G1.PREPRINTID AND TRUNC(A.DATEEXPECTED) >=" + s1 + " AND TRUNC(A.DATEEXPECTED) < " + s2);
    }
    else
    {
        s1 = t1;
        s2 = t2;
        const wxString lo = SqlServerDay(d1);
        const wxString hi = SqlServerDay(d2);
        All(m_printQuery, "A.Id \t\t\t= H.AdInfoId",
            " A.ID = H.ADINFOID AND ((H.PRODDEADLINE IS NOT NULL AND H.PRODDEADLINE >= " + lo +
                " AND H.PRODDEADLINE < " + hi + ") OR (sb.ENDDATE is not null AND sb.ENDDATE >= " + lo +
                " AND sb.ENDDATE < " + hi + ")) ");
        All(m_preprintQuery, "A.Id = G1.PreprintId",
            " A.ID = G1.PREPRINTID AND A.DATEEXPECTED IS NOT NULL AND A.DATEEXPECTED >= " + s1 +
                " AND A.DATEEXPECTED < " + s2);
    }
    First(m_internetQuery, "KV.CAMPAIGNID = A.ID",
          " KV.CAMPAIGNID = A.ID AND A.STARTDATE IS NOT NULL AND A.STARTDATE >= " + s1 + " AND A.STARTDATE < " + s2);
}
