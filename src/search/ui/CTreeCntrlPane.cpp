/*
 * Shows the to-do days and the folders of saved searches as a tree, and passes the selected item's
 * names to the search functions that run, edit, clone or delete it. Items are replaced on a
 * reload, so anything that must outlive one is remembered as a text key made by KeyOf and found
 * again with ItemOfKey. Clicks and keys given while a search runs are queued in m_held; a timer
 * waits for the search to end and replays them in order. m_taking marks such a replay, so the same
 * handlers do not queue the input again.
 */
#include "src/search/ui/CTreeCntrlPane.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/SessionState.h"
#include "Common/DialogCommon/HeldInput.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/Clock.h"
#include "src/search/SearchTreeModel.h"
#include "platform/WallTime.h"

#include <wx/textdlg.h>

#include <algorithm>

namespace
{
// Set by Instance and cleared by the destructor. The parent window owns the tree, so it may go
// away before the process ends.
CTreeCntrlPane* s_tree = nullptr;

/// The name a saved search is stored under, kept beside the name it shows.
class CStoredName : public wxTreeItemData
{
public:
    // The tree control owns this object once it is attached and deletes it together with its item.
    explicit CStoredName(const wxString& name) : m_name(name) {}
    const wxString& Name() const { return m_name; }

private:
    wxString m_name;
};
} // namespace

// Key presses and characters share OnKeyDown, since both are either held or passed on. Releases
// have their own handler because the Delete key acts on release.
wxBEGIN_EVENT_TABLE(CTreeCntrlPane, wxTreeCtrl)
    EVT_TREE_ITEM_ACTIVATED(wxID_ANY, CTreeCntrlPane::OnActivated)
    EVT_TREE_ITEM_RIGHT_CLICK(wxID_ANY, CTreeCntrlPane::OnItemRightClick)
    EVT_MENU(CTreeCntrlPane::kDelete, CTreeCntrlPane::DeleteSearch)
    EVT_MENU(CTreeCntrlPane::kRun, CTreeCntrlPane::RunSelected)
    EVT_MENU(CTreeCntrlPane::kEdit, CTreeCntrlPane::EditSearch)
    EVT_MENU(CTreeCntrlPane::kClone, CTreeCntrlPane::CloneSearch)
    EVT_MENU(CTreeCntrlPane::kSetDefault, CTreeCntrlPane::SetDefaultSearch)
    EVT_MENU(CTreeCntrlPane::kRefreshSearches, CTreeCntrlPane::OnRefreshSearches)
    EVT_MENU(CTreeCntrlPane::kRebuildTree, CTreeCntrlPane::OnRebuildTree)
    EVT_LEFT_DOWN(CTreeCntrlPane::OnMouseClick)
    EVT_LEFT_UP(CTreeCntrlPane::OnMouseClick)
    EVT_LEFT_DCLICK(CTreeCntrlPane::OnMouseClick)
    EVT_RIGHT_DOWN(CTreeCntrlPane::OnMouseClick)
    EVT_RIGHT_UP(CTreeCntrlPane::OnMouseClick)
    EVT_RIGHT_DCLICK(CTreeCntrlPane::OnMouseClick)
    EVT_KEY_DOWN(CTreeCntrlPane::OnKeyDown)
    EVT_CHAR(CTreeCntrlPane::OnKeyDown)
    EVT_KEY_UP(CTreeCntrlPane::OnKeyUp)
wxEND_EVENT_TABLE()

CTreeCntrlPane* CTreeCntrlPane::Instance(wxWindow* parent)
{
    // The parent matters only to the call that builds the tree; later calls return the existing
    // one and ignore it.
    if (!s_tree)
        s_tree = new CTreeCntrlPane(parent);
    return s_tree;
}

// Never builds the tree, so callers must expect null before the first Instance call and after the
// tree is destroyed.
CTreeCntrlPane* CTreeCntrlPane::Get()
{
    return s_tree;
}

