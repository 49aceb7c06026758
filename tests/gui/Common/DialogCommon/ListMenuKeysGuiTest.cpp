// Shift+F10 and the Menu key open a list's menu for the selected row, as a
// right click on it does, and with Ctrl the menu of its header: in every
// kind of list, tree and grid, none of them by a call of its own.
#include "src/lists/ui/CKvListCtrl.h"
#include "tests/support/GuiRawInput.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::vector<wxString> kMenuRows = {"Ada", "Bea", "Cal", "Dan"};

// One kind of list in a window of its own, "Cal" selected and the focus on
// it; it notes each right click its handlers are given, by the row (or the
// header's column) it is on.
struct MenuKeysList
{
    std::vector<wxString> clicks;
    wxFrame* frame = nullptr;
    std::function<void()> focus;

    ~MenuKeysList()
    {
        if (frame)
            frame->Destroy();
        SettleEvents(2);
    }
    void Show(const std::function<wxWindow*(wxWindow*)>& make)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "List menu keys", wxPoint(40, 40), wxSize(420, 300));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(make(frame), 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Raise();
        SettleEvents();
        focus();
        // Without a window manager the keys go where the pointer is.
        const wxRect at = frame->GetScreenRect();
        wxUIActionSimulator().MouseMove(at.x + at.width / 2, at.y + at.height - 30);
        SettleEvents(3);
    }
};

wxWindow* MakeGrid(wxWindow* parent, MenuKeysList& noted)
{
    auto* list = new CKvListCtrl(parent, wxID_ANY);
    list->Data().InsertColumn(0, "Name", KvAlign::Left, 150);
    list->Data().InsertColumn(1, "Size", KvAlign::Left, 100);
    for (const wxString& name : kMenuRows)
        list->Data().InsertItem(list->Data().GetItemCount(), name);
    list->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [list, &noted](wxGridEvent& event) {
        noted.clicks.push_back(event.GetRow() < 0 ? wxString("no row") : list->Data().GetItemText(event.GetRow()));
    });
    list->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, [&noted](wxGridEvent& event) {
        noted.clicks.push_back(wxString::Format("header %d", event.GetCol()));
    });
    noted.focus = [list] {
        list->SelectOnly(2);
        list->SetGridCursor(2, 1);
        list->SelectItem(2);
        list->SetFocus();
    };
    return list;
}

// A view that takes every key of its list's itself (the result lists).
wxWindow* MakeGridTakingKeys(wxWindow* parent, MenuKeysList& noted)
{
    wxWindow* list = MakeGrid(parent, noted);
    list->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent&) {});
    return list;
}

wxWindow* MakeListCtrl(wxWindow* parent, MenuKeysList& noted)
{
    auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 150);
    for (const wxString& name : kMenuRows)
        list->InsertItem(list->GetItemCount(), name);
    list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [list, &noted](wxListEvent& event) {
        noted.clicks.push_back(list->GetItemText(event.GetIndex()));
    });
    list->Bind(wxEVT_LIST_COL_RIGHT_CLICK, [&noted](wxListEvent& event) {
        noted.clicks.push_back(wxString::Format("header %d", event.GetColumn()));
    });
    noted.focus = [list] {
        list->SetItemState(2, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->SetFocus();
    };
    return list;
}

wxWindow* MakeTree(wxWindow* parent, MenuKeysList& noted)
{
    auto* tree = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT);
    const wxTreeItemId root = tree->AddRoot("root");
    std::vector<wxTreeItemId> items;
    for (const wxString& name : kMenuRows)
        items.push_back(tree->AppendItem(root, name));
    tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [tree, &noted](wxTreeEvent& event) {
        noted.clicks.push_back(tree->GetItemText(event.GetItem()));
    });
    noted.focus = [tree, items] {
        tree->SelectItem(items[2]);
        tree->SetFocusedItem(items[2]);
        tree->SetFocus();
    };
    return tree;
}

