#pragma once
/// Adds a production comment to the selected print ads and preprints
/// without changing their status; the ads' status is shown for reference.
/// The writes are AddComments'; open ads learn of the comment in their
/// layout application.
#include "src/actions/ui/CChoiceCommentDlg.h"
#include "src/lists/AdReference.h"

#include <vector>

class CAddCommentDlg : public CChoiceCommentDlg
{
public:
    enum
    {
        ID_ADD_COMMENT = 10031,
        ID_STATUS = 10032,
        ID_AD_LABEL = 10034,
        ID_COUNTER = 10035
    };

    explicit CAddCommentDlg(wxWindow* parent);

    /// The print ads the comment is for (the print list's selection).
    void SetPrintAds(std::vector<AdReference> ads) { m_printAds = std::move(ads); }
    /// Shows `statusName` (the single selected row's status, or empty) and
    /// the ad's number, then runs the dialog.
    void ShowForSelectedAd(const wxString& statusName);
    /// The same without the modal loop (tests drive the open dialog).
    void Prepare(const wxString& statusName);
    /// Records the typed comment for the print ads as `actionName`;
    /// `recorded` gets the ads that have it (see ::WriteComments).
    bool WriteComments(const wxString& actionName, std::vector<AdReference>* recorded = nullptr);

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnAddCommentText(wxCommandEvent& event);

    std::vector<AdReference> m_printAds;

    wxDECLARE_EVENT_TABLE();
};
