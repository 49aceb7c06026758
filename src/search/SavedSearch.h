#pragma once
/// Saved searches: the criteria list kept under a name as a small request
/// document, cut into settings rows of program 161 (64 characters each,
/// joined in ID order when read) and linked to a production group or to no
/// group for shared searches. The rows are shared with other clients of the
/// same database, so the reader takes what they write (a bare "&" in a name
/// included). UI thread only: the criteria list and the All-Ads flag are the
/// process-wide ones.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/// Document types: a quick-panel search and an advanced-pane search.
extern const char* const kSaveNormalSearch;   // "SaveNormalSearch"
extern const char* const kSaveAdvanceSearch;  // "SaveAdvanceSearch"

// ---- The document ----------------------------------------------------------

/// The document of the current global criteria list under `storedName`
/// (with ".kvx"), as one line of text.
wxString BuildSavedSearchXml(const wxString& type, const wxString& storedName);
/// Replaces the global criteria list with the elements of the root's
/// Request element. False for a document that does not parse, has no
/// Kestrovan root or no Request in it, or names a
/// production group the user does not belong to (the list then holds what
/// was read before the fault). Sets the All-Ads flag from "AllAds".
bool ReadSavedSearchXml(const wxString& text);
/// The Type of the last document read ("" before any, or when it had none).
wxString GetLastSavedSearchType();
void SetLastSavedSearchType(const wxString& type);
/// The pieces the text is stored in: at most 64 characters, a piece never
/// ending on an "&" among its last three places; an empty text is one piece.
std::vector<wxString> CutSavedSearchText(const wxString& text);

// ---- Storage ---------------------------------------------------------------

/// Which rows of a name belong to a saved search being replaced or deleted.
enum class SavedSearchRows
{
    OfUser,    ///< USERID is the logged-in user (a user search)
    Shared,    ///< USERID is null (group and general searches); links go too
    AnyOwner   ///< every row of the name; links go too
};

enum class SaveSearchResult
{
    Saved,
    NameExists,  ///< another saved search has the name; nothing was changed
    Failed,      ///< "Search could not be saved to db"; the old search is kept
    NotKnown     ///< the answer was lost and no read could tell whether it went in
};

/// What taking a saved search out came to.
enum class DeleteOutcome
{
    Deleted,
    Failed,   ///< the search is still there (the user has been told why)
    NotKnown  ///< the answer was lost and no read could tell whether it went
};

/// The name a search the user typed as `typedName` (with ".kvx") is stored
/// and listed under: the settings procedure writes every "&" as "&amp;".
/// Every function here takes names in this spelling, as the searches tree
/// lists them, so a name is written back exactly as it was read.
wxString StoredSearchName(const wxString& typedName);

/// The words of the "not known" box of a save whose outcome is not known:
/// what may have been done, and where to look before doing it again.
wxString SavedSearchWhether();
wxString SavedSearchLookIn();

/// Stores a new saved search: a group search when groupId > 0, a general one
/// when isGeneral, else one of the logged-in user. The pieces are written set
/// aside and put in by one statement only while every one of them is still
/// set aside and no search holds the name, so two workstations saving one new
/// name leave one whole search: the other is told NameExists, as the name
/// check would have told it. A failed store leaves none of its rows in. How
/// it ends: see ReplaceSavedSearch.
SaveSearchResult StoreSavedSearch(const wxString& storedName, const wxString& text, int32_t groupId,
                                  bool isGeneral);
/// Reads the stored rows into the global criteria list. False without rows
/// (silently) or when the document is invalid (told to the user unless the
/// default search was loading; see the definition). `gone`, when given, is
/// set when the service answered that no search of that name is stored.
bool LoadSavedSearch(const wxString& storedName, bool* gone = nullptr);
/// The joined document of a stored search; false when it has no rows, or
/// the read failed (`gone` tells the first, when given).
bool ReadSavedSearchText(const wxString& storedName, wxString& text, bool* gone = nullptr);
/// Whether any saved search of program 161 carries this name, compared
/// ignoring case. A failed query counts as none (the user has seen why).
bool SavedSearchExists(const wxString& storedName);

/// Saves an edited search again under its name: checks that no other search
/// holds the name, stores the new rows aside, then in one statement puts them
/// in and every row of the name that `oldRows` picks (the panels' choice of
/// statement) out, so that the name holds one search also when another
/// workstation saved it meanwhile. The switch changes nothing unless all the
/// new rows are still set aside and the search being replaced is still
/// there: a search deleted meanwhile stays deleted (Failed).
///
/// Both saves end the same way. When the switch's answer is lost, the new
/// rows still aside are withdrawn (a few attempts, until one is answered: a
/// switch the service still holds then changes nothing); then the client
/// reads (a few attempts) where the new rows are: Saved when they went in
/// (also when another operation has taken them out since), Failed (a new
/// save: NameExists when the name is taken) when they did not and nothing
/// can move them in any more. When it cannot learn which (no answer, no stop
/// answered, or another operation removed the rows), it answers as for rows
/// that did not go in, and the log says that it is not known. Unless the
/// service gave no answer to tell by, a save ends by clearing what is set
/// aside under the name, whoever left it there.
SaveSearchResult ReplaceSavedSearch(const wxString& storedName, const wxString& text, int32_t groupId, bool isGeneral,
                                    SavedSearchRows oldRows);
/// Takes a saved search out (its rows that `rows` picks) together with every
/// piece parked under its name, in one statement, so that a save still under
/// way at the service cannot bring it back; then removes what is set aside
/// under the name, links before rows. Deleted when the name no longer holds
/// the search (read again when the statement's answer is lost), NotKnown
/// when no read could tell.
DeleteOutcome DeleteSavedSearch(const wxString& storedName, SavedSearchRows rows);

/// Writes one group link (SaveProdGroupShAppSettings: out id, group id or
/// -1 for none, settings row id). The database operations include the
/// search state, so the application hands the operation in; without it a
/// shared search cannot be stored.
using GroupLinkWriter = std::function<bool(int32_t& id, int32_t groupId, int32_t settingsRowId)>;
void SetGroupLinkWriter(GroupLinkWriter writer);

/// Names for the searches tree.
/// The user's own (mode 0) and the general searches (mode 2) come from
/// ReadSavedSearchRows; this gives the searches of one production group.
bool ReadGroupSearchNames(int32_t groupId, std::vector<wxString>& names);

// ---- The default search ----------------------------------------------------

/// The user's stored SavedDefaultSearchName; empty when there is no row,
/// none when it could not be read (the runner told why).
std::optional<wxString> ReadDefaultSearchName();
/// Stores `name` as the user's default search. False, after telling the
/// user, when the database did not take it.
bool WriteDefaultSearchName(const wxString& name);
/// The day count of a day-count default search; 0 when the default is a
/// saved search (read by the preferences dialog).
int32_t GetDefaultSearchDays();
void SetDefaultSearchDays(int32_t days);
