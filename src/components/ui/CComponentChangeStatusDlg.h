#pragma once
/// The status dialog of the components pane: a status and a comment for the
/// selected components. "Mark Art Usable" records the change and resets the
/// components' attribute; "Reactivate" also brings archived components back.
/// After a recorded change the listeners (the pane) get command 8888 with
/// the chosen status's name.
#include "src/Dialogs/MultilineLimit.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/WriteResult.h"
#include "src/components/ComponentStatusChange.h"

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class CComponentChangeStatusDlg : public wxDialog
{
public:
    enum Mode
    {
        kNormal = 0,
        kReactivate = 1
    };

    CComponentChangeStatusDlg(wxWindow* parent, std::vector<wxWindow*> listeners);

    void SetActionTexts(const wxString& title, const wxString& actionName, bool okEnabledAtStart);
    /// Prepares the controls for the pane's selection and shows the dialog
    /// modally; -1 without a components pane, else wxID_OK or 1 (Cancel).
    int RunForSelection(const wxString& comment, int mode);
    /// Records the change of `ids` to `statusName` and the mode's follow-up;
    /// false when either could not be written (`record` tells which), or
    /// nothing was because the rows are not what is stored or what is stored
    /// could not be read (`check`, which told the user).
    bool ApplyStatusChange(const std::vector<wxString>& ids, wxString statusName, const wxString& comment,
                           WriteResult& record, ShownCheck& check);

    wxChoice* StatusChoice() const { return m_status; }
    wxTextCtrl* Comments() const { return m_comments; }
    wxStaticText* NameLabel() const { return m_name; }
    wxButton* OkButton() const { return m_ok; }

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnStatusChoice(wxCommandEvent& event);
    void OnCommentsChanged(wxCommandEvent& event);
    /// The id kept with the chosen status; -1 for none.
    int32_t ChosenStatusId() const;

    wxChoice* m_status = nullptr;
    wxTextCtrl* m_comments = nullptr;
    CMultilineLimit m_commentLimit;
    wxStaticText* m_name = nullptr;
    wxButton* m_ok = nullptr;
    wxString m_initialStatus;
    wxString m_title;
    wxString m_actionName = "Change Status";
    bool m_okAtStart = false;
    bool m_reactivate = false;
    std::vector<wxWindow*> m_listeners;
    std::vector<int32_t> m_statusIds;

    wxDECLARE_EVENT_TABLE();
};
