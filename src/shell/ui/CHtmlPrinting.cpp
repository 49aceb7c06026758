#include "src/shell/ui/CHtmlPrinting.h"

#include "Common/DialogCommon/ToolkitSizes.h"

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/print.h>
#include <wx/toplevel.h>

bool CHtmlPrinting::DoPreview(wxHtmlPrintout* printout1, wxHtmlPrintout* printout2)
{
    // One printout is shown, the other printed from the preview.
    wxPrintDialogData data(*GetPrintData());
    auto* preview = new wxPrintPreview(printout1, printout2, &data);
    if (!preview->IsOk())
    {
        delete preview;
        return false;
    }
    wxWindow* owner = GetParentWindow() ? wxGetTopLevelParent(GetParentWindow()) : nullptr;
    auto* frame = new wxPreviewFrame(preview, GetParentWindow(), GetName() + _(" Preview"));
    frame->Initialize();
    // Most of the main window, at least the toolkit's own preview size, within the screen.
    wxSize size = owner ? owner->GetSize() * 4 / 5 : wxSize();
    size.IncTo(wxSize(650, 500));
    size.DecTo(wxDisplay(owner ? owner : static_cast<wxWindow*>(frame)).GetClientArea().GetSize());
    frame->SetClientSize(size - FrameOf(frame));
    frame->CentreOnParent();
    frame->Show(true);
    // The keys (Escape closes, the arrows turn pages) reach the preview only
    // through its page; without the focus they went to the main window.
    frame->Raise();
    if (preview->GetCanvas())
        preview->GetCanvas()->SetFocus();
    return true;
}

/// A column's width as the printout lays it out: the printout scales its
/// layout from 96 pixels an inch to the printer's and its fonts from the
/// screen's to the printer's, so the screen, taken as the printer, gives the
/// same proportions. Laid out as narrow as it goes, the table is as wide as
/// its stated width or its widest unbreakable text: the printout wraps the
/// rest (a header of two words, a name) where the page has no more room, so
/// that is the room the column needs on the page.
long CHtmlPrinting::ColumnWidth(const wxString& columnTable)
{
    wxBitmap canvas(8, 8);
    wxMemoryDC dc(canvas);
    const double pixelScale = dc.GetPPI().y / 96.0;
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc, pixelScale, 1.0);
    renderer.SetSize(1, 1 << 20);
    renderer.SetHtmlText("<html><body>" + columnTable + "</body></html>");
    // A pixel to spare for the rounding of each scale.
    return static_cast<long>(renderer.GetTotalWidth() / pixelScale) + 2;
}
