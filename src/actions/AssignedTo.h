#pragma once
/// What the Modify AssignedTo dialog does with the user's choice: which users
/// it offers, which one a row's cell preselects, the writes for print ads,
/// preprints and internet campaign units, the statuses read back after them,
/// and how the lists show the new assignment. The ads come as their list's
/// references and their changed rows go back to it. It all runs without a
/// window.
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// One entry of the user choice; id -1 and text " " is the entry for nobody.
struct AssignChoice
{
    wxString text;
    int32_t userId = -1;

    bool IsNobody() const { return text == " "; }
};

/// The users of production group `prodGroupIdText` the ads may go to, in the
/// query's order (the choice sorts them); unreadable ids are left out.
std::vector<AssignChoice> LoadAssignableUsers(const wxString& prodGroupIdText);

/// The entry of `choices` that a row's "Assigned To" cell names: the user
/// whose cell reads as `cellText` (login name, " - ", full name); -1 for
/// nobody, or a user the choice does not offer.
int AssignedToPreselection(const std::vector<AssignChoice>& choices, const wxString& cellText);

/// The list's last ad search was limited to the assigned user, so a
/// reassigned ad no longer belongs in it.
bool IsSearchFilteredByUser(const wxString& whereText);

/// The cell text of an assignment, as the lists show one they read: " " for
/// nobody, else the user's login name, " - " and full name.
wxString AssignedToCellText(const AssignChoice& choice);

/// Writes the assignment of the print ads `ads` (ads first, then preprints)
/// to `userIdText` (empty: nobody) with `comment`, then reads the statuses
/// of those written back into `changes`; `written` gets the ads whose
/// assignment went in. Shows "Unable to Update Comments in Database" and
/// returns false when a write fails; the preprints are not written after a
/// failed ad write, and ads written before a failed preprint write stay
/// written (and shown).
bool WritePrintAssignment(const std::vector<AdReference>& ads, const wxString& userIdText, const wxString& comment,
                          CAdRowChanges& changes, std::vector<AdReference>* written = nullptr);

/// How the print list shows a stored assignment: the rows' new user, or,
/// when its last search was limited to the assigned user, that search run
/// again with the open joint ads and the selected positions kept.
struct PrintAssignmentShown
{
    CAdRowChanges changes;
    bool rerunSearchKeepingSelection = false;
};
PrintAssignmentShown ShowPrintAssignment(const std::vector<AdReference>& ads, const AssignChoice& choice);

/// Writes the assignment of the internet ads `ads`; their new user and the
/// statuses the service set go into `changes` for their list. An answer
/// lost on its way back is settled by reading the assignment back. Shows
/// "Unable to Update Comments in Database" and returns false when the
/// service refused it or the database does not hold it.
bool WriteInternetAssignment(const std::vector<AdReference>& ads, const AssignChoice& choice, const wxString& comment,
                             CAdRowChanges& changes);

/// Pairs the statuses read back for internet ads with the rows by campaign
/// unit id; a row whose unit came back without a status gets none (-1).
std::vector<int32_t> PairStatusesByUnit(const std::vector<uint32_t>& rowUnits, const std::vector<wxString>& units,
                                        const std::vector<wxString>& statusIds);
