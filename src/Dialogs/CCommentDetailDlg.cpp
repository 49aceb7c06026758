/*
 * Shows one history entry read-only and, for an ad to mark, lets OK mark its comment as read. The
 * constructor builds empty fields once; ShowComments fills them, keeps the ad and the shown copy
 * for later, and runs the dialog. OnOK uses those two kept values while ShowComments is still
 * waiting in ShowModal. Afterwards the caller asks MarkedAsRead whether the marker was written.
 */
#include "src/Dialogs/CCommentDetailDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/dialogmodels/CommentMarks.h"
#include "platform/WallTime.h"

#include <wx/statbox.h>
#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

namespace
{
// kOkId links the button to OnOK through the event table; the modal result is wxID_OK all the
// same.
const int kCommentId = 10001;
const int kOkId = 5100;

} // namespace

wxBEGIN_EVENT_TABLE(CCommentDetailDlg, wxDialog)
    EVT_BUTTON(kOkId, CCommentDetailDlg::OnOK)
wxEND_EVENT_TABLE()

CCommentDetailDlg::CCommentDetailDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Comments"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = GroupSizer(wxVERTICAL, this);
    // Builds one line of three captions with their value fields. The fields come in as references
    // to the member pointers, so the members are set here.
    const auto row = [&](const char* a, wxStaticText*& va, const char* b, wxStaticText*& vb, const char* c,
                         wxStaticText*& vc) {
        // Six columns: three pairs of caption and value.
        auto* line = new wxFlexGridSizer(6, 5, 10);
        // Each pair holds the address of a member pointer, so writing through the loop's copy
        // still reaches the member.
        for (auto caption : {std::make_pair(a, &va), std::make_pair(b, &vb), std::make_pair(c, &vc)})
        {
            // The captions contain "&" as plain text ("Date & Time"); unescaped, it would be taken
            // as a mnemonic and vanish from the label.
            line->Add(new CPlainText(box->GetStaticBox(), wxID_ANY,
                                     wxControl::EscapeMnemonics(wxGetTranslation(caption.first)) + " :"),
                      0,
                      wxALIGN_CENTER_VERTICAL);
            *caption.second = new CPlainText(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                             wxSize(140, -1));
            line->Add(*caption.second, 0, wxALIGN_CENTER_VERTICAL);
        }
        box->Add(line, 0, wxEXPAND | wxALL, 5);
    };
    row("Date & Time", m_time, "User", m_user, "Work Station", m_workStation);
    box->Add(new wxStaticLine(box->GetStaticBox()), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    row("Action", m_action, "Previous Status", m_previousStatus, "New Status", m_newStatus);
    m_comment = new CMultiLineText(box->GetStaticBox(), kCommentId, wxString(), wxDefaultPosition, wxSize(-1, 200),
                               wxTE_MULTILINE | wxTE_READONLY);
    box->Add(LabelFor(m_comment, _("Comments") + " :-"), 0, wxALL, 5);
    box->Add(m_comment, 1, wxEXPAND | wxALL, 5);
    top->Add(box, 1, wxEXPAND | wxALL, 5);

    auto* buttons = GroupSizer(wxHORIZONTAL, this);
    m_markAsRead = new wxCheckBox(buttons->GetStaticBox(), wxID_ANY, _("Mark As Read"));
    // Hidden until ShowComments is given an ad to mark.
    m_markAsRead->Hide();
    buttons->Add(m_markAsRead, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(buttons->GetStaticBox(), kOkId, _("&OK")), 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizerAndFit(top);
    Centre();
}

int CCommentDetailDlg::ShowComments(const CHistoryRow& row, const AdReference& adToMark, CShownCopy shown)
{
    // Stored before ShowModal, because OnOK runs inside that call and needs both.
    m_adToMark = adToMark;
    m_shown = std::move(shown);
    // Texts from the data: an "&" in them is shown, not taken as a mnemonic.
    m_time->SetLabelText(WallTime::Format(row.time, "%c"));
    m_user->SetLabelText(CUsrUsersTbl::Instance()->GetFirstLastName(row.userId));
    m_workStation->SetLabelText(row.workStation);
    m_action->SetLabelText(row.action);
    m_previousStatus->SetLabelText(ProdStatusName(row.previousStatusId));
    m_newStatus->SetLabelText(ProdStatusName(row.newStatusId));
    m_comment->SetValue(row.comments);
    // Decided before the dialog is fitted, as a sizer leaves no room for a hidden control.
    m_markAsRead->Show(adToMark.IsAd());
    FitToSizer(this);
    Centre();
    return ShowModal();
}

bool CCommentDetailDlg::IsMarkAsReadTicked() const
{
    // A hidden box never counts, even if its tick is still set.
    return m_markAsRead->IsShown() && m_markAsRead->GetValue();
}

void CCommentDetailDlg::OnOK(wxCommandEvent&)
{
    if (IsMarkAsReadTicked())
    {
        // m_shown goes along so that the marking can be judged against what the user had in view.
        const MarkAsReadOutcome outcome = MarkCommentRead(m_adToMark, m_shown);
        // Without an ad there is nothing to mark: the dialog stays.
        if (outcome == MarkAsReadOutcome::NoRow)
            return;
        // Only Written counts as marked. Any other outcome that gets this far still closes the
        // dialog with wxID_OK, but MarkedAsRead stays false and the caller's list keeps its
        // marker.
        m_markedAsRead = outcome == MarkAsReadOutcome::Written;
    }
    EndModal(wxID_OK);
}
