// Quick searches by one typed value, and the joint-ad number lists that go
// with them.
#include "src/search/CSearchAdsHelper.h"

#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTemplates.h"
#include "src/search/SearchText.h"

#include <wx/intl.h>

#include <algorithm>

using namespace search_text;

namespace
{
const char* const kTabs = "\t\t\t\t\t\t\t\t\t\t\t\t";

wxString Setting(CReadPrefs::Key key)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->Text(key) : wxString();
}
} // namespace

void CSearchAdsHelper::AddQuickCriterion(const wxString& value, const wxString& adNumberList,
                                         const wxString& jointList, int32_t mode, int32_t code)
{
    if (code == kCritCustomerNumber)
    {
        AddJointAdsCustomerNumber(adNumberList, value, mode);
        return;
    }
    if (code == kCritCustomerName)
    {
        AddJointAdsCustomerName(adNumberList, value, mode);
        return;
    }
    if (code == kCritOrderNumber)
    {
        AddQuickOrderNumber(jointList, adNumberList, value, mode);
        return;
    }
    if (code != kCritAdNumber)
        return;

    const bool oracle = IsOracleDialect;
    // The joint ads themselves, or the ads whose number matches.
    const wxString s = adNumberList.empty() ? wxString("A.Id = G.AdId AND (   A.AdNumber ")
                                            : "A.Id = G.AdId AND ( " + SqlInBracketed("A.AdNumber", adNumberList, oracle) +
                                                  " OR A.AdNumber ";
    if (!jointList.empty())
    {
        // Leaves out the children of those joint ads.
        const wxString j =
            oracle ? "G.AdOrderId\t\t= N.Id AND (trim(N.JOINTADNUMBER) IS  NULL OR  " +
                         SqlNotInBracketed("N.JOINTADNUMBER", jointList, oracle) + " )"
                   : "G.AdOrderId\t\t= N.Id AND (N.JOINTADNUMBER IS NULL OR  " +
                         SqlNotInBracketed("N.JOINTADNUMBER", jointList, oracle, " NOT  IN ") + " )";
        All(m_printQuery, "G.AdOrderId\t\t= N.Id", j);
    }
    wxString v = value;
    const wxString unit = SplitUnit(v);
    v = SqlEscape(v);
    const wxString l = LikeTyped(v);
    wxString p;
    if (mode == 2)
        p = Has(v, "%") ? " like '" + l + "')" : " = '" + v + "')";
    else
        p = Has(v, "%") ? " like '" + l + "')" : " like '%" + l + "%')";
    m_printConditions.push_back(s + p);

    wxString c;
    if (mode == 2 && !Has(v, "%"))
        c = GetOperatorText(2) + " '" + v + "'";
    else
        c = "like '" + (HasWildcard(v) ? l : "%" + l + (EndsInTwoCharSuffix(v) ? "" : "%")) + "'";
    wxString unitId;
    if (!unit.empty() && !SqlCheckedInt(unit, unitId))
        unitId = "NULL";  // no unit id matches a unit that is no number
    First(m_internetQuery, "KV.CAMPAIGNID = A.ID",
          "KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER " + c +
              (unit.empty() ? wxString() : "  AND KV.CAMPAIGNUNITID = " + unitId));
    const wxString folded = unit.empty() ? c : c.Left(c.length() - 1) + SqlEscape(unit) + "'";
    First(m_preprintQuery, "A.Id = G1.PreprintId", "A.Id = G1.PreprintId AND A.PreprintNumber " + folded);
}

void CSearchAdsHelper::AddQuickOrderNumber(const wxString& jointList, const wxString& adNumberList,
                                           const wxString& value, int32_t mode)
{
    if (!jointList.empty())
    {
        const bool oracle = IsOracleDialect;
        const wxString excluded = SqlNotInBracketed("N.JOINTADNUMBER", jointList, oracle, " NOT IN  ");
        const wxString j = oracle ? "G.AdOrderId\t\t= N.Id AND (trim(N.JOINTADNUMBER) IS  NULL OR  " + excluded + " )"
                                  : "G.AdOrderId\t\t= N.Id AND (N.JOINTADNUMBER IS  NULL OR  " + excluded + " )";
        All(m_printQuery, "G.AdOrderId\t\t= N.Id", j);
    }
    // Typed text: quotes doubled so the literal holds it whole.
    wxString v = SqlEscape(value);
    wxString p;
    wxString i;
    if (mode == 2)
    {
        p = Has(v, "%") ? "   N.AdOrderNumber like '" : "  N.AdOrderNumber = '";
        i = Has(v, "%") ? "  AO.AdOrderNumber like '" : " AO.AdOrderNumber = '";
    }
    else
    {
        p = "  N.AdOrderNumber LIKE '";
        i = "  AO.AdOrderNumber LIKE '";
    }
    if (mode != 2 || Has(v, "%"))
        v = LikeTyped(v);
    if (mode != 2 && !HasWildcard(v))
        v = "%" + v + "%";
    p += v + "'";
    i += v + "'";
    const wxString s = adNumberList.empty()
                           ? " (   " + p + " )"
                           : " ( " + SqlInBracketed("A.AdNumber", adNumberList, IsOracleDialect) + " or " + p + " )";
    m_printConditions.push_back("G.AdOrderId\t\t= N.Id and " + s);
    All(m_preprintQuery, "G1.AdOrderId = N.Id", " G1.AdOrderId = N.Id and " + p);
    All(m_internetQuery, "AO.ID = A.ADORDERID", " AO.ID = A.ADORDERID and " + i);
}

