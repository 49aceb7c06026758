#pragma once
/// The main window as it was last drawn, kept for the quit: the window goes
/// (its panes store their layouts as they go) before the quit's own writes
/// run, and a wait for a slow service would otherwise stand on the bare
/// screen where the window was.
#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <memory>

class wxFrame;
class wxWindow;

class CQuitBackdrop
{
public:
    /// Takes what the screen shows of `window` now, while it is still there.
    void Take(const wxWindow& window);
    /// Shows what was taken where the window was, taking no input, until
    /// Hide or the end of this object. Nothing when nothing was taken.
    void Show();
    void Hide();
    ~CQuitBackdrop();

private:
    wxBitmap m_picture;
    wxRect m_rect;
    wxFrame* m_window = nullptr;
};
