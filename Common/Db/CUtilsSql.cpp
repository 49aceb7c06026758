#include "Common/Db/CUtilsSql.h"

#include "Common/Db/DbSession.h"
#include "platform/WallTime.h"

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

Text Trim(const Text& text)
{
    size_t first = 0;
    while (first < text.size() && std::iswspace(static_cast<wint_t>(text[first])))
        ++first;
    return TrimRight(text.substr(first));
}

// A parenthesised group of a statement stands in its block as a token of its
// own while the block is rewritten, so that nothing of a sub-select or a
// function's arguments is taken for a clause of the block. Literal tokens are
// start, digits, end; a group token has kGroupMark after the start.
constexpr wchar_t kGroupMark = 0xE002;

bool IsTokenChar(wchar_t c)
{
    return c >= kTokenStart && c <= kTokenDigit0 + 9;
}

bool IsWordChar(wchar_t c)
{
    return !IsTokenChar(c) &&
           (std::iswalnum(static_cast<wint_t>(c)) || c == L'_' || c == L'$' || c == L'#' || c == L'.');
}

// The next place where `word` stands as a whole word, at or after `from`.
size_t FindWord(const Text& text, const Text& word, size_t from = 0)
{
    for (size_t at = text.find(word, from); at != npos; at = text.find(word, at + 1))
    {
        const bool before = at == 0 || !IsWordChar(text[at - 1]);
        const size_t after = at + word.size();
        if (before && (after >= text.size() || !IsWordChar(text[after])))
            return at;
    }
    return npos;
}

bool HasWord(const Text& text, const Text& word)
{
    return FindWord(text, word) != npos;
}

// The words of a flat text: identifiers, numbers and tokens (literals,
// groups), each with its position.
struct Word
{
    Text text;
    size_t at;
};

std::vector<Word> Words(const Text& text)
{
    std::vector<Word> words;
    for (size_t i = 0; i < text.size();)
    {
        size_t end = i;
        if (text[i] == kTokenStart)
        {
            end = text.find(kTokenEnd, i);
            end = end == npos ? text.size() : end + 1;
        }
        else
        {
            while (end < text.size() && IsWordChar(text[end]))
                ++end;
        }
        if (end == i)
        {
            ++i;
            continue;
        }
        words.push_back({text.substr(i, end - i), i});
        i = end;
    }
    return words;
}

class JoinRewriter
{
public:
    // A statement, or the text inside one pair of parentheses, with every
    // block in it rewritten.
    Text Rewrite(const Text& text)
    {
        Text flat;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] != L'(')
            {
                flat += text[i];
                continue;
            }
            int depth = 1;
            size_t close = i + 1;
            for (; close < text.size() && depth > 0; ++close)
            {
                if (text[close] == L'(')
                    ++depth;
                else if (text[close] == L')')
                    --depth;
            }
            if (depth > 0)
            {
                flat += text.substr(i);  // unbalanced: left as it stands
                break;
            }
            // The slot is taken before the groups inside are numbered.
            const size_t index = m_groups.size();
            m_groups.emplace_back();
            flat += GroupToken(index);
            const Text inner = Rewrite(text.substr(i + 1, close - i - 2));
            m_groups[index] = L"(" + inner + L")";
            i = close - 1;
        }
        return Expand(RewriteFlat(flat));
    }