CTreeCntrlPane::CTreeCntrlPane(wxWindow* parent)
    : wxTreeCtrl(parent, kWindowId, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxSUNKEN_BORDER, wxDefaultValidator,
                 "treeCtrl"),
      m_searchEndCheck(this)
{
    NameControl(this, _("Searches"));
    Bind(wxEVT_TIMER, &CTreeCntrlPane::OnSearchEndCheck, this, m_searchEndCheck.GetId());
    auto& hooks = CSearchTreeHooks::Instance();
    // The prompt is installed only where no other has been set, so one supplied earlier stays in
    // use.
    if (!hooks.askText)
        hooks.askText = [](const wxString& message, const wxString& caption, const wxString& defaultText) {
            return wxGetTextFromUser(message, caption, defaultText, nullptr, wxDefaultCoord, wxDefaultCoord, true);
        };
    BuildTree();

    // The menus reuse command ids: Run in the day menu and Run in the search menu both arrive at
    // RunSelected, which works out from the selection what to start.
    m_searchMenu = new wxMenu;
    m_searchMenu->Append(kDelete, _("Delete"), _("Delete this Search"));
    m_searchMenu->Append(kRun, _("Run"), _("Run this Search"));
    m_searchMenu->Append(kEdit, _("Edit"), _("Edit/Modify the Search"));
    m_searchMenu->Append(kClone, _("Clone"), _("Save as different name"));
    m_searchMenu->Append(kSetDefault, _("Set as Default"), _("Save As A Default Search"));
    m_dayMenu = new wxMenu;
    m_dayMenu->Append(kRun, _("Run"), _("Run this Search"));
    m_mySearchesMenu = new wxMenu;
    m_mySearchesMenu->Append(kRefreshSearches, _("Refresh"), _("Refresh MySearches"));
    m_toDoMenu = new wxMenu;
    m_toDoMenu->Append(kRebuildTree, _("Refresh"), _("Refresh MySearches"));
}

CTreeCntrlPane::~CTreeCntrlPane()
{
    // The menus are shown with PopupMenu and never attached to a menu bar, so nothing else deletes
    // them.
    delete m_searchMenu;
    delete m_dayMenu;
    delete m_mySearchesMenu;
    delete m_toDoMenu;
    if (s_tree == this)
        s_tree = nullptr;
}

// Fills an empty tree; OnRebuildTree clears it first. The to-do node must be added directly before
// My Searches, because GetToDoNode finds it as the previous sibling.
void CTreeCntrlPane::BuildTree()
{
    const CSearchTreeLayout layout = BuildSearchTreeLayout(WallTime::Day(CClock::Now()));
    const wxTreeItemId root = AddRoot(wxString());
    const wxTreeItemId toDo = AppendItem(root, layout.toDoLabel);
    SetItemBold(toDo);
    // The position in m_days is the day number that RunSelectedItem passes on, so the order of the
    // labels has to be kept.
    for (const wxString& day : layout.dayLabels)
        m_days.push_back(AppendItem(toDo, day));

    m_mySearches = AppendItem(root, _("My Searches"));
    SetItemBold(m_mySearches);
    for (size_t i = 0; i < layout.folderLabels.size(); ++i)
    {
        const wxTreeItemId folder = AppendItem(m_mySearches, layout.folderLabels[i]);
        SetItemBold(folder);
        // The first folder holds the user's searches and the last the general ones. With four
        // labels, 0 is the user's, 3 the general one, and 1 and 2 are reached only by position
        // through FolderAt.
        if (i == 0)
            m_userSearches = folder;
        else if (i + 1 == layout.folderLabels.size())
            m_generalSearches = folder;
    }
    Expand(m_mySearches);
    ReloadSearches();
    Expand(toDo);
}

// Replaces the folder's contents, so item ids taken from it earlier are no longer valid. The
// folder item itself stays.
void CTreeCntrlPane::FillFolder(const wxTreeItemId& folder, const std::vector<wxString>& names)
{
    DeleteChildren(folder);
    for (const wxString& name : names)
        AppendSearch(folder, name);
}

wxTreeItemId CTreeCntrlPane::AppendSearch(const wxTreeItemId& folder, const wxString& storedName)
{
    // The text shown may differ from the stored name, so the stored one travels with the item as
    // its data. The two -1 values mean no pictures.
    return AppendItem(folder, SearchNameShown(storedName), -1, -1, new CStoredName(storedName));
}

