#pragma once
/// The small built-in icons of the lists and the components pane: document
/// kinds for the "Prod Icon" column, the empty place-holder, the column sort
/// markers and the file kinds of components without a preview. Drawn here,
/// in code, so they need no files.
#include <wx/bitmap.h>

/// Icon codes: 0 QuarkXPress document, 1 InDesign document, 2 empty 16x16,
/// 3 empty 48x48, 4/5 up marker 16/48, 6/7 down marker 16/48, 8 PDF file
/// 16x16, 9 EPS file 32x32, 10 white 16x16, 12 16x20 page. Any other code
/// gives an invalid (empty) bitmap.
wxBitmap GetStatusBitmap(int code);
