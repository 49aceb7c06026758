#pragma once
/// A window that shows rows (a list, a tree, a list box, a drop-down) as the
/// held input reads it (CHeldInput): a click or key held while the window
/// waited is named by the row it was given to, as the user saw it, and is
/// taken once the work is over by that row wherever the work moved it, or
/// not at all. The program's list control gives its own; the toolkit's
/// trees, lists, list boxes and drop-downs are read here, so no window has
/// to join.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

class wxWindow;

class IHeldRows
{
public:
    virtual ~IHeldRows() = default;
    /// The rows in the order the keys move through them (a tree: its items
    /// on show, folders opened).
    virtual int RowCount() const = 0;
    /// What names a row whatever becomes of the rows around it.
    virtual wxString RowKey(int row) const = 0;
    /// What the user reads of the row, for the sign that input on it was
    /// not taken.
    virtual wxString RowName(int row) const = 0;
    /// The window whose client points RowAt and ShowRow take and give.
    virtual wxWindow* PointsWindow() const = 0;
    /// The row at a point of PointsWindow; -1: none.
    virtual int RowAt(const wxPoint& at) const = 0;
    /// The row the user saw at a point of PointsWindow: by default the one
    /// there now; a window may still show rows its work has since taken away.
    struct Seen
    {
        int row = -1;
        wxString key;
        wxString name;
        // A list of columns: the column the point was in as drawn, and how
        // far into it; -1: none named.
        int column = -1;
        int intoColumn = 0;
    };
    virtual Seen SeenAt(const wxPoint& at) const;
    /// The row the keys act on, the one with the focus; -1: none.
    virtual int FocusedRow() const = 0;
    /// The row a key that moves the selection goes to when given on row
    /// `from` (-1: none): the window's own rule, the one its keys follow;
    /// `keyCode` and `modifiers` as the toolkit's key events give them.
    /// -1: the key moves to no row (it is no such key, it scrolls, or it
    /// opens or closes a tree's folder); held, such a key is taken only
    /// where it still moves to none.
    virtual int RowKeyMovesTo(int keyCode, int modifiers, int from) const = 0;
    /// Whether RowKeyMovesTo only comes near where the key goes (the
    /// toolkit's own page moves): the rows on the way are compared too.
    virtual bool MovesRoughly(int /*keyCode*/) const { return false; }
    /// Whether a key that moves no selection acts on the row it is given
    /// on, so is taken only from that row; not where it types into a text.
    virtual bool KeysActOnRow() const { return true; }
    /// Whether a letter typed on it picks the next row beginning with it
    /// (and the letters typed after it, the next beginning with them all).
    virtual bool TypesAhead() const { return false; }
    /// Whether a turn of the wheel on it picks the row above or below, as
    /// Up and Down do (a drop-down); elsewhere the wheel only scrolls.
    virtual bool WheelPicks() const { return false; }
    /// Brings `row` on show and gives a point of PointsWindow on it, as near
    /// `near` as it can be (in `seen`'s column, where SeenAt named one: the
    /// work may have scrolled the list sideways); wxDefaultPosition when it
    /// cannot be shown.
    virtual wxPoint ShowRow(int row, const wxPoint& near, const Seen& seen) = 0;
    /// Before held input is handed on: rows the work filled are laid out
    /// now, where the window would do it only when it next idles or draws.
    virtual void LayOut() {}

    /// The row named `key`, among several the one nearest `near`; -1: none.
    int FindRow(const wxString& key, int near) const;
};

/// The rows of one of the toolkit's trees, lists, list boxes or drop-downs,
/// or a notebook's tabs, read from the control itself; null for any other
/// window.
std::unique_ptr<IHeldRows> ToolkitRows(wxWindow* window);