// Returns the largest right edge among the labels below the parent, or 0 when there are none. It
// descends only into expanded items, and an item without a bounding rectangle is passed over.
int CTreeCntrlPane::WidestLabelRight(const wxTreeItemId& parent) const
{
    int right = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = GetFirstChild(parent, cookie); item.IsOk(); item = GetNextChild(parent, cookie))
    {
        wxRect rect;
        if (GetBoundingRect(item, rect, true))
            right = std::max(right, rect.GetRight());
        if (IsExpanded(item))
            right = std::max(right, WidestLabelRight(item));
    }
    return right;
}

wxSize CTreeCntrlPane::DoGetBestSize() const
{
    // The toolkit measures only the last item of each level.
    wxSize size = wxTreeCtrl::DoGetBestSize();
    const wxTreeItemId root = GetRootItem();
    // The right edge is the last pixel inside the label, so 1 is added to make it a width. With an
    // edge at 199 and a border of 2 the result is 199 + 1 + 4 + 4 = 208, unless the toolkit's own
    // measure is larger.
    if (root.IsOk())
        size.x = std::max(size.x, WidestLabelRight(root) + 1 + 2 * GetWindowBorderSize().x + 4);
    return size;
}

// Folders and days carry no CStoredName; the cast then gives null and their visible text serves as
// the name.
wxString CTreeCntrlPane::StoredName(const wxTreeItemId& item) const
{
    const auto* stored = dynamic_cast<const CStoredName*>(GetItemData(item));
    return stored ? stored->Name() : GetItemText(item);
}

void CTreeCntrlPane::ReloadSearches()
{
    // A reload keeps what the user opened and chose: the folders open stay
    // open, and the search selected stays selected wherever it now stands.
    const wxTreeItemId selected = GetSelection();
    // The key is taken now because refilling the folders deletes the search items, and with them
    // the selected id. The folder items survive, so their ids can be kept as they are in the list
    // below.
    const wxString selectedKey = selected.IsOk() ? KeyOf(selected) : wxString();
    std::vector<wxTreeItemId> open;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId folder = GetFirstChild(m_mySearches, cookie); folder.IsOk();
         folder = GetNextChild(m_mySearches, cookie))
        if (IsExpanded(folder))
            open.push_back(folder);
    std::vector<wxString> names;
    // Counts direct children only, so the result is the position of the last folder. With four
    // folders it is 3, and the loop further down covers 1 and 2.
    const size_t general = GetChildrenCount(m_mySearches, false) - 1;
    if (ReadFolderSearches(general, names))
        FillFolder(m_generalSearches, names);
    names.clear();
    if (ReadFolderSearches(0, names))
        FillFolder(m_userSearches, names);
    for (size_t position = 1; position < general; ++position)
    {
        names.clear();
        // A folder whose read did not come keeps what it shows.
        if (ReadFolderSearches(position, names))
            FillFolder(FolderAt(position), names);
    }
    Expand(m_mySearches);
    // A folder left without searches has nothing to open and is skipped.
    for (const wxTreeItemId& folder : open)
        if (ItemHasChildren(folder))
            Expand(folder);
    // If the search has gone, no item matches its key and nothing is selected here. An item
    // already selected is left alone, which avoids another selection event.
    if (!selectedKey.empty())
        if (const wxTreeItemId again = ItemOfKey(selectedKey); again.IsOk() && again != GetSelection())
            SelectItem(again);
    // Refilled folders contain new items without the default's colour, so the colouring has to
    // follow the refill.
    RefreshDefaultSearchName();
    ColourDefaultSearch();
}

// Positions count from 0. One past the last folder gives an invalid id, which callers have to
// test.
wxTreeItemId CTreeCntrlPane::FolderAt(size_t position) const
{
    wxTreeItemIdValue cookie;
    wxTreeItemId child = GetFirstChild(m_mySearches, cookie);
    for (size_t i = 0; child.IsOk() && i < position; ++i)
        child = GetNextChild(m_mySearches, cookie);
    return child;
}

// Adds a single item without reading the folders again, at the end of its folder. An unknown
// position adds nothing.
void CTreeCntrlPane::AddSearchItem(const wxString& storedName, size_t nodeIndex)
{
    const wxTreeItemId folder = nodeIndex == 0 ? m_userSearches : FolderAt(nodeIndex);
    if (!folder.IsOk())
        return;
    AppendSearch(folder, storedName);
    Collapse(m_mySearches);
    Expand(m_mySearches);
}

