#include "Common/Db/SqlText.h"
#include "Common/Db/DbText.h"

#include <wx/wxcrt.h>

wxString SqlEscape(const wxString& value)
{
    wxString out;
    out.reserve(value.length() + 4);
    for (wxUniChar c : value)
    {
        out += c;
        if (c == '\'')
            out += c;
    }
    return out;
}

wxString SqlLikeLiteral(const wxString& text, bool oracle)
{
    wxString out;
    out.reserve(text.length() + 4);
    for (const wxUniChar c : text)
    {
        if (c == '\\' || c == '%' || c == '_' || (!oracle && c == '['))
            out += '\\';
        out += c;
    }
    return out;
}

wxString SqlLikeTyped(const wxString& text, bool oracle)
{
    if (oracle)
        return text;
    wxString out = text;
    out.Replace("[", "[[]");
    return out;
}

wxString SqlQuote(const wxString& value)
{
    return "'" + SqlEscape(value) + "'";
}

wxString SqlInt(int64_t value)
{
    return wxString::Format("%lld", static_cast<long long>(value));
}

bool SqlCheckedInt(const wxString& text, wxString& out)
{
    int32_t value = 0;
    if (!ParseDbInteger(text, value))
        return false;
    out = SqlInt(value);
    return true;
}

wxString SqlIdOrNull(const wxString& text)
{
    wxString out;
    return SqlCheckedInt(text, out) ? out : wxString("NULL");
}

wxString SqlIntList(const std::vector<int32_t>& ids)
{
    wxString out;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (i)
            out += ",";
        out += SqlInt(ids[i]);
    }
    return out;
}

namespace
{
/// "column" + in + items + ")"; on Oracle, beyond 1000 items, one such
/// piece per 1000 joined by `join` inside brackets.
wxString InPieces(const wxString& column, const wxString& items, bool oracle, const wxString& in, const char* join)
{
    constexpr size_t kOracleInLimit = 1000;
    if (!oracle)
        return column + in + items + ")";
    // The items' own commas are those outside quoted literals.
    std::vector<wxString> chunks(1);
    size_t count = 0;
    bool quoted = false;
    for (const wxUniChar c : items)
    {
        if (c == '\'')
            quoted = !quoted;
        else if (c == ',' && !quoted && ++count % kOracleInLimit == 0)
        {
            chunks.emplace_back();
            continue;
        }
        chunks.back() += c;
    }
    if (chunks.size() == 1)
        return column + in + items + ")";
    wxString out = "(";
    for (size_t i = 0; i < chunks.size(); ++i)
        out << (i ? join : "") << column << in << chunks[i] << ")";
    return out + ")";
}

wxString BracketedPieces(const wxString& column, const wxString& list, bool oracle, const char* in, const char* join)
{
    if (!oracle || list.length() < 2 || list[0] != '(' || list.Last() != ')')
        return column + in + list;
    return InPieces(column, list.Mid(1, list.length() - 2), oracle, wxString(in) + "(", join);
}
} // namespace

wxString SqlInList(const wxString& column, const wxString& items, bool oracle, const char* in)
{
    return InPieces(column, items, oracle, in, " OR ");
}

wxString SqlNotInList(const wxString& column, const wxString& items, bool oracle, const char* notIn)
{
    return InPieces(column, items, oracle, notIn, " AND ");
}

wxString SqlInBracketed(const wxString& column, const wxString& list, bool oracle, const char* in)
{
    return BracketedPieces(column, list, oracle, in, " OR ");
}

wxString SqlNotInBracketed(const wxString& column, const wxString& list, bool oracle, const char* notIn)
{
    return BracketedPieces(column, list, oracle, notIn, " AND ");
}

wxString FillSqlTemplate(const wxString& sqlTemplate, const std::vector<wxString>& values)
{
    wxString out;
    out.reserve(sqlTemplate.length() + 64);
    const size_t n = sqlTemplate.length();
    size_t i = 0;
    while (i < n)
    {
        const wxUniChar c = sqlTemplate[i];
        if (c != '^' || i + 1 >= n || !wxIsdigit(sqlTemplate[i + 1]))
        {
            out += c;
            ++i;
            continue;
        }
        // The longest run of digits that still names a value: with twelve
        // values "^12" is the twelfth, with three it is "^1" and a "2".
        size_t index = 0;
        size_t used = 0;
        size_t number = 0;
        for (size_t j = i + 1; j < n && wxIsdigit(sqlTemplate[j]) && j - i <= 4; ++j)
        {
            number = number * 10 + (sqlTemplate[j].GetValue() - '0');
            if (number >= 1 && number <= values.size())
            {
                index = number;
                used = j - i;
            }
        }
        if (index == 0)
        {
            out += c;
            ++i;
            continue;
        }
        out += values[index - 1];
        i += 1 + used;
    }
    return out;
}
