/*
 * Asks for a new status and a comment for the components selected in the components pane, has the
 * change written, and reports the outcome to a list of listener windows. SetActionTexts only
 * stores its values, so it has to come before RunForSelection, which applies them, fills in the
 * current state and runs the dialog. OnOK reads the pane's selection afresh, writes through
 * ApplyStatusChange and posts one event to each listener before closing. The status list and
 * m_statusIds run in parallel, and ChosenStatusId depends on that.
 */
#include "src/components/ui/CComponentChangeStatusDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/StoredText.h"
#include "Common/RefData/CKVComponentStatusTbl.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/ui/CComponentsPane.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
const int kStatusOkId = 5100;
const int kStatusCancelId = 5101;
const int kCommentsLabelId = 5105;
const int kStatusChoiceId = 10001;
// Counted in characters of the wxString; both typed and pasted text are held to it.
const size_t kCommentLimit = 255;
} // namespace

wxBEGIN_EVENT_TABLE(CComponentChangeStatusDlg, wxDialog)
    EVT_BUTTON(kStatusOkId, CComponentChangeStatusDlg::OnOK)
    EVT_BUTTON(kStatusCancelId, CComponentChangeStatusDlg::OnCancel)
    EVT_CHOICE(kStatusChoiceId, CComponentChangeStatusDlg::OnStatusChoice)
wxEND_EVENT_TABLE()