void CTreeCntrlPane::ColourDefaultSearch()
{
    wxTreeItemIdValue folders;
    for (wxTreeItemId folder = GetFirstChild(m_mySearches, folders); folder.IsOk();
         folder = GetNextChild(m_mySearches, folders))
    {
        wxTreeItemIdValue items;
        // The other searches are painted black explicitly, so the former default loses its blue
        // when the default changes.
        for (wxTreeItemId item = GetFirstChild(folder, items); item.IsOk(); item = GetNextChild(folder, items))
            SetItemTextColour(item, IsDefaultSearch(StoredName(item)) ? wxColour("Blue") : wxColour("Black"));
    }
}

wxTreeItemId CTreeCntrlPane::GetToDoNode() const
{
    return GetPrevSibling(m_mySearches);
}

void CTreeCntrlPane::UpdateToDoLabel()
{
    SetItemText(GetToDoNode(), GetToDoLabel());
}

// Appends to the list without emptying it, and gives stored names, not the texts shown.
void CTreeCntrlPane::CollectSearchNames(std::vector<wxString>& list) const
{
    wxTreeItemIdValue folders;
    for (wxTreeItemId folder = GetFirstChild(m_mySearches, folders); folder.IsOk();
         folder = GetNextChild(m_mySearches, folders))
    {
        wxTreeItemIdValue items;
        for (wxTreeItemId item = GetFirstChild(folder, items); item.IsOk(); item = GetNextChild(folder, items))
            list.push_back(StoredName(item));
    }
}

// The item's own name is the stored one, while the two above it are the texts shown. A search
// gives its folder as parent and My Searches as grandparent; a day gives the to-do label and an
// empty grandparent. The hidden root is never reported, and an invalid item leaves all three
// empty.
void CTreeCntrlPane::Labels(const wxTreeItemId& item, wxString& label, wxString& parent, wxString& grandparent) const
{
    label = parent = grandparent = wxString();
    if (!item.IsOk())
        return;
    label = StoredName(item);
    const wxTreeItemId root = GetRootItem();
    const wxTreeItemId up = GetItemParent(item);
    if (!up.IsOk() || up == root)
        return;
    parent = GetItemText(up);
    const wxTreeItemId upper = GetItemParent(up);
    if (upper.IsOk() && upper != root)
        grandparent = GetItemText(upper);
}

// ---- Events ------------------------------------------------------------------

void CTreeCntrlPane::OnActivated(wxTreeEvent&)
{
    RunSelectedItem();
}

void CTreeCntrlPane::OnItemRightClick(wxTreeEvent&)
{
    // Cleared first, so that m_lastMenu stays null when no menu fits the item.
    m_lastMenu = nullptr;
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk() || !GetItemParent(item).IsOk())
        return;
    wxString label, parent, grandparent;
    Labels(item, label, parent, grandparent);
    const bool right = TreeUserHasRight9();
    bool editItems = true;
    switch (ChooseSearchTreeMenu(label, parent, grandparent, right, editItems))
    {
    case SearchTreeMenu::Search:
        // Only these three depend on editItems; Run and Set as Default stay available. The menu is
        // reused, so the state is set on every opening.
        for (int id : {kDelete, kEdit, kClone})
            m_searchMenu->Enable(id, editItems);
        m_lastMenu = m_searchMenu;
        break;
    case SearchTreeMenu::Day: m_lastMenu = m_dayMenu; break;
    case SearchTreeMenu::MySearches: m_lastMenu = m_mySearchesMenu; break;
    case SearchTreeMenu::ToDo: m_lastMenu = m_toDoMenu; break;
    case SearchTreeMenu::None: break;
    }
    if (m_lastMenu)
        PopupMenu(m_lastMenu);
}

void CTreeCntrlPane::RunSelected(wxCommandEvent&)
{
    RunSelectedItem();
}

// The day number stays -1 for anything that is not a day node. With the third day selected it is
// 2.
void CTreeCntrlPane::RunSelectedItem()
{
    const wxTreeItemId item = GetSelection();
    wxString label, parent, grandparent;
    Labels(item, label, parent, grandparent);
    int day = -1;
    for (size_t i = 0; i < m_days.size(); ++i)
        if (m_days[i] == item)
            day = static_cast<int>(i);
    RunSearchTreeItem(label, parent, grandparent, day);
}

