#pragma once
/// Integer and decimal texts as the database and the settings store them,
/// always read the C way, whatever the user's locale.
#include <wx/string.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <type_traits>

/// The order of a list column shown as text but sorted as a number (an
/// order number, a revision, minutes left): leading blanks and a sign, then
/// decimal digits up to the first other character; no leading digit gives
/// 0, and out-of-range values saturate. Only a sort key: a number taken
/// from an answer, a setting or a file is read whole (ParseDbInteger and
/// the readers built on it).
int32_t SortKeyInt(const char* text);
int32_t SortKeyInt(const wxString& text);

/// True when the whole text (blanks around it allowed) is one decimal integer
/// within the 32-bit range; `value` is set only then.
bool ParseDbInteger(const wxString& text, int32_t& value);
bool ParseDbInteger(const char* text, int32_t& value);
/// True when the whole text (blanks around it and a sign allowed, "." as
/// separator, an exponent as a driver may write one) is one finite decimal
/// number; `value` is set only then.
bool ParseDbDecimal(const wxString& text, double& value);
bool ParseDbDecimal(const char* text, double& value);

/// A positive whole number that fits an int, written plainly (digits only):
/// what a result limit or a count read from a setting must be to be used.
bool IsPositiveCount(const wxString& text);

/// Whether `c` may continue a number's text: a digit, a letter (an
/// exponent, a hex digit, a unit), a point or a sign.
constexpr bool ContinuesNumber(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
           c == '-' || c == '_';
}

/// The number that begins `text`, as a server's answer or a file writes it
/// (digits, a '-' where T may be negative, for a floating T a decimal point
/// and an exponent; no blanks, no '+'), read whole: false when none begins
/// it, when what follows it could continue a number's text ("1e6" or "612.5"
/// for an integer, "12abc") or when it is past T's range (a floating one:
/// not finite); `value` then unchanged. `used`, when given, gets the count
/// of characters read. The one reader of numbers from a peer or a file; the
/// C locale's way, whatever the user's.
template <class T>
bool ReadLeadingNumber(std::string_view text, T& value, size_t* used = nullptr)
{
    T read{};
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::general);
    else
        result = std::from_chars(text.data(), text.data() + text.size(), read, 10);
    if (result.ec != std::errc())
        return false;
    if (result.ptr != text.data() + text.size() && ContinuesNumber(*result.ptr))
        return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(read))
            return false;
    value = read;
    if (used)
        *used = static_cast<size_t>(result.ptr - text.data());
    return true;
}

/// The number `text` is, whole (ReadLeadingNumber with nothing after it).
template <class T>
bool ReadWholeNumber(std::string_view text, T& value)
{
    size_t used = 0;
    T read{};
    if (!ReadLeadingNumber(text, read, &used) || used != text.size())
        return false;
    value = read;
    return true;
}

/// ReadWholeNumber of every character of `text`: one past ASCII, or a NUL
/// a file held, is no part of a number and makes the text none, where the
/// text's bytes read up to the NUL would give the digits before it.
template <class T>
bool ReadWholeNumberOf(const wxString& text, T& value)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text)
        bytes += c.GetValue() > 0 && c.GetValue() < 0x80 ? static_cast<char>(c.GetValue()) : '\x7f';
    return ReadWholeNumber(std::string_view(bytes), value);
}
