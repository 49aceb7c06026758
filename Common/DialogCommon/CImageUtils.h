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

/// A fully transparent size x size picture, for a button, tool or list cell
/// whose picture is missing: the toolkit still wants a bitmap there.
wxBitmap BlankBitmap(int size);

/// Registers the GIF, PNG and ICO readers once (windows load images before
/// the application has set up every reader, tests among them).
void EnsureImageHandlers();
