#pragma once
/// "Reset Password": asks for a contact's new password twice; the caller
/// sends it.
#include <wx/dialog.h>

class wxTextCtrl;

class CResetPasswordDlg : public wxDialog
{
public:
    explicit CResetPasswordDlg(wxWindow* parent);
    /// Runs the dialog; the new password, or empty after Cancel or entries
    /// that were missing or different (the user is told).
    wxString GetPassword();

    wxTextCtrl* GetNewPasswordField() const { return m_password; }
    wxTextCtrl* GetReEnterField() const { return m_again; }

private:
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_again = nullptr;
};
