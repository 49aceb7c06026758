#include "Common/DialogCommon/HeldRows.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

IHeldRows::Seen IHeldRows::SeenAt(const wxPoint& at) const
{
    Seen seen;
    seen.row = RowAt(at);
    if (seen.row >= 0)
    {
        seen.key = RowKey(seen.row);
        seen.name = RowName(seen.row);
    }
    return seen;
}

int IHeldRows::FindRow(const wxString& key, int near) const
{
    int found = -1;
    for (int row = 0; row < RowCount(); ++row)
        if (RowKey(row) == key && (found < 0 || std::abs(row - near) < std::abs(found - near)))
            found = row;
    return found;
}

namespace
{
bool IsUp(int key)
{
    return key == WXK_UP || key == WXK_NUMPAD_UP;
}
bool IsDown(int key)
{
    return key == WXK_DOWN || key == WXK_NUMPAD_DOWN;
}
bool IsHome(int key)
{
    return key == WXK_HOME || key == WXK_NUMPAD_HOME;
}
bool IsEnd(int key)
{
    return key == WXK_END || key == WXK_NUMPAD_END;
}
bool IsPage(int key)
{
    return key == WXK_PAGEUP || key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEUP || key == WXK_NUMPAD_PAGEDOWN;
}
bool IsPageUp(int key)
{
    return key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP;
}
bool IsRight(int key)
{
    return key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT;
}
bool IsAcross(int key)
{
    return IsRight(key) || key == WXK_LEFT || key == WXK_NUMPAD_LEFT;
}

// The moves of a list of the toolkit: one row up or down, the first or the
// last, a page (`perPage` rows, as near as the toolkit's own page comes).
int StepRow(int key, int from, int count, int perPage)
{
    if (count <= 0)
        return -1;
    if (IsHome(key))
        return 0;
    if (IsEnd(key))
        return count - 1;
    if (from < 0)
        return IsUp(key) || IsDown(key) || IsPage(key) ? 0 : -1;
    int to = -1;
    if (IsUp(key))
        to = from - 1;
    else if (IsDown(key))
        to = from + 1;
    else if (IsPage(key))
        to = from + (IsPageUp(key) ? -1 : 1) * std::max(1, perPage - 1);
    else
        return -1;
    return std::clamp(to, 0, count - 1);
}

// The point of `row` on a window whose rows only say which row is at a
// point: the middle of the stretch of the window the row takes at `near`'s x.
wxPoint FindRowPoint(const wxWindow& window, const wxPoint& near, const std::function<int(const wxPoint&)>& rowAt,
                     int row)
{
    const int height = window.GetClientSize().y;
    int first = -1;
    int last = -1;
    for (int y = 0; y < height; ++y)
        if (rowAt(wxPoint(near.x, y)) == row)
        {
            if (first < 0)
                first = y;
            last = y;
        }
        else if (first >= 0)
            break;
    return first < 0 ? wxDefaultPosition : wxPoint(near.x, (first + last) / 2);
}

// A tree: its items on show in the order the keys pass them, each named by
// the texts from its top folder down.
class TreeRows : public IHeldRows
{
public:
    explicit TreeRows(wxTreeCtrl& tree) : m_tree(tree)
    {
        const wxTreeItemId root = tree.GetRootItem();
        if (!root.IsOk())
            return;
        if (tree.HasFlag(wxTR_HIDE_ROOT))
            AddChildren(root);
        else
            Add(root);
    }
    int RowCount() const override { return static_cast<int>(m_items.size()); }
    bool TypesAhead() const override { return true; }
    wxString RowKey(int row) const override
    {
        wxString key;
        const wxTreeItemId root = m_tree.GetRootItem();
        for (wxTreeItemId at = Item(row); at.IsOk(); at = m_tree.GetItemParent(at))
        {
            if (at == root && m_tree.HasFlag(wxTR_HIDE_ROOT))
                break;
            key = m_tree.GetItemText(at) + (key.empty() ? wxString() : "\n" + key);
        }
        return key;
    }
    wxString RowName(int row) const override { return Item(row).IsOk() ? m_tree.GetItemText(Item(row)) : wxString(); }
    wxWindow* PointsWindow() const override { return &m_tree; }
    int RowAt(const wxPoint& at) const override
    {
        int flags = 0;
        const wxTreeItemId item = m_tree.HitTest(at, flags);
        return item.IsOk() ? RowOf(item) : -1;
    }
    int FocusedRow() const override
    {
        wxTreeItemId item = m_tree.GetFocusedItem();
        if (!item.IsOk() && !m_tree.HasFlag(wxTR_MULTIPLE))
            item = m_tree.GetSelection();
        return item.IsOk() ? RowOf(item) : -1;
    }
    int RowKeyMovesTo(int key, int, int from) const override
    {
        // Right opens a closed folder, or goes into an open one; Left
        // closes an open folder, or goes out to the one holding it.
        if (IsAcross(key))
        {
            const wxTreeItemId item = Item(from);
            if (!item.IsOk())
                return -1;
            const bool open = m_tree.IsExpanded(item) && m_tree.HasChildren(item);
            if (IsRight(key))
                return open ? from + 1 : -1;
            if (open)
                return -1;
            const wxTreeItemId parent = m_tree.GetItemParent(item);
            return parent.IsOk() && !(parent == m_tree.GetRootItem() && m_tree.HasFlag(wxTR_HIDE_ROOT))
                       ? RowOf(parent)
                       : -1;
        }
        // Up, Down, Home and End pass the items on show; a page scrolls.
        return IsPage(key) ? -1 : StepRow(key, from, RowCount(), 1);
    }
    wxPoint ShowRow(int row, const wxPoint& near, const Seen&) override
    {
        const wxTreeItemId item = Item(row);
        if (!item.IsOk())
            return wxDefaultPosition;
        m_tree.EnsureVisible(item);
        wxRect rect;
        if (!m_tree.GetBoundingRect(item, rect, true))
            return wxDefaultPosition;
        // The item is as deep in its new place: where the click was across
        // it is the same part of it (its folder's button opens the folder,
        // its text selects it). Else on its text.
        const int y = rect.y + rect.height / 2;
        if (RowAt(wxPoint(near.x, y)) == row)
            return wxPoint(near.x, y);
        return wxPoint(rect.x + rect.width / 2, y);
    }

private:
    wxTreeItemId Item(int row) const
    {
        return row >= 0 && row < RowCount() ? m_items[static_cast<size_t>(row)] : wxTreeItemId();
    }
    int RowOf(const wxTreeItemId& item) const
    {
        const auto found = std::find(m_items.begin(), m_items.end(), item);
        return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
    }
    void Add(const wxTreeItemId& item)
    {
        m_items.push_back(item);
        if (m_tree.IsExpanded(item))
            AddChildren(item);
    }
    void AddChildren(const wxTreeItemId& parent)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree.GetFirstChild(parent, cookie); child.IsOk();
             child = m_tree.GetNextChild(parent, cookie))
            Add(child);
    }

    wxTreeCtrl& m_tree;
    std::vector<wxTreeItemId> m_items;
};

