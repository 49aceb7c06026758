#pragma once
// Clicking into the program's list control as a user does. GUI tests only.
#include "src/lists/ui/CKvListCtrl.h"
#include "tests/support/GuiSettle.h"


/// The screen point in the middle of a cell, scrolled into view first.
inline wxPoint CellPoint(CKvListCtrl& list, int row, int col)
{
    list.MakeCellVisible(row, col);
    SettleEvents(2);
    const wxRect cell = list.CellToRect(row, col);
    const wxPoint device = list.CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    return list.GetGridWindow()->ClientToScreen(device);
}

/// The screen point in the middle of a column's header, scrolled into view first.
inline wxPoint HeaderPoint(CKvListCtrl& list, int col)
{
    list.MakeCellVisible(0, col);
    SettleEvents(2);
    const wxRect cell = list.CellToRect(0, col);
    const wxPoint device = list.CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, 0));
    wxWindow* header = list.GetGridColLabelWindow();
    return header->ClientToScreen(wxPoint(device.x, header->GetClientSize().y / 2));
}

/// Clicks the middle of a cell as a user does while holding `key` (a
/// modifier such as WXK_CONTROL, or 0 for none).
inline void ClickCellHolding(CKvListCtrl& list, int row, int col, int key)
{
    const wxPoint at = CellPoint(list, row, col);
    wxUIActionSimulator sim;
    if (key)
        sim.KeyDown(key);
    ClickMouse(at);
    if (key)
        sim.KeyUp(key);
    SettleEvents();
}
