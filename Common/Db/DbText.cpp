#include "Common/Db/DbText.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// Skips leading blanks and one sign; true for a minus.
bool SkipBlanksAndSign(const char*& text)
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
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out += c.GetValue() < 0x80 ? static_cast<char>(c.GetValue()) : '\x7f';
    return out;
}
}

std::string EncodeSqlText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string SevenBitText(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out += c.GetValue() > 127 ? '_' : static_cast<char>(c.GetValue());
    return out;
}

void DecodeDbTextInto(const char* bytes, size_t length, wxString& out)
{
    if (!bytes || length == 0)
    {
        out.clear();
        return;
    }
    bool ascii = true;
    for (size_t i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (ascii)
    {
        // Most values are short ASCII: widen on the stack, allocate once.
        wchar_t wide[128];
        if (length <= sizeof(wide) / sizeof(wide[0]))
        {
            for (size_t i = 0; i < length; ++i)
                wide[i] = static_cast<wchar_t>(bytes[i]);
            out.assign(wide, length);
        }
        else
            out = wxString::FromAscii(bytes, length);
        return;
    }
    out = wxString::FromUTF8(bytes, length);
    if (out.empty())
        out = wxString(bytes, wxConvISO8859_1, length);
}

void DecodeDbTextInto(const char* bytes, wxString& out)
{
    DecodeDbTextInto(bytes, bytes ? std::strlen(bytes) : 0, out);
}

wxString DecodeDbText(const char* bytes, size_t length)
{
    wxString text;
    DecodeDbTextInto(bytes, length, text);
    return text;
}

wxString DecodeDbText(const char* bytes)
{
    return bytes ? DecodeDbText(bytes, std::strlen(bytes)) : wxString();
}

wxString WidenBytes(const char* bytes)
{
    return bytes ? wxString(bytes, wxConvISO8859_1) : wxString();
}

int32_t DbToInt(const char* text)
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

int32_t DbToInt(const wxString& text)
{
    return DbToInt(Narrow(text).c_str());
}

double DbToDouble(const char* text)
{
    if (!text)
        return 0.0;
    const bool negative = SkipBlanksAndSign(text);
    if (*text == '+' || *text == '-')
        return 0.0;
    double value = 0.0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

double DbToDouble(const wxString& text)
{
    return DbToDouble(Narrow(text).c_str());
}

bool ParseDbInteger(const wxString& text, int32_t& value)
{
    const std::string narrow = Narrow(text);
    const char* p = narrow.c_str();
    const char* end = p + narrow.size();
    while (p < end && IsBlank(*p))
        ++p;
    while (end > p && IsBlank(end[-1]))
        --end;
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
