#pragma once
/// The "Outsourcing Window": sends one ad to its production group's
/// outsourcer (src/importing/Outsourcing).
#include "src/Dialogs/MultilineLimit.h"
#include "src/importing/Outsourcing.h"

#include <wx/dialog.h>

#include <optional>

class wxButton;
class wxChoice;
class wxTextCtrl;

class COutsourcingDlg : public wxDialog
{
public:
    explicit COutsourcingDlg(wxWindow* parent);

    /// Shows the dialog for one ad; the arguments as for CImportJobJacket::Run.
    /// The print list hands over the row's details first (SetAd).
    int Run(const wxString& prodGroupId, const wxString& campaignOrAdId, const wxString& campaignOrAdNumber,
            const wxString& customerName, const wxString& zero, int itemIndex, bool internet);

    /// The row's details the request needs beyond Run's arguments.
    void SetAd(const COutsourceAd& ad) { m_ad = ad; }
    /// What another workstation stored of what a Send decided from, when a
    /// Send found it changed: the list's row shows it.
    std::optional<int32_t> StoredBooking() const { return m_storedBooking; }
    /// How the manuscript text is read (tests answer without a service).
    void SetManuscriptReader(ManuscriptReader reader) { m_manuscript = std::move(reader); }

    void LoadSettings();
    void OnSend(wxCommandEvent& event);

    wxTextCtrl* GetOutsourcer() const { return m_outsourcer; }
    wxChoice* GetAction() const { return m_action; }
    wxTextCtrl* GetComment() const { return m_comment; }
    wxButton* GetSendButton() const { return m_send; }

private:
    void CreateControls();

    COutsourceAd m_ad;
    std::optional<int32_t> m_storedBooking;
    ManuscriptReader m_manuscript = ServiceManuscriptReader();
    wxTextCtrl* m_outsourcer = nullptr;
    wxChoice* m_action = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxButton* m_send = nullptr;
    CMultilineLimit m_limit;

    wxDECLARE_EVENT_TABLE();
};
