#include "src/actions/ui/CChangeProdMethodDlg.h"

#include "Common/RefData/CAoProdMethodTbl.h"

#include <wx/sizer.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>

#include <vector>

wxBEGIN_EVENT_TABLE(CChangeProdMethodDlg, CChoiceCommentDlg)
    EVT_BUTTON(wxID_OK, CChangeProdMethodDlg::OnOK)
    EVT_CHOICE(CChoiceCommentDlg::ID_CHOICE, CChangeProdMethodDlg::OnProdMethodChoice)
wxEND_EVENT_TABLE()

CChangeProdMethodDlg::CChangeProdMethodDlg(wxWindow* parent)
    : CChoiceCommentDlg(parent, _("Change Production Method"), _("Prod Method"))
{
    std::vector<const wxString*> names;
    std::vector<int32_t> ids;
    CAoProdMethodTbl::Instance()->GetNamesAndIds(names, ids);
    for (const wxString* name : names)
        m_choice->Append(*name);
    GetSizer()->SetSizeHints(this);
}

bool CChangeProdMethodDlg::Run(wxString& methodName, const wxString& adNumber, wxString& comment)
{
    m_choice->SetSelection(methodName.empty() ? wxNOT_FOUND : m_choice->FindString(methodName, true));
    m_adLabel->SetLabel(adNumber);
    m_model = CChoiceDlgModel<wxString>(methodName);
    return m_model.Finish(ShowModal() == wxID_OK, methodName, comment);
}

void CChangeProdMethodDlg::OnOK(wxCommandEvent& event)
{
    m_model.Confirm(m_choice->GetStringSelection(), m_comment->GetValue());
    event.Skip();
}

void CChangeProdMethodDlg::OnProdMethodChoice(wxCommandEvent&)
{
    m_ok->Enable(m_model.Select(m_choice->GetStringSelection()));
}
