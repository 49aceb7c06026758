/*
 * Lets the user pick one saved version of an ad and puts its files back after a question. Run
 * stores the ad and fills the list; in the modal loop choosing a version enables OK, and OK asks
 * and hands the ad, the version and m_history to RevertToVersion. Run's true means only that the
 * dialog ended with OK, which it also does when the question is answered No.
 */
#include "src/Dialogs/CReverttoVersionDlg.h"
#include "Common/DialogCommon/ControlNames.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
enum
{
    ID_AD_NUMBER = 10084,
    ID_VERSIONS = 10085,
    ID_VERSION_LABEL = 5105
};
}  // namespace

wxBEGIN_EVENT_TABLE(CReverttoVersionDlg, wxDialog)
    EVT_CHOICE(ID_VERSIONS, CReverttoVersionDlg::OnVersionChoice)
    EVT_BUTTON(wxID_OK, CReverttoVersionDlg::OnOK)
wxEND_EVENT_TABLE()

CReverttoVersionDlg::CReverttoVersionDlg(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title.empty() ? _("Revert to Version") : title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_history(DatabaseRevertHistory([](const CHistoryRow& row) {
          // The History page shows the new entry on top while it is shown.
          if (const auto history = HistoryPage())
              history->InsertLatestHistoryRow(row);
      }))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(new CPlainText(this, ID_AD_NUMBER, "Adnumber: "), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Shares its id with the caption before it, so a search by id would find the caption: the
    // value is reached through m_adNumber.
    m_adNumber = new CPlainText(this, ID_AD_NUMBER, wxEmptyString);
    numberRow->Add(m_adNumber, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(numberRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* versionRow = new wxBoxSizer(wxHORIZONTAL);
    auto* versionLabel = new CFieldLabel(this, ID_VERSION_LABEL, "Select Version to Revert :");
    versionRow->Add(versionLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_versions = new wxChoice(this, ID_VERSIONS, wxDefaultPosition, wxSize(200, -1));
    versionLabel->Names(m_versions);
    versionRow->Add(m_versions, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(versionRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    m_cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->Add(m_ok, 0, wxRIGHT, 5);
    buttons->Add(m_cancel, 0);
    top->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    m_ok->Disable();
    SetSizerAndFit(top);
    Centre();
}

bool CReverttoVersionDlg::Run(int selectedCount, const CRevertAd& ad)
{
    // A count of 0 or 2 leaves before the stored ad or the list is touched, with the same false as
    // a cancelled dialog.
    if (selectedCount != 1)
        return false;
    m_ad = ad;
    ListVersions();
    return ShowModal() == wxID_OK;
}

void CReverttoVersionDlg::ListVersions()
{
    // Refilling the list drops the selection without a choice event, so OnVersionChoice would not
    // disable OK.
    m_ok->Disable();
    m_adNumber->SetLabel(m_ad.adNumber);
    m_versions->Clear();
    for (const wxString& version : ListVersionFolders(m_ad.adFolder, m_ad.adNumber))
        m_versions->Append(version);
    Layout();
}

void CReverttoVersionDlg::OnVersionChoice(wxCommandEvent&)
{
    m_ok->Disable();
    if (!m_versions->GetStringSelection().empty())
        m_ok->Enable();
}

void CReverttoVersionDlg::OnOK(wxCommandEvent& event)
{
    const wxString version = m_versions->GetStringSelection();
    // Returning without Skip keeps wxDialog's own OK handling from running, so the dialog stays
    // open.
    if (version.empty())
        return;
    const wxString question =
        _("Version Selected:  ") + version + "\n" + _("Are you sure to revert to selected Version?");
    if (AskYesNo(question, _("Revert version message"), wxYES_NO))
    {
        // The number is replaced in a copy; m_ad stays as Run stored it.
        CRevertAd ad = m_ad;
        // The files named like the label's ad number are the ad's.
        ad.adNumber = m_adNumber->GetLabel();
        RevertToVersion(ad, version, m_history);
    }
    // Either answer ends the dialog with OK.
    event.Skip();
}