void CTreeCntrlPane::DeleteSearch(wxCommandEvent&)
{
    DeleteSelected();
}

void CTreeCntrlPane::DeleteSelected()
{
    const wxTreeItemId item = GetSelection();
    wxString label, parent, grandparent;
    Labels(item, label, parent, grandparent);
    // The leading :: picks the free function over the member of the same name. The item leaves the
    // tree only after that function reports success, so a refused or failed deletion changes
    // nothing here.
    if (item.IsOk() && ::DeleteSearch(label, parent))
        Delete(item);
}

void CTreeCntrlPane::EditSearch(wxCommandEvent&)
{
    wxString label, parent, grandparent;
    Labels(GetSelection(), label, parent, grandparent);
    ::EditSearch(label, parent);
}

void CTreeCntrlPane::CloneSearch(wxCommandEvent&)
{
    wxString label, parent, grandparent;
    Labels(GetSelection(), label, parent, grandparent);
    wxString newName;
    SearchFolder folder;
    // On success the call has filled in the new name and its folder, and one item is added there
    // instead of reloading the tree.
    if (::CloneSearch(label, parent, newName, folder))
        AddSearchItem(newName, folder.position);
}

void CTreeCntrlPane::SetDefaultSearch(wxCommandEvent&)
{
    wxString label, parent, grandparent;
    Labels(GetSelection(), label, parent, grandparent);
    ::SetDefaultSearch(label);
    // The former default has to lose its colour too, so all searches are painted again.
    ColourDefaultSearch();
}

void CTreeCntrlPane::OnRefreshSearches(wxCommandEvent&)
{
    ReloadSearches();
}

void CTreeCntrlPane::OnRebuildTree(wxCommandEvent&)
{
    DeleteAllItems();
    // DeleteAllItems has made the old day ids invalid, and BuildTree appends to this list: without
    // clearing, the new days would get numbers after the stale ones.
    m_days.clear();
    BuildTree();
}

void CTreeCntrlPane::OnMouseClick(wxMouseEvent& event)
{
    // While a search runs the click waits for its end, named by the item it
    // was given to; so does one given behind input still held. One held
    // while the window waited comes here moved onto its item already.
    if (!m_taking && (TreeSearchRuns() || !m_held.empty()))
    {
        HeldInput held;
        held.type = event.GetEventType();
        held.at = event.GetPosition();
        // The key is taken at the moment of the click, because by the time of the replay a reload
        // may have moved another item under the same point.
        held.key = KeyAt(event.GetPosition());
        m_held.push_back(held);
        if (!m_searchEndCheck.IsRunning())
            m_searchEndCheck.Start(100);
        return;
    }
    if (m_taking)
    {
        // A replayed click is skipped on to the toolkit only if TakeClick finds its target. Only a
        // press updates m_droppedAt, so the release that follows does not wipe the record that its
        // press was lost.
        const bool taken = TakeClick(event, m_taking->key);
        if (IsPress(event.GetEventType()))
            m_droppedAt = taken ? wxString() : m_taking->key;
    }
    else
        event.Skip();
}

// Works by exclusion: double clicks and character events count as presses as well.
bool CTreeCntrlPane::IsPress(wxEventType type)
{
    return type != wxEVT_LEFT_UP && type != wxEVT_RIGHT_UP && type != wxEVT_KEY_UP;
}

bool CTreeCntrlPane::TakeClick(wxMouseEvent& event, const wxString& key)
{
    if (key.empty())
    {
        // An empty key means the click hit no item, so there is nothing to find again and it goes
        // through at its old position.
        event.Skip();
        return true;
    }
    const wxTreeItemId item = ItemOfKey(key);
    if (!item.IsOk())
    {
        // Only the press tells it: its release goes with it.
        if (IsPress(event.GetEventType()))
        {
            CHeldInput::TellNotTaken(this, wxString::Format(_("\"%s\" is no longer in the searches tree: the click "
                                                              "on it was not taken."),
                                                            key.AfterLast('\n')));
        }
        // The event is not skipped, so the toolkit never sees a click that would now land on a
        // different item.
        return false;
    }
    event.Skip();
    if (HitTest(event.GetPosition()) == item)
        return true;
    // The reload may have closed its folder: opened, and laid out at once.
    EnsureVisible(item);
    DoDirtyProcessing();
    wxRect rect;
    // Only the height is corrected, to the middle of the item: a top of 40 and a height of 20 give
    // 50. The horizontal position is kept, so a click on the expand button still hits the button.
    if (GetBoundingRect(item, rect))
        event.SetPosition(wxPoint(event.GetPosition().x, rect.y + rect.height / 2));
    return true;
}

