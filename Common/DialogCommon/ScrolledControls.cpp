#include "Common/DialogCommon/ScrolledControls.h"

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace
{
/// The view start (in scroll steps) on one axis that shows the span from
/// `low` to `high` (pixels from the view's start) in a view `room` long.
int StartShowing(int start, int step, int low, int high, int room)
{
    if (step <= 0)
        return start;
    int move = 0;
    if (low < 0)
        move = low;
    else if (high > room)
        move = high - room + step - 1;  // whole steps: the span shows whole
    return (start * step + move) / step;
}
}  // namespace

CScrolledControls::CScrolledControls(wxWindow* parent, long style)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style), m_controls(new wxPanel(this))
{
    // The panel takes the whole scrolled area, as the controls did.
    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(m_controls, 1, wxEXPAND);
    SetSizer(whole);
    Bind(wxEVT_CHILD_FOCUS, &CScrolledControls::OnChildFocus, this);
}

void CScrolledControls::FitControls()
{
    // Showing or hiding a control leaves the panel's reckoned size as it was.
    m_controls->InvalidateBestSize();
    SetVirtualSize(GetSizer()->GetMinSize());
    Layout();
    // The panel keeps its size where the area does: its own layout does not
    // follow by itself then.
    m_controls->Layout();
}

void CScrolledControls::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    // The toolkit scrolls to a control that takes the focus only when the
    // control stands on the scrolled window itself.
    wxWindow* focused = event.GetWindow();
    if (!focused || focused == this || focused == m_controls)
        return;
    const wxRect view = GetClientRect();
    // A part of a control made of several (a date picker's text) shows with
    // its whole control where that fits.
    wxWindow* whole = focused->GetParent();
    if (whole && whole != m_controls && whole->GetSize().x <= view.width && whole->GetSize().y <= view.height)
        focused = whole;
    const wxRect shown(ScreenToClient(focused->GetScreenPosition()), focused->GetSize());
    if (view.Contains(shown) || shown.width > view.width || shown.height > view.height)
        return;
    int stepX = 0, stepY = 0;
    GetScrollPixelsPerUnit(&stepX, &stepY);
    const wxPoint start = GetViewStart();
    Scroll(StartShowing(start.x, stepX, shown.x, shown.GetRight() + 1, view.width),
           StartShowing(start.y, stepY, shown.y, shown.GetBottom() + 1, view.height));
}
