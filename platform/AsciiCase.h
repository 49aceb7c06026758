#pragma once
/// Case changes of what a machine wrote or reads (a file's extension, an SQL
/// keyword, an encoding's name, a class id, a registry key, a flag's
/// "TRUE"): the letters A-Z and a-z alone change, whatever the user's
/// language. The locale's own rules change more: Turkish lowers "I" to a
/// dotless "ı" and raises "i" to a dotted "İ", so "TIF" would be no "tif"
/// and "in" no "IN". What the user reads and types keeps the locale's rules.
#include <wx/string.h>

wxString AsciiLower(const wxString& text);
wxString AsciiUpper(const wxString& text);
/// Equal but for the case of the letters A-Z.
bool AsciiSameNoCase(const wxString& a, const wxString& b);