using MakeMenuKeysList = wxWindow* (*)(wxWindow*, MenuKeysList&);
const struct
{
    const char* name;
    MakeMenuKeysList make;
    // What Ctrl with the keys opens: the header of the cursor's column.
    const char* header;
} kMenuKeysLists[] = {
    {"list control", MakeGrid, "header 1"},
    {"list control whose view takes its keys", MakeGridTakingKeys, "header 1"},
    {"report list", MakeListCtrl, "header 0"},
    {"tree", MakeTree, nullptr},
};
}  // namespace

TEST(ListMenuKeysGuiTest, ShiftF10AndTheMenuKeyOpenTheSelectedRowsMenuInEveryKindOfList)
{
    const struct
    {
        const char* given;
        std::function<bool()> keys;
    } keys[] = {
        {"Shift+F10", [] { return SendRawNamedKey("F10", true); }},
        {"the Menu key", [] { return SendRawNamedKey("Menu"); }},
    };
    for (const auto& kind : kMenuKeysLists)
        for (const auto& key : keys)
        {
            SCOPED_TRACE(std::string(kind.name) + ", " + key.given);
            MenuKeysList noted;
            noted.Show([&](wxWindow* parent) { return kind.make(parent, noted); });
            ASSERT_TRUE(key.keys());
            SettleEvents(10);
            EXPECT_EQ(noted.clicks, std::vector<wxString>{"Cal"});
        }
}

TEST(ListMenuKeysGuiTest, TheSameKeysWithCtrlOpenTheHeadersMenu)
{
    const struct
    {
        const char* given;
        std::function<bool()> keys;
    } keys[] = {
        {"Ctrl+Shift+F10", [] { return SendRawChord({"Control_L", "Shift_L", "F10"}); }},
        {"Ctrl+Menu", [] { return SendRawChord({"Control_L", "Menu"}); }},
    };
    for (const auto& kind : kMenuKeysLists)
        for (const auto& key : keys)
        {
            SCOPED_TRACE(std::string(kind.name) + ", " + key.given);
            MenuKeysList noted;
            noted.Show([&](wxWindow* parent) { return kind.make(parent, noted); });
            ASSERT_TRUE(key.keys());
            SettleEvents(10);
            // A tree has no header: the keys open nothing.
            EXPECT_EQ(noted.clicks, kind.header ? std::vector<wxString>{kind.header} : std::vector<wxString>{});
        }
}

// The list's menu opened by the keyboard shows at the row it is for, not
// where the pointer was left (here at the screen's far corner).
TEST(ListMenuKeysGuiTest, TheMenuTheKeysOpenShowsAtTheRow)
{
    MenuKeysList noted;
    CKvListCtrl* list = nullptr;
    noted.Show([&](wxWindow* parent) {
        list = static_cast<CKvListCtrl*>(MakeGrid(parent, noted));
        return list;
    });
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 90, "&First");
    list->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [&](wxGridEvent& event) {
        event.Skip();
        list->PopupMenu(&menu);
    });
    wxPoint shownAt = wxDefaultPosition;
    menu.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        gint x = 0;
        gint y = 0;
        gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(menu.m_menu)), &x, &y);
        shownAt = wxPoint(x, y);
        list->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    const wxRect screen = wxGetClientDisplayRect();
    wxUIActionSimulator().MouseMove(screen.GetRight() - 2, screen.GetBottom() - 2);
    SettleEvents(3);
    ASSERT_TRUE(SendRawNamedKey("F10", true));
    SettleEvents(10);
    ASSERT_EQ(noted.clicks, std::vector<wxString>{"Cal"});
    const wxRect row = list->GetGridWindow()->GetScreenRect();
    const wxRect cell = list->CellToRect(2, 1);
    const wxPoint cellAt = list->GetGridWindow()->ClientToScreen(list->CalcScrolledPosition(cell.GetTopLeft()));
    EXPECT_TRUE(row.Contains(shownAt)) << shownAt.x << "," << shownAt.y;
    EXPECT_LE(std::abs(shownAt.y - (cellAt.y + cell.height / 2)), cell.height) << shownAt.y << " for " << cellAt.y;
}