// A list of the toolkit: its items, named by their texts. Its rows are
// drawn on a window of their own inside the control, below its header (the
// taller of the two), whose points its hit test takes.
class ListRows : public IHeldRows
{
public:
    explicit ListRows(wxListCtrl& list) : m_list(list), m_points(&list)
    {
        int tallest = -1;
        for (wxWindow* child : list.GetChildren())
            if (child->GetSize().y > tallest)
            {
                tallest = child->GetSize().y;
                m_points = child;
            }
    }
    int RowCount() const override { return m_list.GetItemCount(); }
    bool TypesAhead() const override { return true; }
    wxString RowKey(int row) const override
    {
        if (!m_list.InReportView())
            return m_list.GetItemText(row);
        wxString key;
        for (int col = 0; col < m_list.GetColumnCount(); ++col)
            key += (col ? "\t" : "") + m_list.GetItemText(row, col);
        return key;
    }
    wxString RowName(int row) const override { return m_list.GetItemText(row); }
    wxWindow* PointsWindow() const override { return m_points; }
    int RowAt(const wxPoint& at) const override
    {
        int flags = 0;
        const long item = m_list.HitTest(at, flags);
        return item >= 0 && (flags & wxLIST_HITTEST_ONITEM) ? static_cast<int>(item) : -1;
    }
    int FocusedRow() const override
    {
        long item = m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (item < 0)
            item = m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return static_cast<int>(item);
    }
    int RowKeyMovesTo(int key, int, int from) const override
    {
        // In rows of icons Up and Down go by the layout.
        if (!m_list.InReportView() && !m_list.HasFlag(wxLC_LIST) && (IsUp(key) || IsDown(key)))
            return -1;
        return StepRow(key, from, RowCount(), m_list.GetCountPerPage());
    }
    bool MovesRoughly(int key) const override { return IsPage(key); }
    // Rows just filled take no click till they are laid out.
    void LayOut() override { m_list.Update(); }
    wxPoint ShowRow(int row, const wxPoint& near, const Seen&) override
    {
        m_list.EnsureVisible(row);
        wxRect rect;
        if (!m_list.GetItemRect(row, rect, wxLIST_RECT_BOUNDS))
            return wxDefaultPosition;
        rect.SetPosition(m_points->ScreenToClient(m_list.ClientToScreen(rect.GetPosition())));
        const int x = near.x >= rect.x && near.x < rect.GetRight() ? near.x : rect.x + rect.width / 2;
        const wxPoint at(x, rect.y + rect.height / 2);
        return RowAt(at) == row ? at : wxDefaultPosition;
    }

private:
    wxListCtrl& m_list;
    wxWindow* m_points;
};

