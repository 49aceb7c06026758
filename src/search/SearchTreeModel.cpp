#include "src/search/SearchTreeModel.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Text/NumberText.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "platform/WallTime.h"

#include <wx/intl.h>

#include <optional>

namespace
{
const int kToDoDays = 15;

wxString UserSearches() { return wxGetTranslation("User Searches"); }
wxString GeneralSearches() { return wxGetTranslation("General Searches"); }
wxString MySearches() { return wxGetTranslation("My Searches"); }

void PrivilegeError()
{
    ShowMessage(wxGetTranslation("This user does not have privileges to edit this search."),
                wxGetTranslation("Privilege Error"), wxOK);
}

void InvalidSearch()
{
    ShowMessage(wxGetTranslation("This search is Invalid"), wxGetTranslation("Search Error"), wxOK | wxICON_ERROR);
}

/// The value of the last criterion with `key`; empty when there is none.
wxString LastCriterionValue(const wxString& key)
{
    wxString value;
    for (const CSearchCriterion& criterion : CSearchState::Instance().GetSearchCriteria())
        if (criterion.key == key)
            value = criterion.value;
    return value;
}

/// The search about to be built is not an All-Ads search, whatever an
/// earlier read or refused start left; a running search keeps its own.
void NotAllAds()
{
    if (!TreeSearchRuns())
        CSearchState::Instance().SetAllAdsSearch(false);
}

void Start(const CSearchAdsHelper* helper)
{
    NotAllAds();
    if (const auto& start = CSearchTreeHooks::Instance().startSearch)
        start(helper);
    else
        StartSearch(helper);
}

void StartAllAds()
{
    if (const auto& start = CSearchTreeHooks::Instance().startAllAdsSearch)
        start(nullptr);
    else
        StartAllAdsSearch(nullptr);
}

/// The condition on the user's production statuses and groups that every
/// day search carries.
void AddStatusAndGroups(CSearchAdsHelper& helper)
{
    helper.AddCriterion(kCritInternalType, "3 and q.internaltype < 5", -1, wxString());
    helper.AddCriterion(kCritProdGroup, wxString(CKvProdGroupUsersTbl::Instance()->GetGroupIdList()), -1, wxString());
}
} // namespace

bool TreeUserHasRight9()
{
    const auto& hooks = CSearchTreeHooks::Instance();
    if (hooks.hasRight9)
        return hooks.hasRight9();
    const CUser* user = CUser::Get();
    return user && user->HasRight9();
}

bool TreeSearchRuns()
{
    const auto& running = CSearchTreeHooks::Instance().isSearchRunning;
    return running ? running() : IsSearchRunning();
}

CSearchTreeHooks& CSearchTreeHooks::Instance()
{
    static CSearchTreeHooks hooks;
    return hooks;
}

void CSearchTreeHooks::Reset()
{
    Instance() = CSearchTreeHooks();
}

namespace
{
const bool g_hooksReset = (RegisterSessionReset(&CSearchTreeHooks::Reset), true);
}

wxString GetToDoLabel()
{
    return wxGetTranslation("ToDo") + " (" + CReadPrefs::Instance()->GetTodoSearchOn() + ")";
}

wxString ToDoDayLabel(const wxDateTime& today, int offset)
{
    static const char* const kWeekdays[] = {"Sunday         (", "Monday        (", "Tuesday       (",
                                            "Wednesday  (",     "Thursday      (", "Friday           (",
                                            "Saturday      ("};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const wxDateTime day = WallTime::AddDays(today, offset);
    const wxDateTime::Tm fields = WallTime::Fields(day);
    wxString prefix;
    if (offset == 0)
        prefix = wxGetTranslation("Today           (");
    else if (offset == 1)
        prefix = wxGetTranslation("Tomorrow     (");
    else
        prefix = wxGetTranslation(kWeekdays[WallTime::WeekDay(day)]);
    return prefix + wxString::Format("%d-", fields.mday) + wxGetTranslation(kMonths[fields.mon]) +
           wxString::Format("-%04d )", fields.year);
}

CSearchTreeLayout BuildSearchTreeLayout(const wxDateTime& today)
{
    CSearchTreeLayout layout;
    layout.toDoLabel = GetToDoLabel();
    for (int offset = 0; offset < kToDoDays; ++offset)
        layout.dayLabels.push_back(ToDoDayLabel(today, offset));
    layout.folderLabels.push_back(UserSearches());
    for (const wxString& group : CKvProdGroupUsersTbl::Instance()->GetGroupNames())
        layout.folderLabels.push_back(group);
    layout.folderLabels.push_back(GeneralSearches());
    return layout;
}

