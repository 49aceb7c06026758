#pragma once
/// Saving the search a criteria panel holds (the quick panel and the
/// advanced pane share it): the folders the save dialog offers, the names it
/// accepts, and the road from the panel's state to stored rows and a new
/// item of the searches tree. The dialog itself and the panel's criteria
/// come in as functions, so a test drives it without windows.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

/// The translated folder names of the searches tree.
wxString UserSearchesFolder();
wxString GeneralSearchesFolder();

/// The folders the save dialog offers for a proposed folder: "User Searches"
/// and, when different, the proposed one; the first is selected.
std::vector<wxString> SaveDialogFolders(const wxString& proposed);
/// A search name holds none of "<", ">" and "'" (an empty name passes).
bool IsValidSearchName(const wxString& name);
/// What the dialog says to a name IsValidSearchName refuses.
wxString InvalidSearchNameMessage();

/// The folder the dialog proposes: "General Searches" for a user who may
/// share searches, or the production group the panel names when Ignore
/// Production Group is off; "User Searches" otherwise.
wxString DefaultSaveFolder(bool hasRight9, bool ignorePG, const wxString& groupText);

/// Where a saved search goes: the production group's id (-1 none), whether
/// it is general, and its position among the children of My Searches.
struct SaveTarget
{
    int32_t groupId = -1;
    bool general = false;
    int position = 0;
};
SaveTarget SaveTargetOfFolder(const wxString& folder, bool hasRight9);

/// The panel's side of a save.
struct SaveSearchInput
{
    /// "SaveNormalSearch" or "SaveAdvanceSearch".
    wxString type;
    /// The stored name (".kvx") of the search the panel edits; empty for a new one.
    wxString loadedName;
    bool loadedGeneral = false;
    /// The folder the loaded search was found under (a group name or empty).
    wxString loadedFolder;
    /// The production-group box: its selected index (0 "All") and text.
    int groupIndex = 0;
    wxString groupText;
    bool ignorePG = false;
    bool hasRight9 = false;
};

struct SaveSearchHooks
{
    /// Shows the save dialog with the proposed folder; an empty name is a cancel.
    std::function<void(const wxString& proposedFolder, wxString& folder, wxString& name)> askName;
    /// Writes the panel's criteria into the global criteria list.
    std::function<void()> collectCriteria;
    /// Adds a new saved search to the searches tree at a position under My Searches.
    std::function<void(const wxString& storedName, int position)> addTreeItem;
};

enum class SaveSearchOutcome
{
    Cancelled,
    NameExists,
    Failed,
    Saved
};

/// Saves: a new search after the dialog and the name check; a loaded search
/// under its own name, replacing its rows only once the new ones are stored.
/// Messages go through the prompt seam.
SaveSearchOutcome SaveSearch(const SaveSearchInput& input, const SaveSearchHooks& hooks);
