#pragma once
/// One history entry of an ad in full: when, who, from which work station,
/// the action, the statuses before and after, and the whole comment. The
/// History page opens it for the entry the user picks; the print list opens
/// it for an ad's newest comment with "Mark As Read" offered.
#include "Common/Db/CHistoryRow.h"
#include "Common/Db/ShownCopy.h"
#include "src/lists/AdReference.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CCommentDetailDlg : public wxDialog
{
public:
    explicit CCommentDetailDlg(wxWindow* parent);

    /// Fills the dialog from the entry and runs it modally. The "Mark As
    /// Read" box shows only for an ad to mark (`adToMark`; no ad: hidden),
    /// whose comments the window shows as `shown` says.
    /// Returns the modal result.
    int ShowComments(const CHistoryRow& row, const AdReference& adToMark, CShownCopy shown);
    /// The user ticked "Mark As Read"; OK then clears the ad's new-comment
    /// marker in the database.
    bool IsMarkAsReadTicked() const;
    /// OK cleared the marker: the list clears its row's.
    bool MarkedAsRead() const { return m_markedAsRead; }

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
    AdReference m_adToMark;
    CShownCopy m_shown;
    bool m_markedAsRead = false;

    wxDECLARE_EVENT_TABLE();
};