CComponentChangeStatusDlg::CComponentChangeStatusDlg(wxWindow* parent, std::vector<wxWindow*> listeners)
    : wxDialog(parent, wxID_ANY, _("Change Status"), wxDefaultPosition, wxSize(300, 160),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_title(_("Change Status")), m_listeners(std::move(listeners))
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    auto* commentsLabel = new CFieldLabel(this, kCommentsLabelId, _("Enter comments for component: "));
    nameRow->Add(commentsLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_name = new CPlainText(this, wxID_ANY, wxString());
    nameRow->Add(m_name, 1, wxALIGN_CENTER_VERTICAL);
    box->Add(nameRow, 0, wxEXPAND | wxALL, 5);

    m_comments = new CMultiLineText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(280, 60), wxTE_MULTILINE);
    commentsLabel->Names(m_comments);
    // GTK's multi-line box has no length limit of its own.
    m_commentLimit.Attach(m_comments, kCommentLimit);
    // Bound here because the box has no fixed id for the event table. SetValue raises this event
    // as well, so a comment supplied by RunForSelection passes through the same limit.
    m_comments->Bind(wxEVT_TEXT, &CComponentChangeStatusDlg::OnCommentsChanged, this);
    box->Add(m_comments, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
    m_status = new wxChoice(this, kStatusChoiceId);
    statusRow->Add(LabelFor(m_status, _("Status:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    std::vector<const wxString*> names;
    CKVComponentStatusTbl::Instance()->GetNamesAndIds(names, m_statusIds);
    // A missing name is still added, as an empty entry. Skipping it would shift the later entries
    // against m_statusIds and pick the wrong id for them.
    for (const wxString* name : names)
        m_status->Append(name ? *name : wxString());
    statusRow->Add(m_status, 1);
    box->Add(statusRow, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, kStatusOkId, _("&OK"));
    // Stays off until RunForSelection or a status choice enables it.
    m_ok->Disable();
    buttons->Add(m_ok, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, kStatusCancelId, _("&Cancel")));
    // Escape and the close box are this Cancel, as in any dialog.
    SetEscapeId(kStatusCancelId);
    box->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(box);
    CentreOnParent();
}

void CComponentChangeStatusDlg::SetActionTexts(const wxString& title, const wxString& actionName,
                                               bool okEnabledAtStart)
{
    m_title = title;
    m_actionName = actionName;
    m_okAtStart = okEnabledAtStart;
}

// Returns -1 without showing the dialog when there is no components pane; otherwise 1 for Cancel
// or wxID_OK from OnOK.
int CComponentChangeStatusDlg::RunForSelection(const wxString& comment, int mode)
{
    SetTitle(m_title);
    m_reactivate = mode == kReactivate;
    if (m_reactivate)
    {
        // Reactivating may go ahead without a new status being picked, so OK is on from the start,
        // whatever SetActionTexts asked for, and the given comment is put in the box. In other
        // modes `comment` is not used.
        m_ok->Enable();
        m_comments->SetValue(comment);
    }
    else
        m_ok->Enable(m_okAtStart);
    CComponentsPane* pane = CComponentsPane::Get();
    if (!pane)
        return -1;
    const std::vector<CComponentRow> rows = pane->GetSelectedComponents();
    // Only a single component has one name and one current status to show. With several selected
    // neither is filled in, and no status is preselected.
    if (rows.size() == 1)
    {
        m_initialStatus = rows.front().statusName;
        m_name->SetLabelText(rows.front().name);
        SelectShownText(m_status, m_initialStatus);
    }
    return ShowModal();
}

// Maps the selected entry to its id by position: with ids 4, 7 and 9, entry 1 gives 7. No
// selection, or a position beyond the ids, gives -1.
int32_t CComponentChangeStatusDlg::ChosenStatusId() const
{
    const int chosen = m_status->GetSelection();
    return chosen >= 0 && static_cast<size_t>(chosen) < m_statusIds.size() ? m_statusIds[chosen] : -1;
}

// `statusName` only tells whether a status was chosen; the id itself comes from the list, and an
// empty name gives -1. `record` receives the outcome of the write and `check` that of the
// comparison made before it, and the caller needs both to tell a refusal from rows that had
// changed.
bool CComponentChangeStatusDlg::ApplyStatusChange(const std::vector<wxString>& ids, wxString statusName,
                                                  const wxString& comment, WriteResult& record, ShownCheck& check)
{
    CComponentStatusChange change;
    change.statusId = statusName.empty() ? -1 : ChosenStatusId();
    change.comment = comment;
    change.actionName = m_actionName;
    change.reactivate = m_reactivate;
    CComponentsPane* pane = CComponentsPane::Get();
    return ApplyComponentStatusChange(ids, pane ? pane->GetSelectedComponents() : std::vector<CComponentRow>(),
                                      change, &record, &check);
}

void CComponentChangeStatusDlg::OnOK(wxCommandEvent&)
{
    CComponentsPane* pane = CComponentsPane::Get();
    // Read now rather than kept from RunForSelection, so the ids are those selected when OK is
    // pressed. With none selected nothing is written, and the listeners are told that it was not
    // recorded.
    const std::vector<wxString> ids = pane ? pane->GetSelectedComponentIds() : std::vector<wxString>();
    const wxString status = m_status->GetStringSelection();
    bool recorded = false;
    bool readAgain = false;
    if (!ids.empty())
    {
        // Starts as refused, so a change stopped before the write does not pass for a recorded
        // one.
        WriteResult record = WriteResult::RefusedWith(std::string());
        ShownCheck check = ShownCheck::AsShown;
        const bool done = ApplyStatusChange(ids, status, m_comments->GetValue(), record, check);
        // A status recorded whose follow-up failed, or one whose outcome is
        // not known, is not told as a status not recorded: done again, it
        // might be recorded twice.
        recorded = record.IsLanded();
        // The check before the write told what stopped it.
        if (!done && WriteGoesOn(check))
            TellComponentStatusFailure(record);
        // The rows show what is stored, not what they showed before.
        readAgain = check == ShownCheck::Changed || record.IsUnknown();
    }
    // Always told, so that the pane's pending action ends; it marks its rows
    // with the new status only when it was recorded.
    for (wxWindow* listener : m_listeners)
    {
        // Carries the status name as its string and the id, or -1, as its extra long. The int
        // stays 0 for a recorded status.
        wxCommandEvent changed(wxEVT_MENU, KV_ID_COMPONENT_ASSOCIATE_DONE);
        changed.SetString(status);
        changed.SetExtraLong(status.empty() ? -1 : ChosenStatusId());
        // Reading again comes first: with an unknown outcome `recorded` is false too, but the
        // listener must fetch the stored state rather than assume that nothing was written.
        if (readAgain)
            changed.SetInt(kComponentStatusReadAgain);
        else if (!recorded)
            changed.SetInt(kComponentStatusNotRecorded);
        // Queues a copy of the event, so the local one may go out of scope and the listener
        // handles it later, not inside this handler.
        listener->GetEventHandler()->AddPendingEvent(changed);
    }
    // Closes with wxID_OK even if the write failed; the outcome travels in the events, not in this
    // result.
    EndModal(wxID_OK);
}

void CComponentChangeStatusDlg::OnCancel(wxCommandEvent&)
{
    // Writes nothing and posts no event, so a caller learns of the cancel only from this 1.
    EndModal(1);
}

// Runs on each change of the box. Typed excess is taken back at once, longer pasted text is cut
// afterwards, and text within the limit is remembered as the accepted state.
void CComponentChangeStatusDlg::OnCommentsChanged(wxCommandEvent&)
{
    if (m_commentLimit.TakeBackTypedExcess())
        return;
    if (m_comments->GetValue().length() > kCommentLimit)
    {
        // Pasted text: cut once the box's change is over.
        CallAfter([this] {
            // Of 300 pasted characters the first 255 stay. ChangeValue raises no text event, so
            // the cut does not call this handler again; that is also why Remember has to be called
            // here by hand.
            m_comments->ChangeValue(m_comments->GetValue().Left(kCommentLimit));
            m_comments->SetInsertionPointEnd();
            m_commentLimit.Remember();
        });
        return;
    }
    m_commentLimit.Remember();
}

void CComponentChangeStatusDlg::OnStatusChoice(wxCommandEvent&)
{
    // With one component of status A, choosing B turns OK on and going back to A turns it off
    // again, as there would be no change to record.
    m_ok->Enable(m_status->GetStringSelection() != m_initialStatus);
}
