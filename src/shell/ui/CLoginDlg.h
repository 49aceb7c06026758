#pragma once
/// The login dialog every run starts with: user name, password, the
/// remember-password box and the service address behind "WebService". The
/// checks live in CLoginModel.
#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

class CLoginDlg : public wxDialog
{
public:
    explicit CLoginDlg(wxWindow* parent);

    /// Runs the dialog modally: wxID_OK after an accepted login, otherwise
    /// wxID_CANCEL (also when no service address is known).
    int Run();
    /// Checks the fields and logs on; false keeps the dialog open.
    bool Logon();

    wxTextCtrl* GetUserField() const { return m_user; }
    wxTextCtrl* GetPasswordField() const { return m_password; }
    wxCheckBox* GetRememberBox() const { return m_remember; }
    wxButton* GetLoginButton() const { return m_login; }

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnWebservice(wxCommandEvent& event);
    void OnLogin(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxCheckBox* m_remember = nullptr;
    wxButton* m_login = nullptr;

    wxDECLARE_EVENT_TABLE();
};
