#pragma once
/// "Password Dialog": asks for a new password twice and sets it through the
/// service, either the logged-in user's own (under the password policy) or
/// a contact person's (without it). Rule violations show in red inside the
/// dialog.
#include "src/dialogmodels/PasswordRules.h"

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CSetKVPasswordDlg : public wxDialog
{
public:
    /// Sets the password of `id` (`ownPassword`: the user's own); true when
    /// the dialog is done: the service confirmed it, or it got no answer
    /// and the user was told that the outcome is not known. False: not set,
    /// and the user was told why (SetPasswordThroughService).
    using Resetter = std::function<bool(const wxString& id, const wxString& password, bool ownPassword)>;

    explicit CSetKVPasswordDlg(wxWindow* parent);

    /// Runs the dialog for the user `id` (`ownPassword` true, with the
    /// policy) or for the contact person `id`; returns the modal result.
    int Run(const wxString& id, bool ownPassword);

    /// How the password is set (tests answer without a service).
    void SetResetter(Resetter resetter) { m_resetter = std::move(resetter); }
    void SetPolicy(const CPasswordPolicy& policy) { m_policy = policy; }

    /// The entries as the policy sees them; false shows the message.
    bool CheckPasswordRules();

    wxTextCtrl* GetFirstField() const { return m_first; }
    wxTextCtrl* GetSecondField() const { return m_second; }
    wxButton* GetOkButton() const { return m_ok; }
    wxStaticText* GetMessageLabel() const { return m_message; }

    void OnOK(wxCommandEvent& event);
    void OnPasswordTextChanged(wxCommandEvent& event);

private:
    void FitToTitle();
    void ShowRuleMessage(const wxString& message);

    wxTextCtrl* m_first = nullptr;
    wxTextCtrl* m_second = nullptr;
    wxButton* m_ok = nullptr;
    wxStaticText* m_message = nullptr;
    wxString m_contactId;
    wxString m_userId;
    CPasswordPolicy m_policy;
    Resetter m_resetter;

    wxDECLARE_EVENT_TABLE();
};
