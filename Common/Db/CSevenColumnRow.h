#pragma once
/// Seven texts of one row, text[0] to text[6] in the order of the reader's
/// columns COL1 to COL7.
#include <wx/string.h>
#include <array>

struct CSevenColumnRow
{
    std::array<wxString, 7> text;
};
