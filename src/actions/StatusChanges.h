#pragma once
/// Production status changes of the selected ads: the rules behind the
/// change-status dialog (which choice enables OK, the comment's byte limit,
/// what is written for ads, preprints and internet ads, how the rows and the
/// layout applications learn of it) and the automatic-status rule the
/// plug-ins' reports follow. The ads come as their list's references and
/// their changed rows go back to it, so the rules run without a window.
#include "Common/Db/ShownCopy.h"
#include "Common/Db/WriteResult.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Production actions with a meaning of their own here.
extern const char* const kActionOpeningAnAd;    // "Opening an Ad"
extern const char* const kActionRestartAnAd;    // "Restart an Ad"
extern const char* const kActionResizeAd;       // "Resize Ad"
extern const char* const kActionEProofSent;     // "EProof Sent"
extern const char* const kActionMarkResolved;   // "Mark Resolved"
extern const char* const kActionChangeStatus;   // "Change Status"
extern const char* const kActionClosingAnAd;    // "Closing an Ad"

/// Whether a plug-in's "Closing an Ad" may set the ad's status: not when the
/// ad already has the final or the proof status (exact comparison). Any
/// other action: true.
bool IsAutoStatusChangeAllowed(const wxString& actionName, const wxString& currentStatusName);

/// The service's date and time now in the fixed form the plug-ins read
/// ("2026-12-21 08:56:00").
wxString CurrentDateText();

/// Tells the layout applications that have any of `adNumbers` open about a
/// change of those ads: QuarkXPress first, then InDesign, each only for its
/// own open ads, with a pause between the two messages.
void SendAdCommentUpdate(const std::vector<wxString>& adNumbers, const wxString& oldStatus,
                         const wxString& newStatus, const wxString& comment, const wxString& actionName,
                         const wxString& dateText, const wxString& assignedTo);
/// What waits between the QuarkXPress and the InDesign message (3 seconds);
/// null puts the real wait back.
void SetCommentUpdatePause(std::function<void(std::chrono::seconds)> pause);

/// The last entry of the internet ads' history ("1,2," each), checked as a
/// number ("0" for none); false when it could not be read.
bool LastInternetHistoryEntry(const wxString& campaigns, const wxString& units, wxString& last);
/// Whether a procedure recorded `actionId` (and the status `statusId`, -1:
/// any) for each of the `count` internet ads: an entry of the action (none:
/// an entry without one) by this user from this workstation (the name as
/// free text, or in seven bits with `workStationAsId`, as the procedure got
/// it) after `last` for every ad. `entryId` gets the newest of those
/// entries (0 when not recorded or unread).
bool InternetActionRecorded(const wxString& campaigns, const wxString& units, size_t count, const wxString& last,
                            int32_t actionId, int32_t statusId, int32_t& entryId, bool workStationAsId = false);

/// Writes `statusId` (-1: none) with `comment` and the action to the
/// internet ads and, for "Restart an Ad", records their restart. Quiet: the
/// caller tells. `historyId` gets the status's history row (one read back:
/// this workstation's own entry). A write whose answer was lost is landed
/// when each ad's history holds a new entry of the action (and of the
/// status, when one is written) by this user from this workstation; without
/// that entry, or without the history read before the write, it is not
/// known. An action without a status is not sent while the history does not
/// answer. The restart record settles as the entry does. `statusWritten`
/// (when given) tells whether the status and its entry are in, whatever
/// became of the restart's record (the result's): the rows show a status
/// that went in.
WriteResult WriteInternetStatus(const std::vector<AdReference>& ads, int32_t statusId, const wxString& comment,
                                int32_t actionId, bool restart, int32_t& historyId, bool* statusWritten = nullptr);

/// The production statuses of print ads of one kind (all preprints or all
/// ads) as their rows show them, and as they are stored now: a status
/// change is made from the rows.
CShownCopy PrintStatusCopy(const std::vector<AdReference>& ads, bool preprint);
/// The same for internet ads.
CShownCopy InternetStatusCopy(const std::vector<AdReference>& ads);
/// The booking changes one print ad's or preprint's row shows, which Mark
/// Resolved resolves, and as they are stored now.
CShownCopy AdChangesCopy(const AdReference& ad, bool preprint);

