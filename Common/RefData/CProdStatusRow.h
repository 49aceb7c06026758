#pragma once
/// One production status with its colour; a non-zero flag keeps it off the
/// lists of statuses that may be set by hand.
#include <wx/string.h>
#include <cstdint>

struct CProdStatusRow
{
    wxString name;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t disallowManualSetting = 0;
};