wxString CSearchAdsHelper::NormaliseIdList(std::vector<wxString> values)
{
    std::vector<wxString> quoted;
    quoted.reserve(values.size());
    for (const wxString& value : values)
        quoted.push_back(SqlQuote(value));
    // Equal literals are equal values, so duplicates go on the quoted form.
    std::sort(quoted.begin(), quoted.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    quoted.erase(std::unique(quoted.begin(), quoted.end()), quoted.end());
    wxString list;
    for (size_t i = 0; i < quoted.size(); ++i)
        list += (i ? "," : "") + quoted[i];
    return list;
}

bool CSearchAdsHelper::GetJointAdNumberList(wxString& list) const
{
    std::vector<wxString> values;
    if (!RunListQuery(m_jointQuery, values))
        return false;
    std::vector<wxString> numbers;
    for (wxString value : values)
    {
        if (value.empty())
            continue;
        if (!Has(value, "-"))
            value += "-01";
        if (value.length() < 13)
            value = wxString('0', 13 - value.length()) + value;
        numbers.push_back(value);
    }
    const wxString found = NormaliseIdList(numbers);
    if (!found.empty())
        list += "(" + found + ")";
    return true;
}

bool CSearchAdsHelper::GetQuickSearchJointAdLists(wxString& normalisedList, wxString& storedList, const wxString& value,
                                                  const wxString& searchKind) const
{
    wxString v = SqlEscape(value);
    wxString q = QuickJointAdTemplate(IsOracleDialect);
    const bool equal = Setting(CReadPrefs::QuickSearchOperator) == "Equal";
    if (searchKind == wxGetTranslation("Ad Number"))
    {
        if (equal)
        {
            if (!Has(v, "%"))
            {
                q += " AND A.AdNumber = '";
                NormalizeAdNumber(v);
            }
            else
            {
                q += " AND A.AdNumber like '";
                v = LikeTyped(v);
            }
            q += v + "'";
        }
        else
            q += " AND A.AdNumber like '%" + LikeTyped(v) + (EndsInTwoCharSuffix(v) ? "" : "%") + "'";
    }
    else if (searchKind == wxGetTranslation("All Customers"))
    {
        // Folded by the service (lower() around the literal), as the client's
        // locale may fold no "Ü".
        const wxString all = Setting(CReadPrefs::PrefsSearchOnAllCustomer);
        wxString alias = " OR D.ACCOUNTID IN (SELECT ALIASACCOUNTID  FROM CUSTOMERALIAS WHERE LOWER(NAME) LIKE lower('%^1%'))) ";
        if (!all.empty() && all != "0")
            alias += wxString("UNION SELECT  DISTINCT B.JOINTADNUMBER AS COL FROM AOADORDER B ") + kTabs +
                     "INNER JOIN AOORDERROLESLINK AL  ON AL.ADORDERID = B.ID  AND B.JOINTADNUMBER IS NOT NULL " + kTabs +
                     "INNER JOIN CUSTOMER D ON AL.CUSTOMERID = D.ACCOUNTID AND LOWER(D.NAME1) LIKE lower('%^1%')";
        else
            alias += " AND C.PRIMARYORDERERFLAG = 1";
        const wxString l = LikeTyped(v);
        q += " AND (lower(D.Name1) like lower('" + (HasWildcard(v) ? l : "%" + l + "%") + "')" + FillSqlTemplate(alias, {l});
    }
    else if (searchKind == wxGetTranslation("Customer No."))
    {
        if (equal)
            q += Has(v, "%") ? " AND lower(D.AccountNumber) like lower('" + LikeTyped(v) + "')"
                             : " AND lower(D.AccountNumber) = lower('" + v + "')";
        else
            q += " AND lower(D.AccountNumber) like lower('" + (HasWildcard(v) ? LikeTyped(v) : "%" + LikeTyped(v) + "%") + "')";
    }
    else if (searchKind == wxGetTranslation("Order No."))
    {
        if (equal)
        {
            if (HasWildcard(v))
            {
                q += " AND lower(B.AdOrderNumber) like lower('";
                v = LikeTyped(v);
            }
            else
            {
                q += " AND lower(B.AdOrderNumber) = lower('";
                if (v.length() < 10)
                    v = wxString('0', 10 - v.length()) + v;
            }
            q += v + "')";
        }
        else
            q += " AND lower(B.AdOrderNumber) like lower('" + (HasWildcard(v) ? LikeTyped(v) : "%" + LikeTyped(v) + "%") + "')";
    }
    std::vector<wxString> rows;
    if (!RunListQuery(q, rows))
        return false;
    std::vector<wxString> numbers;
    for (const wxString& row : rows)
    {
        wxString number = row;
        NormalizeAdNumber(number);
        numbers.push_back(number);
    }
    const wxString normalised = NormaliseIdList(numbers);
    const wxString stored = NormaliseIdList(rows);
    normalisedList = normalised.empty() ? normalised : "(" + normalised + ")";
    storedList = stored.empty() ? stored : "(" + stored + ")";
    return true;
}
