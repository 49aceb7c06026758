#include "Common/DialogCommon/ListMenuKeys.h"

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace
{
wxPoint g_menuKeyPoint = wxDefaultPosition;

// The click the keys stand for, given to `list` with the menu's point known.
bool GiveClick(wxWindow& list, wxEvent& click, const wxPoint& screen)
{
    g_menuKeyPoint = screen;
    const bool taken = list.GetEventHandler()->ProcessEvent(click);
    g_menuKeyPoint = wxDefaultPosition;
    return taken;
}

// The list, tree or grid `window` is part of; null: none.
wxWindow* ListOf(wxObject* object)
{
    for (auto* at = wxDynamicCast(object, wxWindow); at && !at->IsTopLevel(); at = at->GetParent())
        if (dynamic_cast<wxGrid*>(at) || dynamic_cast<wxListCtrl*>(at) || dynamic_cast<wxTreeCtrl*>(at))
            return at;
    return nullptr;
}

wxPoint Middle(const wxRect& rect)
{
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The row the keys act on: the cursor's when it is selected, else the
// first selected; -1: none.
int GridRow(const wxGrid& grid)
{
    const int cursor = grid.GetGridCursorRow();
    if (cursor >= 0 && cursor < grid.GetNumberRows() &&
        grid.IsInSelection(cursor, std::max(0, grid.GetGridCursorCol())))
        return cursor;
    const wxArrayInt rows = grid.GetSelectedRows();
    return rows.empty() ? -1 : *std::min_element(rows.begin(), rows.end());
}

// The column the cursor is in, else the first one shown; -1: none.
int GridColumn(const wxGrid& grid)
{
    const int cursor = grid.GetGridCursorCol();
    if (cursor >= 0 && cursor < grid.GetNumberCols() && grid.IsColShown(cursor))
        return cursor;
    for (int pos = 0; pos < grid.GetNumberCols(); ++pos)
        if (grid.IsColShown(grid.GetColAt(pos)))
            return grid.GetColAt(pos);
    return -1;
}

bool OpenGridMenu(wxGrid& grid, bool header)
{
    const int col = GridColumn(grid);
    const int row = header ? -1 : GridRow(grid);
    if (col < 0 || (!header && row < 0))
        return false;
    wxPoint at;
    if (header)
    {
        int left = 0;
        for (int pos = 0; pos < grid.GetColPos(col); ++pos)
            left += grid.GetColSize(grid.GetColAt(pos));
        at = wxPoint(left + grid.GetColSize(col) / 2, grid.GetColLabelSize() / 2);
    }
    else
    {
        grid.MakeCellVisible(row, col);
        at = Middle(grid.CellToRect(row, col));
    }
    wxGridEvent click(grid.GetId(), header ? wxEVT_GRID_LABEL_RIGHT_CLICK : wxEVT_GRID_CELL_RIGHT_CLICK, &grid, row,
                      col, at.x, at.y);
    const wxPoint screen = header ? grid.GetGridColLabelWindow()->ClientToScreen(at)
                                  : grid.GetGridWindow()->ClientToScreen(grid.CalcScrolledPosition(at));
    return GiveClick(grid, click, screen);
}

bool OpenListCtrlMenu(wxListCtrl& list, bool header)
{
    wxListEvent click(header ? wxEVT_LIST_COL_RIGHT_CLICK : wxEVT_LIST_ITEM_RIGHT_CLICK, list.GetId());
    click.SetEventObject(&list);
    if (header)
    {
        if (!list.InReportView() || list.GetColumnCount() == 0)
            return false;
        click.m_col = 0;
    }
    else
    {
        long item = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (item < 0 || !(list.GetItemState(item, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED))
            item = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (item < 0)
            return false;
        list.EnsureVisible(item);
        wxRect rect;
        list.GetItemRect(item, rect);
        click.m_itemIndex = item;
        click.m_item.SetId(item);
        click.m_pointDrag = Middle(rect);
    }
    return GiveClick(list, click, list.ClientToScreen(click.m_pointDrag));
}

bool OpenTreeMenu(wxTreeCtrl& tree)
{
    wxTreeItemId item = tree.GetFocusedItem();
    if (!item.IsOk() || !tree.IsSelected(item))
    {
        wxArrayTreeItemIds selected;
        item = tree.GetSelections(selected) > 0 ? selected[0] : wxTreeItemId();
    }
    if (!item.IsOk())
        return false;
    tree.EnsureVisible(item);
    wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, &tree, item);
    wxRect rect;
    if (tree.GetBoundingRect(item, rect, true))
        click.SetPoint(Middle(rect));
    return GiveClick(tree, click, tree.ClientToScreen(click.GetPoint()));
}
}  // namespace

bool OpenListMenuByKey(wxEvent& event)
{
    bool header = false;
    if (event.GetEventType() == wxEVT_KEY_DOWN)
    {
        // Taken before the list's own keys: a view that takes every key of
        // its list's (the result lists) left the toolkit none to open a
        // menu by. With Ctrl (no keyboard of the toolkit's opens a menu with
        // it) they open the header's menu.
        const auto& key = static_cast<const wxKeyEvent&>(event);
        const int code = key.GetKeyCode();
        const int modifiers = key.GetModifiers() & ~wxMOD_CONTROL;
        if (!((code == WXK_F10 && modifiers == wxMOD_SHIFT) ||
              ((code == WXK_MENU || code == WXK_WINDOWS_MENU) && modifiers == wxMOD_NONE)))
            return false;
        header = key.ControlDown();
        // A tree takes them itself, as it takes its other keys (see below).
        if (dynamic_cast<wxTreeCtrl*>(ListOf(event.GetEventObject())))
            return false;
    }
    else if (event.GetEventType() == wxEVT_TREE_ITEM_MENU)
    {
        // A tree takes the Menu key itself, for a menu event of its own that
        // a right click gives too (after the click's event, which opened the
        // menu): only the key's is turned into the click.
        GdkEvent* current = gtk_get_current_event();
        // With Ctrl it is the header's key, and a tree has no header.
        const bool key = !current || (current->type == GDK_KEY_PRESS && !(current->key.state & GDK_CONTROL_MASK));
        if (current)
            gdk_event_free(current);
        auto* tree = dynamic_cast<wxTreeCtrl*>(event.GetEventObject());
        return key && tree && OpenTreeMenu(*tree);
    }
    else if (event.GetEventType() != wxEVT_CONTEXT_MENU ||
             static_cast<const wxContextMenuEvent&>(event).GetPosition() != wxDefaultPosition)
        return false;
    wxWindow* list = ListOf(event.GetEventObject());
    if (auto* grid = dynamic_cast<wxGrid*>(list))
        return OpenGridMenu(*grid, header);
    if (auto* listCtrl = dynamic_cast<wxListCtrl*>(list))
        return OpenListCtrlMenu(*listCtrl, header);
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(list); tree && !header)
        return OpenTreeMenu(*tree);
    return false;
}

wxPoint ListMenuKeyPoint()
{
    return g_menuKeyPoint;
}
