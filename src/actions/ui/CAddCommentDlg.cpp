#include "src/actions/ui/CAddCommentDlg.h"
#include "Common/DialogCommon/StoredText.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Base/Prompt.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "src/actions/AddComments.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/actions/StatusChanges.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr size_t kAddCommentBytes = 255;
// Print-row field of the ad or preprint number.

CChoiceCommentDlg::ControlIds AddCommentIds()
{
    CChoiceCommentDlg::ControlIds ids;
    ids.comment = CAddCommentDlg::ID_ADD_COMMENT;
    ids.choice = CAddCommentDlg::ID_STATUS;
    ids.adLabel = CAddCommentDlg::ID_AD_LABEL;
    ids.counter = CAddCommentDlg::ID_COUNTER;
    return ids;
}
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CAddCommentDlg, CChoiceCommentDlg)
    EVT_BUTTON(wxID_OK, CAddCommentDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, CAddCommentDlg::OnCancel)
    EVT_TEXT(CAddCommentDlg::ID_ADD_COMMENT, CAddCommentDlg::OnAddCommentText)
wxEND_EVENT_TABLE()
// clang-format on

CAddCommentDlg::CAddCommentDlg(wxWindow* parent)
    : CChoiceCommentDlg(parent, _("Add Comment"), _("Ad status:"), AddCommentIds())
{
    if (const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance())
        for (const wxString& name : statuses->GetAllStatusNames())
            m_choice->Append(name);
    // The status is shown, never changed here.
    m_choice->Disable();
    GetSizer()->SetSizeHints(this);
}

void CAddCommentDlg::Prepare(const wxString& statusName)
{
    SelectShownText(m_choice, statusName);
    if (m_printAds.size() == 1)
        m_adLabel->SetLabel(m_printAds.front().print.Field(PrintAdField::AdNumber));
    GetSizer()->Layout();
}

void CAddCommentDlg::ShowForSelectedAd(const wxString& statusName)
{
    Prepare(statusName);
    ShowModal();
}

void CAddCommentDlg::OnAddCommentText(wxCommandEvent& event)
{
    OnCommentText(event);
    m_ok->Enable(IsAddCommentOkEnabled(m_comment->GetValue()));
}

bool CAddCommentDlg::WriteComments(const wxString& actionName, std::vector<AdReference>* recorded)
{
    return ::WriteComments(m_printAds, m_comment->GetValue(), actionName, recorded);
}

void CAddCommentDlg::OnOK(wxCommandEvent&)
{
    const wxString comment = m_comment->GetValue();
    if (CommentBytes(comment) > kAddCommentBytes)
    {
        ShowMessage(_("Comments size should not be more than 255 bytes"), _("User Error"), wxOK | wxICON_ERROR);
        return;
    }
    // The layout applications hear of the ads whose comment is stored, the
    // print ads too when only the preprints' write failed.
    std::vector<AdReference> recorded;
    WriteComments("Comments", &recorded);
    std::vector<wxString> numbers;
    for (const AdReference& ad : recorded)
        numbers.push_back(ad.print.Field(PrintAdField::AdNumber));
    if (!numbers.empty())
        SendAdCommentUpdate(numbers, wxString(), "NA", comment, "Add Comments", CurrentDateText(), "NA");
    EndModal(wxID_OK);
}

void CAddCommentDlg::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
