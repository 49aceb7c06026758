#include "src/shell/ui/CLogPathDlg.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/ImageLoading.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

namespace
{
enum
{
    ID_SAVE = 100,
    ID_CANCEL_BUTTON = 101,
    ID_CHOOSE_FOLDER = 102,
    ID_PATH = 103
};

wxBitmap FolderImage()
{
    return LoadProgramBitmap("Choosefolder.gif", 16);
}
}  // namespace

wxBEGIN_EVENT_TABLE(CLogPathDlg, wxDialog)
    EVT_BUTTON(ID_SAVE, CLogPathDlg::OnSave)
    EVT_BUTTON(ID_CANCEL_BUTTON, CLogPathDlg::OnCancelButton)
    EVT_BUTTON(ID_CHOOSE_FOLDER, CLogPathDlg::OnChooseFolder)
wxEND_EVENT_TABLE()

CLogPathDlg::CLogPathDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Log Path"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = GroupSizer(wxVERTICAL, this, _("Select Log Path"));
    top->Add(box, 0, wxALL | wxEXPAND, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    box->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    auto* label = new CFieldLabel(this, wxID_STATIC, _("Log Path"), wxDefaultPosition, wxSize(50, -1));
    label->SetMinSize(label->GetBestSize());
    row->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_path = new wxTextCtrl(this, ID_PATH, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    label->Names(m_path);
    row->Add(m_path, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_folderButton = new wxBitmapButton(this, ID_CHOOSE_FOLDER, FolderImage(), wxDefaultPosition, wxDefaultSize,
                                        wxBU_AUTODRAW | wxBU_EXACTFIT);
    NameControl(m_folderButton, _("Choose Folder"));
    row->Add(m_folderButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxALL | wxEXPAND, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_save = new wxButton(this, ID_SAVE, _("Save"));
    // Enter in the path saves it, as in every other dialog.
    m_save->SetDefault();
    buttons->Add(m_save, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    m_cancel = new wxButton(this, ID_CANCEL_BUTTON, _("&Cancel"));
    buttons->Add(m_cancel, 0, wxALIGN_CENTER_VERTICAL, 5);
    SetEscapeId(ID_CANCEL_BUTTON);
    SetSizerAndFit(top);
    CentreOnParent();
}

int CLogPathDlg::Run(std::pair<wxString, wxString>& values)
{
    m_folderAtEntry = values.first;
    m_path->SetValue(values.first);
    const int result = ShowModal();
    if (result == wxID_OK)
        values.first = m_path->GetValue();
    return result;
}

void CLogPathDlg::OnSave(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void CLogPathDlg::OnCancelButton(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}

void CLogPathDlg::OnChooseFolder(wxCommandEvent&)
{
    wxDirDialog chooser(this, _("Select Path"), m_path->GetValue(), wxDD_DEFAULT_STYLE);
    if (chooser.ShowModal() == wxID_OK)
        m_path->SetValue(chooser.GetPath());
}
