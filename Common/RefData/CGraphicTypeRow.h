#pragma once
/// One graphic type: its file extension and whether it is an asset.
#include <wx/string.h>
#include <cstdint>

struct CGraphicTypeRow
{
    wxString extension;
    bool isAsset = false;
};
