#pragma once
/// What the user clicks or types while the window's thread waits (on the
/// service, a program, a file) is held, neither lost nor run inside the
/// wait: the wait's own window takes its input, every other window's input
/// is kept in the order given and handed to its window once the work that
/// waited is over, as if it came then. A click held on a window whose content
/// the work may replace (a list refilled by a refresh) goes to what was under
/// it when it was given, which the window names (SetClickTarget).
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxEventLoopBase;
class wxWindow;

class CHeldInput
{
public:
    /// Runs what `loop` has for drawing, and the clicks on `answering` (the
    /// wait's window; null: none) and Escape, its Cancel, typed in any
    /// window; every other click and key is held. A key other than Escape
    /// that `answering` has the focus for (Enter, Space, Tab among them) is
    /// held for `keysFor`, the window the user typed in before, or dropped
    /// where there is none.
    static void Yield(wxWindow* answering, wxWindow* keysFor, wxEventLoopBase& loop);
    /// Before a wait's window shows: the clicks and keys given to the
    /// top-level window of `worked` (and its close) are held as they come,
    /// each click named by what was under it then; input for other windows
    /// stays queued for them, and nothing is drawn.
    static void Take(wxWindow* worked);
    /// Hands the held input to its windows, in order.
    static void Release();
    static bool Holding();
    /// Drops what is held (the program ends).
    static void Drop();

    /// What the user clicked at a point of the window (a row's ad; empty:
    /// nothing there), asked when a click on it is held.
    using WhatIsAt = std::function<wxString(const wxPoint& clientPoint)>;
    /// Until the window is destroyed; null `what` withdraws.
    static void SetClickTarget(wxWindow* window, WhatIsAt what);
    /// While a held click is handed on: what its window said was under it
    /// when it was given; null for input that was not held, or a window that
    /// names nothing.
    static const wxString* ClickTarget();
    /// A held click whose target is gone is not taken, and the user is told:
    /// a bell, and `text` in the status bar of the window's frame.
    static void TellNotTaken(wxWindow* window, const wxString& text);
};
