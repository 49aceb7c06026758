#include "src/search/SaveSearchModel.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/search/SavedSearch.h"

#include <wx/intl.h>

wxString UserSearchesFolder()
{
    return _("User Searches");
}

wxString GeneralSearchesFolder()
{
    return _("General Searches");
}

std::vector<wxString> SaveDialogFolders(const wxString& proposed)
{
    std::vector<wxString> folders{UserSearchesFolder()};
    if (proposed != folders.front())
        folders.push_back(proposed);
    return folders;
}

bool IsValidSearchName(const wxString& name)
{
    return name.find_first_of("<>'") == wxString::npos;
}

wxString InvalidSearchNameMessage()
{
    return _("Invalid Search Name.\nCharacters: <, >, ' are not allowed in Search Name.");
}

wxString DefaultSaveFolder(bool hasRight9, bool ignorePG, const wxString& groupText)
{
    if (!hasRight9)
        return UserSearchesFolder();
    if (!ignorePG && CKvProdGroupUsersTbl::Instance()->GetIndexedId(groupText) != -1)
        return groupText;
    return GeneralSearchesFolder();
}

SaveTarget SaveTargetOfFolder(const wxString& folder, bool hasRight9)
{
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    SaveTarget target;
    target.general = folder == GeneralSearchesFolder();
    const bool plain = (hasRight9 && target.general) || (!hasRight9 && folder == UserSearchesFolder());
    target.groupId = plain ? -1 : groups->GetIndexedId(folder);
    if (target.general)
        target.position = static_cast<int>(groups->GetGroupIds().size()) + 1;
    else if (target.groupId != -1)
        target.position = groups->IndexOfGroup(target.groupId) + 1;
    return target;
}

SaveSearchOutcome SaveSearch(const SaveSearchInput& input, const SaveSearchHooks& hooks)
{
    const bool loaded = !input.loadedName.empty();
    wxString folder;
    wxString name;
    if (loaded)
    {
        name = input.loadedName.Left(input.loadedName.length() >= 4 ? input.loadedName.length() - 4 : 0);
        folder = input.loadedGeneral ? GeneralSearchesFolder() : input.loadedFolder;
    }
    else if (hooks.askName)
        hooks.askName(DefaultSaveFolder(input.hasRight9, input.ignorePG, input.groupText), folder, name);
    if (name.empty())
        return SaveSearchOutcome::Cancelled;
    // A loaded name is spelled as it is stored already; a typed one gets that
    // spelling once, here.
    const wxString storedName = loaded ? name + ".kvx" : StoredSearchName(name + ".kvx");

    const auto nameExists = [] {
        ShowMessage(_("Search already exists with this name"), _("Search Error"), wxOK | wxICON_INFORMATION);
        return SaveSearchOutcome::NameExists;
    };
    // An edited search holds its own name; the replacement checks the others.
    if (!loaded && SavedSearchExists(storedName))
        return nameExists();

    if (hooks.collectCriteria)
        hooks.collectCriteria();
    const SaveTarget target = SaveTargetOfFolder(folder, input.hasRight9);
    const wxString document = BuildSavedSearchXml(input.type, storedName);

    SaveSearchResult result = SaveSearchResult::Failed;
    if (loaded)
    {
        // The rows the old statement removed: any owner's when a group is
        // chosen, the shared ones of a general search, else the user's own.
        const SavedSearchRows oldRows = input.groupIndex != 0 ? SavedSearchRows::AnyOwner
                                        : input.loadedGeneral ? SavedSearchRows::Shared
                                                              : SavedSearchRows::OfUser;
        result = ReplaceSavedSearch(storedName, document, target.groupId, target.general, oldRows);
    }
    else
    {
        result = StoreSavedSearch(storedName, document, target.groupId, target.general);
        if (result == SaveSearchResult::Saved && hooks.addTreeItem)
            hooks.addTreeItem(storedName, target.position);
    }
    if (result == SaveSearchResult::NameExists)
        return nameExists();
    if (result == SaveSearchResult::NotKnown)
    {
        TellNotKnown(SavedSearchWhether(), SavedSearchLookIn());
        return SaveSearchOutcome::Failed;
    }
    if (result != SaveSearchResult::Saved)
    {
        ShowDatabaseFailure(_("Search could not be saved to db"), _("Database Error"), wxOK | wxICON_ERROR);
        return SaveSearchOutcome::Failed;
    }
    return SaveSearchOutcome::Saved;
}
