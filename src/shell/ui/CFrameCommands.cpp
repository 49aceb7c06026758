// The main frame's commands that hand their work to the ad lists, the
// actions and the dialogs. Most decide by the catalog page or the current ad
// kind which list gets the command. A list, slot or pane that does not carry
// a command yet makes the frame say so instead of doing nothing unseen.
#include "src/shell/ui/CFrame.h"

#include "Common/Base/Prompt.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/search/SearchState.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/CommandIds.h"
#include "src/shell/MenuEnabling.h"
#include "src/shell/QuickSearch.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CAboutDlg.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CLogPathDlg.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"

#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace
{
// Column of a print row that reads "1" for an ad outside the user's groups.
constexpr int kOutsideGroupsField = 47;

CCatalogNoteBook* Catalog()
{
    return CCatalogNoteBook::Instance();
}

IAdListView* PrintList()
{
    CCatalogNoteBook* catalog = Catalog();
    return catalog ? catalog->GetPrintPage() : nullptr;
}

IAdListView* InternetList()
{
    CCatalogNoteBook* catalog = Catalog();
    return catalog ? catalog->GetInternetPage() : nullptr;
}

int CurrentAdKind()
{
    CCatalogNoteBook* catalog = Catalog();
    return catalog ? catalog->GetCurrentAdKind() : kAdKindNone;
}

int CurrentPage()
{
    CCatalogNoteBook* catalog = Catalog();
    return catalog ? catalog->GetCurrentPage() : -1;
}

std::vector<int> Selected(const IAdListView* list)
{
    return list ? list->GetSelectedRows() : std::vector<int>();
}

/// The first selected row of a list, -1 when none.
int FirstSelected(const IAdListView* list)
{
    const std::vector<int> rows = Selected(list);
    return rows.empty() ? -1 : rows.front();
}

/// What the user sees when a command's target is not part of this build yet.
void NotAvailable(const char* command)
{
    ShowMessage(wxString::Format(_("\"%s\" is not available in this version."), wxGetTranslation(command)),
                _("Kestrovan"), wxOK | wxICON_INFORMATION);
}

/// Runs a command the list carries, or says it is not available.
void Hand(IAdListView* list, bool (IAdListView::*command)(), const char* name)
{
    if (!list || !(list->*command)())
        NotAvailable(name);
}

/// At most one print row selected, and one there: the row; else -1.
int SinglePrintRow()
{
    const std::vector<int> rows = Selected(PrintList());
    return rows.size() == 1 ? rows.front() : -1;
}

IPreviewPane* PreviewPane()
{
    CPreviewPaneSplitter* splitter = CPreviewPaneSplitter::Instance();
    return splitter ? splitter->GetPreviewPane() : nullptr;
}

bool PluginsEnabled()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->GetPrefsAppIsDisablePlugins() == "0";
}
}  // namespace

void CFrame::OnAbout(wxCommandEvent&)
{
    CAboutDlg dialog(this);
    dialog.ShowWithText(VersionText.Get());
}

void CFrame::OnLogPath(wxCommandEvent&)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    std::pair<wxString, wxString> values(prefs->GetLogPath(), prefs->GetLogLevel());
    CLogPathDlg dialog(this);
    dialog.Run(values);
    prefs->SetText(CReadPrefs::KVLOGPATH, values.first);
    prefs->SetText(CReadPrefs::KVLOGLEVEL, values.second);
}

// Printing, the exports of the result list and the checked ad commands come
// with their own areas.
void CFrame::OnPrintAds(wxCommandEvent&) { NotAvailable("Print Ads"); }
void CFrame::OnPrintProof(wxCommandEvent&) { NotAvailable("Print Proof"); }
void CFrame::OnProofPrintPreview(wxCommandEvent&) { NotAvailable("Proof Print Preview"); }
void CFrame::OnPageSetup(wxCommandEvent&) { NotAvailable("Page Setup"); }
void CFrame::OnPrintPreview(wxCommandEvent&) { NotAvailable("Preview..."); }
void CFrame::OnExportHtml(wxCommandEvent&) { NotAvailable("Export HTML"); }
void CFrame::OnExportCsv(wxCommandEvent&) { NotAvailable("Export CSV"); }
void CFrame::OnRestartAd(wxCommandEvent&) { NotAvailable("Restart Ad"); }
void CFrame::OnRefreshSelectedAds(wxCommandEvent&) { NotAvailable("Refresh Selected Ads"); }
void CFrame::OnEmailAsEproof(wxCommandEvent&) { NotAvailable("Email as Eproof"); }
void CFrame::OnEmailAsCameraReady(wxCommandEvent&) { NotAvailable("Email as CameraReady"); }
void CFrame::OnModifyAssignedTo(wxCommandEvent&) { NotAvailable("Modify AssignedTo"); }
void CFrame::OnModifyStatus(wxCommandEvent&) { NotAvailable("Modify Status"); }
void CFrame::OnAssignComplexity(wxCommandEvent&) { NotAvailable("Assign Complexity"); }
void CFrame::OnOpenPreflightFile(wxCommandEvent&) { NotAvailable("Open Preflight File"); }
void CFrame::OnOpenPreflightLog(wxCommandEvent&) { NotAvailable("Open Preflight Log"); }
void CFrame::OnSendReminder(wxCommandEvent&) { NotAvailable("Send Reminder"); }
void CFrame::OnDisableReminder(wxCommandEvent&) { NotAvailable("Disable Reminder"); }

