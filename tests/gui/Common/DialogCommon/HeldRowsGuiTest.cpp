// A click or key given to a list while the window waits on the service is
// held and goes, once the work is over, to the row it was given to as the
// user saw it, wherever the work moved it; one on a row the work took away,
// or a key that would now move to another row than the user saw, is not
// taken, and the status bar says so. Every kind of list, tree and list box
// the program makes has it, none of them by a call of its own.
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/DialogCommon/HeldInput.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/lists/ui/DetailListColumns.h"
#include "src/shell/ui/CServiceWait.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiRawInput.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Names = std::vector<wxString>;
const Names kRows = {"Ada", "Bea", "Cal", "Dan", "Eve", "Fay"};

// One kind of list as a user meets it: its rows (refilled as a refresh does,
// keeping the selected one where it still is), the row selected and where
// a row is on the screen.
class ListKind
{
public:
    virtual ~ListKind() = default;
    virtual wxWindow* Make(wxWindow* parent) = 0;
    virtual void Fill(const Names& names) = 0;
    virtual void Select(const wxString& name) = 0;
    virtual wxString Selected() const = 0;
    virtual wxPoint ScreenPointOf(const wxString& name) = 0;
    // Whether its rows are on the screen to be clicked.
    virtual bool RowsOnScreen() const { return true; }
    // Where a turn of the wheel picks its rows, as Up and Down do; none
    // where the wheel scrolls.
    virtual wxPoint WheelPoint() const { return wxDefaultPosition; }

    void Refill(const Names& names)
    {
        const wxString selected = Selected();
        Fill(names);
        if (std::find(names.begin(), names.end(), selected) != names.end())
            Select(selected);
    }
    static int IndexOf(const Names& names, const wxString& name)
    {
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    }
    Names shown;
};

class ListControlKind : public ListKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        m_list = new CKvListCtrl(parent, wxID_ANY);
        m_list->Data().InsertColumn(0, "Name", KvAlign::Left, 150);
        return m_list;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_list->Data().DeleteAllItems();
        for (const wxString& name : names)
            m_list->Data().InsertItem(m_list->Data().GetItemCount(), name);
    }
    void Select(const wxString& name) override { m_list->SelectOnly(IndexOf(shown, name)); }
    wxString Selected() const override
    {
        const int row = m_list->RowKeysActOn();
        return row < 0 ? wxString() : m_list->Data().GetItemText(row);
    }
    wxPoint ScreenPointOf(const wxString& name) override { return CellPoint(*m_list, IndexOf(shown, name), 0); }
    CKvListCtrl& List() const { return *m_list; }

private:
    CKvListCtrl* m_list = nullptr;
};

// The list control with more columns than it has room for, scrolled to
// its last ones; a refill scrolls it back to its first, as a refresh that
// lays the list out anew does. It notes the column a click selects in.
class WideListKind : public ListKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        m_list = new CKvListCtrl(parent, wxID_ANY);
        for (int col = 0; col < 4; ++col)
            m_list->Data().InsertColumn(col, wxString::Format("Column %d", col), KvAlign::Left, 200);
        m_list->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& event) {
            clickedColumn = event.GetCol();
            event.Skip();
        });
        return m_list;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_list->Data().DeleteAllItems();
        for (const wxString& name : names)
        {
            const int row = m_list->Data().InsertItem(m_list->Data().GetItemCount(), name);
            for (int col = 1; col < 4; ++col)
                m_list->Data().SetItem(row, col, wxString::Format("%s %d", name, col));
        }
        m_list->Scroll(0, -1);
    }
    void Select(const wxString& name) override { m_list->SelectOnly(IndexOf(shown, name)); }
    wxString Selected() const override
    {
        const int row = m_list->RowKeysActOn();
        return row < 0 ? wxString() : m_list->Data().GetItemText(row);
    }
    wxPoint ScreenPointOf(const wxString& name) override { return CellPoint(*m_list, IndexOf(shown, name), 2); }
    int clickedColumn = -1;

private:
    CKvListCtrl* m_list = nullptr;
};

class TreeKind : public ListKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        m_tree = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE);
        m_tree->AddRoot("root");
        return m_tree;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_tree->DeleteChildren(m_tree->GetRootItem());
        for (const wxString& name : names)
            m_tree->AppendItem(m_tree->GetRootItem(), name);
    }
    void Select(const wxString& name) override { m_tree->SelectItem(Item(name)); }
    wxString Selected() const override
    {
        const wxTreeItemId item = m_tree->GetSelection();
        return item.IsOk() ? m_tree->GetItemText(item) : wxString();
    }
    wxPoint ScreenPointOf(const wxString& name) override
    {
        wxRect rect;
        m_tree->GetBoundingRect(Item(name), rect, true);
        return m_tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

private:
    wxTreeItemId Item(const wxString& name) const
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = m_tree->GetFirstChild(m_tree->GetRootItem(), cookie); item.IsOk();
             item = m_tree->GetNextChild(m_tree->GetRootItem(), cookie))
            if (m_tree->GetItemText(item) == name)
                return item;
        return wxTreeItemId();
    }
    wxTreeCtrl* m_tree = nullptr;
};

class ToolkitListKind : public ListKind
{
public:
    explicit ToolkitListKind(long style) : m_style(style) {}
    wxWindow* Make(wxWindow* parent) override
    {
        m_list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, m_style | wxLC_SINGLE_SEL);
        if (m_style & wxLC_REPORT)
            m_list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 150);
        return m_list;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_list->DeleteAllItems();
        for (const wxString& name : names)
            m_list->InsertItem(m_list->GetItemCount(), name);
    }
    void Select(const wxString& name) override
    {
        const long item = IndexOf(shown, name);
        m_list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    wxString Selected() const override
    {
        const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return item < 0 ? wxString() : m_list->GetItemText(item);
    }
    wxPoint ScreenPointOf(const wxString& name) override
    {
        wxRect rect;
        m_list->GetItemRect(IndexOf(shown, name), rect, wxLIST_RECT_LABEL);
        return m_list->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

private:
    long m_style;
    wxListCtrl* m_list = nullptr;
};

class ListBoxKind : public ListKind
{
public:
    explicit ListBoxKind(bool checks) : m_checks(checks) {}
    wxWindow* Make(wxWindow* parent) override
    {
        m_list = m_checks ? new wxCheckListBox(parent, wxID_ANY) : new wxListBox(parent, wxID_ANY);
        return m_list;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_list->Set(wxArrayString(names.size(), names.data()));
    }
    void Select(const wxString& name) override { m_list->SetSelection(IndexOf(shown, name)); }
    wxString Selected() const override { return m_list->GetStringSelection(); }
    wxPoint ScreenPointOf(const wxString& name) override
    {
        const int row = IndexOf(shown, name);
        for (int y = 0; y < m_list->GetClientSize().y; ++y)
            if (m_list->HitTest(wxPoint(40, y)) == row)
                return m_list->ClientToScreen(wxPoint(40, y + 6));
        return wxDefaultPosition;
    }

private:
    bool m_checks;
    wxListBox* m_list = nullptr;
};

// A tree of folders, each holding one search: a point of a folder is its
// button, which opens it.
class FoldersKind : public ListKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        m_tree = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_SINGLE);
        m_tree->AddRoot("root");
        return m_tree;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_tree->DeleteChildren(m_tree->GetRootItem());
        for (const wxString& name : names)
            m_tree->AppendItem(m_tree->AppendItem(m_tree->GetRootItem(), name), name + " search");
    }
    void Select(const wxString& name) override { m_tree->SelectItem(Item(name)); }
    wxString Selected() const override
    {
        const wxTreeItemId item = m_tree->GetSelection();
        return item.IsOk() ? m_tree->GetItemText(item) : wxString();
    }
    wxPoint ScreenPointOf(const wxString& name) override
    {
        wxRect rect;
        m_tree->GetBoundingRect(Item(name), rect, true);
        const int y = rect.y + rect.height / 2;
        for (int x = 0; x < rect.x; ++x)
        {
            int flags = 0;
            if (m_tree->HitTest(wxPoint(x, y), flags) == Item(name) && (flags & wxTREE_HITTEST_ONITEMBUTTON))
                return m_tree->ClientToScreen(wxPoint(x + 2, y));
        }
        return wxDefaultPosition;
    }
    bool IsOpen(const wxString& name) const { return m_tree->IsExpanded(Item(name)); }
    void Open(const wxString& name, bool open)
    {
        if (open)
            m_tree->Expand(Item(name));
        else
            m_tree->Collapse(Item(name));
    }

