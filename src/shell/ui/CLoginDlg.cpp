#include "src/shell/ui/CLoginDlg.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/shell/ui/KeepSizeWhenShown.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/StoredText.h"

#include "Common/Base/Prompt.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Base/SessionState.h"
#include "src/shell/CLoginModel.h"
#include "src/shell/ui/CApp.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

namespace
{
/// What may be typed as user name or password.
constexpr unsigned long kLoginTextLimit = 100;

wxImage BackgroundImage()
{
    return LoadProgramImage("logg_in.jpg");
}
enum
{
    ID_WEBSERVICE = 1002
};

wxSize DialogSize()
{
    const wxImage image = BackgroundImage();
    int width = 300;
    int height = 150;
    if (image.IsOk())
    {
        width = std::max(width, image.GetWidth());
        height = std::max(height, image.GetHeight());
    }
    return wxSize(width, height);
}

CFieldLabel* Label(wxWindow* parent, const wxString& text, const wxPoint& at)
{
    auto* label = new CFieldLabel(parent, wxID_STATIC, text, at, wxSize(75, 20));
    label->SetBackgroundColour(wxColour(59, 59, 59));
    label->SetForegroundColour(*wxWHITE);
    return label;
}

/// The stated size, or more where this toolkit's font and frame need it.
wxSize AtLeast(const wxSize& stated, wxWindow* control)
{
    const wxSize best = control->GetBestSize();
    return wxSize(std::max(stated.x, best.x), std::max(stated.y, best.y));
}

/// The stated size, or a button's text with 6 pixels of room on each side:
/// an exact-fit button's best width leaves its text touching its frame.
wxSize ButtonAtLeast(const wxSize& stated, wxButton* button)
{
    const wxSize size = AtLeast(stated, button);
    const int text = button->GetTextExtent(wxStripMenuCodes(button->GetLabel())).x;
    return wxSize(std::max(size.x, text + 12), size.y);
}

/// Places the controls at their stated places and sizes, anchored at the
/// bottom-right corner (w x h). A control whose text needs more room grows,
/// and what stands to its left moves left, so that nothing is cut off and
/// the right margin stays 20 pixels.
void FitToText(const wxSize& size, CFieldLabel* const labels[2], wxTextCtrl* const fields[2], wxCheckBox* remember,
               wxButton* login, wxButton* cancel, wxButton* webservice)
{
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    const int right = w - 20;
    int fieldWidth = 120;
    for (wxTextCtrl* field : {fields[0], fields[1]})
        fieldWidth = std::max(fieldWidth, field->GetBestSize().x);
    const int fieldX = std::min(w - 140, right - fieldWidth);
    int labelWidth = 75;
    for (int i = 0; i < 2; ++i)
        labelWidth = std::max(labelWidth, labels[i]->GetBestSize().x);
    const int labelX = std::min(w - 220, fieldX - 5 - labelWidth);
    const int rows[] = {h - 150, h - 120};
    for (int i = 0; i < 2; ++i)
    {
        const wxSize field = AtLeast(wxSize(fieldWidth, 20), fields[i]);
        const wxSize label = AtLeast(wxSize(labelWidth, 20), labels[i]);
        fields[i]->SetSize(fieldX, rows[i], field.x, field.y);
        // The label stands level with the middle of its field.
        labels[i]->SetSize(labelX, rows[i] + std::max(0, (field.y - label.y) / 2), label.x, label.y);
    }
    const wxSize box = AtLeast(wxSize(120, 20), remember);
    remember->SetSize(std::min(fieldX, right - box.x), h - 90, box.x, box.y);
    const wxSize cancelSize = ButtonAtLeast(wxSize(55, 20), cancel);
    const wxSize loginSize = ButtonAtLeast(wxSize(55, 20), login);
    const wxSize webSize = ButtonAtLeast(wxSize(70, 20), webservice);
    const int cancelX = right - cancelSize.x;
    const int loginX = std::min(w - 140, cancelX - 10 - loginSize.x);
    const int webX = std::min(w - 220, loginX - 10 - webSize.x);
    cancel->SetSize(cancelX, h - 60, cancelSize.x, cancelSize.y);
    login->SetSize(loginX, h - 60, loginSize.x, loginSize.y);
    webservice->SetSize(webX, h - 60, webSize.x, webSize.y);
}
}  // namespace

wxBEGIN_EVENT_TABLE(CLoginDlg, wxDialog)
    EVT_ERASE_BACKGROUND(CLoginDlg::OnEraseBackground)
    EVT_PAINT(CLoginDlg::OnPaint)
    EVT_BUTTON(ID_WEBSERVICE, CLoginDlg::OnWebservice)
    EVT_BUTTON(wxID_OK, CLoginDlg::OnLogin)
    EVT_BUTTON(wxID_CANCEL, CLoginDlg::OnCancel)
wxEND_EVENT_TABLE()

