#pragma once
/// The searches tree of the main window: the ToDo node with its fifteen
/// days, and My Searches with the user's own, each production group's and
/// the general saved searches. A thin window: node labels, menus and
/// commands come from src/search/SearchTreeModel.
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <vector>

class CTreeCntrlPane : public wxTreeCtrl
{
public:
    /// Window id and name of the tree.
    static constexpr int kWindowId = 1000;
    /// Popup-menu command ids.
    enum
    {
        kDelete = 1,
        kRun = 2,
        kEdit = 3,
        kClone = 4,
        kSetDefault = 5,
        kRefreshSearches = 6,
        kRebuildTree = 7
    };

    /// The one tree, created under `parent` on first use.
    static CTreeCntrlPane* Instance(wxWindow* parent);
    /// The tree, or null while there is none.
    static CTreeCntrlPane* Get();
    ~CTreeCntrlPane() override;

    void BuildTree();
    void ReloadSearches();
    /// Appends an item under the child of My Searches at `nodeIndex`
    /// (0 User Searches, k the k-th group, groups + 1 General Searches).
    void AddSearchItem(const wxString& storedName, size_t nodeIndex);
    void ColourDefaultSearch();
    /// Relabels the ToDo node after TodoSearchOn changed.
    void UpdateToDoLabel();
    /// The labels of every saved-search item, folder by folder.
    void CollectSearchNames(std::vector<wxString>& list) const;

    wxTreeItemId GetMySearchesNode() const { return m_mySearches; }
    wxTreeItemId GetToDoNode() const;
    const std::vector<wxTreeItemId>& GetDayItems() const { return m_days; }
    /// The popup menu the last right click chose (null: none).
    wxMenu* GetLastMenu() const { return m_lastMenu; }

protected:
    /// Wide enough for every label shown, the day labels included.
    wxSize DoGetBestSize() const override;

private:
    /// A click or key held while a search runs. `key` names the search it
    /// was given to (its label with its folders'); a key given after held
    /// input goes to what that input leaves selected (`afterHeld`).
    struct HeldInput
    {
        wxEventType type;
        wxPoint at;
        wxString key;
        bool afterHeld = false;
        int keyCode = 0;
        int modifiers = 0;
        wxChar unicode = 0;
        int rawCode = 0;
        int rawFlags = 0;
        bool IsKey() const { return type == wxEVT_KEY_DOWN || type == wxEVT_CHAR || type == wxEVT_KEY_UP; }
    };

    int WidestLabelRight(const wxTreeItemId& parent) const;
    explicit CTreeCntrlPane(wxWindow* parent);

    /// Label of the item, its parent and grandparent (empty at the hidden root).
    void Labels(const wxTreeItemId& item, wxString& label, wxString& parent, wxString& grandparent) const;
    wxTreeItemId FolderAt(size_t position) const;
    void FillFolder(const wxTreeItemId& folder, const std::vector<wxString>& names);
    /// A saved search under `folder`, shown by its name and keeping the name
    /// it is stored under for the commands.
    wxTreeItemId AppendSearch(const wxTreeItemId& folder, const wxString& storedName);
    /// The stored name of a saved search's item; any other item's label.
    wxString StoredName(const wxTreeItemId& item) const;

    void OnActivated(wxTreeEvent& event);
    void OnItemRightClick(wxTreeEvent& event);
    void RunSelected(wxCommandEvent& event);
    void DeleteSearch(wxCommandEvent& event);
    void EditSearch(wxCommandEvent& event);
    void CloneSearch(wxCommandEvent& event);
    void SetDefaultSearch(wxCommandEvent& event);
    void OnRefreshSearches(wxCommandEvent& event);
    void OnRebuildTree(wxCommandEvent& event);
    void OnMouseClick(wxMouseEvent& event);
    /// What a click names: the item's label with its parents' (empty:
    /// nothing there), which a reload of the saved searches keeps.
    wxString KeyOf(const wxTreeItemId& item) const;
    wxString KeyAt(const wxPoint& clientPoint) const;
    wxTreeItemId ItemOfKey(const wxString& key) const;
    /// Hands a click on to the tree at the item `key` names, wherever it
    /// stands now; a click on an item gone meanwhile is dropped, saying so.
    bool TakeClick(wxMouseEvent& event, const wxString& key);
    void OnSearchEndCheck(wxTimerEvent& event);
    /// Holds a key given while a search runs or held input waits, named by
    /// the search it was given on; true when held.
    bool HoldKey(wxKeyEvent& event);
    /// Hands a held key on to the tree at the search it names: false when
    /// that search is gone, which the user is told.
    bool TakeKey(const HeldInput& held);
    /// A press, not a release: the one a dropped input is told by.
    static bool IsPress(wxEventType type);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void RunSelectedItem();
    void DeleteSelected();

    wxTreeItemId m_mySearches;
    wxTreeItemId m_userSearches;
    wxMenu* m_searchMenu = nullptr;
    wxMenu* m_dayMenu = nullptr;
    wxMenu* m_mySearchesMenu = nullptr;
    wxMenu* m_toDoMenu = nullptr;
    wxMenu* m_lastMenu = nullptr;
    wxTreeItemId m_generalSearches;
    std::vector<wxTreeItemId> m_days;
    /// Clicks and keys given while a search runs, taken in order when it ends.
    std::vector<HeldInput> m_held;
    wxTimer m_searchEndCheck;
    // The held input being handed on (null: none).
    const HeldInput* m_taking = nullptr;
    // The search the last press handed on was given to, when it was not
    // taken: what was given after it on its selection is not taken either.
    wxString m_droppedAt;

    wxDECLARE_EVENT_TABLE();
};
