#pragma once
/// What the user clicks or types while the window's thread waits (on the
/// service, a program, a file) is held, neither lost nor run inside the
/// wait: the wait's own window takes its input, every other window's input
/// is kept in the order given and handed to its window once the work that
/// waited is over, as if it came then. What the work may have changed under
/// it is named as the user saw it: a click on a list or a tree by the row it
/// was given to, a key given on one by the row it was given on and the row
/// it moved to (see HeldRows.h). Once the work is over it goes to that row
/// wherever the work moved it, or is not taken, with a sign.
#include <wx/gdicmn.h>
#include <wx/string.h>

class IHeldRows;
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
    /// Before a wait's window shows: the clicks and keys given to any
    /// top-level window of the program (the main window, a modal dialog, a
    /// preview or any other window the work may have begun in), and their
    /// close, are held as they come, each click named by what was under it
    /// then; nothing is drawn. A progress box is the work's own: its input
    /// stays queued for it, as does that of a window not the program's (a
    /// menu, a drop-down's list). Escape typed in a window held is the
    /// wait's Cancel, as while its window shows: it is not held (it would
    /// close a dialog after the wait), and true is returned.
    static bool Take();
    /// Hands the held input to its windows, in order. A modal window the
    /// handling of one opens takes what was held behind it while it shows,
    /// as that input would have reached it had there been no wait: a command
    /// given twice asks its question once.
    static void Release();
    /// The pointer moved to a screen point while input was held: with a
    /// button held down since a held press, past the toolkit's drag
    /// threshold, the press and its release are a drag, which is not handed
    /// on (its press and release alone would be a click where it was
    /// dropped), and the user is told.
    static void PointerMoved(const wxPoint& screen);
    static bool Holding();
    /// Drops what is held (the program ends).
    static void Drop();

    /// The rows `window` (a list control of the program's own) shows, until
    /// it is destroyed or withdraws them (null). The toolkit's trees, lists
    /// and list boxes need none: they are read as they are.
    static void SetRows(wxWindow* window, IHeldRows* rows);
    /// Whether a click on `window`, or a key given to it, is named by a row.
    static bool NamesRows(wxWindow* window);
    /// Input held on a row that is gone is not taken, and the user is told:
    /// a bell, and `text` in the status bar of the window's frame.
    static void TellNotTaken(wxWindow* window, const wxString& text);
};