/// The state and the writes of one change-status dialog. The window mirrors
/// the state after each call (OK's enabling, the selection, the labels).
class CChangeStatusModel
{
public:
    /// `statusNames`: what the status choice offers, in its order.
    CChangeStatusModel(const wxString& actionName, std::vector<wxString> statusNames);

    /// The status names the choice offers to the logged-in user.
    static std::vector<wxString> ChoiceStatusNames();

    /// Prepares the state for a run: the ad's label, the preselected status,
    /// OK and the status a choice is compared with.
    void Prepare(const wxString& currentStatus, const wxString& actionName, bool internet);
    /// The user picked a status (a name of the choice).
    void ChooseStatus(const wxString& statusName);
    void SetComment(const wxString& comment) { m_comment = comment; }

    /// OK pressed: checks the comment, writes, refreshes the rows. False
    /// when the dialog must stay open (the comment is too long). Nothing is
    /// written over a status another workstation stored since the rows were
    /// read: the user is told and the rows show what is stored; so they do
    /// after a write whose outcome is not known.
    bool Ok();
    /// Cancel pressed: records an opening or a resize of the selected print
    /// ad without a status change.
    void Cancel();

    /// Writes the chosen status and the comment of the print ads (all
    /// preprints or all ads); Refused when no status is chosen or the write
    /// was refused, NotKnown when its answer was lost and the history does
    /// not tell (nothing shown yet for either).
    WriteResult ApplyStatusChange(const std::vector<AdReference>& ads, bool preprint);
    /// The print ads the dialog is for (the print list's selection).
    void SetPrintAds(std::vector<AdReference> ads) { m_printAds = std::move(ads); }
    /// The internet ads the dialog is for (the list's selection).
    void SetInternetAds(std::vector<AdReference> ads) { m_internetAds = std::move(ads); }
    /// The same for the internet ads; their new status is in RowChanges().
    /// Quiet: landed, refused, never sent or not known as WriteInternetStatus answers.
    WriteResult ApplyInternetStatusChange();
    /// Whether OK wrote the internet ads' status (a refusal was told).
    bool IsInternetWritten() const { return m_internetWritten; }
    /// What the writes changed of the ads' rows (the new status, a restarted
    /// row, the change markers a print ad's Mark Resolved removed), for their list.
    const CAdRowChanges& RowChanges() const { return m_rowChanges; }
    /// The written status of the print ads into RowChanges(); tells the
    /// layout applications.
    void UpdateListRow(const std::vector<AdReference>& ads);
    /// History entries for the print ads without a status write; false
    /// (after a message) at the first failed one.
    bool WriteHistoryRows(const std::vector<AdReference>& ads, bool withoutComment);

    const wxString& GetAction() const { return m_action; }
    bool IsInternet() const { return m_internet; }
    bool IsOkEnabled() const { return m_okEnabled; }
    /// The selected status name; empty when none is selected.
    const wxString& GetSelectedStatus() const { return m_selected; }
    const wxString& GetReferenceStatus() const { return m_reference; }
    const wxString& GetAdLabel() const { return m_adLabel; }
    const wxString& GetComment() const { return m_comment; }
    const std::vector<wxString>& GetStatusNames() const { return m_statusNames; }
    const std::vector<int32_t>& GetChosenStatusIds() const { return m_chosenIds; }

private:
    void Select(const wxString& statusName);

    wxString m_action;
    std::vector<wxString> m_statusNames;
    wxString m_reference;
    wxString m_selected;
    wxString m_adLabel;
    wxString m_comment;
    bool m_internet = false;
    bool m_okEnabled = false;
    bool m_internetWritten = false;
    /// The internet ads' status went in (a restart's record may not have).
    bool m_internetStatusIn = false;
    std::vector<int32_t> m_chosenIds;
    std::vector<AdReference> m_printAds;
    std::vector<AdReference> m_internetAds;
    CAdRowChanges m_rowChanges;
};