wxString SearchNameShown(const wxString& storedName)
{
    wxString shown = storedName;
    shown.Replace("&amp;", "&");
    return shown;
}

bool ReadFolderSearches(size_t position, std::vector<wxString>& names)
{
    const auto& groups = CKvProdGroupUsersTbl::Instance()->GetGroupIds();
    if (position == 0)
        return ReadSavedSearchRows(SqlInt(LoggedInUserId), 0, names);
    if (position == groups.size() + 1)
        return ReadSavedSearchRows("-1", 2, names);
    if (position > groups.size())
        return false;
    return ReadGroupSearchNames(groups[position - 1], names);
}

SearchTreeItem ClassifySearchTreeItem(const wxString& label, const wxString& parent, const wxString& grandparent)
{
    if (label == GetToDoLabel() && parent.empty())
        return SearchTreeItem::ToDo;
    if (grandparent == MySearches())
        return SearchTreeItem::SavedSearch;
    if (label == MySearches() && parent.empty())
        return SearchTreeItem::MySearches;
    if (parent == MySearches())
        return SearchTreeItem::Folder;
    if (parent == GetToDoLabel())
        return SearchTreeItem::Day;
    return SearchTreeItem::None;
}

SearchTreeMenu ChooseSearchTreeMenu(const wxString& label, const wxString& parent, const wxString& grandparent,
                                    bool hasRight9, bool& editItemsEnabled)
{
    editItemsEnabled = true;
    if (label == GetToDoLabel())
        return SearchTreeMenu::ToDo;
    if (grandparent == MySearches())
    {
        // Without the right only the user's own searches offer them; the
        // commands still ask for the right.
        if (!hasRight9)
            editItemsEnabled = parent == UserSearches();
        return SearchTreeMenu::Search;
    }
    if (label == MySearches())
        return SearchTreeMenu::MySearches;
    if (parent == GetToDoLabel())
        return SearchTreeMenu::Day;
    return SearchTreeMenu::None;
}

bool DeleteKeyDeletes(const wxString& parent, const wxString& grandparent, bool hasRight9)
{
    if (parent == UserSearches())
        return true;
    return hasRight9 && grandparent == MySearches();
}

SearchFolder FolderOfLabel(const wxString& parent)
{
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    SearchFolder folder;
    if (parent == GeneralSearches())
    {
        folder.general = true;
        folder.position = groups->GetGroupIds().size() + 1;
        return folder;
    }
    const int32_t id = groups->GetIndexedId(parent);
    if (id != -1)
    {
        folder.groupId = id;
        folder.position = static_cast<size_t>(groups->IndexOfGroup(id) + 1);
    }
    return folder;
}

void RunSearchTreeItem(const wxString& label, const wxString& parent, const wxString& grandparent, int dayOffset)
{
    if (TreeSearchRuns())
        return;
    if (parent.empty() || parent == wxGetTranslation("Ads"))
        return;
    CSearchState::Instance().SetSearchOrigin(3);
    if (grandparent == MySearches())
        RunSavedSearch(label);
    else if (parent == MySearches())
        return;
    else if (dayOffset >= 0)
        RunToDoDay(dayOffset);
}

void RunSavedSearch(const wxString& storedName)
{
    if (!LoadSavedSearch(storedName))
        return;
    const wxString allAds = LastCriterionValue("AllAds");
    const wxString type = GetLastSavedSearchType();
    if (type == kSaveNormalSearch)
        CSearchState::Instance().SetSearchOrigin(2);
    else if (type == kSaveAdvanceSearch)
        CSearchState::Instance().SetSearchOrigin(1);
    else
        return;
    if (allAds == "1")
        StartAllAds();
    else
        Start(nullptr);
}

void RunToDoDay(int32_t day)
{
    // The conditions added below read it.
    NotAllAds();
    CSearchAdsHelper helper;
    const wxString basis = CReadPrefs::Instance()->GetTodoSearchOn();
    if (basis == "Start Date")
        helper.AddToDoDayWindow(kCritStartDate, day);
    else if (basis == "Deadline")
        helper.AddToDoDayWindow(kCritProdDeadline, day);
    else if (basis == "Earliest Deadline")
        helper.AddToDoDayWindow(kCritEarliestDeadline, day);
    else if (basis == "Pub Date")
        helper.AddToDoDayWindow(kCritPubDate, day);
    AddStatusAndGroups(helper);
    CSearchState::Instance().SetFetchPreprints(CReadPrefs::Instance()->Flag(CReadPrefs::PrefsIsSearchPreprints));
    Start(&helper);
}