private:
    static Text GroupToken(size_t index)
    {
        Text digits;
        do
        {
            digits.insert(digits.begin(), static_cast<wchar_t>(kTokenDigit0 + index % 10));
            index /= 10;
        } while (index != 0);
        return Text{kTokenStart, kGroupMark} + digits + kTokenEnd;
    }

    // The group a word stands for, or none.
    size_t GroupIndex(const Text& word) const
    {
        if (word.size() < 4 || word[0] != kTokenStart || word[1] != kGroupMark || word.back() != kTokenEnd)
            return npos;
        size_t index = 0;
        for (size_t i = 2; i + 1 < word.size(); ++i)
            index = index * 10 + static_cast<size_t>(word[i] - kTokenDigit0);
        return index < m_groups.size() ? index : npos;
    }

    bool IsSubSelect(const Text& word) const
    {
        const size_t index = GroupIndex(word);
        return index != npos && Trim(m_groups[index].substr(1)).compare(0, 6, L"select") == 0;
    }

    bool HasSubSelect(const Text& text) const
    {
        for (const Word& w : Words(text))
            if (IsSubSelect(w.text))
                return true;
        return false;
    }

    Text Expand(const Text& flat) const
    {
        Text out;
        for (size_t i = 0; i < flat.size(); ++i)
        {
            if (flat[i] == kTokenStart && i + 1 < flat.size() && flat[i + 1] == kGroupMark)
            {
                const size_t end = flat.find(kTokenEnd, i);
                const size_t index = GroupIndex(flat.substr(i, end - i + 1));
                if (index != npos)
                {
                    out += m_groups[index];
                    i = end;
                    continue;
                }
            }
            out += flat[i];
        }
        return out;
    }

    // A block text without parentheses: each select of a compound query on
    // its own.
    Text RewriteFlat(const Text& flat)
    {
        Text out;
        size_t segment = 0;
        for (const Word& w : Words(flat))
        {
            if (w.text != L"union" && w.text != L"minus" && w.text != L"intersect")
                continue;
            out += RewriteSelect(flat.substr(segment, w.at - segment));
            segment = w.at;
        }
        return out + RewriteSelect(flat.substr(segment));
    }

    struct Join
    {
        bool outer;
        Text table;      ///< the table (or group) and its alias
        Text condition;  ///< the text after "on"
    };

    // One select: its ANSI joins turned into a comma list and WHERE
    // conditions. A join this form cannot state the same way leaves the
    // select as it is.
    Text RewriteSelect(const Text& text)
    {
        const size_t from = FindWord(text, L"from");
        if (from == npos)
            return text;
        size_t clauseEnd = text.size();
        size_t where = npos;
        for (const Word& w : Words(text.substr(from)))
        {
            if (w.text == L"where" && where == npos)
                where = from + w.at;
            else if (w.text == L"group" || w.text == L"order" || w.text == L"having" || w.text == L"connect" ||
                     w.text == L"union" || w.text == L"minus" || w.text == L"intersect")
            {
                clauseEnd = from + w.at;
                break;
            }
        }
        const size_t fromEnd = where != npos && where < clauseEnd ? where : clauseEnd;
        const Text fromClause = text.substr(from + 4, fromEnd - from - 4);
        std::vector<Join> joins;
        Text tables;
        if (!SplitJoins(fromClause, tables, joins))
            return text;
        if (joins.empty())
            return text;

        const size_t groupsBefore = m_groups.size();
        std::vector<Text> conditions;
        for (Join& join : joins)
        {
            if (!join.outer)
            {
                conditions.push_back(Bracketed(join.condition));
                tables += L", " + join.table;
                continue;
            }
            if (!OuterConditions(join, tables, conditions))
            {
                m_groups.resize(groupsBefore);
                return text;
            }
            tables += L", " + join.table;
        }

        Text out = text.substr(0, from) + L"from " + tables + L" where ";
        if (where != npos && where < clauseEnd)
        {
            const Text existing = Trim(text.substr(where + 5, clauseEnd - where - 5));
            if (!existing.empty())
                out += Bracketed(existing) + L" and ";
        }
        for (size_t i = 0; i < conditions.size(); ++i)
            out += (i ? L" and " : L"") + conditions[i];
        if (clauseEnd < text.size())
            return out + L" " + text.substr(clauseEnd);
        return out + text.substr(TrimRight(text).size());  // the blank before a following "union"
    }

    // The tables before the first join, and each join.
    bool SplitJoins(const Text& clause, Text& tables, std::vector<Join>& joins) const
    {
        const std::vector<Word> words = Words(clause);
        struct Keyword
        {
            size_t start;  ///< where "inner" / "left" / "join" begins
            size_t end;    ///< after "join"
            bool outer;
        };
        std::vector<Keyword> keywords;
        for (size_t i = 0; i < words.size(); ++i)
        {
            if (words[i].text != L"join")
                continue;
            size_t start = words[i].at;
            bool outer = false;
            size_t k = i;
            if (k > 0 && words[k - 1].text == L"outer")
                --k;
            if (k > 0 && words[k - 1].text == L"left")
            {
                outer = true;
                --k;
            }
            else if (k != i)
                return false;  // right or full outer joins: not built here
            else if (k > 0 && (words[k - 1].text == L"right" || words[k - 1].text == L"full" ||
                               words[k - 1].text == L"cross" || words[k - 1].text == L"natural"))
                return false;
            else if (k > 0 && words[k - 1].text == L"inner")
                --k;
            start = words[k].at;
            keywords.push_back({start, words[i].at + 4, outer});
        }
        if (keywords.empty())
            return true;
        tables = Trim(clause.substr(0, keywords[0].start));
        for (size_t i = 0; i < keywords.size(); ++i)
        {
            const size_t end = i + 1 < keywords.size() ? keywords[i + 1].start : clause.size();
            const Text part = clause.substr(keywords[i].end, end - keywords[i].end);
            const size_t on = FindWord(part, L"on");
            if (on == npos)
                return false;
            Join join{keywords[i].outer, Trim(part.substr(0, on)), Trim(part.substr(on + 2))};
            // A comma after the condition would start a list of its own.
            if (join.table.empty() || join.condition.empty() || join.condition.find(L',') != npos)
                return false;
            joins.push_back(join);
        }
        return true;
    }

    // A condition that holds an OR at its own level keeps it among the
    // conditions it is joined to with AND.
    static Text Bracketed(const Text& condition)
    {
        return HasWord(condition, L"or") ? L"(" + condition + L")" : condition;
    }

    // The AND-joined parts of a condition; the AND of a BETWEEN stays in its part.
    static std::vector<Text> Conjuncts(const Text& condition)
    {
        std::vector<Text> parts;
        size_t start = 0;
        bool between = false;
        for (const Word& w : Words(condition))
        {
            if (w.text == L"between")
                between = true;
            else if (w.text == L"and" && between)
                between = false;
            else if (w.text == L"and")
            {
                parts.push_back(Trim(condition.substr(start, w.at - start)));
                start = w.at + 3;
            }
        }
        parts.push_back(Trim(condition.substr(start)));
        return parts;
    }

    static Text Alias(const Text& table)
    {
        const std::vector<Word> words = Words(table);
        return words.empty() ? Text() : words.back().text;
    }

    // The columns of `alias` that `text` names, each as where it begins and ends.
    static std::vector<std::pair<size_t, size_t>> Columns(const Text& text, const Text& alias)
    {
        std::vector<std::pair<size_t, size_t>> columns;
        const Text prefix = alias + L".";
        for (const Word& w : Words(text))
            if (w.text.size() > prefix.size() && w.text.compare(0, prefix.size(), prefix) == 0)
                columns.push_back({w.at, w.at + w.text.size()});
        return columns;
    }

    static Text MarkColumns(Text text, const Text& alias)
    {
        const auto columns = Columns(text, alias);
        for (auto it = columns.rbegin(); it != columns.rend(); ++it)
            text.insert(it->second, L"(+)");
        return text;
    }

    // The conditions of a left outer join, each column of the joined table
    // marked "(+)" wherever it is written. Oracle takes no "(+)" beside OR or
    // IN, nor one compared with a sub-select; a part that names only the
    // tables before the join ("a.id not in (select ...)") limits which rows
    // are joined, not which rows come back, so its sub-select is joined as a
    // table of its own and gates the join's key.
    bool OuterConditions(const Join& join, Text& tables, std::vector<Text>& conditions)
    {
        const Text alias = Alias(join.table);
        if (alias.empty())
            return false;
        std::vector<Text> marked;
        std::vector<Text> gates;
        for (const Text& part : Conjuncts(join.condition))
        {
            if (Columns(part, alias).empty())
            {
                Text gate;
                if (!GateFromNotIn(part, tables, marked, gate))
                    return false;
                gates.push_back(gate);
                continue;
            }
            if (HasWord(part, L"or") || HasWord(part, L"in") || HasSubSelect(part))
                return false;
            marked.push_back(MarkColumns(part, alias));
        }
        for (const Text& gate : gates)
        {
            // The first "alias.column = expression" of the join takes the gate.
            bool gated = false;
            for (Text& part : marked)
            {
                const size_t eq = part.find(L'=');
                if (eq == npos || eq == 0 || part.find(L'=', eq + 1) != npos ||
                    Text(L"<>!").find(part[eq - 1]) != npos)
                    continue;
                const Text left = Trim(part.substr(0, eq));
                const Text right = Trim(part.substr(eq + 1));
                const auto isColumn = [&](const Text& side, const Text& other) {
                    return side.size() > 3 && side.compare(side.size() - 3, 3, L"(+)") == 0 &&
                           Words(side).size() == 1 && !Columns(side, alias).empty() && Columns(other, alias).empty();
                };
                const bool leftIsColumn = isColumn(left, right);
                const bool rightIsColumn = isColumn(right, left);
                if (leftIsColumn)
                    part = left + L" = decode(" + gate + L", null, " + right + L")";
                else if (rightIsColumn)
                    part = L"decode(" + gate + L", null, " + left + L") = " + right;
                else
                    continue;
                gated = true;
                break;
            }
            if (!gated)
                return false;
        }
        conditions.insert(conditions.end(), marked.begin(), marked.end());
        return true;
    }

    // "expression not in (select column from ...)": the sub-select's values
    // joined as an optional table; `gate` is its column, null exactly when the
    // expression is not among them.
    bool GateFromNotIn(const Text& part, Text& tables, std::vector<Text>& marked, Text& gate)
    {
        const std::vector<Word> words = Words(part);
        if (words.size() < 3 || words.back().text.empty() || !IsSubSelect(words.back().text) ||
            words[words.size() - 2].text != L"in" || words[words.size() - 3].text != L"not")
            return false;
        if (Trim(part.substr(words.back().at + words.back().text.size())).size() != 0)
            return false;
        const Text expression = Trim(part.substr(0, words[words.size() - 3].at));
        if (expression.empty() || HasSubSelect(expression) || HasWord(expression, L"or"))
            return false;
        const Text select = m_groups[GroupIndex(words.back().text)];
        // "(select column from ...)": one plain column.
        const Text body = Trim(select.substr(1, select.size() - 2));
        const size_t from = FindWord(body, L"from");
        if (from == npos)
            return false;
        const std::vector<Word> listed = Words(body.substr(6, from - 6));
        if (listed.size() != 1 || listed[0].text == L"distinct" || Trim(body.substr(6, from - 6)) != listed[0].text ||
            listed[0].text[0] == kTokenStart)
            return false;
        Text column = listed[0].text;
        const size_t dot = column.rfind(L'.');
        const Text name = dot == npos ? column : column.substr(dot + 1);
        if (name.empty())
            return false;
        const Text gateAlias = L"kv_notin" + std::to_wstring(++m_gates);
        const size_t index = m_groups.size();
        m_groups.push_back(L"(select distinct " + Trim(body.substr(6)) + L")");
        tables += L", " + GroupToken(index) + L" " + gateAlias;
        marked.push_back(gateAlias + L"." + name + L"(+) = " + expression);
        gate = gateAlias + L"." + name;
        return true;
    }

    std::vector<Text> m_groups;
    int m_gates = 0;
};
}

