#include "src/prefs/ui/CResetPasswordDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "src/dialogmodels/PasswordRules.h"
#include "src/prefs/EproofAdmin.h"

#include <wx/button.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CResetPasswordDlg::CResetPasswordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Reset Password"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    const wxIcon icon = LoadProgramIcon("kestrova.ico");
    if (icon.IsOk())
        SetIcon(icon);
    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    fields->AddGrowableCol(1);
    m_password = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(160, -1), wxTE_PASSWORD);
    fields->Add(LabelFor(m_password, _("Enter New Password :")), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_password, 1, wxEXPAND);
    m_again = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(160, -1), wxTE_PASSWORD);
    fields->Add(LabelFor(m_again, _("Re-Enter Password :")), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_again, 1, wxEXPAND);
    m_password->SetMaxLength(30);
    m_again->SetMaxLength(30);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(fields, 0, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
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
