#pragma once
/// Small text steps the search builders share.
#include "Common/Base/SessionState.h"
#include "platform/AsciiCase.h"
#include "Common/Db/SqlText.h"

#include <wx/string.h>

namespace search_text
{
inline void First(wxString& text, const wxString& anchor, const wxString& by)
{
    text.Replace(anchor, by, false);
}
inline void All(wxString& text, const wxString& anchor, const wxString& by)
{
    text.Replace(anchor, by, true);
}
inline bool Has(const wxString& text, const wxString& part)
{
    return text.Find(part) != wxNOT_FOUND;
}
inline bool HasWildcard(const wxString& text)
{
    return Has(text, "%") || Has(text, "_");
}
/// A typed text, escaped already, as the text of a LIKE pattern in the
/// session's dialect (SqlLikeTyped): the user's wildcards stay wildcards,
/// and a "[" is found as typed on SQL Server too.
inline wxString LikeTyped(const wxString& escaped)
{
    return SqlLikeTyped(escaped, IsOracleDialect);
}
/// The text after the last "-" (all of it without one) is exactly two
/// characters while the text itself is not: a typed unit suffix such as -01.
inline bool EndsInTwoCharSuffix(const wxString& v)
{
    const int dash = v.Find('-', true);
    const wxString tail = dash == wxNOT_FOUND ? v : v.Mid(dash + 1);
    return tail.length() == 2 && v.length() != 2;
}
/// Splits a typed unit off an ad number such as 12345-01-2 (at least two
/// "-" with different texts behind the first and the last): returns the
/// unit and leaves the number before the last "-" in `v`.
inline wxString SplitUnit(wxString& v)
{
    const int first = v.Find('-');
    const int last = v.Find('-', true);
    if (first == wxNOT_FOUND || v.Mid(first + 1) == v.Mid(last + 1))
        return wxString();
    const wxString unit = v.Mid(last + 1);
    v = v.Left(last);
    return unit;
}
/// `lead` ends in "<column> IN " or "<column> NOT IN " (any spacing):
/// `list`, "(3,7)", placed after it, where Oracle needs it in pieces of 1000
/// (SqlInBracketed, SqlNotInBracketed).
inline wxString WithInList(const wxString& lead, const wxString& list, bool oracle)
{
    const wxString upper = AsciiUpper(lead);
    size_t in = upper.rfind(" IN");
    if (in == wxString::npos)
        return lead + list;
    const auto wordBefore = [&](size_t end) {
        while (end > 0 && lead[end - 1] == ' ')
            --end;
        size_t start = end;
        while (start > 0 && lead[start - 1] != ' ' && lead[start - 1] != '\t' && lead[start - 1] != '(')
            --start;
        return start;
    };
    size_t start = wordBefore(in);
    const bool negated = upper.Mid(start, in - start).Trim() == "NOT";
    if (negated)
    {
        in = start - 1;
        start = wordBefore(start);
    }
    const std::string op = lead.Mid(in).ToStdString();
    const wxString column = lead.Mid(start, in - start);
    return lead.Left(start) + (negated ? SqlNotInBracketed(column, list, oracle, op.c_str())
                                       : SqlInBracketed(column, list, oracle, op.c_str()));
}
/// Stands for a "~" typed inside a customer value while the value sits
/// between the "~" marks of the child-ad filter, so the marks stay where the
/// builder put them.
const wxUniChar kTildeStandIn = wxUniChar(0x1F);
inline wxString HideTildes(wxString value)
{
    value.Replace("~", wxString(kTildeStandIn));
    return value;
}
} // namespace search_text
