#pragma once
// Clicking into the program's list control as a user does. GUI tests only.
#include "src/lists/ui/CKvListCtrl.h"
#include "tests/support/GuiSettle.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

/// The screen point in the middle of a cell, scrolled into view first.
inline wxPoint CellPoint(CKvListCtrl& list, int row, int col)
{
    list.MakeCellVisible(row, col);
    Settle(2);
    const wxRect cell = list.CellToRect(row, col);
    const wxPoint device = list.CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    return list.GetGridWindow()->ClientToScreen(device);
}

/// The screen point in the middle of a column's header.
inline wxPoint HeaderPoint(CKvListCtrl& list, int col)
{
    const wxRect cell = list.CellToRect(0, col);
    wxWindow* header = list.GetGridColLabelWindow();
    return header->ClientToScreen(wxPoint(cell.x + cell.width / 2, header->GetClientSize().y / 2));
}

/// A click (or a double click) at a screen point, apart from any click before
/// so that two clicks are never taken as one double click.
inline void ClickAt(const wxPoint& at, bool twice = false)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at - wxPoint(3, 0));
    Settle(2);
    sim.MouseMove(at);
    Settle(2);
    wxMilliSleep(600);
    if (twice)
        sim.MouseDblClick();
    else
        sim.MouseClick();
    Settle();
}
