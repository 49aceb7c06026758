#pragma once
/// One history entry of an ad in full: when, who, from which work station,
/// the action, the statuses before and after, and the whole comment. The
/// History page opens it for the entry the user picks; the print list opens
/// it for an ad's newest comment with "Mark As Read" offered.
#include "Common/Db/CHistoryRow.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CCommentDetailDlg : public wxDialog
{
public:
    explicit CCommentDetailDlg(wxWindow* parent);

    /// Fills the dialog from the entry and runs it modally; the "Mark As Read"
    /// box shows only when asked for. Returns the modal result.
    int ShowComments(const CHistoryRow& row, bool markAsRead);
    /// The user ticked "Mark As Read"; OK then clears the selected print
    /// row's new-comment marker.
    bool IsMarkAsReadTicked() const;

private:
    void OnOK(wxCommandEvent& event);

    wxStaticText* m_time = nullptr;
    wxStaticText* m_user = nullptr;
    wxStaticText* m_workStation = nullptr;
    wxStaticText* m_action = nullptr;
    wxStaticText* m_previousStatus = nullptr;
    wxStaticText* m_newStatus = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxCheckBox* m_markAsRead = nullptr;

    wxDECLARE_EVENT_TABLE();
};