private:
    wxTreeItemId Item(const wxString& name) const
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = m_tree->GetFirstChild(m_tree->GetRootItem(), cookie); item.IsOk();
             item = m_tree->GetNextChild(m_tree->GetRootItem(), cookie))
            if (m_tree->GetItemText(item) == name)
                return item;
        return wxTreeItemId();
    }
    wxTreeCtrl* m_tree = nullptr;
};

// A drop-down list (a combo box too): its keys pick the entry above or below
// the one shown, though no entry is on the screen to be clicked.
class ChoiceKind : public ListKind
{
public:
    explicit ChoiceKind(bool combo) : m_combo(combo) {}
    wxWindow* Make(wxWindow* parent) override
    {
        m_choice = m_combo ? new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                            wxCB_READONLY)
                           : new wxChoice(parent, wxID_ANY);
        return m_choice;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_choice->Set(wxArrayString(names.size(), names.data()));
    }
    void Select(const wxString& name) override { m_choice->SetSelection(IndexOf(shown, name)); }
    wxString Selected() const override { return m_choice->GetStringSelection(); }
    wxPoint ScreenPointOf(const wxString&) override { return wxDefaultPosition; }
    bool RowsOnScreen() const override { return false; }
    wxPoint WheelPoint() const override
    {
        const wxRect at = m_choice->GetScreenRect();
        return wxPoint(at.GetRight() - 12, at.y + at.height / 2);
    }

private:
    bool m_combo;
    wxChoice* m_choice = nullptr;
};

// A list with a header of three columns, which counts what its header did:
// a click sorts, a drag moves or sizes a column.
class HeaderKind : public ListKind
{
public:
    virtual wxPoint HeaderPoint(int col) const = 0;
    int sorted = 0;
    int moved = 0;
};

class ListControlHeaderKind : public HeaderKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        wxWindow* made = m_rows.Make(parent);
        CKvListCtrl& list = m_rows.List();
        for (int col = 1; col < 3; ++col)
            list.Data().InsertColumn(col, wxString::Format("Column %d", col), KvAlign::Left, 110);
        // Its views sort on the grid's sort or on a press and release on
        // one spot of a header.
        list.Bind(wxEVT_GRID_COL_SORT, [this](wxGridEvent&) { ++sorted; });
        BindHeaderClicks(list, [this](int) { ++sorted; });
        list.Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent&) { ++moved; });
        list.Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++moved; }, KV_ID_COLUMN_MOVED);
        return made;
    }
    void Fill(const Names& names) override { m_rows.Fill(names); }
    void Select(const wxString& name) override { m_rows.Select(name); }
    wxString Selected() const override { return m_rows.Selected(); }
    wxPoint ScreenPointOf(const wxString& name) override { return m_rows.ScreenPointOf(name); }
    wxPoint HeaderPoint(int col) const override { return ::HeaderPoint(m_rows.List(), col); }

private:
    ListControlKind m_rows;
};

class ToolkitListHeaderKind : public HeaderKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        m_list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
        for (int col = 0; col < 3; ++col)
            m_list->InsertColumn(col, wxString::Format("Column %d", col), wxLIST_FORMAT_LEFT, 110);
        m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent&) { ++sorted; });
        m_list->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent&) { ++moved; });
        return m_list;
    }
    void Fill(const Names& names) override
    {
        shown = names;
        m_list->DeleteAllItems();
        for (const wxString& name : names)
            m_list->InsertItem(m_list->GetItemCount(), name);
    }
    void Select(const wxString& name) override
    {
        m_list->SetItemState(IndexOf(shown, name), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    wxString Selected() const override
    {
        const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return item < 0 ? wxString() : m_list->GetItemText(item);
    }
    wxPoint ScreenPointOf(const wxString&) override { return wxDefaultPosition; }
    // Its header is the shorter of its two windows, above its rows.
    wxPoint HeaderPoint(int col) const override
    {
        wxWindow* header = nullptr;
        for (wxWindow* child : m_list->GetChildren())
            if (!header || child->GetSize().y < header->GetSize().y)
                header = child;
        int x = 0;
        for (int before = 0; before < col; ++before)
            x += m_list->GetColumnWidth(before);
        return header->ClientToScreen(wxPoint(x + m_list->GetColumnWidth(col) / 2, header->GetClientSize().y / 2));
    }

private:
    wxListCtrl* m_list = nullptr;
};

// A notebook's tabs, as the detail pages' are: a tab is named by its page,
// whose title the work may change (the schedule page's title follows the
// kind of ad shown), moving the tabs after it along.
class TabsKind : public ListKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        m_book = new wxNotebook(parent, wxID_ANY);
        return m_book;
    }
    // The pages named stay as they are; the others are taken away or made.
    void Fill(const Names& names) override
    {
        shown = names;
        for (size_t page = m_book->GetPageCount(); page-- > 0;)
            if (IndexOf(names, m_book->GetPageText(page)) < 0)
                m_book->DeletePage(page);
        for (size_t at = 0; at < names.size(); ++at)
            if (at >= m_book->GetPageCount() || m_book->GetPageText(at) != names[at])
                m_book->InsertPage(at, new wxPanel(m_book), names[at]);
    }
    void Select(const wxString& name) override
    {
        if (const int page = IndexOf(Titles(), name); page >= 0)
            m_book->ChangeSelection(page);
    }
    wxString Selected() const override
    {
        const int page = m_book->GetSelection();
        return page < 0 ? wxString() : m_book->GetPageText(page);
    }
    wxPoint ScreenPointOf(const wxString& name) override
    {
        const int page = IndexOf(Titles(), name);
        const wxSize size = m_book->GetClientSize();
        for (int y = 0; y < size.y / 2; ++y)
            for (int x = 0; x < size.x; ++x)
                if (m_book->HitTest(wxPoint(x, y)) == page)
                {
                    int right = x;
                    while (right < size.x && m_book->HitTest(wxPoint(right, y)) == page)
                        ++right;
                    return m_book->ClientToScreen(wxPoint((x + right) / 2, y + 6));
                }
        return wxDefaultPosition;
    }
    wxNotebook& Book() const { return *m_book; }

