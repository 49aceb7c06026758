#pragma once
/// Pictures for the small preview boxes of the component lists and the
/// import dialogs.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

/// The desktop's icon for files with this extension; false when the
/// extension is empty or unknown, or its icon cannot be read.
bool GetFileTypeIcon(const wxString& extension, wxImage& image);

/// Shrinks a larger image to fit w x h keeping its proportions, then centres
/// it on a canvas of exactly w x h (smaller images are only centred).
void ScaleImageToFit(wxImage& image, int w, int h);
