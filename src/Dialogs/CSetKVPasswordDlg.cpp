/*
 * Takes a new password in two fields, checks it and hands it to m_resetter. Run files the id as
 * the user's or the contact's, and a non-empty m_userId is what later selects the policy and the
 * own-password call. A broken rule clears both fields, while a failed reset keeps them. Success
 * ends with wxID_CANCEL, so Run's result does not tell it from Cancel.
 */
#include "src/Dialogs/CSetKVPasswordDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/DialogCommon/ToolkitSizes.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
enum
{
    ID_FIRST_PASSWORD = 10961,
    ID_SECOND_PASSWORD = 10962,
    ID_PASSWORD_OK = 10963
};
}  // namespace

wxBEGIN_EVENT_TABLE(CSetKVPasswordDlg, wxDialog)
    EVT_BUTTON(ID_PASSWORD_OK, CSetKVPasswordDlg::OnOK)
    EVT_TEXT(ID_FIRST_PASSWORD, CSetKVPasswordDlg::OnPasswordTextChanged)
wxEND_EVENT_TABLE()

CSetKVPasswordDlg::CSetKVPasswordDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Password Dialog"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_policy(CPasswordPolicy::Loaded()),
      m_resetter(SetPasswordThroughService)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_first = new wxTextCtrl(this, ID_FIRST_PASSWORD, wxEmptyString, wxDefaultPosition, wxSize(175, -1),
                             wxTE_PASSWORD);
    column->Add(LabelFor(m_first, _("Enter Password")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    column->Add(m_first, 0, wxALL, 5);
    column->Add(5, 5);
    m_second = new wxTextCtrl(this, ID_SECOND_PASSWORD, wxEmptyString, wxDefaultPosition, wxSize(175, -1),
                              wxTE_PASSWORD);
    column->Add(LabelFor(m_second, _("Re-Enter Password")), 0, wxLEFT | wxRIGHT, 5);
    column->Add(m_second, 0, wxALL, 5);
    m_message = new CPlainText(this, wxID_STATIC, wxEmptyString);
    m_message->SetForegroundColour(*wxRED);
    column->Add(m_message, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // With an id other than wxID_OK, wxDialog's own OK handling stays out, and only OnOK decides
    // when the dialog closes.
    m_ok = new wxButton(this, ID_PASSWORD_OK, _("OK"));
    buttons->Add(m_ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(column);
    FitToTitle();
    CentreOnParent();
}

int CSetKVPasswordDlg::Run(const wxString& id, bool ownPassword)
{
    FitToTitle();
    CentreOnParent();
    (ownPassword ? m_userId : m_contactId) = id;
    return ShowModal();
}

// A title 120 pixels wide asks for a width of 220; the -1 sets no height.
void CSetKVPasswordDlg::FitToTitle()
{
    // The window manager's title bar shows the title beside its buttons.
    FitToSizer(this, wxSize(GetTextExtent(GetTitle()).x + 100, -1));
}

void CSetKVPasswordDlg::ShowRuleMessage(const wxString& message)
{
    m_message->SetLabel(message);
    FitToTitle();
}

bool CSetKVPasswordDlg::CheckPasswordRules()
{
    // The leading :: is needed: the member of the same name hides the free function.
    const wxString message =
        ::CheckPasswordRules(m_first->GetValue(), m_second->GetValue(), !m_userId.empty(), m_policy);
    if (message.empty())
        return true;
    ShowRuleMessage(message);
    return false;
}

void CSetKVPasswordDlg::OnOK(wxCommandEvent&)
{
    // An entry that trims to nothing ends here without a message, though its blanks had enabled
    // OK.
    const wxString password = TrimTrailing(m_first->GetValue());
    if (password.empty())
        return;
    const auto tryAgain = [this] {
        m_ok->Enable();
        // SetValue sends a text event, so emptying this field disables OK again through
        // OnPasswordTextChanged, until something is typed.
        m_first->SetValue(wxString());
        m_second->SetValue(wxString());
        m_first->SetFocus();
    };
    if (!CheckPasswordRules())
    {
        tryAgain();
        return;
    }
    // Any other character would reach the service as "_": a password the
    // user could never type again.
    if (!IsSevenBitPassword(password))
    {
        ShowRuleMessage(NonAsciiPasswordMessage());
        tryAgain();
        return;
    }
    // A second click can't start another reset while this one runs.
    m_ok->Disable();
    ShowRuleMessage(wxString());
    const bool own = !m_userId.empty();
    const wxString& id = own ? m_userId : m_contactId;
    if (id.empty())
        return;
    if (m_resetter(id, password, own))
    {
        EndModal(wxID_CANCEL);
        return;
    }
    // The entries stay for another try; the resetter told why.
    m_ok->Enable();
}

void CSetKVPasswordDlg::OnPasswordTextChanged(wxCommandEvent&)
{
    // Only the first field counts here; a differing second one is left to the check on OK.
    m_ok->Enable(!m_first->GetValue().empty());
}