void EditSearch(const wxString& storedName, const wxString& parent)
{
    if (!TreeUserHasRight9())
    {
        PrivilegeError();
        return;
    }
    const bool general = parent == GeneralSearches();
    const wxString owner = general || parent == MySearches() ? wxString() : parent;
    wxString text;
    if (!ReadSavedSearchText(storedName, text))
        return;
    if (!ReadSavedSearchXml(text))
    {
        InvalidSearch();
        return;
    }
    const auto& hooks = CSearchTreeHooks::Instance();
    const auto& edit = GetLastSavedSearchType() == kSaveNormalSearch ? hooks.editQuick : hooks.editAdvanced;
    if (edit)
        edit(storedName, general, owner);
}

bool CloneSearch(const wxString& storedName, const wxString& parent, wxString& newName, SearchFolder& folder)
{
    if (!TreeUserHasRight9())
    {
        PrivilegeError();
        return false;
    }
    folder = FolderOfLabel(parent);
    wxString text;
    if (!ReadSavedSearchText(storedName, text))
    {
        ShowDatabaseFailure(wxGetTranslation("Search could not be cloned"), wxGetTranslation("Search Error"),
                    wxOK | wxICON_INFORMATION);
        return false;
    }
    if (!ReadSavedSearchXml(text))
    {
        InvalidSearch();
        return false;
    }
    const auto& ask = CSearchTreeHooks::Instance().askText;
    wxString name;
    for (;;)
    {
        name = ask ? ask(wxGetTranslation("Enter a Search Name"), wxGetTranslation("Search Name"), "Untitled")
                   : wxString();
        if (name.empty())
            return false;
        if (name.length() > 25)
            ShowMessage(wxGetTranslation("Sorry! you can give the name upto max 25 characters.\nPlease try again."),
                        wxGetTranslation("Search Error"), wxOK | wxICON_WARNING);
        else if (name.find_first_of("'<>") != wxString::npos)
            ShowMessage(
                wxGetTranslation("Invalid Search Name.\nCharacters: <, >, ' are not allowed in Search Name."),
                wxGetTranslation("Search Error"), wxOK | wxICON_ERROR);
        else
            break;
    }
    name = StoredSearchName(name + ".kvx");
    const auto nameExists = [] {
        ShowMessage(wxGetTranslation("Search already exists with this name"), wxGetTranslation("Search Error"),
                    wxOK | wxICON_INFORMATION);
        return false;
    };
    if (SavedSearchExists(name))
        return nameExists();
    // The copy keeps the document as it is, its VarName included.
    const SaveSearchResult result = StoreSavedSearch(name, text, folder.groupId, folder.general);
    if (result == SaveSearchResult::NameExists)
        return nameExists();
    if (result == SaveSearchResult::NotKnown)
    {
        TellNotKnown(SavedSearchWhether(), SavedSearchLookIn());
        return false;
    }
    if (result != SaveSearchResult::Saved)
    {
        // After the failure's own box (a piece lost), this one is not shown.
        ShowDatabaseFailure(wxGetTranslation("Search could not be saved to db"), wxGetTranslation("Database Error"),
                            wxOK | wxICON_ERROR);
        return false;
    }
    newName = name;
    return true;
}

bool DeleteSearch(const wxString& storedName, const wxString& parent)
{
    if (!TreeUserHasRight9())
    {
        PrivilegeError();
        return false;
    }
    CReadPrefs* prefs = CReadPrefs::Instance();
    const bool isDefault = storedName == prefs->GetSavedDefaultSearchName();
    const wxString question =
        (isDefault ? wxString("Search selected exists as a default search. Are you sure you want to delete ")
                   : wxString("Are you sure you want to delete ")) +
        SearchNameShown(storedName) + " " + wxGetTranslation("Search");
    if (ShowMessage(question, "Search Deletion", wxOK | wxCANCEL) != wxOK)
        return false;

    const auto& hooks = CSearchTreeHooks::Instance();
    if (hooks.quickLoadedName && hooks.quickLoadedName() == storedName && hooks.clearQuick)
        hooks.clearQuick();
    if (hooks.advancedLoadedName && hooks.advancedLoadedName() == storedName && hooks.clearAdvanced)
        hooks.clearAdvanced();

    const SavedSearchRows rows = parent == UserSearches() ? SavedSearchRows::OfUser : SavedSearchRows::AnyOwner;
    const DeleteOutcome deleted = DeleteSavedSearch(storedName, rows);
    if (deleted == DeleteOutcome::NotKnown)
        TellNotKnown(_("the search was deleted"), SavedSearchLookIn());
    if (deleted != DeleteOutcome::Deleted)
        return false;
    if (isDefault)
    {
        WriteDefaultSearchName("0");
        prefs->SetText(CReadPrefs::SavedDefaultSearchName, "0");
    }
    return true;
}