private:
    Names Titles() const
    {
        Names titles;
        for (size_t page = 0; page < m_book->GetPageCount(); ++page)
            titles.push_back(m_book->GetPageText(page));
        return titles;
    }
    wxNotebook* m_book = nullptr;
};

// Controls that take keys and clicks, no rows: a field, a check box, a
// button, a field, a spin control and a notebook after them, in the order
// Tab goes.
class FieldsKind : public ListKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        auto* panel = new wxPanel(parent);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        first = new wxTextCtrl(panel, wxID_ANY);
        check = new wxCheckBox(panel, wxID_ANY, "Proof sent");
        button = new wxButton(panel, wxID_ANY, "Unassociate");
        last = new wxTextCtrl(panel, wxID_ANY);
        spin = new wxSpinCtrl(panel, wxID_ANY);
        book = new wxNotebook(panel, wxID_ANY);
        for (const char* page : {"Ad", "Proof", "History"})
            book->AddPage(new wxPanel(book), page);
        // A field on the first page, as a detail page's.
        inPage = new wxTextCtrl(book->GetPage(0), wxID_ANY, wxEmptyString, wxPoint(4, 4), wxSize(160, -1));
        const wxString entries[] = {"Ada", "Bea"};
        combo = new wxComboBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 2, entries);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++pressed; });
        for (wxWindow* control : std::initializer_list<wxWindow*>{first, check, button, last, spin, book, combo})
            sizer->Add(control, 0, wxALL | wxEXPAND, 4);
        panel->SetSizer(sizer);
        return panel;
    }
    void Fill(const Names&) override {}
    void Select(const wxString&) override {}
    wxString Selected() const override { return wxString(); }
    wxPoint ScreenPointOf(const wxString&) override { return wxDefaultPosition; }
    static wxPoint Middle(wxWindow* control)
    {
        const wxRect at = control->GetScreenRect();
        return wxPoint(at.x + at.width / 2, at.y + at.height / 2);
    }

    wxTextCtrl* first = nullptr;
    wxCheckBox* check = nullptr;
    wxButton* button = nullptr;
    wxTextCtrl* last = nullptr;
    wxSpinCtrl* spin = nullptr;
    wxNotebook* book = nullptr;
    wxTextCtrl* inPage = nullptr;
    wxComboBox* combo = nullptr;
    int pressed = 0;
};

// Controls Tab goes through in turn: a field, a field of several lines, a
// field and a box.
class TabFieldsKind : public ListKind
{
public:
    wxWindow* Make(wxWindow* parent) override
    {
        auto* panel = new wxPanel(parent);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        first = new wxTextCtrl(panel, wxID_ANY);
        notes = new wxTextCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);
        last = new wxTextCtrl(panel, wxID_ANY);
        check = new wxCheckBox(panel, wxID_ANY, "Proof sent");
        for (wxWindow* control : std::initializer_list<wxWindow*>{first, notes, last, check})
            sizer->Add(control, 0, wxALL | wxEXPAND, 4);
        panel->SetSizer(sizer);
        return panel;
    }
    void Fill(const Names&) override {}
    void Select(const wxString&) override {}
    wxString Selected() const override { return wxString(); }
    wxPoint ScreenPointOf(const wxString&) override { return wxDefaultPosition; }

    wxTextCtrl* first = nullptr;
    wxTextCtrl* notes = nullptr;
    wxTextCtrl* last = nullptr;
    wxCheckBox* check = nullptr;
};

class HeldRowsGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        CReadPrefs::Reset();
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        IsOracleDialect = true;
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        if (m_main)
            m_main->Destroy();
        SettleEvents(2);
        wxTheApp->SetTopWindow(nullptr);
        CReadPrefs::Reset();
    }

    // `kind` alone in a raised window with a status bar, showing kRows with
    // `selected` selected and the keyboard's focus; that window is the
    // application's, or another top-level window beside it (a preview's).
    wxWindow* Show(ListKind& kind, const wxString& selected, bool applicationsWindow = true)
    {
        if (m_frame)
            m_frame->Destroy();
        SettleEvents(2);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Held rows", wxPoint(40, 40), wxSize(420, 360));
        m_frame->CreateStatusBar();
        wxWindow* list = kind.Make(m_frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        if (!applicationsWindow && !m_main)
        {
            m_main = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(480, 40), wxSize(200, 120));
            m_main->Show();
        }
        wxTheApp->SetTopWindow(applicationsWindow ? m_frame : m_main);
        m_frame->Show();
        m_frame->Raise();
        // A window manager places the window a moment after it shows, later
        // on a busy machine: a point taken before that is off by its frame.
        wxPoint placed = wxDefaultPosition;
        int still = 0;
        WaitUntil(
            [&] {
                const wxPoint now = m_frame->GetScreenPosition();
                still = m_frame->IsShownOnScreen() && now == placed ? still + 1 : 0;
                placed = now;
                return still >= 20;
            },
            5000);
        kind.Fill(kRows);
        kind.Select(selected);
        list->SetFocus();
        SettleEvents();
        // Without a window manager the keys go where the pointer is.
        const wxRect at = m_frame->GetScreenRect();
        wxUIActionSimulator().MouseMove(at.x + at.width / 2, at.y + at.height - 30);
        SettleEvents(3);
        m_frame->SetStatusText(wxString());
        return list;
    }

    // A piece of work that waits on the service `seconds` and then shows
    // `after` in `kind`, with `input` given a moment into its wait (before
    // its window shows, by default).
    void WorkWithInputGiven(ListKind& kind, const Names& after, const std::function<bool()>& input,
                            double seconds = 0.5)
    {
        WorkDoing([&] { kind.Refill(after); }, input, seconds);
    }
    // A piece of work that waits on the service `seconds` and then makes
    // `change`, with `input` given a moment into its wait.
    void WorkDoing(const std::function<void()>& change, const std::function<bool()>& input, double seconds = 0.5)
    {
        ASSERT_LT(std::chrono::milliseconds(500), CServiceWait::kShowAfter);
        ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, seconds));
        constexpr int kWork = wxID_HIGHEST + 411;
        m_frame->Bind(
            wxEVT_MENU,
            [&](wxCommandEvent&) {
                wxString count;
                m_landed = RunScalarQuery("SELECT COUNT(*) AS COL FROM SHAPPSETTINGS", count);
                change();
            },
            kWork);
        const bool sent = GiveInputDuring(
            [&] {
                wxCommandEvent work(wxEVT_MENU, kWork);
                m_frame->GetEventHandler()->ProcessEvent(work);
            },
            150, input);
        SettleEvents(10);
        EXPECT_TRUE(sent);
    }
    wxString Status() const { return m_frame->GetStatusBar()->GetStatusText(); }

    static std::vector<std::pair<const char*, std::function<std::unique_ptr<ListKind>()>>> Kinds()
    {
        return {
            {"list control", [] { return std::make_unique<ListControlKind>(); }},
            {"tree", [] { return std::make_unique<TreeKind>(); }},
            {"report list", [] { return std::make_unique<ToolkitListKind>(wxLC_REPORT); }},
            {"icon list", [] { return std::make_unique<ToolkitListKind>(wxLC_ICON); }},
            {"list box", [] { return std::make_unique<ListBoxKind>(false); }},
            {"check list box", [] { return std::make_unique<ListBoxKind>(true); }},
            {"choice", [] { return std::make_unique<ChoiceKind>(false); }},
            {"combo box", [] { return std::make_unique<ChoiceKind>(true); }},
        };
    }

    TestServiceProcess m_service{"oracle"};
    ScopedTestPrompt m_prompt;
    CServiceWait m_wait;
    wxFrame* m_frame = nullptr;
    wxFrame* m_main = nullptr;
    // Whether the work's read landed.
    bool m_landed = false;
};
}  // namespace

