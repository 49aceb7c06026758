#include "src/shell/ui/CAboutDlg.h"
#include "src/shell/ui/KeepSizeWhenShown.h"
#include "Common/Files/ImageFolder.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/image.h>

namespace
{
wxString AboutImage()
{
    return ImagePath("about.jpg");
}

wxSize ImageSize()
{
    wxImage image;
    if (wxFileExists(AboutImage()) && image.LoadFile(AboutImage(), wxBITMAP_TYPE_JPEG))
        return image.GetSize();
    return wxSize(0, 0);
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
    SetClientSize(size);
    KeepSizeWhenShown(this, size);
    auto* close = new wxButton(this, wxID_CANCEL, _("&Close"), wxPoint(size.GetWidth() - 75, size.GetHeight() - 55),
                               wxSize(60, 20));
    // A lone child would be stretched over the whole dialog: a sizer keeps
    // the button in its corner.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(close, 0, wxRIGHT, 15);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddStretchSpacer();
    column->Add(row, 0, wxEXPAND | wxBOTTOM, 35);
    SetSizer(column);
    CentreOnScreen();
}

int CAboutDlg::ShowWithText(const wxString& text)
{
    m_text = text;
    return ShowModal();
}

void CAboutDlg::OnEraseBackground(wxEraseEvent& event)
{
    wxImage image;
    if (!event.GetDC() || !wxFileExists(AboutImage()) || !image.LoadFile(AboutImage(), wxBITMAP_TYPE_JPEG))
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