// Returns true when the key was queued; the caller must then not skip the event, or it would act
// twice. Once anything is queued, later keys are queued too, even if the search has ended, so that
// the order is kept.
bool CTreeCntrlPane::HoldKey(wxKeyEvent& event)
{
    // Tab only moves the focus on: nothing on the tree.
    if (m_taking || event.GetKeyCode() == WXK_TAB || (!TreeSearchRuns() && m_held.empty()))
        return false;
    HeldInput held;
    held.type = event.GetEventType();
    // Only a key that starts the queue is tied to the present selection. A later one depends on
    // what the input before it selects, which is not known until the replay, so its key stays
    // empty.
    held.afterHeld = !m_held.empty();
    if (!held.afterHeld && GetSelection().IsOk())
        held.key = KeyOf(GetSelection());
    held.keyCode = event.GetKeyCode();
    held.modifiers = event.GetModifiers();
    held.unicode = event.GetUnicodeKey();
    held.rawCode = static_cast<int>(event.GetRawKeyCode());
    held.rawFlags = static_cast<int>(event.GetRawKeyFlags());
    m_held.push_back(held);
    if (!m_searchEndCheck.IsRunning())
        m_searchEndCheck.Start(100);
    return true;
}

bool CTreeCntrlPane::TakeKey(const HeldInput& held)
{
    // Replays one held key and returns false if its target is gone. A key tied to an item first
    // brings the selection back to it; one that follows other held input uses the selection as it
    // stands.
    wxString key = held.key;
    if (held.afterHeld)
    {
        // It goes where the input before it left the selection; after input
        // that was not taken, it would go elsewhere: not taken either.
        if (!m_droppedAt.empty())
        {
            if (IsPress(held.type))
                CHeldInput::TellNotTaken(this, wxString::Format(_("\"%s\" is no longer in the searches tree: the "
                                                                  "key given after it was not taken."),
                                                                m_droppedAt.AfterLast('\n')));
            return false;
        }
    }
    else if (!key.empty())
    {
        const wxTreeItemId item = ItemOfKey(key);
        if (!item.IsOk())
        {
            if (IsPress(held.type))
                CHeldInput::TellNotTaken(this, wxString::Format(_("\"%s\" is no longer in the searches tree: the "
                                                                  "key given on it was not taken."),
                                                                key.AfterLast('\n')));
            return false;
        }
        if (GetSelection() != item)
        {
            EnsureVisible(item);
            SelectItem(item);
        }
    }
    // The new event passes through the tree's own handlers again. m_taking is set by then, so
    // HoldKey lets it through.
    wxKeyEvent given(held.type);
    given.SetEventObject(this);
    given.SetId(GetId());
    given.m_keyCode = held.keyCode;
    given.m_uniChar = held.unicode;
    given.m_rawCode = static_cast<wxUint32>(held.rawCode);
    given.m_rawFlags = static_cast<wxUint32>(held.rawFlags);
    given.SetControlDown((held.modifiers & wxMOD_CONTROL) != 0);
    given.SetShiftDown((held.modifiers & wxMOD_SHIFT) != 0);
    given.SetAltDown((held.modifiers & wxMOD_ALT) != 0);
    given.SetMetaDown((held.modifiers & wxMOD_META) != 0);
    // A key press the toolkit would have followed by its character.
    if (!ProcessWindowEvent(given) && held.type == wxEVT_KEY_DOWN)
    {
        // Holding the press consumed it, so no character event followed at the time; it is made
        // here. If a handler consumes the replayed press, there is no character either.
        wxKeyEvent character(wxEVT_CHAR, given);
        ProcessWindowEvent(character);
    }
    return true;
}

