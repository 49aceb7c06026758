// The main frame's commands that hand their work to the ad lists, the
// actions and the dialogs. Each comes with the area it reaches; until then
// the command does nothing.
#include "src/shell/ui/CFrame.h"

#include "Common/Prefs/CReadPrefs.h"
#include "src/shell/AppState.h"
#include "src/shell/ui/CAboutDlg.h"
#include "src/shell/ui/CLogPathDlg.h"

#include <wx/menu.h>

void CFrame::OnAbout(wxCommandEvent&)
{
    CAboutDlg dialog(this);
    dialog.ShowWithText(VersionText.Get());
}

void CFrame::OnLogPath(wxCommandEvent&)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    std::pair<wxString, wxString> values(prefs->GetKVLOGPATH(), prefs->GetKVLOGLEVEL());
    CLogPathDlg dialog(this);
    dialog.Run(values);
    prefs->SetText(CReadPrefs::KVLOGPATH, values.first);
    prefs->SetText(CReadPrefs::KVLOGLEVEL, values.second);
}

void CFrame::OnPrintAds(wxCommandEvent&) {}
void CFrame::OnPrintProof(wxCommandEvent&) {}
void CFrame::OnProofPrintPreview(wxCommandEvent&) {}
void CFrame::OnPageSetup(wxCommandEvent&) {}
void CFrame::OnPreferences(wxCommandEvent&) {}
void CFrame::OnRestartAd(wxCommandEvent&) {}
void CFrame::OnStartAd(wxCommandEvent&) {}
void CFrame::OnLocateAd(wxCommandEvent&) {}
void CFrame::OnExportPdf(wxCommandEvent&) {}
void CFrame::OnEditPickup(wxCommandEvent&) {}
void CFrame::OnResizeAd(wxCommandEvent&) {}
void CFrame::OnPrintPreview(wxCommandEvent&) {}
void CFrame::OnExportHtml(wxCommandEvent&) {}
void CFrame::OnExportCsv(wxCommandEvent&) {}
void CFrame::OnBleedInfo(wxCommandEvent&) {}
void CFrame::OnChangePassword(wxCommandEvent&) {}
void CFrame::OnAssignPriority(wxCommandEvent&) {}
void CFrame::OnChangeProductionMethod(wxCommandEvent&) {}
void CFrame::OnCreateFinalOutput(wxCommandEvent&) {}
void CFrame::OnSendReminder(wxCommandEvent&) {}
void CFrame::OnDisableReminder(wxCommandEvent&) {}
void CFrame::OnOutsourcer(wxCommandEvent&) {}
void CFrame::OnImportJobJacket(wxCommandEvent&) {}
void CFrame::OnRevertToVersion(wxCommandEvent&) {}
void CFrame::OnRefreshSelectedAds(wxCommandEvent&) {}
void CFrame::OnEmailProofToSalesRep(wxCommandEvent&) {}
void CFrame::OnEmailProofToCustomer(wxCommandEvent&) {}
void CFrame::OnCameraReadyEmailToCustomer(wxCommandEvent&) {}
void CFrame::OnEmailAsEproof(wxCommandEvent&) {}
void CFrame::OnModifyAssignedTo(wxCommandEvent&) {}
void CFrame::OnModifyStatus(wxCommandEvent&) {}
void CFrame::OnAssignComplexity(wxCommandEvent&) {}
void CFrame::OnOpenPreflightFile(wxCommandEvent&) {}
void CFrame::OnOpenPreflightLog(wxCommandEvent&) {}
void CFrame::OnEmailAsCameraReady(wxCommandEvent&) {}
void CFrame::OnAdPreview(wxCommandEvent&) {}
void CFrame::OnQuickSearch(wxCommandEvent&) {}
void CFrame::OnRemoveSearchFilter(wxCommandEvent&) {}
void CFrame::OnMenuOpen(wxMenuEvent& event) { event.Skip(); }