TEST_F(HeldRowsGuiTest, EveryKindOfListTakesAHeldClickOnTheRowItWasGivenTo)
{
    for (const auto& [name, make] : Kinds())
    {
        const std::unique_ptr<ListKind> kind = make();
        if (!kind->RowsOnScreen())
            continue;
        SCOPED_TRACE(name);
        const struct
        {
            const char* work;
            Names after;
            wxString selected;  // once the work is over
            bool told;
        } cases[] = {
            // Another workstation took a row above away: the rows below move up.
            {"moved", {"Ada", "Cal", "Dan", "Eve", "Fay"}, "Dan", false},
            // The row clicked is gone: nothing else is selected in its place.
            {"gone", {"Ada", "Bea", "Cal", "Eve", "Fay"}, "Ada", true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.work);
            wxWindow* list = Show(*kind, "Ada");
            ASSERT_TRUE(CHeldInput::NamesRows(list));
            const wxPoint dan = kind->ScreenPointOf("Dan");
            ASSERT_NE(dan, wxDefaultPosition);
            WorkWithInputGiven(*kind, c.after, [&] { return SendRawClick(dan.x, dan.y); });
            EXPECT_EQ(kind->Selected(), c.selected) << Status();
            EXPECT_EQ(Status().Contains("\"Dan\""), c.told) << Status();
        }
    }
}

// A drop-down's wheel picks as its keys do: a turn down is Down.
TEST_F(HeldRowsGuiTest, AHeldKeyMovesOnlyToTheRowTheUserSawBelow)
{
    for (const auto& [name, make] : Kinds())
    {
        if (std::string(name) == "icon list")
            continue;  // Down goes by the icons' layout
        SCOPED_TRACE(name);
        const std::unique_ptr<ListKind> kind = make();
        const struct
        {
            const char* work;
            Names after;
            wxString selected;
            bool told;
        } cases[] = {
            // A row above went: the row below "Bea" is still "Cal".
            {"above", {"Bea", "Cal", "Dan", "Eve", "Fay"}, "Cal", false},
            // "Dan" moved between them: Down would select a row the user
            // never saw below "Bea".
            {"between", {"Ada", "Bea", "Dan", "Cal", "Eve", "Fay"}, "Bea", true},
        };
        // A drop-down's wheel, and its keys in its list the click opened.
        for (const char* given : {"Down", "wheel", "opened, Down and Return", "Alt+Down, Down and Return"})
        {
            SCOPED_TRACE(given);
            const bool wheel = given == std::string("wheel");
            const bool opened = given == std::string("opened, Down and Return");
            const bool openedByKey = given == std::string("Alt+Down, Down and Return");
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.work);
                Show(*kind, "Bea");
                const wxPoint at = kind->WheelPoint();
                if ((wheel || opened || openedByKey) && at == wxDefaultPosition)
                    break;
                WorkWithInputGiven(*kind, c.after, [&] {
                    if (openedByKey)
                        return SendRawChord({"Alt_L", "Down"}) && SendRawKeys({"Down", "Return"});
                    if (opened)
                    {
                        const bool clicked = SendRawClick(at.x, at.y);
                        // A hand's moment: the window manager replays the
                        // click it looked at behind keys given at once.
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        return clicked && SendRawKeys({"Down", "Return"});
                    }
                    return wheel ? SendRawWheel(at.x, at.y, true) : SendRawNamedKey("Down");
                });
                EXPECT_EQ(kind->Selected(), c.selected) << Status();
                EXPECT_EQ(Status().Contains("\"Cal\""), c.told) << Status();
            }
        }
    }
}

// A letter typed on a list or tree that picks the next row beginning with
// it picks the one the user saw: where the work put another row beginning
// with it in between, the key is not taken.
TEST_F(HeldRowsGuiTest, AHeldLetterPicksOnlyTheRowTheUserSawItPick)
{
    for (const auto& [name, make] : Kinds())
    {
        SCOPED_TRACE(name);
        const std::unique_ptr<ListKind> kind = make();
        const struct
        {
            const char* work;
            Names after;
            wxString selected;
            bool told;
        } cases[] = {
            {"nothing", kRows, "Dan", false},
            // "Dab" came before "Dan": the letter would pick a row the user
            // never saw.
            {"before", {"Ada", "Bea", "Cal", "Dab", "Dan", "Eve", "Fay"}, "Bea", true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.work);
            Show(*kind, "Bea");
            WorkWithInputGiven(*kind, c.after, [&] { return SendRawKeys({"d"}); });
            // A kind that picks no row by its letters (the drop-downs, the
            // list boxes, the program's list control) is not asked more.
            if (!c.told && kind->Selected() == "Bea")
                break;
            EXPECT_EQ(kind->Selected(), c.selected) << Status();
            EXPECT_EQ(Status().Contains("key"), c.told) << Status();
        }
    }
}

// Shift with a click on the list control takes the rows from the one
// selected to the one clicked: only those the user saw between them.
TEST_F(HeldRowsGuiTest, AHeldShiftClickTakesOnlyTheRowsTheUserSaw)
{
    ListControlKind kind;
    const struct
    {
        const char* work;
        Names after;
        Names selected;
        bool told;
    } cases[] = {
        {"below", {"Ada", "Bea", "Cal", "Dan", "Fay"}, {"Bea", "Cal", "Dan"}, false},
        // A row came between them: it would be taken with them.
        {"between", {"Ada", "Bea", "Bob", "Cal", "Dan", "Eve", "Fay"}, {"Bea"}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.work);
        auto* list = static_cast<CKvListCtrl*>(Show(kind, "Bea"));
        const wxPoint dan = kind.ScreenPointOf("Dan");
        WorkWithInputGiven(kind, c.after, [&] { return SendRawClick(dan.x, dan.y, true); });
        Names selected;
        for (int row : list->GetSelectedItems())
            selected.push_back(list->Data().GetItemText(row));
        EXPECT_EQ(selected, c.selected) << Status();
        EXPECT_EQ(Status().Contains("\"Dan\""), c.told) << Status();
    }
}

// A click on a folder's button, held while a refresh moved the folder, opens
// that folder: it does not select it (a search's folder selected runs it).
TEST_F(HeldRowsGuiTest, AHeldClickOnAFoldersButtonOpensIt)
{
    FoldersKind kind;
    Show(kind, "Ada");
    const wxPoint dan = kind.ScreenPointOf("Dan");
    ASSERT_NE(dan, wxDefaultPosition);
    WorkWithInputGiven(kind, {"Ada", "Cal", "Dan", "Eve", "Fay"}, [&] { return SendRawClick(dan.x, dan.y); });
    EXPECT_TRUE(kind.IsOpen("Dan")) << Status();
    EXPECT_EQ(kind.Selected(), "Ada") << Status();
}

