#pragma once
/// One component status with its colour.
#include <wx/string.h>
#include <cstdint>

struct CComponentStatusRow
{
    wxString name;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    wxString description;
};
