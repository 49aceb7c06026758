#include "src/actions/ui/CChangeStatusDlg.h"

#include "Common/DialogCommon/StoredText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CChangeStatusDlg, CChoiceCommentDlg)
    EVT_BUTTON(wxID_OK, CChangeStatusDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CChangeStatusDlg::OnCancel)
    EVT_CHOICE(CChangeStatusDlg::ID_STATUS, CChangeStatusDlg::OnStatusChoice)
    EVT_TEXT(CChangeStatusDlg::ID_STATUS_COMMENT, CChangeStatusDlg::OnCommentText)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
CChoiceCommentDlg::ControlIds StatusDialogIds()
{
    CChoiceCommentDlg::ControlIds ids;
    ids.comment = CChangeStatusDlg::ID_STATUS_COMMENT;
    ids.choice = CChangeStatusDlg::ID_STATUS;
    ids.adLabel = CChangeStatusDlg::ID_AD_LABEL;
    ids.counter = CChangeStatusDlg::ID_COUNTER;
    return ids;
}
}  // namespace

CChangeStatusDlg::CChangeStatusDlg(wxWindow* parent, const wxString& title, const wxString& actionName)
    : CChoiceCommentDlg(parent, title.empty() ? _("Change Status") : title, _("Ad status:"), StatusDialogIds()),
      m_model(actionName, CChangeStatusModel::ChoiceStatusNames())
{
    for (const wxString& name : m_model.GetStatusNames())
        m_choice->Append(name);
    ShowModelState();
    GetSizer()->SetSizeHints(this);
}

void CChangeStatusDlg::ShowModelState()
{
    m_ok->Enable(m_model.IsOkEnabled());
    if (!m_model.GetSelectedStatus().empty())
        SelectShownText(m_choice, m_model.GetSelectedStatus());
    m_adLabel->SetLabel(m_model.GetAdLabel());
}

bool CChangeStatusDlg::ShowForAction(const wxString& currentStatus, const wxString& actionName, bool internet)
{
    m_model.Prepare(currentStatus, actionName, internet);
    ShowModelState();
    GetSizer()->Layout();
    return ShowModal() == wxID_OK;
}

WriteResult CChangeStatusDlg::ApplyStatusChange(const std::vector<AdReference>& ads, bool preprint)
{
    return m_model.ApplyStatusChange(ads, preprint);
}

void CChangeStatusDlg::UpdateListRow(const std::vector<AdReference>& ads)
{
    m_model.UpdateListRow(ads);
}

bool CChangeStatusDlg::WriteHistoryRows(const std::vector<AdReference>& ads, bool withoutComment)
{
    return m_model.WriteHistoryRows(ads, withoutComment);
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
    m_model.ChooseStatus(m_choice->GetStringSelection());
    m_ok->Enable(m_model.IsOkEnabled());
}