void CFrame::OnPreferences(wxCommandEvent&)
{
    const auto& preferences = KvShellPanes().services.preferences;
    if (preferences)
        preferences(this);
    else
        NotAvailable("Preferences");
}

void CFrame::OnChangePassword(wxCommandEvent&)
{
    const auto& change = KvShellPanes().services.changePassword;
    if (change)
        change(this);
    else
        NotAvailable("Change Password");
}

void CFrame::OnStartAd(wxCommandEvent&)
{
    switch (CurrentAdKind())
    {
    case kAdKindPrint:
    {
        IAdListView* list = PrintList();
        const int row = FirstSelected(list);
        if (row < 0 || list->GetColumnText(row, kOutsideGroupsField) == "1")
            return;
        Hand(list, &IAdListView::StartAd, "Start Ad");
        break;
    }
    case kAdKindInternet:
    {
        IAdListView* list = InternetList();
        const std::vector<int> rows = Selected(list);
        if (rows.size() == 1 && JsflScriptExists())
            Hand(list, &IAdListView::OnStartAdLaunch, "Start Ad");
        break;
    }
    default:
        break;
    }
}

void CFrame::OnLocateAd(wxCommandEvent&)
{
    if (CurrentPage() == kCatalogInternetAds)
        Hand(InternetList(), &IAdListView::OnLocateAd, "Locate Ad");
    else
        Hand(PrintList(), &IAdListView::LocateAd, "Locate Ad");
}

void CFrame::OnExportPdf(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Select Directory for Exporting PDF"), wxString(),
                       wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    IAdListView* list = PrintList();
    if (!list || !list->ExportPdfSelected(dialog.GetPath()))
        NotAvailable("Export PDF");
}

void CFrame::OnEditPickup(wxCommandEvent&)
{
    const auto& edit = KvShellPanes().services.editPickupNumber;
    if (edit)
        edit();
    else
        NotAvailable("Edit Pickup");
}

void CFrame::OnResizeAd(wxCommandEvent&)
{
    const auto& resize = KvShellPanes().services.resizeAd;
    if (resize)
        resize();
    else
        NotAvailable("Resize Ad");
}

void CFrame::OnBleedInfo(wxCommandEvent&)
{
    Hand(PrintList(), &IAdListView::ShowBleedInfo, "Bleed Information");
}

void CFrame::OnAssignPriority(wxCommandEvent&)
{
    const int kind = CurrentAdKind();
    if (kind == kAdKindPrint)
        Hand(PrintList(), &IAdListView::AssignPriority, "Assign Priority");
    else if (kind == kAdKindInternet)
        Hand(InternetList(), &IAdListView::AssignPriority, "Assign Priority");
}

void CFrame::OnChangeProductionMethod(wxCommandEvent&)
{
    if (CurrentAdKind() != kAdKindInternet)
        Hand(PrintList(), &IAdListView::ChangeProductionMethod, "Change Production Method");
}

void CFrame::OnCreateFinalOutput(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindPrint)
        Hand(PrintList(), &IAdListView::CreateFinalOutput, "Create Final Output");
}

namespace
{
void EmailProof(bool toCustomer, bool (IAdListView::*printCommand)(), const char* name)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        IAdListView* list = InternetList();
        if (!list || !list->SelectionHasOneProdGroup() || !list->NoSelectedRowWithThirdFlag())
            return;
        if (!list->SendProofMail(toCustomer, !toCustomer))
            NotAvailable(name);
        return;
    }
    if (FirstSelected(PrintList()) >= 0)
        Hand(PrintList(), printCommand, name);
}

void OutsourceCommand(bool (IAdListView::*internetCommand)(), bool (IAdListView::*printCommand)(), const char* name)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        IAdListView* list = InternetList();
        if (list && list->NoSelectedRowWithThirdFlag() && Selected(list).size() == 1)
            Hand(list, internetCommand, name);
        return;
    }
    if (SinglePrintRow() >= 0)
        Hand(PrintList(), printCommand, name);
}
}  // namespace

void CFrame::OnEmailProofToSalesRep(wxCommandEvent&)
{
    EmailProof(false, &IAdListView::EmailProofToSalesRep, "Email Proof To Sales Rep");
}

void CFrame::OnEmailProofToCustomer(wxCommandEvent&)
{
    EmailProof(true, &IAdListView::EmailProofToCustomer, "Email Proof To Customer");
}

void CFrame::OnCameraReadyEmailToCustomer(wxCommandEvent&)
{
    if (FirstSelected(PrintList()) >= 0)
        Hand(PrintList(), &IAdListView::EmailCameraReady, "CameraReady Email To Customer");
}

void CFrame::OnOutsourcer(wxCommandEvent&)
{
    OutsourceCommand(&IAdListView::OnOutsource, &IAdListView::OutsourceAd, "Outsourcer");
}

