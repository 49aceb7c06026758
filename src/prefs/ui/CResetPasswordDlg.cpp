#include "src/prefs/ui/CResetPasswordDlg.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "src/dialogmodels/PasswordRules.h"
#include "src/prefs/EproofAdmin.h"

#include <wx/button.h>
#include <wx/icon.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CResetPasswordDlg::CResetPasswordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Reset Password"), wxDefaultPosition, wxSize(280, 130),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    const wxIcon icon = LoadProgramIcon("kestrova.ico");
    if (icon.IsOk())
        SetIcon(icon);
    new wxStaticText(this, wxID_STATIC, _("Enter New Password :"), wxPoint(10, 20), wxSize(120, -1));
    m_password = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(135, 20), wxSize(120, -1), wxTE_PASSWORD);
    new wxStaticText(this, wxID_STATIC, _("Re-Enter Password :"), wxPoint(10, 40), wxSize(120, -1));
    m_again = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(135, 40), wxSize(120, -1), wxTE_PASSWORD);
    m_password->SetMaxLength(30);
    m_again->SetMaxLength(30);
    new wxButton(this, wxID_OK, _("&OK"), wxPoint(85, 70), wxSize(80, -1));
    new wxButton(this, wxID_CANCEL, _("&Cancel"), wxPoint(175, 70), wxSize(80, -1));
    Centre(wxBOTH);
}

wxString CResetPasswordDlg::GetPassword()
{
    if (ShowModal() != wxID_OK)
        return wxString();
    if (!EproofAdmin::PasswordEntriesMatch(m_password->GetValue(), m_again->GetValue()))
    {
        ShowMessage(_("Password values not entered correctly."), _("Error"), wxOK);
        return wxString();
    }
    // Any other character would reach the service as "_".
    if (!IsSevenBitPassword(m_password->GetValue()))
    {
        ShowMessage(NonAsciiPasswordMessage(), _("Error"), wxOK | wxICON_ERROR);
        return wxString();
    }
    return m_password->GetValue();
}
