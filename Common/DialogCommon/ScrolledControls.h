#pragma once
/// A window whose controls scroll as one. At every scroll step the toolkit
/// moves each child of a scrolled window itself, a hidden one too, and GTK
/// prints a critical warning for every hidden one (a box a setting leaves
/// out, a row the shown ad does not have): a click on a scrollbar, which GTK
/// animates, printed a handful at a time. So the controls stand on one
/// panel, never hidden, that moves whole; what it holds shows and hides
/// freely. A control that takes the focus beyond the window's room is
/// scrolled to, as it would be on the scrolled window itself.
#include <wx/scrolwin.h>

class wxChildFocusEvent;
class wxPanel;

class CScrolledControls : public wxScrolledWindow
{
public:
    explicit CScrolledControls(wxWindow* parent, long style = wxHSCROLL | wxVSCROLL);

    /// The parent of every control shown here. The window scrolls over its
    /// sizer's least size, or its own where it has no sizer.
    wxPanel* Controls() const { return m_controls; }

    /// Lays the controls out again after what they need changed (a control
    /// shown or hidden, a wider entry), and scrolls over their new extent:
    /// where the window is larger, they take the whole window.
    void FitControls();

private:
    void OnChildFocus(wxChildFocusEvent& event);

    wxPanel* m_controls;
};
