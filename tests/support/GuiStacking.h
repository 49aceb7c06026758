#pragma once
// What the X server says of the program's top-level windows: which stands
// above which, and which a window is transient for (what a window manager
// keeps above its owner). GUI tests only; each call asks the server afresh.
#include <wx/gdicmn.h>
#include <wx/string.h>

namespace GuiStacking
{
/// The shown top-level X window titled `title`; 0 when none.
unsigned long FindWindow(const wxString& title);
/// The window `window` is transient for (WM_TRANSIENT_FOR); 0 when none.
unsigned long TransientFor(unsigned long window);
/// The window's place among the screen's windows, from the bottom (its
/// window manager's frame when it has one); -1 when not found.
int StackingIndex(unsigned long window);
/// The window's rectangle on the screen (its client area, without a frame).
wxRect ScreenRect(unsigned long window);
/// Asks the window to close, as its title bar's close button does.
void AskToClose(unsigned long window);
/// Whether a window manager runs on the display (without one, nothing
/// keeps a transient window above its owner).
bool WindowManagerRuns();
/// Makes the display look as a window manager runs that offers to state a
/// window's frame on request (_NET_REQUEST_FRAME_EXTENTS) and never does;
/// for the rest of the program. Whether GTK then sees it so.
bool PoseAsWindowManagerThatNeverStatesFrames();
}  // namespace GuiStacking
