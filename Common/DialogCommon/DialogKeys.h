#pragma once
/// Escape and Enter in every dialog, as the user expects them in any: the
/// toolkit turns Escape into a click of Cancel (or OK) only where such a
/// button exists, and Enter into a click of the default button only from a
/// text entry. A dialog without them (a picture's full view) never closed,
/// and one whose controls are all read-only never took Enter.
class wxCloseEvent;
class wxKeyEvent;

/// Handles the key of `event` (a wxEVT_CHAR_HOOK) for the dialog it is in:
/// Escape closes a dialog that has no button for it, and does nothing while
/// its button (Cancel) is disabled or hidden; Enter clicks the
/// default button (the one made default, else OK) where the focused control
/// does not take Enter itself. True when handled.
bool HandleDialogKey(wxKeyEvent& event);

/// The close box of a dialog does what its Cancel does: nothing while that
/// is disabled or hidden. Vetoes `event` (a wxEVT_CLOSE_WINDOW) for such a
/// dialog and answers true; a close that cannot be vetoed goes on.
bool HoldDialogClose(wxCloseEvent& event);
