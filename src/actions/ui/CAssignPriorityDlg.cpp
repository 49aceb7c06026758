#include "src/actions/ui/CAssignPriorityDlg.h"

#include <wx/sizer.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(CAssignPriorityDlg, CChoiceCommentDlg)
    EVT_BUTTON(wxID_OK, CAssignPriorityDlg::OnOK)
    EVT_CHOICE(CChoiceCommentDlg::ID_CHOICE, CAssignPriorityDlg::OnPriorityChoice)
wxEND_EVENT_TABLE()

CAssignPriorityDlg::CAssignPriorityDlg(wxWindow* parent)
    : CChoiceCommentDlg(parent, _("Assign Priority"), _("Priority"))
{
    // The item index is the priority.
    m_choice->Append(_("None"));
    for (int priority = 1; priority <= 10; ++priority)
        m_choice->Append(wxString::Format("%d", priority));
    GetSizer()->SetSizeHints(this);
}

bool CAssignPriorityDlg::Run(int32_t& priority, const wxString& adNumber, wxString& comment)
{
    // A stored priority outside the list's range preselects nothing.
    m_choice->SetSelection(priority >= 0 && priority < static_cast<int32_t>(m_choice->GetCount()) ? priority
                                                                                                : wxNOT_FOUND);
    m_adLabel->SetLabel(adNumber);
    m_model = CChoiceDlgModel<int32_t>(priority);
    return m_model.Finish(ShowModal() == wxID_OK, priority, comment);
}

void CAssignPriorityDlg::OnOK(wxCommandEvent& event)
{
    m_model.Confirm(m_choice->GetSelection(), m_comment->GetValue());
    event.Skip();
}

void CAssignPriorityDlg::OnPriorityChoice(wxCommandEvent&)
{
    m_ok->Enable(m_model.Select(m_choice->GetSelection()));
}