void CFrame::OnImportJobJacket(wxCommandEvent&)
{
    OutsourceCommand(&IAdListView::OnImportJobJacket, &IAdListView::ImportJobJacket, "Import JobJacket");
}

void CFrame::OnRevertToVersion(wxCommandEvent&)
{
    if (SinglePrintRow() >= 0)
        Hand(PrintList(), &IAdListView::ShowRevertToVersion, "Revert to Version");
}

void CFrame::OnAdPreview(wxCommandEvent&)
{
    if (SinglePrintRow() < 0)
        return;
    IPreviewPane* preview = PreviewPane();
    if (!preview || !preview->OpenPreviewDialog())
        NotAvailable("Ad Preview");
}

void CFrame::OnRemoveSearchFilter(wxCommandEvent&)
{
    CSearchState::Instance().SetSearchOrigin(-1);
    if (CMainPropertySheet* details = CMainPropertySheet::Instance())
    {
        if (IDetailPage* advanced = details->GetDetailPage(kDetailAdvancedSearch))
            advanced->ClearCriteria();
        if (IDetailPage* quick = details->GetDetailPage(kDetailSearch))
            quick->ClearCriteria();
    }
    m_quickSearchText->Clear();
    if (IAdListView* list = PrintList())
        list->RunDefaultSearch();
}

void CFrame::OnQuickSearch(wxCommandEvent&)
{
    CSearchState::Instance().SetChildAdFilter(wxString());
    if (!PrintList())
        return;
    KvQuickSearchInputs in;
    in.text = m_quickSearchText->GetValue();
    if (in.text.empty())
        return;
    in.searchBy = m_searchBy->GetStringSelection();
    in.adKind = m_adKind->GetSelection();
    in.prodGroup = std::max(0, m_prodGroup->GetSelection());
    const CReadPrefs* prefs = CReadPrefs::Instance();
    in.operatorEqual = prefs && prefs->Text(CReadPrefs::QuickSearchOperator) == "Equal";
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    in.groupIds = groups->GetGroupIds();
    in.groupIdList = wxString::FromUTF8(groups->GetGroupIdList());
    StartQuickSearch(in);
}

void CFrame::OnMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    IAdListView* print = PrintList();
    IAdListView* internet = InternetList();
    const std::vector<int> printRows = Selected(print);
    const std::vector<int> internetRows = Selected(internet);
    const CReadPrefs* prefs = CReadPrefs::Instance();

    KvMenuInputs in;
    in.firstSelected = printRows.empty() ? -1 : printRows.front();
    in.selectedCount = static_cast<int>(printRows.size());
    in.page = CurrentPage();
    in.printRows = print ? print->GetItemCount() : 0;
    in.pluginsEnabled = PluginsEnabled();
    in.showPriority = prefs && prefs->Flag(CReadPrefs::PrefsAppShowPriority);
    in.showComplexity = prefs && prefs->Text(CReadPrefs::PrefsAppShowComplexity) != "0";
    const int s = in.firstSelected;
    if (print)
    {
        in.stationActionAllowed = [print] { return print->IsStationActionAllowed(); };
        in.adContentExists = [print, s] { return print->AdContentExists(s); };
        in.adDocumentExists = [print, s] { return print->AdDocumentExists(s); };
        in.hasVersionFolders = [print, s] { return print->HasVersionFolders(s); };
        in.isDocumentOpen = [print, s] { return print->IsDocumentOpen(s); };
        in.canMarkResolved = [print, s] { return print->CanMarkResolved(s); };
        in.isReminderDue = [print, s] { return print->IsReminderDue(s); };
        in.reminderSettings = [print, s] { return print->GetReminderSettings(s); };
        in.hasBleed = [print, s] { return print->HasBleed(s); };
        in.isPreprint = [print, s] { return print->IsPreprint(s); };
        in.isOutsideGroups = [print, s] { return print->GetColumnText(s, kOutsideGroupsField) == "1"; };
        in.anySelectedPreprint = [print] { return print->AnySelectedPreprint(); };
        in.noSelectedRowOutsideGroups = [print] { return print->NoSelectedRowOutsideGroups(); };
    }
    in.internetSelectedCount = static_cast<int>(internetRows.size());
    in.internetFirstSelected = internetRows.empty() ? -1 : internetRows.front();
    if (internet)
    {
        in.noInternetRowOutsideGroups = [internet] { return internet->NoSelectedRowWithThirdFlag(); };
        in.internetAdFolderPresent = [internet] { return internet->IsAdFolderPresent(); };
        in.internetHasProofFile = [internet] { return internet->HasProofFile(); };
    }

    const KvMenuStates states = MenuStatesOnOpen(in);
    for (const auto& [id, enabled] : states.enabled)
        if (wxMenuItem* item = bar->FindItem(id))
            item->Enable(enabled);
    if (!states.startAdLabel.empty())
        if (wxMenuItem* item = bar->FindItem(KV_ID_START_AD))
            item->SetItemLabel(wxGetTranslation(states.startAdLabel));
}
