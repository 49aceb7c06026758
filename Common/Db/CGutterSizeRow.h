#pragma once
/// One row of the gutter-size table; sizes in twips.
#include <wx/string.h>
#include <cstdint>

struct CGutterSizeRow
{
    wxString name;
    int32_t id = 0;
    /// The size in the user's unit, worked out by the gutter dialog.
    double shownSize = 0.0;
    double gutterSize = 0.0;
};
