#pragma once
/// The small dialog through which a user fetches an outsourcer's newest job
/// jacket for one ad and has it processed (src/importing/JobJacketImport).
#include "src/importing/JobJacketImport.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;

class CImportJobJacket : public wxDialog
{
public:
    explicit CImportJobJacket(wxWindow* parent);

    /// Shows the dialog for one ad. `campaignOrAdId`: the ad's (internet: the
    /// campaign's) id; `zero`: "1" for a preprint, else "0"; `itemIndex` the
    /// list row. The lists hand over the row's further details first (SetAd).
    int Run(const wxString& prodGroupId, const wxString& campaignOrAdId, const wxString& campaignOrAdNumber,
            const wxString& customerName, const wxString& zero, int itemIndex, bool internet);

    /// The print row's ad folder and colour, or the internet row's campaign unit.
    void SetAd(const CJobJacketAd& ad) { m_ad = ad; }
    /// What the imports changed of the ad's row, for its list.
    const CAdRowChanges& RowChanges() const { return m_rowChanges; }

    /// Fills the status choice (the FTP settings are read when importing).
    void LoadOutsourcerSettings();

    void OnImport(wxCommandEvent& event);
    void OnEproofToggled(wxCommandEvent& event);
    void OnProofSelected(wxCommandEvent& event);
    void OnOutputSelected(wxCommandEvent& event);

    wxRadioButton* GetProofButton() const { return m_proof; }
    wxRadioButton* GetOutputButton() const { return m_output; }
    wxCheckBox* GetEproofBox() const { return m_eproof; }
    wxChoice* GetStatusChoice() const { return m_status; }
    wxButton* GetImportButton() const { return m_import; }
    /// What the user chose.
    CJobJacketChoice Choice() const;

private:
    CJobJacketAd m_ad;
    CAdRowChanges m_rowChanges;
    wxRadioButton* m_proof = nullptr;
    wxRadioButton* m_output = nullptr;
    wxCheckBox* m_eproof = nullptr;
    wxChoice* m_status = nullptr;
    wxButton* m_import = nullptr;
    wxButton* m_close = nullptr;

    wxDECLARE_EVENT_TABLE();
};