// A list box (a check list box too): its strings.
class ListBoxRows : public IHeldRows
{
public:
    explicit ListBoxRows(wxListBox& list) : m_list(list) {}
    int RowCount() const override { return static_cast<int>(m_list.GetCount()); }
    wxString RowKey(int row) const override { return m_list.GetString(static_cast<unsigned>(row)); }
    wxString RowName(int row) const override { return RowKey(row); }
    wxWindow* PointsWindow() const override { return &m_list; }
    int RowAt(const wxPoint& at) const override { return m_list.HitTest(at); }
    int FocusedRow() const override
    {
        wxArrayInt selected;
        m_list.GetSelections(selected);
        return selected.empty() ? -1 : selected.front();
    }
    int RowKeyMovesTo(int key, int, int from) const override
    {
        return StepRow(key, from, RowCount(), m_list.GetCountPerPage());
    }
    bool MovesRoughly(int key) const override { return IsPage(key); }
    void LayOut() override
    {
        if (GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(m_list.m_treeview)); GTK_IS_CONTAINER(top))
            gtk_container_check_resize(GTK_CONTAINER(top));
    }
    wxPoint ShowRow(int row, const wxPoint& near, const Seen&) override
    {
        m_list.EnsureVisible(row);
        return FindRowPoint(m_list, near, [this](const wxPoint& at) { return RowAt(at); }, row);
    }

