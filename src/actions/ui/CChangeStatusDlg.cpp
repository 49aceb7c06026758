#include "src/actions/ui/CChangeStatusDlg.h"

#include "src/actions/ui/CChoiceCommentDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CChangeStatusDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CChangeStatusDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CChangeStatusDlg::OnCancel)
    EVT_CHOICE(CChangeStatusDlg::ID_STATUS, CChangeStatusDlg::OnStatusChoice)
    EVT_TEXT(CChangeStatusDlg::ID_COMMENT, CChangeStatusDlg::OnCommentText)
wxEND_EVENT_TABLE()
// clang-format on

CChangeStatusDlg::CChangeStatusDlg(wxWindow* parent, const wxString& title, const wxString& actionName)
    : wxDialog(parent, wxID_ANY, title.empty() ? _("Change Status") : title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_model(actionName, CChangeStatusModel::ChoiceStatusNames())
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* adRow = new wxBoxSizer(wxHORIZONTAL);
    adRow->Add(new wxStaticText(this, wxID_STATIC, _("Enter Comments for Ad :")), 0, wxALIGN_CENTER_VERTICAL);
    m_adLabel = new wxStaticText(this, ID_AD_LABEL, wxString());
    adRow->Add(m_adLabel, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(adRow, 0, wxALL | wxEXPAND, 5);

    m_comment = new wxTextCtrl(this, ID_COMMENT, wxString(), wxDefaultPosition, wxSize(280, 80), wxTE_MULTILINE);
    top->Add(m_comment, 1, wxLEFT | wxRIGHT | wxEXPAND, 5);
    m_counter = new wxStaticText(this, ID_COUNTER, _("0/255"));
    top->Add(m_counter, 0, wxLEFT | wxRIGHT | wxTOP, 5);

    auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
    statusRow->Add(new wxStaticText(this, wxID_STATIC, _("Ad status:")), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    m_status = new wxChoice(this, ID_STATUS);
    for (const wxString& name : m_model.GetStatusNames())
        m_status->Append(name);
    statusRow->Add(m_status, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(statusRow, 0, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    m_cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->Add(m_ok, 0, wxRIGHT, 5);
    buttons->Add(m_cancel, 0);
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);

    ShowModelState();
    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}

void CChangeStatusDlg::ShowModelState()
{
    m_ok->Enable(m_model.IsOkEnabled());
    if (!m_model.GetSelectedStatus().empty())
        m_status->SetStringSelection(m_model.GetSelectedStatus());
    m_adLabel->SetLabel(m_model.GetAdLabel());
}

bool CChangeStatusDlg::ShowForAction(const wxString& currentStatus, const wxString& actionName, bool internet)
{
    m_model.Prepare(currentStatus, actionName, internet);
    ShowModelState();
    GetSizer()->Layout();
    return ShowModal() == wxID_OK;
}

bool CChangeStatusDlg::ApplyStatusChange(const std::vector<int>& rows, bool preprint)
{
    return m_model.ApplyStatusChange(rows, preprint);
}

void CChangeStatusDlg::UpdateListRow(const std::vector<int>& rows)
{
    m_model.UpdateListRow(rows);
}

bool CChangeStatusDlg::WriteHistoryRows(const std::vector<int>& rows, bool withoutComment)
{
    return m_model.WriteHistoryRows(rows, withoutComment);
}

void CChangeStatusDlg::OnOK(wxCommandEvent&)
{
    m_model.SetComment(m_comment->GetValue());
    if (m_model.Ok())
        EndModal(wxID_OK);
}

void CChangeStatusDlg::OnCancel(wxCommandEvent&)
{
    m_model.SetComment(m_comment->GetValue());
    m_model.Cancel();
    EndModal(wxID_CANCEL);
}

void CChangeStatusDlg::OnStatusChoice(wxCommandEvent&)
{
    m_model.ChooseStatus(m_status->GetStringSelection());
    m_ok->Enable(m_model.IsOkEnabled());
}

void CChangeStatusDlg::OnCommentText(wxCommandEvent&)
{
    CChoiceCommentDlg::KeepCommentWithinLimit(m_comment, m_counter);
}