bool SetDefaultSearch(const wxString& storedName)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString previous = prefs->GetSavedDefaultSearchName();
    const int32_t previousDays = GetDefaultSearchDays();
    prefs->SetText(CReadPrefs::SavedDefaultSearchName, storedName);
    SetDefaultSearchDays(0);
    if (WriteDefaultSearchName(storedName))
        return true;
    // Not stored: the next start would run the old default, so keep showing it.
    prefs->SetText(CReadPrefs::SavedDefaultSearchName, previous);
    SetDefaultSearchDays(previousDays);
    return false;
}

void RefreshDefaultSearchName()
{
    // A read that did not come (failed, or its wait ended by the user) keeps
    // the default the program holds: it is not "no default".
    const std::optional<wxString> stored = ReadDefaultSearchName();
    if (stored)
        CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, *stored);
}

bool IsDefaultSearch(const wxString& label)
{
    return label == CReadPrefs::Instance()->GetSavedDefaultSearchName();
}

void RunDefaultSearch()
{
    // One piece of work: a failed read is told once, by its box.
    CWebserviceErrorScope piece;
    // The conditions added below read it.
    NotAllAds();
    CSearchAdsHelper helper;
    CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString name = prefs->GetSavedDefaultSearchName();
    const bool saved = name.Contains(".kvx");
    if (saved)
    {
        SetDefaultSearchDays(0);
        // A search whose text could not be read has no criteria: run
        // without them it would list every ad as the user's default list.
        bool gone = false;
        if (!LoadSavedSearch(name, &gone))
        {
            // Deleted, on this workstation or another, since it was made the
            // default: the service answered, and that is what the user hears.
            if (gone)
                ShowMessage(wxString::Format(wxGetTranslation("The default search \"%s\" no longer exists (it was "
                                                              "deleted), so no search was run."),
                                             name),
                            wxGetTranslation("Search Error"), wxOK | wxICON_ERROR);
            else if (prefs->GetSavedDefaultSearchName() == name)
                ShowDatabaseFailure(wxString::Format(wxGetTranslation("The default search \"%s\" could not be "
                                                                       "read, so no search was run."),
                                                     name),
                                    wxGetTranslation("Search Error"), wxOK | wxICON_ERROR);
            return;
        }
        // An All-Ads search builds its own from the criteria.
        if (LastCriterionValue("AllAds") == "1")
        {
            StartAllAds();
            return;
        }
        // A damaged stored value must not reach a query.
        if (!helper.BuildFromCriteria())
            return;
    }
    else
    {
        // A day count read whole: a stored name that is none ("1x", one past
        // the range) is no day to search from, neither today nor the day its
        // digits name. An empty one is the day before today, as ever.
        int32_t days = 0;
        if (!name.empty() && !ParseDbInteger(name, days))
        {
            ShowMessage(wxString::Format(wxGetTranslation("The default search \"%s\" could not be read, so no search "
                                                          "was run. Choose the default search again in Preferences."),
                                         name),
                        wxGetTranslation("Search Error"), wxOK | wxICON_ERROR);
            return;
        }
        if (name != "0")
        {
            // The day count goes into SQL as a checked number only.
            const wxString now = IsOracleDialect ? "SysDate" : "GetDate()";
            const wxString from = now + "+" + SqlInt(days) + "-1";
            const wxString basis = prefs->GetTodoSearchOn();
            if (basis == "Start Date")
                helper.AddComparison(kCritStartDate, 7, from);
            else if (basis == "Deadline")
                helper.AddComparison(kCritProdDeadline, 7, from);
            else if (basis == "Pub Date")
                helper.AddPubDateRange(SqlInt(int64_t{days} - 1), wxString());
            else
                helper.AddComparison(kCritEarliestDeadline, 7, from);
        }
        SetDefaultSearchDays(days);
        AddStatusAndGroups(helper);
        // As a day of the To Do node, and as Shift+F5 runs it again.
        CSearchState::Instance().SetFetchPreprints(prefs->Flag(CReadPrefs::PrefsIsSearchPreprints));
    }
    Start(&helper);
}