CLoginDlg::CLoginDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Kestrovan Login"), wxDefaultPosition, DialogSize(),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    const wxIcon icon = LoadProgramIcon("kestrova.ico");
    if (icon.IsOk())
        SetIcon(icon);
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    // The fixed layout is measured from the image's size, not the client area.
    const wxSize size = DialogSize();
    SetInsideSize(this, size);
    KeepSizeWhenShown(this, size);
    const int w = size.GetWidth();
    const int h = size.GetHeight();

    CFieldLabel* const labels[2] = {Label(this, _("Username:"), wxPoint(w - 220, h - 150)),
                                     Label(this, _("Password:"), wxPoint(w - 220, h - 120))};
    const CReadPrefs* prefs = CReadPrefs::Instance();
    m_user = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(w - 140, h - 150), wxSize(120, 20));
    m_user->SetMaxLength(kLoginTextLimit);
    m_password =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(w - 140, h - 120), wxSize(120, 20), wxTE_PASSWORD);
    m_password->SetMaxLength(kLoginTextLimit);
    labels[0]->Names(m_user);
    labels[1]->Names(m_password);
    m_remember = new wxCheckBox(this, wxID_OK, _("Remember Password"), wxPoint(w - 140, h - 90), wxSize(120, 20));
    m_remember->SetBackgroundColour(wxColour(59, 59, 59));
    m_remember->SetForegroundColour(*wxWHITE);
    // Buttons as tight as their labels: this toolkit's default button is
    // wider than the three of them fit side by side.
    m_login = new wxButton(this, wxID_OK, _("Login"), wxPoint(w - 140, h - 60), wxSize(55, 20), wxBU_EXACTFIT);
    m_login->SetDefault();
    auto* cancel =
        new wxButton(this, wxID_CANCEL, _("&Cancel"), wxPoint(w - 75, h - 60), wxSize(55, 20), wxBU_EXACTFIT);
    auto* webservice =
        new wxButton(this, ID_WEBSERVICE, "WebService", wxPoint(w - 220, h - 60), wxSize(70, 20), wxBU_EXACTFIT);
    wxTextCtrl* const fields[2] = {m_user, m_password};
    FitToText(size, labels, fields, m_remember, m_login, cancel, webservice);

    if (prefs)
    {
        ShowStoredText(m_user, kLoginTextLimit, prefs->GetLoginName());
        ShowStoredText(m_password, kLoginTextLimit, prefs->GetStoredPassword());
        m_remember->SetValue(prefs->IsPasswordRemembered());
    }
    CentreOnScreen();
}

int CLoginDlg::Run()
{
    // The first field the user has to fill: at a first login, the user name.
    if (m_user->GetValue().empty())
        m_user->SetFocus();
    else if (m_password->GetValue().empty())
        m_password->SetFocus();
    const int result = ShowModal();
    if (result == wxID_OK && !CLoginModel::HasServiceAddress())
        return wxID_CANCEL;
    return result == wxID_OK ? wxID_OK : wxID_CANCEL;
}

bool CLoginDlg::Logon()
{
    switch (CLoginModel::Logon(m_user->GetValue(), m_password->GetValue()))
    {
    case CLoginModel::Outcome::Accepted:
        return true;
    case CLoginModel::Outcome::EmptyUser:
        m_user->SetFocus();
        return false;
    case CLoginModel::Outcome::EmptyPassword:
    case CLoginModel::Outcome::PasswordNotAscii:
        m_password->SetFocus();
        return false;
    default:
        return false;
    }
}

void CLoginDlg::OnEraseBackground(wxEraseEvent& event)
{
    const wxImage image = event.GetDC() ? BackgroundImage() : wxImage();
    if (!image.IsOk())
    {
        event.Skip();
        return;
    }
    event.GetDC()->DrawBitmap(wxBitmap(image), 0, 0, false);
}

void CLoginDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxString text = VersionText.Get();
    dc.SetTextForeground(*wxWHITE);
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, GetClientSize().GetWidth() - extent.GetWidth() - 20, 95);
}

void CLoginDlg::OnWebservice(wxCommandEvent&)
{
    if (!m_login->IsEnabled())
        return;
    wxTextEntryDialog entry(this, _("Webservice URL or IP Address of Kestrovan Login Service :"), "Webservice",
                            CLoginModel::GetServiceAddress(), wxOK | wxCANCEL | wxCENTRE);
    entry.ShowModal();
    CLoginModel::SetServiceAddress(entry.GetValue());
}

void CLoginDlg::OnLogin(wxCommandEvent& event)
{
    // The remember box shares the Login button's id; only the button logs on.
    if (event.GetEventObject() != m_login)
        return;
    m_login->Disable();
    if (!CLoginModel::HasServiceAddress())
    {
        ShowMessage(_("No Webservice URL Found"), "Message", wxOK | wxCENTRE);
        m_login->Enable();
        return;
    }
    if (!Logon())
    {
        m_login->Enable();
        return;
    }
    CLoginModel::KeepLogin(m_password->GetValue(), m_remember->GetValue());
    EndModal(wxID_OK);
}

void CLoginDlg::OnCancel(wxCommandEvent&)
{
    if (CApp* app = CApp::Get())
        app->SetStartupAborted(true);
    EndModal(wxID_CANCEL);
}
