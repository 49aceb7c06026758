#include "src/shell/ui/CHtmlPrinting.h"

#include "Common/DialogCommon/ToolkitSizes.h"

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
    return true;
}
