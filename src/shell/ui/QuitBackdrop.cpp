#include "src/shell/ui/QuitBackdrop.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>

void CQuitBackdrop::Take(const wxWindow& window)
{
    m_rect = window.GetScreenRect().Intersect(wxRect(wxGetDisplaySize()));
    if (!window.IsShownOnScreen() || m_rect.IsEmpty())
        return;
    wxBitmap picture(m_rect.GetSize());
    wxMemoryDC memory(picture);
    wxScreenDC screen;
    if (memory.Blit(0, 0, m_rect.width, m_rect.height, &screen, m_rect.x, m_rect.y))
    {
        memory.SelectObject(wxNullBitmap);
        m_picture = picture;
    }
}

void CQuitBackdrop::Show()
{
    if (!m_picture.IsOk() || m_window)
        return;
    m_window = new wxFrame(nullptr, wxID_ANY, wxString(), m_rect.GetPosition(), m_rect.GetSize(),
                           wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    m_window->SetName("QuitBackdrop");
    m_window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_window->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_window);
        dc.DrawBitmap(m_picture, 0, 0);
    });
    m_window->Disable();
    m_window->Show();
    m_window->Update();
}

void CQuitBackdrop::Hide()
{
    // Not left for the idle time that a quitting program no longer has.
    delete m_window;
    m_window = nullptr;
}

CQuitBackdrop::~CQuitBackdrop()
{
    Hide();
}
