#pragma once
/// A static picture whose left double clicks reach its parent window (the
/// preview pane opens the enlarged preview on them).
#include <wx/statbmp.h>

class CStaticBitmap : public wxStaticBitmap
{
public:
    CStaticBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0,
                  const wxString& name = wxASCII_STR(wxStaticBitmapNameStr))
        : wxStaticBitmap(parent, id, bitmap, pos, size, style, name)
    {
    }

private:
    void OnLeftDoubleClick(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