// A notebook's tab is a row the user clicks: a click held on one goes to
// that page wherever the work moved its tab (a title before it changed, a
// page before it went), and one on a page taken away is not taken.
TEST_F(HeldRowsGuiTest, AHeldClickOnANotebooksTabTurnsToThePageClicked)
{
    const Names pages = {"Order Info", "History", "Schedule Explosion", "Proofing", "Components", "Search"};
    const struct
    {
        const char* work;
        std::function<void(wxNotebook&)> change;
        wxString selected;
        bool told;
    } cases[] = {
        {"a title before it shortened", [](wxNotebook& book) { book.SetPageText(2, "Flights"); }, "Components",
         false},
        {"a title before it lengthened", [](wxNotebook& book) { book.SetPageText(1, "Kestrovan History"); },
         "Components", false},
        {"a page before it went", [](wxNotebook& book) { book.DeletePage(2); }, "Components", false},
        // Its tab went past the notebook's edge, where it cannot be clicked.
        {"a title before it lengthened past the edge",
         [](wxNotebook& book) { book.SetPageText(1, "Kestrovan History of Every Ad and Every Session"); },
         "Order Info", true},
        {"its page went", [](wxNotebook& book) { book.DeletePage(4); }, "Order Info", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.work);
        TabsKind kind;
        // Room for every tab, as the detail pages have at 1024 by 768.
        wxGetTopLevelParent(Show(kind, "Order Info"))->SetSize(wxSize(760, 360));
        kind.Fill(pages);
        kind.Select("Order Info");
        SettleEvents(3);
        const wxPoint components = kind.ScreenPointOf("Components");
        ASSERT_NE(components, wxDefaultPosition);
        // The work goes on to load the page on show, as the detail pages
        // do: the window is drawn again meanwhile.
        WorkDoing(
            [&] {
                c.change(kind.Book());
                wxString count;
                EXPECT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 1.2));
                EXPECT_TRUE(RunScalarQuery("SELECT COUNT(*) AS COL FROM SHAPPSETTINGS", count));
            },
            [&] { return SendRawClick(components.x, components.y); });
        EXPECT_EQ(kind.Selected(), c.selected) << Status();
        EXPECT_EQ(Status().Contains("\"Components\""), c.told) << Status();
    }
}

// A wait begun in any top-level window of the program, not only the main one
// or a modal dialog (a preview, a window beside the main one), holds that
// window's input from its first moment: a click goes to the row it was given
// to, and Escape is the wait's Cancel, not a key for the window after it.
TEST_F(HeldRowsGuiTest, AWaitInAnotherWindowOfTheProgramHoldsItsInputFromItsFirstMoment)
{
    ListControlKind kind;
    const Names moved = {"Ada", "Cal", "Dan", "Eve", "Fay"};
    wxWindow* list = Show(kind, "Ada", false);
    ASSERT_NE(wxTheApp->GetTopWindow(), wxGetTopLevelParent(list));
    const wxPoint dan = kind.ScreenPointOf("Dan");
    WorkWithInputGiven(kind, moved, [&] { return SendRawClick(dan.x, dan.y); });
    EXPECT_EQ(kind.Selected(), "Dan") << Status();
    EXPECT_TRUE(m_landed);

    Show(kind, "Ada", false);
    WorkWithInputGiven(kind, moved, [] { return SendRawNamedKey("Escape"); });
    EXPECT_FALSE(m_landed);
}

// A click held on a list scrolled sideways, while the work scrolled it back:
// it goes to the column it was given in, on its row wherever the row went,
// not to the column the work moved under the pointer.
TEST_F(HeldRowsGuiTest, AHeldClickKeepsTheColumnItWasGivenInWhenTheListScrolledSideways)
{
    const struct
    {
        const char* work;
        Names after;
    } cases[] = {
        {"same rows", kRows},
        {"moved", {"Ada", "Cal", "Dan", "Eve", "Fay"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.work);
        WideListKind kind;
        Show(kind, "Ada");
        const wxPoint dan = kind.ScreenPointOf("Dan");
        SettleEvents(3);
        WorkWithInputGiven(kind, c.after, [&] { return SendRawClick(dan.x, dan.y); });
        EXPECT_EQ(kind.Selected(), "Dan") << Status();
        EXPECT_EQ(kind.clickedColumn, 2) << Status();
    }
}

// A header clicked during a wait sorts once the work is over; a header
// dragged during it (to move or size a column) is not taken, and the status
// bar says so: its press and release alone, without the motion between,
// moved the column after the work, or were a click that sorted the list
// where the drag came back to where it began.
TEST_F(HeldRowsGuiTest, AHeaderDraggedDuringAWaitIsNotTakenAsAClick)
{
    const std::pair<const char*, std::function<std::unique_ptr<HeaderKind>()>> kinds[] = {
        {"list control", [] { return std::make_unique<ListControlHeaderKind>(); }},
        {"report list", [] { return std::make_unique<ToolkitListHeaderKind>(); }},
    };
    const struct
    {
        const char* gesture;
        std::vector<int> columns;  // the press's, the pointer's on the way, the release's
        double work;               // seconds
        bool sorts;
    } cases[] = {
        {"click", {0}, 0.5, true},
        {"drag onto another column", {0, 2}, 0.5, false},
        // The wait's window shows before the release.
        {"drag away and back", {0, 2, 0}, 1.5, false},
        // The work ends before the release: the rest of the drag is the
        // user's, given to a header that never saw its press.
        {"drag away and back, released after the work", {0, 2, 0}, 0.3, false},
    };
    for (const auto& [name, make] : kinds)
    {
        SCOPED_TRACE(name);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.gesture);
            const std::unique_ptr<HeaderKind> kind = make();
            Show(*kind, "Ada");
            std::vector<wxPoint> path;
            for (int col : c.columns)
                path.push_back(kind->HeaderPoint(col));
            WorkWithInputGiven(
                *kind, kRows,
                [&] { return path.size() == 1 ? SendRawClick(path[0].x, path[0].y) : SendRawDrag(path); },
                c.work);
            EXPECT_EQ(kind->sorted > 0, c.sorts) << Status();
            EXPECT_EQ(kind->moved, 0) << Status();
            EXPECT_EQ(Status().Contains("drag"), !c.sorts) << Status();
        }
    }
}

