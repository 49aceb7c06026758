/*
 * Lets the user send one ad to its outsourcer with an action and a comment. Run stores the ad's
 * key, fills the address and the actions from the settings and shows the dialog modally. OnSend
 * passes the fields to SendOutsourceRequest and applies the outcome: it takes over a booking value
 * another workstation stored and disables what the outcome names. The comment is held to its limit
 * while it is being edited, not at sending.
 */
#include "src/importing/ui/COutsourcingDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/importing/ui/StepProgressBox.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>


namespace
{
enum
{
    ID_OS_OUTSOURCER = 1701,
    ID_OS_ACTION = 1702,
    ID_OS_COMMENT = 1703,
    ID_OS_SEND = 1704
};
constexpr size_t kOutsourceCommentLimit = 255;
}  // namespace

wxBEGIN_EVENT_TABLE(COutsourcingDlg, wxDialog)
    EVT_BUTTON(ID_OS_SEND, COutsourcingDlg::OnSend)
wxEND_EVENT_TABLE()

COutsourcingDlg::COutsourcingDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Outsourcing Window"), wxDefaultPosition, wxDefaultSize, wxCAPTION)
{
    CreateControls();
    FitToSizer(this);
    Centre();
}

void COutsourcingDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    m_outsourcer = new CMultiLineText(this, ID_OS_OUTSOURCER, wxEmptyString, wxDefaultPosition, wxSize(230, -1),
                                  wxTE_MULTILINE);
    grid->Add(LabelFor(m_outsourcer, _("Choose Outsourcer: ")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_outsourcer);
    // The grid has two columns, so two spacers fill one empty row; a single one would push every
    // later label into the wrong column.
    grid->AddSpacer(30);
    grid->AddSpacer(30);
    m_action = new wxChoice(this, ID_OS_ACTION, wxDefaultPosition, wxSize(225, -1));
    grid->Add(LabelFor(m_action, _("Choose Action: ")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_action);
    grid->AddSpacer(18);
    grid->AddSpacer(18);
    m_comment = new CMultiLineText(this, ID_OS_COMMENT, wxEmptyString, wxDefaultPosition, wxSize(230, 150),
                               wxTE_MULTILINE);
    grid->Add(LabelFor(m_comment, _("Manual Comment: ")), 0, wxALIGN_TOP);
    m_limit.Attach(m_comment, kOutsourceCommentLimit);
    // Typed excess is taken back by m_limit at once, and text within the limit needs nothing. What
    // remains is longer text that came in one go: a paste of 300 characters is cut to 255.
    m_comment->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_limit.TakeBackTypedExcess() || m_comment->GetValue().length() <= kOutsourceCommentLimit)
            return;
        // Pasted text is cut once its change is over.
        CallAfter([this] {
            // ChangeValue sends no text event, so the cut does not call this handler again as
            // SetValue would. Remember follows it so that m_limit goes on from the shortened text.
            m_comment->ChangeValue(m_comment->GetValue().Left(kOutsourceCommentLimit));
            m_limit.Remember();
        });
    });
    grid->Add(m_comment);
    top->Add(grid, 0, wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_send = new wxButton(this, ID_OS_SEND, _("OK"));
    buttons->Add(m_send, 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("Close")), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
}

int COutsourcingDlg::Run(const wxString& prodGroupId, const wxString& campaignOrAdId,
                         const wxString& campaignOrAdNumber, const wxString& customerName, const wxString& zero,
                         int itemIndex, bool internet)
{
    m_ad.Assign(prodGroupId, campaignOrAdId, campaignOrAdNumber, customerName, zero, itemIndex, internet);
    LoadSettings();
    return ShowModal();
}

void COutsourcingDlg::LoadSettings()
{
    // Without a production group the address and the actions stay unfilled; on a new dialog Send
    // then finds no selection and asks for an action.
    if (m_ad.groupId.empty())
        return;
    m_outsourcer->SetValue(OutsourcerAddress(m_ad.groupId));
    m_action->Clear();
    for (const wxString& name : OutsourcingActionNames())
        m_action->Append(_(name));
    m_action->SetSelection(0);
}

void COutsourcingDlg::OnSend(wxCommandEvent&)
{
    const int selected = m_action->GetSelection();
    // The choice shows translated names, so the fixed name is fetched by position from the same
    // list that filled it. No selection gives an empty action, which SendOutsourceRequest turns
    // down.
    const wxString action = selected == wxNOT_FOUND ? wxString() : OutsourcingActionNames()[selected];
    COutsourceOutcome outcome;
    {
        // The inner block closes the progress box before the outcome is applied to the controls.
        CStepProgressBox box(this, _("Outsourcing request Process"), _("Outsourcer"));
        outcome = SendOutsourceRequest(m_ad, action, m_outsourcer->GetValue(), m_comment->GetValue(), box.Steps(),
                                       m_manuscript);
    }
    // The value goes into the field that BookingAsShown compares. If a print row showed 0 and 128
    // is stored, the next "Killed Ad" finds 128 on both sides and the mail can go.
    if (outcome.storedBooking)
    {
        // The user was told: a next Send decides from what is stored.
        m_storedBooking = outcome.storedBooking;
        (m_ad.internet ? m_ad.orderStatusId : m_ad.adChange) = *outcome.storedBooking;
    }
    // A false flag leaves the controls as they are. Nothing here enables them again, so what one
    // Send has locked stays locked for the life of the dialog.
    if (outcome.disableInputs)
    {
        m_outsourcer->Disable();
        m_action->Disable();
        m_comment->Disable();
    }
    if (outcome.disableSend)
        m_send->Disable();
}
