#include "Common/Db/CUtilsSql.h"

#include "Common/Db/DbSession.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include <cwctype>
#include <string>

namespace
{
using Text = std::wstring;
constexpr size_t npos = Text::npos;

wchar_t LowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// String literals are replaced by tokens of private-use characters while the
// statement is rewritten, so that neither the keyword searches, the blank
// collapsing, the case change nor the "=" marking can reach into them. A token
// start that stands in the statement itself is kept as a token without
// digits, so any text masks and unmasks unchanged.
constexpr wchar_t kTokenStart = 0xE000;
constexpr wchar_t kTokenEnd = 0xE001;
constexpr wchar_t kTokenDigit0 = 0xE010;

class LiteralMask
{
public:
    // Lower-cases what lies outside the literals and masks the literals.
    Text Mask(const Text& text)
    {
        Text out;
        out.reserve(text.size());
        size_t i = 0;
        while (i < text.size())
        {
            if (text[i] == kTokenStart)
            {
                out += Text{kTokenStart, kTokenEnd};
                ++i;
                continue;
            }
            if (text[i] != L'\'')
            {
                out += LowerAscii(text[i++]);
                continue;
            }
            const size_t close = text.find(L'\'', i + 1);
            const size_t end = close == npos ? text.size() : close + 1;
            out += Token(m_literals.size());
            m_literals.push_back(text.substr(i, end - i));
            i = end;
        }
        return out;
    }

    Text Unmask(const Text& text) const
    {
        Text out;
        out.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] != kTokenStart)
            {
                out += text[i];
                continue;
            }
            size_t index = 0;
            bool digits = false;
            for (++i; i < text.size() && text[i] != kTokenEnd; ++i)
            {
                index = index * 10 + static_cast<size_t>(text[i] - kTokenDigit0);
                digits = true;
            }
            if (!digits)
                out += kTokenStart;
            else if (index < m_literals.size())
                out += m_literals[index];
        }
        return out;
    }

private:
    static Text Token(size_t index)
    {
        Text digits;
        do
        {
            digits.insert(digits.begin(), static_cast<wchar_t>(kTokenDigit0 + index % 10));
            index /= 10;
        } while (index != 0);
        return kTokenStart + digits + kTokenEnd;
    }

    std::vector<Text> m_literals;
};

void ReplaceAll(Text& text, const Text& from, const Text& to)
{
    for (size_t at = text.find(from); at != npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

Text TrimRight(Text text)
{
    while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back())))
        text.pop_back();
    return text;
}

// Characters a to b inclusive; empty when b < a, cut at the end of the text.
Text Span(const Text& text, size_t a, size_t b)
{
    if (b == npos || b < a || a >= text.size())
        return Text();
    return text.substr(a, b - a + 1);
}

// From `from` to the end; empty past the end.
Text From(const Text& text, size_t from)
{
    return from >= text.size() ? Text() : text.substr(from);
}

size_t Earlier(size_t a, size_t b)
{
    return a < b ? a : b;  // npos is the largest value, so it loses
}

const Text kInner = L"inner join";
const Text kOuter = L"left outer join";

size_t NextJoin(const Text& text)
{
    return Earlier(text.find(kInner), text.find(kOuter));
}

Text ReplaceEquals(Text text)
{
    ReplaceAll(text, L"=", L"(+)=");
    return text;
}

