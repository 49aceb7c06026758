#include "src/search/CSearchAdsHelper.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTemplates.h"
#include "src/search/SearchText.h"

using namespace search_text;

CSearchAdsHelper::CSearchAdsHelper()
    : m_exclusionTail(") checktbl WHERE 1 <> 0 AND ( ")
{
    if (CProductionGroupTbl* groups = CProductionGroupTbl::Instance())
        m_prodGroupCount = static_cast<int32_t>(groups->Rows().size());
    PatchSearchTemplatesOnce();
    m_printQuery = PrintSearchTemplate();
    m_preprintQuery = PreprintSearchTemplate();
    m_internetQuery = InternetSearchTemplate();
    m_jointQuery = JointSearchTemplate();
    if (!IsOracleDialect)
        m_jointQuery += " AND B.JOINTADNUMBER <> ''";
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs && prefs->Text(CReadPrefs::ShowArchivedAds) != "0")
    {
        m_printQuery.Replace("AND A.ID NOT IN (SELECT ADID FROM KV_DIGITALARCHIVEDADS)", " ");
        m_preprintQuery.Replace("AND A.ID NOT IN ( SELECT ADID FROM KV_PREPRINTARCHIVEDADS)", " ");
    }
}

bool CSearchAdsHelper::IsAllAds() const
{
    return !m_outsideAllAds && CSearchState::Instance().IsAllAdsSearch();
}

wxString CSearchAdsHelper::BuildSearchWhere(int32_t printKind)
{
    // Which kinds the list's search fetches is the search's own business
    // (SearchPrintAds): the look-ups of single ads and joint children build
    // texts here too and must leave it as it is.
    if (printKind == 1)
    {
        for (const wxString& condition : m_preprintConditions)
            if (!Has(m_preprintWhere, condition))
                m_preprintWhere += " AND " + condition;
        return m_preprintQuery + m_preprintWhere;
    }
    for (const wxString& condition : m_printConditions)
        if (!Has(m_printWhere, condition))
            m_printWhere += " AND " + condition;
    wxString result = m_printQuery;
    if (!IsAllAds())
        return result + m_printWhere;
    // The wrapped print query of an All-Ads search holds "WHERE 1<>0" only in
    // its inner query, so the conditions land there.
    m_printWhere = "WHERE 1<>0 " + m_printWhere;
    result.Replace("WHERE 1<>0", m_printWhere);
    return result;
}

wxString CSearchAdsHelper::BuildInternetWhere() const
{
    return m_internetQuery + m_printWhere;
}

wxString CSearchAdsHelper::GetOperatorText(int32_t code)
{
    static const char* const kOperators[] = {"IN", "LIKE", "=", "IS", "<", "<=", "=", ">=", "<>"};
    if (code < 0 || code > 8)
        return "-1";
    return kOperators[code];
}

void CSearchAdsHelper::DropOrdererRestriction()
{
    All(m_printQuery, "AND J.orderedby = 1 AND J.primaryordererflag = 1", " ");
    All(m_preprintQuery, "AND J.orderedby = 1 AND J.primaryordererflag = 1", " ");
    All(m_internetQuery, "AND J.ORDEREDBY = 1 AND J.PRIMARYORDERERFLAG = 1", " ");
}

wxString AdNumberSpellings(const wxString& adNumber)
{
    size_t zeros = 0;
    while (zeros < adNumber.length() && adNumber[zeros] == '0')
        ++zeros;
    const wxString core = adNumber.Mid(zeros);
    std::vector<wxString> items{adNumber, core};
    for (size_t j = zeros + 1; j-- > 0;)
        items.push_back(wxString('0', j) + core);
    if (Has(adNumber, "-01"))
    {
        wxString core2 = core;
        core2.Replace("-01", "");
        items.push_back(core2);
        for (size_t j = zeros; j >= 1; --j)
            items.push_back(wxString('0', j) + core2);
    }
    wxString list;
    for (const wxString& item : items)
        list += (list.empty() ? "" : ",") + SqlQuote(item);
    return list;
}

bool IsIdListText(const wxString& text)
{
    if (text.length() < 3 || text[0] != '(' || text.Last() != ')')
        return false;
    bool digitSeen = false;
    for (size_t i = 1; i + 1 < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c >= '0' && c <= '9')
            digitSeen = true;
        else if (c == ',' && digitSeen)
            digitSeen = false;
        else
            return false;
    }
    return digitSeen;
}

wxString OffsetText(int64_t n)
{
    return n >= 0 ? wxString::Format("+%lld", static_cast<long long>(n))
                  : wxString::Format("%lld", static_cast<long long>(n));
}

bool CheckedDayOffset(const wxString& text, wxString& out)
{
    wxString digits = text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-'))
    {
        negative = digits[0] == '-';
        digits = digits.Mid(1);
    }
    if (digits.empty() || digits.length() > 6)
        return false;
    for (wxUniChar c : digits)
        if (c < '0' || c > '9')
            return false;
    long long n = 0;
    digits.ToLongLong(&n);
    out = OffsetText(negative ? -n : n);
    return true;
}

