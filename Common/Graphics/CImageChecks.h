#pragma once
/// Colour checks of component files from their headers or PostScript
/// comments, never their pixels. Codes: 2 grey, 3 RGB, 4 CMYK, 5 text file,
/// 0 a TIFF the TIFF library cannot open, -2 missing, unreadable or not told.
/// Files are local names taken as they stand (the program's own files, the
/// import's private copy, the name CShareFileReader holds): nothing here
/// turns a share path into a local one.
#include <wx/string.h>

/// By extension: text files, TIFF (photometric tag), JPEG (colour space)
/// and PNG (colour type); -2 for any other extension.
int GetFileColorContent(const wxString& path);

/// From the DSC comments of an EPS file (2, 3, 4 or -2). -2 also when the
/// user ended its reading in the thread's wait (ShareCancelled tells it).
int GetEpsColorContent(const wxString& path);

/// The icon file the desktop's MIME database gives for a file extension, or
/// empty text when there is none.
wxString FindFileTypeIconFile(const wxString& extension);