// The rewrite proper, on a prepared statement (lower case, single blanks).
Text RewriteJoins(const Text& prepared)
{
    size_t d = prepared.find(L"from");
    if (d == npos)
        return prepared;

    // The last "from" before the first "inner join" that follows it, or the
    // last "from" of all.
    size_t sStart = d + 5;
    for (;;)
    {
        const Text s = From(prepared, sStart);
        const size_t g = s.find(L"from");
        const size_t n = s.find(kInner);
        if (g == npos || (n != npos && n < g))
            break;
        d = sStart + g;
        sStart = d + 5;
    }

    const Text head = prepared.substr(0, d);
    const Text tail = prepared.substr(d);
    const size_t first = NextJoin(tail);
    if (first == npos)
        return prepared;

    Text tables = tail.substr(0, first);
    Text joins = tail.substr(first);
    Text where;
    Text rest;
    size_t e = joins.find(L" where 1<>0 ");
    if (e != npos)
        where = L" where 1 <> 0 ";
    else if ((e = joins.find(L" where 1<>1 ")) != npos)
        where = L" where 1 <> 1 ";
    if (e != npos)
    {
        rest = From(joins, e + 12);
        joins = joins.substr(0, e);
    }

    for (;;)
    {
        size_t f = 0;
        const size_t i = joins.find(kInner);
        const size_t o = joins.find(kOuter);
        if (i == npos && o == npos)
        {
            joins = TrimRight(joins);
            if (joins.empty())
                break;
            where = TrimRight(where);
            if (where.size() < 3 || where.compare(where.size() - 3, 3, L"and") != 0)
                where += L" and ";
            where += joins;
            break;
        }
        const bool outer = o < i;
        const size_t k = outer ? kOuter.size() : kInner.size();

        const size_t j = joins.find(L" on ");
        if (j == npos)
            break;
        tables += L",";
        tables += Span(joins, k, j - 1);
        joins = From(joins, j + 3);

        const size_t next = NextJoin(joins);
        if (next != npos)
            f = next;

        if (!outer)
        {
            where += L" and ";
            where += Span(joins, 0, f - 1);
        }
        else
        {
            Text c = Span(joins, 0, f - 1);
            if (c.empty())
            {
                c = joins;
                joins.clear();
            }
            if (c.find(L" or ") == npos && c.find(L" and ") == npos)
            {
                where += L" and " + TrimRight(c) + L"(+)";
            }
            else
            {
                const size_t r = c.find(L" and ");
                where += L" and " + c.substr(0, r) + L"(+)";
                c = r == npos ? Text() : From(c, r + 4);
                if (c.find(L" or ") == npos && c.find(L" and ") == npos)
                    where += L" and " + TrimRight(ReplaceEquals(c));
                else if (c.find(L" or ") != npos)
                    where += L" or " + ReplaceEquals(c);
                else
                    where += L" and " + ReplaceEquals(c);
            }
        }
        joins = From(joins, f);
    }

    return head + L" " + tables + L" " + where + L" " + rest;
}
}

wxString ConvertJoinsToOracle(wxString statement)
{
    LiteralMask mask;
    Text text = mask.Mask(statement.ToStdWstring());
    ReplaceAll(text, L"\t", L" ");
    while (text.find(L"  ") != npos)
        ReplaceAll(text, L"  ", L" ");
    return wxString(mask.Unmask(RewriteJoins(text)));
}

void LowerCaseOutsideQuotes(wxString& text)
{
    bool inside = false;
    for (auto it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c == '\'')
            inside = !inside;
        if (!inside && c.IsAscii())
            *it = LowerAscii(static_cast<wchar_t>(c.GetValue()));
    }
}

wxString FormatSqlDateLiteral(const wxDateTime& date)
{
    if (IsOracleDialect)
        return "TO_DATE('" + date.Format("%m/%d/%Y") + "', 'MM/DD/YYYY')";
    return "CONVERT(datetime, '" + date.Format("%m-%d-%Y") + "', 110)";
}

int LocalizeDecimalSeparator(wxString& text)
{
    switch (AppLocaleLanguage.load())
    {
    case wxLANGUAGE_DANISH:
    case wxLANGUAGE_GERMAN:
    case wxLANGUAGE_GERMAN_SWISS:
    case wxLANGUAGE_NORWEGIAN_BOKMAL:
    case wxLANGUAGE_NORWEGIAN_NYNORSK:
    case wxLANGUAGE_PORTUGUESE:
    case wxLANGUAGE_PORTUGUESE_BRAZILIAN:
    case wxLANGUAGE_SWEDISH:
    case wxLANGUAGE_SWEDISH_FINLAND:
        return static_cast<int>(text.Replace(".", ","));
    default:
        return static_cast<int>(text.Replace(",", "."));
    }
}

wxString& JoinWithCommas(wxString& target, const std::vector<wxString>& items)
{
    for (const wxString& item : items)
        target << item << ",";
    if (!target.empty())
        target.RemoveLast();
    return target;
}

wxString JoinForInList(const std::vector<wxString>& items)
{
    wxArrayString list;
    for (const wxString& item : items)
        list.Add(item);
    return wxJoin(list, ',', wxT('\0'));  // no escape character: items go in as they are
}