wxString ConvertJoinsToOracle(wxString statement)
{
    LiteralMask mask;
    Text text = mask.Mask(statement.ToStdWstring());
    ReplaceAll(text, L"\t", L" ");
    while (text.find(L"  ") != npos)
        ReplaceAll(text, L"  ", L" ");
    return wxString(mask.Unmask(JoinRewriter().Rewrite(text)));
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
        return "TO_DATE('" + WallTime::Format(date, "%m/%d/%Y") + "', 'MM/DD/YYYY')";
    return "CONVERT(datetime, '" + WallTime::Format(date, "%m-%d-%Y") + "', 110)";
}

int LocalizeDecimalSeparator(wxString& text)
{
    // The languages by their codes: the toolkit names a language with its
    // country ("de_DE") as well as without it ("de").
    static const char* const kDecimalComma[] = {"da", "da_DK", "de",    "de_DE", "de_CH", "nb",    "nb_NO", "nn",
                                                "nn_NO", "pt", "pt_PT", "pt_BR", "sv",    "sv_SE", "sv_FI"};
    const int language = AppLocaleLanguage.load();
    const wxLanguageInfo* info = language > wxLANGUAGE_UNKNOWN ? wxLocale::GetLanguageInfo(language) : nullptr;
    const wxString code = info ? info->CanonicalName : wxString();
    for (const char* comma : kDecimalComma)
        if (code == comma)
            return static_cast<int>(text.Replace(".", ","));
    return static_cast<int>(text.Replace(",", "."));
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
