#pragma once
/// The device a printout lays its text out on, the same for the preview and
/// the paper: a memory canvas at the layout's scale, never the preview's
/// shrunken page (whose fonts, measured small, wrap and break otherwise) nor
/// the printer (whose resolution the preview only guesses).
///
/// A text's extent is measured once per font: the toolkit's measure costs
/// tens of microseconds a word, and a long list's words are mostly the same
/// few (dates, statuses, names).
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

namespace detail
{
/// The canvas the layout device measures on; a base of it, so that it lives
/// before and after the device.
struct LayoutCanvas
{
    LayoutCanvas();
    wxBitmap bitmap;
    wxMemoryDC memory;
};
}  // namespace detail

class CLayoutDC : private detail::LayoutCanvas, public wxDC
{
public:
    CLayoutDC();
};
