#pragma once
/// The 8-bit text of the program's local files. Where the program speaks of
/// the system code page it means Windows-1252, whatever the machine's locale,
/// so that files move between workstations unchanged.
#include <wx/string.h>
#include <string>

/// Wide text to Windows-1252 bytes; a character the code page lacks becomes "?".
std::string ToSystemCodePage(const wxString& text);
/// Windows-1252 bytes to wide text; every byte has a character, so nothing is lost.
wxString FromSystemCodePage(const std::string& bytes);
