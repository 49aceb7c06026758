#pragma once
/// The layout and comment handling shared by the Assign Priority and Change
/// Production Method dialogs: the ad's number, a comment of at most 255
/// characters with its byte counter, one choice and OK / Cancel. OK starts
/// disabled; each dialog enables it by its own rule.
#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class CChoiceCommentDlg : public wxDialog
{
public:
    enum
    {
        ID_COMMENT = 10002,
        ID_CHOICE = 10003
    };
    /// The controls' ids, for a dialog of this layout with ids of its own.
    struct ControlIds
    {
        int comment = ID_COMMENT;
        int choice = ID_CHOICE;
        int adLabel = wxID_STATIC;
        int counter = wxID_STATIC;
    };

    wxChoice* GetChoice() const { return m_choice; }
    wxTextCtrl* GetComment() const { return m_comment; }
    wxButton* GetOkButton() const { return m_ok; }
    wxStaticText* GetCounter() const { return m_counter; }
    wxStaticText* GetAdLabel() const { return m_adLabel; }

protected:
    /// `choiceLabel` names the choice ("Priority", "Prod Method").
    CChoiceCommentDlg(wxWindow* parent, const wxString& caption, const wxString& choiceLabel);
    CChoiceCommentDlg(wxWindow* parent, const wxString& caption, const wxString& choiceLabel, const ControlIds& ids);

    void OnCommentText(wxCommandEvent& event);

    wxChoice* m_choice = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
    wxStaticText* m_adLabel = nullptr;
    wxStaticText* m_counter = nullptr;

    wxDECLARE_EVENT_TABLE();
};
