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

/// Leading blanks and a sign, then decimal digits up to the first other
/// character; no leading digit gives 0. Out-of-range values saturate.
int32_t DbToInt(const char* text);
int32_t DbToInt(const wxString& text);
/// The leading decimal number of the text, "." as separator; 0 when none.
double DbToDouble(const char* text);
double DbToDouble(const wxString& text);

/// True when the whole text (blanks around it allowed) is one decimal integer
/// within the 32-bit range; `value` is set only then.
bool ParseDbInteger(const wxString& text, int32_t& value);

/// A positive whole number that fits an int, written plainly (digits only):
/// what a result limit or a count read from a setting must be to be used.
bool IsPositiveCount(const wxString& text);

/// The number that begins `text`, as a server's answer or a file writes it
/// (digits, a '-' where T may be negative, for a floating T a decimal point
/// and an exponent; no blanks, no '+'): false when none begins it or it is
/// past T's range (a floating one: not finite), `value` then unchanged.
/// `used`, when given, gets the count of characters read. The C locale's
/// way, whatever the user's.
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
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(read))
            return false;
    value = read;
    if (used)
        *used = static_cast<size_t>(result.ptr - text.data());
    return true;
}
