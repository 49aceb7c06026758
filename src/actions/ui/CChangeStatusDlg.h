#pragma once
/// Changes the production status of the selected print or internet ads, or
/// confirms a production action (opening, restarting, resizing an ad, an
/// e-proof sent, changes resolved) with a comment. The rules and the writes
/// are CChangeStatusModel's; the window shows and routes.
///
/// Construct with a caption and the action, ShowForAction, destroy.
#include "src/actions/StatusChanges.h"

#include <wx/dialog.h>

#include <vector>

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class CChangeStatusDlg : public wxDialog
{
public:
    enum
    {
        ID_COMMENT = 10031,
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
    bool ApplyStatusChange(const std::vector<int>& rows, bool preprint);
    void UpdateListRow(const std::vector<int>& rows);
    bool WriteHistoryRows(const std::vector<int>& rows, bool withoutComment);

    CChangeStatusModel& Model() { return m_model; }
    wxChoice* GetStatusChoice() const { return m_status; }
    wxTextCtrl* GetComment() const { return m_comment; }
    wxButton* GetOkButton() const { return m_ok; }
    wxStaticText* GetCounter() const { return m_counter; }
    wxStaticText* GetAdLabel() const { return m_adLabel; }

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnStatusChoice(wxCommandEvent& event);
    void OnCommentText(wxCommandEvent& event);
    /// The controls follow the model.
    void ShowModelState();

    CChangeStatusModel m_model;
    wxChoice* m_status = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
    wxStaticText* m_adLabel = nullptr;
    wxStaticText* m_counter = nullptr;

    wxDECLARE_EVENT_TABLE();
};
