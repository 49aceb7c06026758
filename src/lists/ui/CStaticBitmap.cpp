#include "src/lists/ui/CStaticBitmap.h"

wxBEGIN_EVENT_TABLE(CStaticBitmap, wxStaticBitmap)
    EVT_LEFT_DCLICK(CStaticBitmap::OnLeftDoubleClick)
wxEND_EVENT_TABLE()

void CStaticBitmap::OnLeftDoubleClick(wxMouseEvent& event)
{
    // Mouse events stop at their window; one level more brings it to the parent.
    event.ResumePropagation(1);
    event.Skip();
}
