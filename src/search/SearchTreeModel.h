#pragma once
/// The rules of the searches tree without its window: the node labels (the
/// ToDo node with its fifteen days, My Searches with the user's, the groups'
/// and the general searches), which popup menu an item gets, and the
/// commands Run, Edit, Clone, Delete and Set as Default on the item's labels.
/// The window (src/search/ui/CTreeCntrlPane) only shows the nodes and routes
/// its events here. UI thread only.
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class CSearchAdsHelper;

/// What the tree asks of the rest of the program: the search start, the
/// criteria panels that edit a loaded search, and the text prompt of Clone.
/// The panels fill their slots when they are built; tests replace the rest.
/// An empty search slot uses the search run itself.
struct CSearchTreeHooks
{
    /// The search thread exists (IsSearchRunning).
    std::function<bool()> isSearchRunning;
    /// Starts a search; null: built from the global criteria list
    /// (StartSearch, StartAllAdsSearch).
    std::function<void(const CSearchAdsHelper*)> startSearch;
    std::function<void(const CSearchAdsHelper*)> startAllAdsSearch;
    /// Puts the loaded global criteria list into the quick panel or the
    /// advanced pane: clear it, take the stored name and the general flag,
    /// restore with the owner text (the item's parent label; empty for My
    /// Searches and General Searches).
    std::function<void(const wxString& storedName, bool general, const wxString& owner)> editQuick, editAdvanced;
    /// The name of the search a panel holds, and clearing it.
    std::function<wxString()> quickLoadedName, advancedLoadedName;
    std::function<void()> clearQuick, clearAdvanced;
    /// A text entry box; Cancel gives an empty text.
    std::function<wxString(const wxString& message, const wxString& caption, const wxString& defaultText)> askText;
    /// Whether the logged-in user holds right 9 (edit, copy and delete saved
    /// searches); empty: the user's rights.
    std::function<bool()> hasRight9;

    static CSearchTreeHooks& Instance();
    static void Reset();
};

/// Whether the logged-in user holds right 9 (the hook when set).
bool TreeUserHasRight9();
/// Whether a search runs (the hook when set).
bool TreeSearchRuns();

/// "ToDo (" + TodoSearchOn + ")".
wxString GetToDoLabel();
/// The label of the day `offset` days after `today`: "Today           (10-Dec-2026 )".
wxString ToDoDayLabel(const wxDateTime& today, int offset);

/// The nodes of the tree as built on `today`.
struct CSearchTreeLayout
{
    wxString toDoLabel;
    std::vector<wxString> dayLabels;  ///< fifteen, position = day offset
    /// The children of My Searches: "User Searches", the user's groups, "General Searches".
    std::vector<wxString> folderLabels;
};
CSearchTreeLayout BuildSearchTreeLayout(const wxDateTime& today);

/// A saved search's name as the tree shows it: the name is stored with its
/// "&" written as "&amp;", which the tree shows as "&".
wxString SearchNameShown(const wxString& storedName);

/// The saved searches of the folder at `position` among the children of My
/// Searches (0 User Searches, k the k-th group, groups + 1 General Searches).
bool ReadFolderSearches(size_t position, std::vector<wxString>& names);

/// What an item is, from its label and its parent's and grandparent's
/// (empty where there is none or it is the hidden root).
enum class SearchTreeItem
{
    None,
    ToDo,
    Day,
    MySearches,
    Folder,
    SavedSearch
};
SearchTreeItem ClassifySearchTreeItem(const wxString& label, const wxString& parent, const wxString& grandparent);

enum class SearchTreeMenu
{
    None,
    Search,      ///< Delete, Run, Edit, Clone, Set as Default
    Day,         ///< Run
    MySearches,  ///< Refresh (reload)
    ToDo         ///< Refresh (rebuild)
};
/// The popup menu of the selected item; for the search menu `editItemsEnabled`
/// tells whether Delete, Edit and Clone are enabled.
SearchTreeMenu ChooseSearchTreeMenu(const wxString& label, const wxString& parent, const wxString& grandparent,
                                    bool hasRight9, bool& editItemsEnabled);
/// The Delete key deletes this item.
bool DeleteKeyDeletes(const wxString& parent, const wxString& grandparent, bool hasRight9);

/// The tree position (child of My Searches) a saved search of this parent
/// label goes to, and its kind: group id (-1 none) and whether general.
struct SearchFolder
{
    size_t position = 0;
    int32_t groupId = -1;
    bool general = false;
};
SearchFolder FolderOfLabel(const wxString& parent);

/// The commands of the tree on an item's labels.
/// Runs an item; `dayOffset` is its position in the day list (-1 for other items).
void RunSearchTreeItem(const wxString& label, const wxString& parent, const wxString& grandparent, int dayOffset);
void RunSavedSearch(const wxString& storedName);
void RunToDoDay(int32_t day);
void EditSearch(const wxString& storedName, const wxString& parent);
/// True with the new stored name and its folder when a copy was stored.
bool CloneSearch(const wxString& storedName, const wxString& parent, wxString& newName, SearchFolder& folder);
/// True when the search was deleted (the item goes).
bool DeleteSearch(const wxString& storedName, const wxString& parent);
/// Makes the search the default; false when the database did not take it.
bool SetDefaultSearch(const wxString& storedName);
/// Reads the stored default into the preferences (ReloadSearches); one
/// that could not be read leaves them as they were.
void RefreshDefaultSearchName();
/// An item with this label is drawn as the default search.
bool IsDefaultSearch(const wxString& label);

/// The user's default search: a saved search (a name with ".kvx") or a day
/// count; built and started once after the main window at start-up and when
/// a search filter is removed.
void RunDefaultSearch();