// A drag begun on a list before a wait and moved during it: the list (a
// drag source, as the print list is) took the motion in the wait and began
// its drag and drop there, a loop of its own inside the wait, on rows the
// work was changing. The drag is not taken, and the status bar says so; the
// rest of it, given after the work, is not taken for a drag either. A drag
// is told from the press, as the window tells it, however little of it was
// in the wait. A press from before the wait released in it without moving is
// a click as given.
TEST_F(HeldRowsGuiTest, ADragBegunBeforeAWaitIsNotBegunInsideIt)
{
    constexpr int kDan = 1000;
    const struct
    {
        const char* gesture;
        int before;               // pixels down the pointer moved before the wait
        std::vector<int> during;  // and where it moved to in it, from the press (kDan: onto "Dan")
        double work;              // seconds
        bool drag;
    } cases[] = {
        {"released during the wait", 0, {0, kDan}, 0.6, true},
        {"released after the work", 0, {0, kDan}, 0.2, true},
        {"released without moving", 0, {0}, 0.6, false},
        // A hand's tremble under the toolkit's threshold: a click.
        {"moved a little, released after the work", 0, {0, 4}, 0.2, false},
        // Past the threshold from the press only with what it moved before
        // the wait: the window would have begun the drag inside it.
        {"moved on past the threshold from the press", 5, {5, 11}, 0.6, true},
        // The pointer rests at the last point a while before the release.
        {"moved on past the threshold, released after the work", 5, {5, 11, 11, 11}, 0.45, true},
        // Dragged before the wait, the window took it: only its release came
        // in the wait, and is taken.
        {"dragged before the wait, released in it", 12, {12}, 0.6, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gesture);
        ListControlKind kind;
        wxWindow* list = Show(kind, "Ada");
        int dragMotions = 0;
        int inWait = -1;
        int releases = 0;
        for (wxWindow* window : {list, kind.List().GetGridWindow()})
        {
            window->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
                dragMotions += event.Dragging() ? 1 : 0;
                event.Skip();
            });
            window->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& event) {
                ++releases;
                event.Skip();
            });
        }
        const wxPoint ada = kind.ScreenPointOf("Ada");
        const wxPoint dan = kind.ScreenPointOf("Dan");
        const auto below = [&](int by) { return by == kDan ? dan : wxPoint(ada.x, ada.y + by); };
        ASSERT_TRUE(SendRawPress(ada.x, ada.y));
        if (c.before)
        {
            ASSERT_TRUE(SendRawDragOn({ada, below(c.before)}, false));
        }
        SettleEvents(3);
        const int seen = dragMotions;
        std::vector<wxPoint> path;
        for (int by : c.during)
            path.push_back(below(by));
        WorkDoing(
            [&] {
                inWait = dragMotions - seen;
                kind.Fill({"Bea", "Ada", "Cal", "Dan", "Eve", "Fay"});
            },
            [&] { return SendRawDragOn(path); }, c.work);
        EXPECT_EQ(inWait, 0) << Status();
        // A click's tremble after the work is the user's.
        if (c.drag)
        {
            EXPECT_EQ(dragMotions, seen) << Status();
        }
        EXPECT_EQ(Status().Contains("drag"), c.drag) << Status();
        EXPECT_EQ(releases > 0, !c.drag) << Status();
        // The list keeps no hold of the pointer for a release it never saw.
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }
}

// Keys typed during a wait into a field, or a click given to a check box,
// that the work then closed, hid or turned off are not taken, and the status
// bar says so: the keys landed in the control the focus moved on to (a space
// pressed the button or ticked the box there), and the click went nowhere
// without a word. Where the control is as it was they are taken, in order.
TEST_F(HeldRowsGuiTest, InputHeldForAControlTheWorkTurnedOffIsNotTakenElsewhere)
{
    const struct
    {
        const char* work;
        std::function<void(wxWindow&)> change;
        bool taken;
    } cases[] = {
        {"left as it was", [](wxWindow&) {}, true},
        {"turned off", [](wxWindow& control) { control.Disable(); }, false},
        {"hidden", [](wxWindow& control) { control.Hide(); }, false},
        {"closed", [](wxWindow& control) { control.Destroy(); }, false},
    };
    for (const bool keys : {true, false})
    {
        SCOPED_TRACE(keys ? "keys typed in a field" : "a click on a check box");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.work);
            FieldsKind kind;
            Show(kind, wxString());
            kind.first->SetFocus();
            SettleEvents(3);
            ASSERT_EQ(wxWindow::FindFocus(), kind.first);
            const wxWeakRef<wxTextCtrl> first(kind.first);
            const wxWeakRef<wxCheckBox> check(kind.check);
            wxWindow& control = keys ? static_cast<wxWindow&>(*kind.first) : *kind.check;
            const wxPoint at = FieldsKind::Middle(kind.check);
            WorkDoing([&] { c.change(control); },
                      [&] { return keys ? SendRawKeys({"a", "space", "b"}) : SendRawClick(at.x, at.y); });
            if (keys && first)
            {
                EXPECT_EQ(first->GetValue(), c.taken ? "a b" : "") << Status();
            }
            if (check)
            {
                EXPECT_EQ(check->GetValue(), !keys && c.taken) << Status();
            }
            EXPECT_EQ(kind.pressed, 0) << Status();
            EXPECT_EQ(kind.last->GetValue(), "") << Status();
            EXPECT_EQ(Status().Contains("not taken"), !c.taken) << Status();
        }
    }
}

// Right opens a closed folder and Left closes an open one; Right on an open
// folder moves the selection into it, and a search selected runs. Right held
// while the work opened the folder is not taken: it would have moved where
// the user saw it would not. Left held while the work closed a folder at the
// top moves nowhere still, and is taken.
TEST_F(HeldRowsGuiTest, AHeldRightOnAFolderTheWorkOpenedIsNotTaken)
{
    const struct
    {
        const char* key;
        bool openBefore;
        bool openedByWork;  // the work turns the folder the other way
        bool openAfter;
        bool told;
    } cases[] = {
        {"Right", false, false, true, false},
        {"Right", false, true, true, true},
        {"Left", true, false, false, false},
        {"Left", true, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + (c.openedByWork ? ", turned by the work" : ""));
        FoldersKind kind;
        Show(kind, "Dan");
        kind.Open("Dan", c.openBefore);
        SettleEvents(3);
        WorkDoing([&] { if (c.openedByWork) kind.Open("Dan", !c.openBefore); },
                  [&] { return SendRawNamedKey(c.key); });
        EXPECT_EQ(kind.Selected(), "Dan") << Status();
        EXPECT_EQ(kind.IsOpen("Dan"), c.openAfter) << Status();
        EXPECT_EQ(Status().Contains("not taken"), c.told) << Status();
    }
}


