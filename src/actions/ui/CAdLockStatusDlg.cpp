#include "src/actions/ui/CAdLockStatusDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "src/actions/AdLockStatus.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CAdLockStatusDlg::CAdLockStatusDlg(wxWindow* parent, const CAdLock& shown)
    : wxDialog(parent, wxID_ANY, _("Ad is locked"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* notice = new CPlainText(this, wxID_STATIC, wxString());
    notice->SetLabelText(AdLockNoticeText(shown));  // a reason's "&" is shown, not taken as a mnemonic
    top->Add(notice, 0, wxALL, 10);
    top->Add(new wxButton(this, wxID_OK, _("&Details")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    // No Cancel button: closing the window ends it with Cancel.
    SetEscapeId(wxID_CANCEL);
    SetSizerAndFit(top);
    Centre();
}

wxBEGIN_EVENT_TABLE(CAdLockStatusDetailDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CAdLockStatusDetailDlg::OnForceCheckin)
    EVT_BUTTON(CAdLockStatusDetailDlg::ID_ABORT_PREFLIGHT, CAdLockStatusDetailDlg::OnAbortPreflight)
wxEND_EVENT_TABLE()

CAdLockStatusDetailDlg::CAdLockStatusDetailDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Ad Lock Details"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = GroupSizer(wxVERTICAL, this);
    auto* grid = new wxFlexGridSizer(2, 5, 10);
    wxWindow* inside = box->GetStaticBox();
    const auto row = [inside, grid](const wxString& label) {
        grid->Add(new CPlainText(inside, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* value = new CPlainText(inside, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(180, -1));
        grid->Add(value, 1, wxALIGN_CENTER_VERTICAL | wxEXPAND);
        return value;
    };
    m_userName = row(_("User Name :"));
    m_phone = row(_("Phone Number :"));
    m_lockTime = row(_("LockTime :"));
    m_reason = row(_("Reason :"));
    box->Add(grid, 1, wxALL | wxEXPAND, 5);
    top->Add(box, 1, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_abortPreflight = new wxButton(this, ID_ABORT_PREFLIGHT, _("Abort Preflight"));
    m_forceCheckin = new wxButton(this, wxID_OK, _("&Force Checkin"));
    buttons->Add(m_abortPreflight, 0, wxRIGHT, 5);
    buttons->Add(m_forceCheckin, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0);
    top->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizerAndFit(top);
    Centre();
}

bool CAdLockStatusDetailDlg::ShowLockInfo(const wxString& userName, const wxString& phone, const CAdLock& shown,
                                          const AdReference& ad)
{
    m_ad = ad;
    m_shown = shown;
    m_taken = CAdLock();
    const wxString& lockTime = shown.lockTime;
    const wxString& reason = shown.reason;
    // Texts from the data: an "&" in them is shown, not taken as a mnemonic.
    m_userName->SetLabelText(userName);
    m_phone->SetLabelText(phone);
    m_lockTime->SetLabelText(lockTime);
    m_reason->SetLabelText(reason);
    const AdLockActions actions =
        AdLockActionsFor(reason, IsAbandonedAdLock(shown), UserHasRight9(), ad.IsInternet());
    m_forceCheckin->Enable(actions.forceCheckin);
    m_abortPreflight->Enable(actions.abortPreflight);
    GetSizer()->Fit(this);
    return ShowModal() == wxID_OK;
}

void CAdLockStatusDetailDlg::OnForceCheckin(wxCommandEvent&)
{
    // Only a lock actually taken over lets the caller open the ad.
    EndModal(ForceCheckin(m_ad, m_shown, m_taken) ? wxID_OK : wxID_CANCEL);
}

void CAdLockStatusDetailDlg::OnAbortPreflight(wxCommandEvent&)
{
    switch (AbortPreflightOfSelected(m_ad, m_shown, UserHasRight9(), m_rowChanges))
    {
    case AbortPreflightOutcome::NotDone:
        break;
    case AbortPreflightOutcome::Aborted:
        EndModal(wxID_OK);
        break;
    case AbortPreflightOutcome::Failed:
        EndModal(wxID_CANCEL);
        break;
    }
}

bool ShowAdLockDialogs(wxWindow* parent, const wxString& userName, const wxString& phone, const CAdLock& shown,
                       const AdReference& ad, CAdLock& taken, CAdRowChanges* changes)
{
    {
        CAdLockStatusDlg notice(parent, shown);
        if (notice.ShowModal() != wxID_OK)
            return false;
    }
    CAdLockStatusDetailDlg details(parent);
    const bool mayOpen = details.ShowLockInfo(userName, phone, shown, ad);
    if (changes)
        *changes = details.RowChanges();
    taken = details.TakenLock();
    return mayOpen;
}
