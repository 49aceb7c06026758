#pragma once
/// Assigns the selected print ads and preprints, or internet campaign units,
/// to a user of their production group (or to nobody), with a comment kept
/// in their history. The writes and the list updates are AssignedTo's; the
/// window offers the users and routes.
///
/// Callers check the right and the order locks, construct the dialog with
/// the production group of the first selected row, hand it the selected ads,
/// call SetupForSelection, apply RowChanges() (and rerun the search when
/// RerunSearchRequested()) and destroy it.
#include "src/actions/ui/CChoiceCommentDlg.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/clntdata.h>

#include <cstdint>
#include <vector>

/// A user's id on an entry of the user choice.
class CComboCtrlData : public wxClientData
{
public:
    explicit CComboCtrlData(int32_t value) : m_value(value) {}
    int32_t GetValue() const { return m_value; }

private:
    int32_t m_value;
};

class CAssignedToDlg : public CChoiceCommentDlg
{
public:
    enum
    {
        ID_ASSIGN_COMMENT = 10031,
        ID_USER = 10032,
        ID_AD_LABEL = 10034,
        ID_COUNTER = 10035
    };

    CAssignedToDlg(wxWindow* parent, const wxString& prodGroupIdText);

    /// Preselects the user named in `currentAssignedToName` (the row's
    /// "Assigned To" text when one row is selected), runs the dialog and
    /// applies the choice on OK. `internet`: the internet-ad list's rows.
    void SetupForSelection(const wxString& currentAssignedToName, bool internet);
    /// The same without the modal loop (tests drive the open dialog).
    void Prepare(const wxString& currentAssignedToName, bool internet);

    /// Stores the assignment of the print ads to `userIdText` (empty:
    /// nobody); false when a write failed (the user has been told). The ads
    /// whose assignment went in are shown all the same.
    bool ApplyPrintAssignment(const wxString& userIdText);
    /// The print ads the dialog assigns (the print list's selection).
    void SetPrintAds(std::vector<AdReference> ads) { m_printAds = std::move(ads); }
    /// The internet ads the dialog assigns (the list's selection); call
    /// before SetupForSelection(…, true).
    void SetInternetAds(std::vector<AdReference> ads) { m_internetAds = std::move(ads); }
    /// Stores the assignment of the internet ads.
    void ApplyInternetAssignment();
    /// What the stored assignment changed of the ads' rows.
    const CAdRowChanges& RowChanges() const { return m_rowChanges; }
    /// The print list's search was limited to the assigned user: the list
    /// runs it again, keeping its selection, instead of applying the changes.
    bool RerunSearchRequested() const { return m_rerunSearch; }

private:
    void OnOK(wxCommandEvent& event);
    void OnUserChoice(wxCommandEvent& event);

    wxString m_startingText;
    bool m_internet = false;
    bool m_rerunSearch = false;
    std::vector<AdReference> m_printAds;
    std::vector<AdReference> m_writtenPrintAds;
    std::vector<AdReference> m_internetAds;
    CAdRowChanges m_rowChanges;

    wxDECLARE_EVENT_TABLE();
};
