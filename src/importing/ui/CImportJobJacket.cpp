/*
 * Collects the reason, the Eproof tick and the status for one ad in a modal dialog and hands them
 * to ImportJobJacket. SetAd has to come before Run: it replaces the whole ad, and Run then writes
 * the key into it, fills the status list and blocks until the dialog closes. Choice reads the
 * controls at the moment of import, while the toggle handlers enable and disable them to suit the
 * reason. The imports of one dialog share m_rowChanges, which the caller can read afterwards.
 */
#include "src/importing/ui/CImportJobJacket.h"
#include "Common/DialogCommon/ControlNames.h"

#include "src/components/ui/CComponentsPane.h"
#include "src/components/ui/CImportDlg.h"
#include "src/importing/ui/StepProgressBox.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>


namespace
{
// The event table finds its handlers by these ids, so a control and its entry must use the same
// one. The status choice has no entry: it is read only when importing.
enum
{
    ID_JJ_IMPORT = 1802,
    ID_JJ_STATUS = 1803,
    ID_JJ_EPROOF = 1804,
    ID_JJ_PROOF = 1805,
    ID_JJ_OUTPUT = 1806
};
}  // namespace

wxBEGIN_EVENT_TABLE(CImportJobJacket, wxDialog)
    EVT_BUTTON(ID_JJ_IMPORT, CImportJobJacket::OnImport)
    EVT_CHECKBOX(ID_JJ_EPROOF, CImportJobJacket::OnEproofToggled)
    EVT_RADIOBUTTON(ID_JJ_PROOF, CImportJobJacket::OnProofSelected)
    EVT_RADIOBUTTON(ID_JJ_OUTPUT, CImportJobJacket::OnOutputSelected)
wxEND_EVENT_TABLE()

CImportJobJacket::CImportJobJacket(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("ImportJobJacket Window"), wxPoint(200, 150), wxSize(350, 190), wxCAPTION)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->AddSpacer(10);
    auto* reason = new wxBoxSizer(wxHORIZONTAL);
    // The caption of the two buttons, each told by its own caption.
    reason->Add(new CPlainText(this, wxID_STATIC, _("Reason for Import : ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // wxRB_GROUP starts a new group and the next radio button joins it, so the Output button has
    // to be created directly after this one for the two to exclude each other.
    m_proof = new wxRadioButton(this, ID_JJ_PROOF, _("Proof"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_output = new wxRadioButton(this, ID_JJ_OUTPUT, _("Output"));
    // Setting the value from code sends no event, so OnProofSelected does not run here; the
    // controls simply start enabled.
    m_proof->SetValue(true);
    reason->Add(m_proof, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    reason->Add(m_output, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(reason, 0, wxLEFT | wxRIGHT, 5);
    m_eproof = new wxCheckBox(this, ID_JJ_EPROOF, _("Eproof"));
    top->Add(m_eproof, 0, wxALL, 10);
    auto* status = new wxBoxSizer(wxHORIZONTAL);
    m_status = new wxChoice(this, ID_JJ_STATUS, wxDefaultPosition, wxSize(160, -1));
    status->Add(LabelFor(m_status, _("Status : ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    status->Add(m_status, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(status, 0, wxLEFT | wxRIGHT, 5);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_import = new wxButton(this, ID_JJ_IMPORT, _("Import JobJacket"));
    buttons->Add(m_import, 0, wxALL, 5);
    // With wxID_OK the base dialog ends the modal loop by itself, so Close needs no entry in the
    // event table.
    m_close = new wxButton(this, wxID_OK, _("Close"));
    buttons->Add(m_close, 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizerAndFit(top);
    Centre();
}

int CImportJobJacket::Run(const wxString& prodGroupId, const wxString& campaignOrAdId,
                          const wxString& campaignOrAdNumber, const wxString& customerName, const wxString& zero,
                          int itemIndex, bool internet)
{
    m_ad.Assign(prodGroupId, campaignOrAdId, campaignOrAdNumber, customerName, zero, itemIndex, internet);
    LoadOutsourcerSettings();
    return ShowModal();
}

void CImportJobJacket::LoadOutsourcerSettings()
{
    // Without a production group the status list is not filled, and on a new dialog Choice then
    // gives wxNOT_FOUND as the status index.
    if (m_ad.groupId.empty())
        return;
    // Cleared first, so a second Run does not list the entries twice. Their order counts because
    // Choice passes on the position: 0 for the proof, 1 for the disapproved proof.
    m_status->Clear();
    m_status->Append(_("Job Jacket Proof"));
    m_status->Append(_("Job Jacket Proof Disapproved"));
    m_status->SetSelection(0);
    m_status->Enable();
}

CJobJacketChoice CImportJobJacket::Choice() const
{
    CJobJacketChoice choice;
    // The reasons are fixed texts, unlike the translated labels, so the import sees the same words
    // in every language.
    if (m_proof->GetValue())
        choice.reason = "Proof";
    else if (m_output->GetValue())
        choice.reason = "Output";
    choice.eproof = m_eproof->GetValue();
    choice.statusIndex = m_status->GetSelection();
    return choice;
}

void CImportJobJacket::OnImport(wxCommandEvent&)
{
    CStepProgressBox box(this, _("Importing JobJacket Process"), _("Import"));
    const bool imported = ImportJobJacket(m_ad, Choice(), box.Steps(), &CImportDlg::MeasureWithPreview, m_rowChanges);
    // The components it made show on the ad's page at once, also those of
    // an import that stopped at a later step.
    CComponentsPane* components = CComponentsPane::Get();
    // This stays outside the test of `imported` because a failed import may have made components
    // too. A pane that is hidden or shows another ad is left alone.
    if (components && components->IsShownOnScreen() && IsJobJacketAd(m_ad, components->ShownAd()))
        components->ReloadShownAd();
    if (imported)
    {
        // The focus leaves the button it disables, so Escape and Enter still
        // reach the dialog and end it as Close does.
        m_import->Disable();
        m_close->SetFocus();
    }
}

void CImportJobJacket::OnEproofToggled(wxCommandEvent&)
{
    // Eproof and a status exclude each other: ticking the box greys the choice but keeps its
    // selection.
    m_status->Enable(!m_eproof->GetValue());
}

void CImportJobJacket::OnProofSelected(wxCommandEvent&)
{
    m_eproof->Enable();
    m_status->Enable();
}

void CImportJobJacket::OnOutputSelected(wxCommandEvent&)
{
    // Output offers neither Eproof nor a status. Both keep their values while disabled, so they
    // show unchanged when the user goes back to Proof.
    m_eproof->Disable();
    m_status->Disable();
}
