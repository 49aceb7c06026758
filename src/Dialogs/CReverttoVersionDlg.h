#pragma once
/// Puts an earlier version of an ad's files back into the ad's folder: lists
/// the saved version folders, asks, copies the ad's files back and records
/// each in the ad's history. The print list opens it for its one selected
/// row. The rules are in src/dialogmodels/RevertToVersion.
#include "src/dialogmodels/RevertToVersion.h"

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxStaticText;

class CReverttoVersionDlg : public wxDialog
{
public:
    /// A non-empty `title` replaces "Revert to Version".
    CReverttoVersionDlg(wxWindow* parent, const wxString& title = wxString());

    /// Lists the versions of `ad` and runs the dialog when exactly one row is
    /// selected (`selectedCount`); true when it ended with OK.
    bool Run(int selectedCount, const CRevertAd& ad);

    /// Where the history entries go (tests record them).
    void SetHistory(CRevertHistory history) { m_history = std::move(history); }

    wxChoice* GetVersionChoice() const { return m_versions; }
    wxButton* GetOkButton() const { return m_ok; }
    wxStaticText* GetAdNumberLabel() const { return m_adNumber; }

    void ListVersions();
    void OnVersionChoice(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

private:
    wxChoice* m_versions = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_ok = nullptr;
    CRevertAd m_ad;
    wxStaticText* m_adNumber = nullptr;
    CRevertHistory m_history;

    wxDECLARE_EVENT_TABLE();
};