void CTreeCntrlPane::OnSearchEndCheck(wxTimerEvent&)
{
    if (TreeSearchRuns())
        return;
    m_searchEndCheck.Stop();
    std::vector<HeldInput> held;
    // The queue is emptied before the replay, so whatever is queued meanwhile is kept apart and
    // does not disturb this loop.
    held.swap(m_held);
    for (size_t i = 0; i < held.size(); ++i)
    {
        // Input that started a search: the rest wait for its end.
        if (TreeSearchRuns())
        {
            // Keys given right after what was taken go to what it left
            // selected, which the search's end may change: named now.
            for (size_t k = i; k < held.size() && held[k].afterHeld && held[k].IsKey(); ++k)
            {
                held[k].afterHeld = false;
                held[k].key = GetSelection().IsOk() ? KeyOf(GetSelection()) : wxString();
            }
            // The remaining input goes in front of anything queued since the swap, which keeps the
            // order in which the user gave it.
            m_held.insert(m_held.begin(), held.begin() + static_cast<std::ptrdiff_t>(i), held.end());
            m_droppedAt.clear();
            m_searchEndCheck.Start(100);
            return;
        }
        // Points into the local vector, which is not resized during the loop. It is reset after
        // each event, so that real input is recognised as such again.
        m_taking = &held[i];
        if (held[i].IsKey())
        {
            const bool taken = TakeKey(held[i]);
            // A key dropped only because the input before it was lost leaves m_droppedAt alone. A
            // whole series of keys after one lost click is thus dropped, and each message names
            // the item that was really missing.
            if (IsPress(held[i].type) && (taken || !held[i].afterHeld))
                m_droppedAt = taken ? wxString() : held[i].key;
        }
        else
        {
            wxMouseEvent click(held[i].type);
            click.SetEventObject(this);
            click.SetId(GetId());
            click.SetPosition(held[i].at);
            ProcessWindowEvent(click);
        }
        m_taking = nullptr;
    }
    m_droppedAt.clear();
}

// Joins the names from the top level down with line breaks, for example "My Searches", then the
// folder, then the search. The item itself contributes its stored name and its ancestors their
// shown text; the hidden root is left out, so its own key is empty.
wxString CTreeCntrlPane::KeyOf(const wxTreeItemId& item) const
{
    wxString key;
    const wxTreeItemId root = GetRootItem();
    for (wxTreeItemId at = item; at.IsOk() && at != root; at = GetItemParent(at))
        key = (at == item ? StoredName(at) : GetItemText(at)) + (key.empty() ? wxString() : "\n" + key);
    return key;
}

wxString CTreeCntrlPane::KeyAt(const wxPoint& clientPoint) const
{
    int flags = 0;
    const wxTreeItemId item = HitTest(clientPoint, flags);
    return item.IsOk() ? KeyOf(item) : wxString();
}

// Walks the whole tree with a stack and compares full keys, so equal names in different folders
// stay apart. Returns an invalid id when nothing matches; of two items with the same key, the
// first one met wins.
wxTreeItemId CTreeCntrlPane::ItemOfKey(const wxString& key) const
{
    std::vector<wxTreeItemId> open{GetRootItem()};
    while (!open.empty())
    {
        const wxTreeItemId parent = open.back();
        open.pop_back();
        if (!parent.IsOk())
            continue;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = GetFirstChild(parent, cookie); item.IsOk(); item = GetNextChild(parent, cookie))
        {
            if (KeyOf(item) == key)
                return item;
            open.push_back(item);
        }
    }
    return wxTreeItemId();
}

void CTreeCntrlPane::OnKeyDown(wxKeyEvent& event)
{
    // A queued key is not skipped, which keeps the toolkit from moving the selection while the
    // search runs.
    if (!HoldKey(event))
        event.Skip();
}

void CTreeCntrlPane::OnKeyUp(wxKeyEvent& event)
{
    if (HoldKey(event))
        return;
    event.Skip();
    // During an automatic refresh the Delete key does nothing here, though the event has already
    // been passed on.
    if (g_bAutoRefreshing || event.GetKeyCode() != WXK_DELETE)
        return;
    wxString label, parent, grandparent;
    Labels(GetSelection(), label, parent, grandparent);
    // The parents' names and the user's right decide whether the key may delete at this place in
    // the tree. After that it takes the same path as the menu's Delete.
    if (DeleteKeyDeletes(parent, grandparent, TreeUserHasRight9()))
        DeleteSelected();
}
