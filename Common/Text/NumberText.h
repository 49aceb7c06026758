#pragma once
/// Integer and decimal texts as the database and the settings store them,
/// always read the C way, whatever the user's locale.
#include <wx/string.h>
#include <cstdint>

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
