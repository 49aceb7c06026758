#include "src/shell/ui/CStatusBar.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Base/CommandIds.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/ShellPanes.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

namespace
{
CStatusBar* g_statusBar = nullptr;
}

wxBEGIN_EVENT_TABLE(CStatusBar, wxStatusBar)
    EVT_SIZE(CStatusBar::OnSize)
    EVT_BUTTON(1, CStatusBar::OnServiceButton)
    EVT_BUTTON(2, CStatusBar::OnServiceButton)
    EVT_RIGHT_UP(CStatusBar::OnRightUp)
    EVT_MENU(KV_ID_REFRESH_SERVICE_STATUS, CStatusBar::OnRefreshServiceStatus)
wxEND_EVENT_TABLE()

CStatusBar* CStatusBar::Instance()
{
    return g_statusBar;
}

CStatusBar::CStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name)
{
    g_statusBar = this;
    std::copy(kStatusFieldWidths, kStatusFieldWidths + kStatusFieldCount, m_widths);
    SetFieldsCount(kStatusFieldCount, m_widths);
    const wxBitmap running = MakeStatusIcon(kServiceRunning);
    for (int k = 0; k < kServiceCount; ++k)
    {
        m_buttons[k] = new wxBitmapButton(this, KV_ID_SERVICE_BUTTON_FIRST + k, running, wxDefaultPosition,
                                          wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE);
        // Told by its service; its tip tells the service's state.
        NameControl(m_buttons[k], wxGetTranslation(ServiceName(k + 1)));
    }
    SetCameraReadyServiceStatus(kServiceRunning, wxString());
    SetSetupServiceStatus(kServiceRunning, wxString());
    SetAdChangeServiceStatus(kServiceRunning, wxString());
    SetWatchServiceStatus(kServiceRunning, wxString());
    SetPurgingServiceStatus(kServiceRunning, wxString());
    SetPreflightServiceStatus(kServiceRunning, wxString());
    SetReminderServiceStatus(kServiceRunning, wxString());
    SetJobJacketServiceStatus(kServiceRunning, wxString());
    m_popup = new wxMenu;
    m_popup->Append(KV_ID_REFRESH_SERVICE_STATUS, _("Refresh"), _("Refresh WindowService Status"));
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
}

CStatusBar::~CStatusBar()
{
    if (g_statusBar == this)
        g_statusBar = nullptr;
    delete m_popup;
}

wxBitmapButton* CStatusBar::GetServiceButton(int button) const
{
    return button >= 1 && button <= kServiceCount ? m_buttons[button - 1] : nullptr;
}

wxBitmap CStatusBar::MakeStatusIcon(int state)
{
    wxBitmap bitmap(10, 9);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(state == kServiceRunning ? *wxGREEN_BRUSH : *wxRED_BRUSH);
    dc.DrawEllipse(0, 0, 10, 9);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void CStatusBar::SetServiceStatus(int button, int state, const wxString& host)
{
    wxBitmapButton* dot = m_buttons[button - 1];
    const bool running = state == kServiceRunning;
    const bool wasRunning = m_states[button - 1] == kServiceRunning;
    if (running != wasRunning || !dot->GetBitmapLabel().IsOk())
        dot->SetBitmapLabel(MakeStatusIcon(state));
    m_states[button - 1] = state;
    dot->Refresh();
    dot->SetToolTip(ServiceTooltip(button, state, host));
}

void CStatusBar::UpdateAdCount()
{
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    if (!catalog)
        return;
    const long printRows = catalog->GetPrintPage() ? catalog->GetPrintPage()->GetRowCount() : 0;
    const long internetRows = catalog->GetInternetPage() ? catalog->GetInternetPage()->GetRowCount() : 0;
    long count = 0;
    if (AdCountOfPage(catalog->GetCurrentPage(), printRows, internetRows, &count))
        SetStatusText(AdCountText(count), 2);
}

void CStatusBar::SetStatusText(const wxString& text, int field)
{
    if (!wxIsMainThread())
    {
        CallAfter([this, text, field] { SetStatusText(text, field); });
        return;
    }
    wxMutexLocker lock(m_textLock);
    FitFieldToText(text, field);
    wxStatusBar::SetStatusText(text, field);
    if (field >= 0 && field < static_cast<int>(WXSIZEOF(m_shownTexts)))
        m_shownTexts[field] = text;
}

wxString CStatusBar::GetShownText(int field)
{
    wxMutexLocker lock(m_textLock);
    return field >= 0 && field < static_cast<int>(WXSIZEOF(m_shownTexts)) ? m_shownTexts[field] : wxString();
}

void CStatusBar::FitFieldToText(const wxString& text, int field)
{
    // The fixed fields keep their stated widths as a minimum and widen for a
    // text this toolkit's font makes longer; the last one also leaves room
    // for the size grip.
    if (field <= 1 || field >= kStatusFieldCount || text.empty())
        return;
    int margins = 4 * GetBorderX() + 8;
    if (field == kStatusFieldCount - 1 && HasFlag(wxSTB_SIZEGRIP))
        margins += GetSize().y;
    const int needed = StatusFieldWidthFor(m_widths[field], GetTextExtent(text).x, margins);
    if (needed == m_widths[field])
        return;
    m_widths[field] = needed;
    SetStatusWidths(kStatusFieldCount, m_widths);
    PlaceServiceButtons();
}

bool CStatusBar::IsOnServiceField(const wxPoint& point) const
{
    wxRect field;
    return GetFieldRect(1, field) && field.Contains(point);
}

void CStatusBar::OnSize(wxSizeEvent& event)
{
    PlaceServiceButtons();
    event.Skip();
}

void CStatusBar::PlaceServiceButtons()
{
    wxRect field;
    if (m_buttons[0] && GetFieldRect(1, field))
    {
        const wxSize size = m_buttons[0]->GetSize();
        // The field's rectangle lies inside its borders.
        int width = field.width;
        KvDotLayout layout = ServiceDotLayout(field.x, &width, size.x);
        if (width != field.width)
        {
            // Wider buttons than the field holds: the field widens.
            m_widths[1] += width - field.width;
            SetStatusWidths(kStatusFieldCount, m_widths);
            GetFieldRect(1, field);
            width = field.width;
            layout = ServiceDotLayout(field.x, &width, size.x);
        }
        const int y = (field.height - size.y) / 2 + field.y;
        for (int k = 0; k < kServiceCount; ++k)
        {
            m_buttons[k]->Move(layout.x0 + k * layout.step, y);
            m_buttons[k]->Refresh();
        }
    }
}

void CStatusBar::OnServiceButton(wxCommandEvent& event)
{
    event.Skip();
}

void CStatusBar::OnRightUp(wxMouseEvent& event)
{
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    if (IsOnServiceField(point))
    {
        const CReadPrefs* prefs = CReadPrefs::Instance();
        m_popup->Enable(KV_ID_REFRESH_SERVICE_STATUS, prefs && prefs->IsFullServiceEndpoint());
        PopupMenu(m_popup, point);
    }
    event.Skip();
}

void CStatusBar::OnRefreshServiceStatus(wxCommandEvent&)
{
    if (KvShellPanes().services.updateServiceStatus)
        KvShellPanes().services.updateServiceStatus();
}
