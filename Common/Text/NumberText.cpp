#include "Common/Text/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
template <class Char>
bool IsBlank(Char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// Skips leading blanks and one sign; true for a minus.
template <class Char>
bool SkipBlanksAndSign(const Char*& text)
{
    while (IsBlank(*text))
        ++text;
    if (*text == '+' || *text == '-')
        return *text++ == '-';
    return false;
}

std::string Narrow(const wxString& text)
{
    // Only ASCII matters to the number readers; anything else stops them.
    // A NUL too: read as the end of the text, it would hide what follows.
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out += c.GetValue() < 0x80 && c.GetValue() != 0 ? static_cast<char>(c.GetValue()) : '\x7f';
    return out;
}
}


namespace
{
// Wide texts are read in place: the sort of the print list reads one per row.
template <class Char>
int32_t LeadingInt(const Char* text)
{
    if (!text)
        return 0;
    const bool negative = SkipBlanksAndSign(text);
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        value = value * 10 + (*text - '0');
        if (value > static_cast<long long>(INT32_MAX) + 1)
            value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}
}  // namespace

int32_t SortKeyInt(const char* text)
{
    return LeadingInt(text);
}

int32_t SortKeyInt(const wxString& text)
{
    return LeadingInt(text.wc_str());
}

bool ParseDbInteger(const wxString& text, int32_t& value)
{
    return ParseDbInteger(Narrow(text).c_str(), value);
}

namespace
{
// The text without the blanks a driver writes around a number: `p` moves
// past those before it, the answer is the end of the number.
const char* TrimmedBlanks(const char*& p)
{
    const char* end = p + std::strlen(p);
    while (p < end && IsBlank(*p))
        ++p;
    while (end > p && IsBlank(end[-1]))
        --end;
    return end;
}
}  // namespace

bool ParseDbInteger(const char* text, int32_t& value)
{
    if (!text)
        return false;
    const char* p = text;
    const char* end = TrimmedBlanks(p);
    if (p < end && *p == '+')
    {
        ++p;
        if (p == end || *p < '0' || *p > '9')
            return false;
    }
    int32_t parsed = 0;
    const auto result = std::from_chars(p, end, parsed, 10);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

bool ParseDbDecimal(const wxString& text, double& value)
{
    return ParseDbDecimal(Narrow(text).c_str(), value);
}

bool ParseDbDecimal(const char* text, double& value)
{
    if (!text)
        return false;
    const char* p = text;
    const char* end = TrimmedBlanks(p);
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // One sign only, and digits or a point right after it.
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return false;
    double parsed = 0.0;
    const auto result = std::from_chars(p, end, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

bool IsPositiveCount(const wxString& text)
{
    if (text.empty() || text.length() > 9)
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    long value = 0;
    return text.ToLong(&value) && value > 0;
}
