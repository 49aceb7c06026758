#include "src/shell/ui/CAboutDlg.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/shell/ui/KeepSizeWhenShown.h"
#include "Common/DialogCommon/ImageLoading.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/sizer.h>

namespace
{
wxImage AboutImage()
{
    return LoadProgramImage("about.jpg");
}

wxSize ImageSize()
{
    const wxImage image = AboutImage();
    return image.IsOk() ? image.GetSize() : wxSize(0, 0);
}
}  // namespace

wxBEGIN_EVENT_TABLE(CAboutDlg, wxDialog)
    EVT_ERASE_BACKGROUND(CAboutDlg::OnEraseBackground)
    EVT_PAINT(CAboutDlg::OnPaint)
wxEND_EVENT_TABLE()

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("About"), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    const wxSize size = ImageSize();
    SetInsideSize(this, size);
    KeepSizeWhenShown(this, size);
    auto* close = new wxButton(this, wxID_CANCEL, _("&Close"));
    // A lone child would be stretched over the whole dialog: a sizer keeps
    // the button in its corner.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(close, 0, wxRIGHT, 15);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddStretchSpacer();
    column->Add(row, 0, wxEXPAND | wxBOTTOM, 35);
    SetSizer(column);
    CentreOnParent();
}

int CAboutDlg::ShowWithText(const wxString& text)
{
    m_text = text;
    return ShowModal();
}

void CAboutDlg::OnEraseBackground(wxEraseEvent& event)
{
    const wxImage image = event.GetDC() ? AboutImage() : wxImage();
    if (!image.IsOk())
    {
        event.Skip();
        return;
    }
    event.GetDC()->DrawBitmap(wxBitmap(image), 0, 0, false);
}

void CAboutDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.DrawText(m_text, GetClientSize().GetWidth() - 160, 105);
}
