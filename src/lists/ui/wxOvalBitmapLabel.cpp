#include "src/lists/ui/wxOvalBitmapLabel.h"
#include "Common/DialogCommon/ControlNames.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxOvalBitmapLabel, wxControl);

wxBEGIN_EVENT_TABLE(wxOvalBitmapLabel, wxControl)
    EVT_SET_FOCUS(wxOvalBitmapLabel::OnFocus)
    EVT_KILL_FOCUS(wxOvalBitmapLabel::OnFocus)
    EVT_PAINT(wxOvalBitmapLabel::OnPaint)
    EVT_SIZE(wxOvalBitmapLabel::OnSize)
wxEND_EVENT_TABLE()

wxOvalBitmapLabel::wxOvalBitmapLabel()
{
    Init();
}

wxOvalBitmapLabel::wxOvalBitmapLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxIcon& icon,
                                     const wxPoint& pos, int fixedWidth, int fixedHeight, long style,
                                     const wxFont& font, const wxColour& textColour,
                                     const wxColour& secondTextColour)
    : wxControl(parent, id, pos, wxSize(20, 20), style, wxDefaultValidator),
      m_icon(icon),
      m_fixedWidth(fixedWidth),
      m_fixedHeight(fixedHeight),
      m_font(font),
      m_secondTextColour(secondTextColour),
      m_textColour(textColour)
{
    SetLabel(label);
    Init();
    RecalcSize();
}

void wxOvalBitmapLabel::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    NameControl(this, GetLabelText());
}

void wxOvalBitmapLabel::Init()
{
    m_horizontalMargin = 2;
    m_verticalMargin = 2;
    m_borderColour = wxColour(189, 197, 220);
}

void wxOvalBitmapLabel::SetBitmap(const wxIcon& icon)
{
    if (icon.IsOk() && !(m_icon.IsOk() && icon.IsSameAs(m_icon)))
        m_icon = icon;
    RecalcSize();
    Refresh();
}

void wxOvalBitmapLabel::SetToolTips(const wxString& toolTip, const wxString& help)
{
    m_toolTip = toolTip;
    m_help = help;
    SetToolTip(toolTip);
}

void wxOvalBitmapLabel::SetMargins(int horizontal, int vertical)
{
    m_horizontalMargin = horizontal;
    m_verticalMargin = vertical;
    RecalcSize();
}

void wxOvalBitmapLabel::RecalcSize()
{
    wxBitmap scratch(200, 200);
    wxMemoryDC dc(scratch);
    dc.SetFont(m_font.IsOk() ? m_font : GetFont());
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(GetLabel(), &w, &h);
    dc.SelectObject(wxNullBitmap);
    if (w != 0)
        w += 10;
    if (m_icon.IsOk())
    {
        w += m_icon.GetWidth();
        h = std::max(h, static_cast<wxCoord>(m_icon.GetHeight()));
    }
    if (m_fixedWidth != 0)
        w = m_fixedWidth;
    if (m_fixedHeight != 0)
        h = m_fixedHeight;
    const wxSize size(w + 2 * m_horizontalMargin + 1, h + 2 * m_verticalMargin + 2);
    SetMinSize(size);
    if (GetSize() != size)
        SetSize(size);
}

void wxOvalBitmapLabel::Draw(wxDC& dc)
{
    DrawBackground(dc);
    DrawContent(dc, m_horizontalMargin + 4, m_verticalMargin);
}

void wxOvalBitmapLabel::DrawBackground(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const int w = client.x - 1;
    const int h = client.y - 1;
    const int d = 2 * (h / 2);
    const wxBrush previous = dc.GetBrush();
    dc.SetBrush(wxBrush(m_fillColour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(m_borderColour, 1, wxPENSTYLE_SOLID));
    dc.DrawEllipse(0, 0, d, d);
    dc.DrawEllipse(w - h - h / 2, 0, d, d);
    dc.DrawRectangle(h / 2, 0, static_cast<int>(w - 1.5 * h), h);
    dc.SetPen(wxNullPen);
    dc.SetBrush(previous);
}

void wxOvalBitmapLabel::DrawContent(wxDC& dc, int x, int y)
{
    wxRect rect(GetClientAreaOrigin(), GetClientSize());
    rect.Deflate(m_horizontalMargin, m_verticalMargin);
    if (m_icon.IsOk())
        DrawBitmap(dc, x, y);
    if (!GetLabel().empty())
    {
        SetForegroundColour(m_textColour);
        const wxFont previousFont = dc.GetFont();
        const wxBrush previousBrush = dc.GetBrush();
        dc.SetFont(m_font.IsOk() ? m_font : GetFont());
        dc.SetTextForeground(GetForegroundColour());
        dc.DrawLabel(GetLabel(), wxNullBitmap, rect, wxALIGN_CENTER, -1);
        dc.SetFont(previousFont);
        dc.SetBrush(previousBrush);
    }
}

wxSize wxOvalBitmapLabel::DrawBitmap(wxDC& dc, int x, int y)
{
    if (!m_icon.IsOk())
        return wxSize(0, 0);
    dc.DrawIcon(m_icon, x, y);
    return wxSize(m_icon.GetWidth(), m_icon.GetHeight());
}

bool wxOvalBitmapLabel::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    if (changed)
        Refresh();
    return changed;
}

void wxOvalBitmapLabel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void wxOvalBitmapLabel::OnFocus(wxFocusEvent& event)
{
    Refresh();
    event.Skip();
}

void wxOvalBitmapLabel::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}
