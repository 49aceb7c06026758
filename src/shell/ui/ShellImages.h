#pragma once
/// Loading the program's images from the image folder. A missing or broken
/// file gives an invalid bitmap without any message, so a window merely
/// lacks that picture.
#include "Common/DialogCommon/CImageUtils.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

wxBitmap LoadShellBitmap(const wxString& fileName);
wxIcon LoadShellIcon(const wxString& fileName);