private:
    wxListBox& m_list;
};
// A drop-down list (a combo box too): its entries. Its keys pick the entry
// above or below the one shown, the first (Home, Page Up) or the last (End,
// Page Down); none of its entries is on the screen to be clicked.
class ChoiceRows : public IHeldRows
{
public:
    explicit ChoiceRows(wxChoice& choice) : m_choice(choice) {}
    int RowCount() const override { return static_cast<int>(m_choice.GetCount()); }
    wxString RowKey(int row) const override { return m_choice.GetString(static_cast<unsigned>(row)); }
    wxString RowName(int row) const override { return RowKey(row); }
    wxWindow* PointsWindow() const override { return &m_choice; }
    int RowAt(const wxPoint&) const override { return -1; }
    int FocusedRow() const override { return m_choice.GetSelection(); }
    int RowKeyMovesTo(int key, int modifiers, int from) const override
    {
        // With Alt the keys open and close its entries' list.
        const int count = RowCount();
        if (count <= 0 || modifiers)
            return -1;
        if (IsHome(key) || IsPageUp(key))
            return 0;
        if (IsEnd(key) || IsPage(key))
            return count - 1;
        if (IsUp(key))
            return from < 0 ? count - 1 : std::max(0, from - 1);
        if (IsDown(key))
            return from < 0 ? 0 : std::min(count - 1, from + 1);
        return -1;
    }
    // Its other keys open its entries' list, or are the window's (Enter,
    // a command's key) or, in a combo box, its text's.
    bool KeysActOnRow() const override { return false; }
    // The toolkit's drop-down takes a wheel turn as Up or Down.
    bool WheelPicks() const override { return true; }
    wxPoint ShowRow(int, const wxPoint&, const Seen&) override { return wxDefaultPosition; }

private:
    wxChoice& m_choice;
};
// A notebook's tabs, each named by its page: the work may retitle a tab,
// or add or take away a page, and the tabs after it move along. Its keys
// are not its rows': they act on the page it shows (see the held input).
class BookTabs : public IHeldRows
{
public:
    explicit BookTabs(wxNotebook& book) : m_book(book) {}
    int RowCount() const override { return static_cast<int>(m_book.GetPageCount()); }
    wxString RowKey(int row) const override { return wxString::Format("%p", m_book.GetPage(row)); }
    wxString RowName(int row) const override { return m_book.GetPageText(row); }
    wxWindow* PointsWindow() const override { return &m_book; }
    int RowAt(const wxPoint& at) const override { return m_book.HitTest(at); }
    int FocusedRow() const override { return m_book.GetSelection(); }
    int RowKeyMovesTo(int, int, int) const override { return -1; }
    bool KeysActOnRow() const override { return false; }
    void LayOut() override
    {
        if (GtkWidget* top = gtk_widget_get_toplevel(static_cast<GtkWidget*>(m_book.GetHandle()));
            GTK_IS_CONTAINER(top))
            gtk_container_check_resize(GTK_CONTAINER(top));
    }
    // The middle of the tab, wherever the notebook puts its tabs.
    wxPoint ShowRow(int row, const wxPoint&, const Seen&) override
    {
        const wxSize size = m_book.GetClientSize();
        wxRect tab;
        for (int y = 0; y < size.y; y += 2)
            for (int x = 0; x < size.x; x += 2)
                if (RowAt(wxPoint(x, y)) == row)
                    tab = tab.IsEmpty() ? wxRect(x, y, 1, 1) : tab.Union(wxRect(x, y, 1, 1));
        return tab.IsEmpty() ? wxDefaultPosition : wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2);
    }

private:
    wxNotebook& m_book;
};
}  // namespace

std::unique_ptr<IHeldRows> ToolkitRows(wxWindow* window)
{
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(window))
        return std::make_unique<TreeRows>(*tree);
    if (auto* list = dynamic_cast<wxListCtrl*>(window))
        return std::make_unique<ListRows>(*list);
    if (auto* box = dynamic_cast<wxListBox*>(window))
        return std::make_unique<ListBoxRows>(*box);
    if (auto* choice = dynamic_cast<wxChoice*>(window))
        return std::make_unique<ChoiceRows>(*choice);
    if (auto* book = dynamic_cast<wxNotebook*>(window))
        return std::make_unique<BookTabs>(*book);
    return nullptr;
}