// Keys typed during a wait into a field whose text (a spin control's value)
// the work set meanwhile are not taken, nor a paste into it by the middle
// button, nor a Space or a click on a box the work ticked, nor a key turning
// the pages of a notebook whose page the work turned, and the status bar
// says so: they acted on what the work set, a key spliced into a text the
// user never saw, a box ticked undone, a page past the one meant. Where the
// work left the value they are taken; where it only moved a field's cursor,
// a key goes in where the user had it.
TEST_F(HeldRowsGuiTest, InputHeldForAValueTheWorkSetIsNotTakenOnWhatItSet)
{
    using Value = std::function<wxString(FieldsKind&)>;
    const Value text = [](FieldsKind& kind) { return kind.first->GetValue(); };
    const Value spin = [](FieldsKind& kind) { return wxString::Format("%d", kind.spin->GetValue()); };
    const Value ticked = [](FieldsKind& kind) { return kind.check->GetValue() ? "ticked" : "not ticked"; };
    const Value page = [](FieldsKind& kind) { return kind.book->GetPageText(kind.book->GetSelection()); };
    const auto clickBox = [](FieldsKind& kind) {
        const wxPoint at = FieldsKind::Middle(kind.check);
        return SendRawClick(at.x, at.y);
    };
    const struct
    {
        const char* given;
        wxWindow* (*control)(FieldsKind&);
        std::function<bool(FieldsKind&)> input;
        std::function<void(FieldsKind&)> work;  // what the work sets, if it does
        Value value;
        wxString left;  // the value after, where the work left it
        wxString set;   // where the work set it
        bool told;
    } cases[] = {
        {"a key typed in a text", [](FieldsKind& kind) -> wxWindow* { return kind.first; },
         [](FieldsKind&) { return SendRawKeys({"d"}); }, [](FieldsKind& kind) { kind.first->ChangeValue("xyz"); },
         text, "adbc", "xyz", true},
        {"a capital typed in a text", [](FieldsKind& kind) -> wxWindow* { return kind.first; },
         [](FieldsKind&) { return SendRawNamedKey("d", true); },
         [](FieldsKind& kind) { kind.first->ChangeValue("xyz"); }, text, "aDbc", "xyz", true},
        {"a dead key and a letter typed in a text", [](FieldsKind& kind) -> wxWindow* { return kind.first; },
         [](FieldsKind&) { return SendRawKeys({"dead_acute", "e"}); },
         [](FieldsKind& kind) { kind.first->ChangeValue("xyz"); }, text, wxString::FromUTF8("a\xc3\xa9" "bc"), "xyz",
         true},
        // The middle button pastes what is selected (here "zz", in the
        // field with the focus).
        {"a paste by the middle button in a text",
         [](FieldsKind& kind) -> wxWindow* {
             kind.last->ChangeValue("zz");
             return kind.last;
         },
         [](FieldsKind& kind) {
             const wxPoint at = FieldsKind::Middle(kind.first);
             return SendRawMiddleClick(at.x, at.y);
         },
         [](FieldsKind& kind) { kind.first->ChangeValue("xyz"); }, text, "abczz", "xyz", true},
        // In a drop-down's text it is the text's, whatever its entries.
        {"a paste by the middle button in a drop-down's text",
         [](FieldsKind& kind) -> wxWindow* {
             kind.last->ChangeValue("zz");
             return kind.last;
         },
         [](FieldsKind& kind) {
             const wxRect at = kind.combo->GetScreenRect();
             return SendRawMiddleClick(at.x + at.width / 3, at.y + at.height / 2);
         },
         [](FieldsKind& kind) { kind.combo->ChangeValue("xyz"); },
         [](FieldsKind& kind) { return kind.combo->GetValue(); }, "abczz", "xyz", true},
        {"a key typed in a text whose cursor moved", [](FieldsKind& kind) -> wxWindow* { return kind.first; },
         [](FieldsKind&) { return SendRawKeys({"d"}); }, [](FieldsKind& kind) { kind.first->SetInsertionPointEnd(); },
         text, "adbc", "adbc", false},
        {"Up on a spin control", [](FieldsKind& kind) -> wxWindow* { return kind.spin; },
         [](FieldsKind&) { return SendRawNamedKey("Up"); }, [](FieldsKind& kind) { kind.spin->SetValue(9); }, spin,
         "6", "9", true},
        {"Space on a box", [](FieldsKind& kind) -> wxWindow* { return kind.check; },
         [](FieldsKind&) { return SendRawNamedKey("space"); }, [](FieldsKind& kind) { kind.check->SetValue(true); },
         ticked, "ticked", "ticked", true},
        {"a click on a box", [](FieldsKind& kind) -> wxWindow* { return kind.check; }, clickBox,
         [](FieldsKind& kind) { kind.check->SetValue(true); }, ticked, "ticked", "ticked", true},
        {"Right on a notebook's tabs", [](FieldsKind& kind) -> wxWindow* { return kind.book; },
         [](FieldsKind&) { return SendRawNamedKey("Right"); }, [](FieldsKind& kind) { kind.book->SetSelection(1); },
         page, "Proof", "Proof", true},
        // Typed in a field on one of its pages Ctrl+PgDn turns the page: it
        // is the notebook's, whatever the work set in the field.
        {"Ctrl+PgDn in a field on a notebook's page, the field set",
         [](FieldsKind& kind) -> wxWindow* { return kind.inPage; },
         [](FieldsKind&) { return SendRawChord({"Control_L", "Next"}); },
         [](FieldsKind& kind) { kind.inPage->ChangeValue("xyz"); }, page, "Proof", "Proof", false},
        {"Ctrl+PgDn in a field on a notebook's page, the page turned",
         [](FieldsKind& kind) -> wxWindow* { return kind.inPage; },
         [](FieldsKind&) { return SendRawChord({"Control_L", "Next"}); },
         [](FieldsKind& kind) { kind.book->SetSelection(1); }, page, "Proof", "Proof", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        for (const bool set : {false, true})
        {
            SCOPED_TRACE(set ? "set by the work" : "left by the work");
            FieldsKind kind;
            Show(kind, wxString());
            kind.first->ChangeValue("abc");
            kind.combo->ChangeValue("abc");
            kind.spin->SetValue(5);
            wxWindow* control = c.control(kind);
            control->SetFocus();
            kind.first->SetInsertionPoint(1);
            SettleEvents(3);
            ASSERT_EQ(wxWindow::FindFocus(), control);
            WorkDoing([&] { if (set) c.work(kind); }, [&] { return c.input(kind); });
            EXPECT_EQ(c.value(kind), set ? c.set : c.left) << Status();
            EXPECT_EQ(Status().Contains("not taken"), set && c.told) << Status();
            // A page turned is told as such, not as a field closed.
            EXPECT_FALSE(Status().Contains("closed")) << Status();
        }
    }
}

// Keys typed during a wait after a Tab are for the control the Tab reaches,
// as the user saw it: where the work set its text (ticked the box), they
// are not taken, and the status bar says so. A field of several lines keeps
// its cursor when Tab reaches it: a key would be spliced into the text the
// work set. Where the work left it they go in as typed.
TEST_F(HeldRowsGuiTest, KeysTypedAfterATabAreTakenOnlyWhereTheTabLeadsAsTheUserSawIt)
{
    using Control = wxWindow* (*)(TabFieldsKind&);
    const auto notes = [](TabFieldsKind& kind) -> wxWindow* { return kind.notes; };
    const auto last = [](TabFieldsKind& kind) -> wxWindow* { return kind.last; };
    const struct
    {
        const char* given;
        Control from;
        Control reached;
        std::function<bool()> keys;
        wxString left;  // what the control reached shows after, where the work left it
    } cases[] = {
        {"Tab into a field of several lines", [](TabFieldsKind& kind) -> wxWindow* { return kind.first; }, notes,
         [] { return SendRawKeys({"Tab", "d"}); }, "abcd"},
        {"Shift+Tab back into a field of several lines", last, notes,
         [] { return SendRawNamedKey("Tab", true) && SendRawKeys({"d"}); }, "abcd"},
        {"Tab twice into a field of one line", [](TabFieldsKind& kind) -> wxWindow* { return kind.first; }, last,
         [] { return SendRawKeys({"Tab", "Tab", "d"}); }, "d"},
        {"Tab onto a box, then Space", last, [](TabFieldsKind& kind) -> wxWindow* { return kind.check; },
         [] { return SendRawKeys({"Tab", "space"}); }, "ticked"},
    };
    const auto valueOf = [](wxWindow* control) -> wxString {
        if (auto* box = dynamic_cast<wxCheckBox*>(control))
            return box->GetValue() ? "ticked" : "not ticked";
        return static_cast<wxTextCtrl*>(control)->GetValue();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        for (const bool set : {false, true})
        {
            SCOPED_TRACE(set ? "set by the work" : "left by the work");
            TabFieldsKind kind;
            Show(kind, wxString());
            for (wxTextCtrl* field : {kind.first, kind.notes, kind.last})
            {
                field->ChangeValue("abc");
                field->SetInsertionPointEnd();
            }
            wxWindow* reached = c.reached(kind);
            c.from(kind)->SetFocus();
            SettleEvents(3);
            WorkDoing(
                [&] {
                    if (!set)
                        return;
                    if (auto* box = dynamic_cast<wxCheckBox*>(reached))
                        box->SetValue(true);
                    else
                        static_cast<wxTextCtrl*>(reached)->ChangeValue("xyz");
                },
                c.keys);
            EXPECT_EQ(wxWindow::FindFocus(), reached);
            const bool box = dynamic_cast<wxCheckBox*>(reached) != nullptr;
            EXPECT_EQ(valueOf(reached), set ? wxString(box ? "ticked" : "xyz") : c.left) << Status();
            EXPECT_EQ(Status().Contains("not taken"), set) << Status();
        }
    }
}

// A menu's shortcut or mnemonic given during a wait runs its command once
// after it, where the command is still offered then, wherever the focus is:
// typed in a field whose text the work set, or that the work turned off, it
// is the menu's still, not a key of the field's not taken.
TEST_F(HeldRowsGuiTest, AHeldMenuKeyRunsItsCommandWhereItIsStillOffered)
{
    const auto shortcut = [] { return SendRawControlKey('k'); };
    const auto mnemonic = [] { return SendRawKey('f', true) && SendRawKeys({"c"}); };
    const auto menuBar = [] { return SendRawKeys({"F10", "Down", "Return"}); };
    const struct
    {
        const char* given;
        std::function<bool()> keys;
        bool turnedOff;    // the work turns the command off
        bool fieldSet;     // the work sets the text of the field with the focus
        int runs;
        bool fieldOff = false;  // the work turns that field off
    } cases[] = {
        {"a shortcut", shortcut, false, false, 1},
        {"a shortcut whose command the work turned off", shortcut, true, false, 0},
        {"a shortcut typed in a field the work set", shortcut, false, true, 1},
        {"a mnemonic", mnemonic, false, false, 1},
        // The keys after one that opened a menu are the menu's.
        {"a mnemonic typed in a field the work set", mnemonic, false, true, 1},
        {"a mnemonic whose command the work turned off", mnemonic, true, false, 0},
        {"F10, Down and Return on a command the work turned off", menuBar, true, false, 0},
        {"F10, Down and Return", menuBar, false, false, 1},
        {"F10, Down and Return typed in a field the work set", menuBar, false, true, 1},
        {"a shortcut typed in a field the work turned off", shortcut, false, false, 1, true},
        {"a mnemonic typed in a field the work turned off", mnemonic, false, false, 1, true},
    };
    constexpr int kCount = wxID_HIGHEST + 77;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        FieldsKind kind;
        Show(kind, wxString());
        auto* file = new wxMenu;
        file->Append(kCount, "&Count\tCtrl+K");
        auto* bar = new wxMenuBar;
        bar->Append(file, "&File");
        m_frame->SetMenuBar(bar);
        int runs = 0;
        m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++runs; }, kCount);
        kind.first->ChangeValue("abc");
        kind.first->SetFocus();
        SettleEvents(3);
        WorkDoing(
            [&] {
                bar->Enable(kCount, !c.turnedOff);
                if (c.fieldSet)
                    kind.first->ChangeValue("xyz");
                if (c.fieldOff)
                    kind.first->Disable();
            },
            c.keys);
        EXPECT_EQ(runs, c.runs) << Status();
        EXPECT_EQ(kind.first->GetValue(), c.fieldSet ? "xyz" : "abc") << Status();
        EXPECT_FALSE(Status().Contains("not taken")) << Status();
    }
}

