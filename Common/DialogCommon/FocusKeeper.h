#pragma once
/// The keyboard focus stays where the user put it, in every window. This
/// toolkit takes the focus from a window that is disabled while it has it
/// (a wait's window, a print preview or an application-modal progress box
/// disables the others) and gives it to nothing when the window is enabled
/// again: no key worked there until a click. Each window's control that had
/// the focus last gets it back, once the window is enabled and active again
/// (after a modal window, a preview, a wait) and nothing in it has the focus.
class wxEvent;
class wxWindow;

namespace FocusKeeper
{
/// Notes where the focus goes, and gives it back in the active window that
/// lost it: the application's event filter hands every event here.
void Watch(const wxEvent& event);
/// The event loop runs a handler for `event`: where it came from a control
/// of the window the user is in (the active one) while that window has the
/// focus, that window, whose control with the focus is noted; else null.
wxWindow* HandlerBegins(const wxEvent& event);
/// A handler the event loop ran for a control of `top` returned: where it
/// left `top` without the focus (a drop-down it refilled loses it while it
/// is empty), the control that had it, or the next as Tab goes, has it back
/// before the loop hands on the next key, not when the program next idles:
/// keys typed on meanwhile went nowhere.
void HandlerReturned(wxWindow* top);
/// Gives the focus back to the control of `top` (a top-level window) that
/// had it last, when `top` is enabled and nothing in it has the focus; a
/// text keeps its cursor and selection. Where that control is gone, hidden
/// or disabled, the next one Tab would go to takes it (the window's first,
/// for one gone). True when given.
bool GiveBack(wxWindow* top);
/// Gives the focus to the control after `from` in its window, as Tab goes,
/// that takes it: for a control that can no longer keep it. True when given.
bool MoveOn(wxWindow* from);
}  // namespace FocusKeeper
