#pragma once
/// The two dialogs shown when a user starts an ad that someone else or a
/// running preflight holds locked: a short notice with a "&Details" button,
/// then the details with the ways out (take the lock over, end the
/// preflight). Only an end by OK lets the caller open the ad.
#include "src/dblayer/AdLocks.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/dialog.h>

class wxButton;
class wxStaticText;

/// The notice. Details ends it with OK, closing the window with Cancel.
class CAdLockStatusDlg : public wxDialog
{
public:
    CAdLockStatusDlg(wxWindow* parent, const CAdLock& shown);
};

class CAdLockStatusDetailDlg : public wxDialog
{
public:
    enum
    {
        ID_ABORT_PREFLIGHT = 100
    };

    explicit CAdLockStatusDetailDlg(wxWindow* parent);

    /// Shows who holds the lock `shown` (its holder's name and telephone
    /// beside it) and why, enables the ways out the reason and the user's
    /// rights allow, and runs modally. True when it ended by OK: the lock was
    /// taken over (TakenLock() is the user's now) or the preflight ended.
    bool ShowLockInfo(const wxString& userName, const wxString& phone, const CAdLock& shown, const AdReference& ad);

    wxButton* GetForceCheckinButton() const { return m_forceCheckin; }
    wxButton* GetAbortPreflightButton() const { return m_abortPreflight; }
    /// What an ended preflight changed of the ad's row, for its list.
    const CAdRowChanges& RowChanges() const { return m_rowChanges; }
    /// The lock a take-over gave the user; unset otherwise.
    const CAdLock& TakenLock() const { return m_taken; }

private:
    void OnForceCheckin(wxCommandEvent& event);
    void OnAbortPreflight(wxCommandEvent& event);

    wxButton* m_forceCheckin = nullptr;
    wxButton* m_abortPreflight = nullptr;
    wxStaticText* m_userName = nullptr;
    wxStaticText* m_phone = nullptr;
    wxStaticText* m_lockTime = nullptr;
    wxStaticText* m_reason = nullptr;
    AdReference m_ad;
    CAdLock m_shown;
    CAdLock m_taken;
    CAdRowChanges m_rowChanges;

    wxDECLARE_EVENT_TABLE();
};

/// The notice, then the details of the lock `shown`: true when the caller
/// may go on opening the ad `ad` (the user took its lock over, which `taken`
/// gets, or ended its preflight). `changes`, when given, gets what the
/// dialogs changed of the ad's row.
bool ShowAdLockDialogs(wxWindow* parent, const wxString& userName, const wxString& phone, const CAdLock& shown,
                       const AdReference& ad, CAdLock& taken, CAdRowChanges* changes = nullptr);
