#pragma once
/// Changes the production status of the selected print or internet ads, or
/// confirms a production action (opening, restarting, resizing an ad, an
/// e-proof sent, changes resolved) with a comment. The rules and the writes
/// are CChangeStatusModel's; the window shows and routes.
///
/// Construct with a caption and the action, ShowForAction, destroy.
#include "src/actions/StatusChanges.h"
#include "src/actions/ui/CChoiceCommentDlg.h"

#include <vector>

class CChangeStatusDlg : public CChoiceCommentDlg
{
public:
    enum
    {
        ID_STATUS_COMMENT = 10031,
        ID_STATUS = 10032,
        ID_AD_LABEL = 10034,
        ID_COUNTER = 5105
    };

    /// `title` empty: the caption "Change Status".
    CChangeStatusDlg(wxWindow* parent, const wxString& title, const wxString& actionName);

    /// Runs the dialog for `actionName` with `currentStatus` preselected when
    /// one ad is selected; true when it ended with OK.
    bool ShowForAction(const wxString& currentStatus, const wxString& actionName, bool internet);

    /// The model's writes, for callers that use the dialog without showing it.
    WriteResult ApplyStatusChange(const std::vector<AdReference>& ads, bool preprint);
    void UpdateListRow(const std::vector<AdReference>& ads);
    bool WriteHistoryRows(const std::vector<AdReference>& ads, bool withoutComment);

    CChangeStatusModel& Model() { return m_model; }

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnStatusChoice(wxCommandEvent& event);
    /// The controls follow the model.
    void ShowModelState();

    CChangeStatusModel m_model;

    wxDECLARE_EVENT_TABLE();
};