// A menu a held click opens (a list's right click) runs a loop of its own
// until it closes: the keys held behind the click are the menu's, as they
// would have been without the wait, not the list's once the user has closed
// the menu (Return opened the row selected).
TEST_F(HeldRowsGuiTest, AMenuHeldInputOpensTakesTheKeysHeldBehindIt)
{
    ListControlKind kind;
    Show(kind, "Ada");
    CKvListCtrl& list = kind.List();
    constexpr int kFirst = wxID_HIGHEST + 81;
    constexpr int kSecond = wxID_HIGHEST + 82;
    wxMenu menu;
    menu.Append(kFirst, "&First");
    menu.Append(kSecond, "&Second");
    int first = 0;
    int second = 0;
    wxString pickedOn;
    list.Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [&](wxGridEvent&) { list.PopupMenu(&menu); });
    list.Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        ++(event.GetId() == kFirst ? first : second);
        pickedOn = kind.Selected();
    });
    const wxPoint dan = kind.ScreenPointOf("Dan");
    // Where the keys stay held the menu waits for the user: a hand closes it.
    std::atomic<bool> menuShown{false};
    list.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        menuShown = true;
        event.Skip();
    });
    list.Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
        menuShown = false;
        event.Skip();
    });
    std::thread hand([&] {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        if (menuShown)
            SendRawNamedKey("Escape");
    });
    WorkWithInputGiven(kind, {"Ada", "Cal", "Dan", "Eve", "Fay"}, [&] {
        const bool clicked = SendRawRightClick(dan.x, dan.y);
        // A hand's moment: the window manager replays the click it looked
        // at behind keys given at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return clicked && SendRawKeys({"Down", "Down", "Return"});
    });
    hand.join();
    SettleEvents(3);
    EXPECT_EQ(first, 0) << Status();
    EXPECT_EQ(second, 1) << Status();
    EXPECT_EQ(kind.Selected(), pickedOn) << Status();
    EXPECT_FALSE(Status().Contains("not taken")) << Status();
}

// A command given during a wait that opens a dialog, and keys typed on for
// it: they are the dialog's, typed in its field, whatever the work set in
// the field the command was given in.
TEST_F(HeldRowsGuiTest, KeysHeldBehindACommandThatOpensADialogAreTheDialogs)
{
    constexpr int kAsk = wxID_HIGHEST + 78;
    for (const bool fieldSet : {false, true})
    {
        SCOPED_TRACE(fieldSet ? "in a field the work set" : "in a field the work left");
        FieldsKind kind;
        Show(kind, wxString());
        auto* file = new wxMenu;
        file->Append(kAsk, "&Ask\tCtrl+K");
        auto* bar = new wxMenuBar;
        bar->Append(file, "&File");
        m_frame->SetMenuBar(bar);
        int asked = 0;
        int answer = 0;
        wxString answered;
        m_frame->Bind(
            wxEVT_MENU,
            [&](wxCommandEvent&) {
                ++asked;
                wxDialog dialog(m_frame, wxID_ANY, "Ask");
                auto* field = new wxTextCtrl(&dialog, wxID_ANY);
                auto* sizer = new wxBoxSizer(wxVERTICAL);
                sizer->Add(field, 0, wxALL | wxEXPAND, 8);
                sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 8);
                dialog.SetSizerAndFit(sizer);
                field->SetFocus();
                // Where the keys never come the dialog closes itself.
                wxTimer guard;
                guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(wxID_CANCEL); });
                guard.StartOnce(4000);
                answer = dialog.ShowModal();
                answered = field->GetValue();
            },
            kAsk);
        kind.first->ChangeValue("abc");
        kind.first->SetFocus();
        SettleEvents(3);
        WorkDoing([&] { if (fieldSet) kind.first->ChangeValue("xyz"); },
                  [] { return SendRawControlKey('k') && SendRawKeys({"h", "i", "Return"}); });
        EXPECT_EQ(asked, 1) << Status();
        EXPECT_EQ(answer, wxID_OK) << Status();
        EXPECT_EQ(answered, "hi") << Status();
        EXPECT_EQ(kind.first->GetValue(), fieldSet ? "xyz" : "abc") << Status();
        EXPECT_FALSE(Status().Contains("not taken")) << Status();
    }
}
