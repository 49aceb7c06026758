/*
 * Builds a small modal form that takes a search name and a folder, and keeps asking until the name
 * passes the shared rule or the user cancels. FillFolders has to run before AskName, since the
 * constructor leaves the folder list empty. AskName reads both controls after each OK; they live
 * as long as the dialog does, so the typed text survives a refused name.
 */
#include "src/search/ui/CSaveSearchDlg.h"

#include "Common/Base/Prompt.h"
#include "src/search/SaveSearchModel.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/ImageLoading.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
enum
{
    ID_SEARCH_NAME = 10031,
    ID_FOLDERS = 10000,
    ID_OK = 5100,
    ID_CANCEL = 5101
};
}  // namespace

wxBEGIN_EVENT_TABLE(CSaveSearchDlg, wxDialog)
    EVT_BUTTON(ID_OK, CSaveSearchDlg::OnOk)
wxEND_EVENT_TABLE()

CSaveSearchDlg::CSaveSearchDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Save Search"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    const wxIcon icon = LoadProgramIcon("kestrova.ico");
    if (icon.IsOk())
        SetIcon(icon);

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_name = new wxTextCtrl(this, ID_SEARCH_NAME);
    top->Add(LabelFor(m_name, _("Enter a Search Name :")), 0, wxALL, 5);
    m_name->SetMaxLength(25);
    top->Add(m_name, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_folders = new wxChoice(this, ID_FOLDERS);
    row->Add(LabelFor(m_folders, _("Production Group : ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(m_folders, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* ok = new wxButton(this, ID_OK, _("&OK"));
    ok->SetDefault();
    row->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, ID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxEXPAND);
    // The buttons' ids are not the toolkit's standard ones: name their roles.
    SetAffirmativeId(ID_OK);
    SetEscapeId(ID_CANCEL);
    SetSizerAndFit(top);
    Centre();
}

void CSaveSearchDlg::OnOk(wxCommandEvent& event)
{
    // Skipping passes the click on to wxDialog, which ends the modal loop with ID_OK as the
    // affirmative id. Without it the dialog would stay open.
    event.Skip();
}

void CSaveSearchDlg::FillFolders(const wxString& proposedFolder)
{
    m_folders->Clear();
    for (const wxString& folder : SaveDialogFolders(proposedFolder))
        m_folders->Append(folder);
    // With the first folder preselected, AskName has an entry to read even if the user never
    // touches the list.
    m_folders->SetSelection(0);
}

void CSaveSearchDlg::AskName(wxString& folder, wxString& name)
{
    for (;;)
    {
        // Only ID_OK counts as consent, so Escape and the close box end up here too.
        if (ShowModal() != ID_OK)
        {
            name.clear();
            return;
        }
        folder = m_folders->GetStringSelection();
        name = m_name->GetValue();
        if (IsValidSearchName(name))
            return;
        // The typed text stays for the user to mend.
        ShowMessage(InvalidSearchNameMessage(), _("Search Error"), wxOK | wxICON_ERROR);
    }
}
