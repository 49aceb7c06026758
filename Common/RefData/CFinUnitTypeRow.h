#pragma once
/// One internet unit type with its size.
#include <wx/string.h>
#include <cstdint>

struct CFinUnitTypeRow
{
    wxString name;
    int32_t width = 0;
    int32_t height = 0;
};
