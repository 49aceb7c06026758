#pragma once
/// Number, size and date texts in the user's unit and number of decimals
/// ("DepthUnits", "DecimalPos"), and a look-up over two parallel lists.
#include <wx/datetime.h>
#include <wx/string.h>
#include <vector>

/// floor(value x 10^n + 0.5) / 10^n: halves round upwards.
double RoundToDecimals(double value, int n);
/// Cuts a decimal number text `n` digits after its separator (its first
/// ",", or its first "." when it has no "," past its first character).
/// With `n` 0 the user's decimals are taken; when those are 0 too the value
/// is rounded half up to a whole number.
wxString TruncateToDecimalPos(const wxString& text, int n);
/// "12.35 KB" with the user's decimals.
wxString FormatFileSizeKb(double size);
/// Calendar days from the service's today to the wall date `date`: "+0", "+3", "-2".
wxString FormatDayOffsetFromToday(const wxDateTime& date);
/// The value at the position of the first key equal to `key`; empty when absent.
wxString FindParallelValue(const std::vector<wxString>& values, const std::vector<wxString>& keys,
                           const wxString& key);
