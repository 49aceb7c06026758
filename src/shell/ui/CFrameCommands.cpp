// The main frame's commands. Each handler is a dispatcher: it picks the page
// or the current ad kind, checks what the command needs of the selection and
// calls the list view, controller, action or dialog that owns the command by
// that owner's own name. A command whose owner does not carry it yet makes
// the frame say so instead of doing nothing unseen. A new ad command is one
// line in the frame's event table and one method on its owner.
#include "src/shell/ui/CFrame.h"

#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/lists/CommandNotAvailable.h"
#include "src/actions/CActionManager.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchState.h"
#include "src/search/ui/CAdvanceSearchPane.h"
#include "src/search/ui/CSearchPanel.h"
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

#include <utility>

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

/// At most one print row selected, and one there: the row; else -1.
int SinglePrintRow()
{
    const std::vector<int> rows = Selected(PrintList());
    return rows.size() == 1 ? rows.front() : -1;
}

/// The print row came from outside the user's production groups (All Ads searches).
bool IsOutsideGroups(int row)
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    return controller && controller->GetColumnText(row, kOutsideGroupsField) == "1";
}

/// What the user sees when a command's owner does not carry it in this build.
void NotAvailable(const char* command)
{
    ShowCommandNotAvailable(wxGetTranslation(command));
}

/// Calls a command of the owner's slot, or says the command is not available.
template <class Slot, class... Args>
void CallOrSayNotAvailable(const Slot& slot, const char* command, Args&&... args)
{
    if (slot)
        slot(std::forward<Args>(args)...);
    else
        NotAvailable(command);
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
void CFrame::OnRefreshSelectedAds(wxCommandEvent&) { NotAvailable("Refresh Selected Ads"); }
void CFrame::OnEmailAsEproof(wxCommandEvent&) { NotAvailable("Email as Eproof"); }
void CFrame::OnEmailAsCameraReady(wxCommandEvent&) { NotAvailable("Email as CameraReady"); }
void CFrame::OnModifyAssignedTo(wxCommandEvent&) { NotAvailable("Modify AssignedTo"); }
void CFrame::OnModifyStatus(wxCommandEvent&) { NotAvailable("Modify Status"); }
void CFrame::OnAssignComplexity(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindInternet)
        NotAvailable("Assign Complexity");  // CInternetAdView::OnAssignComplexity
    else if (CPrintAdView* view = CPrintAdView::Instance())
        view->AssignComplexity();
}
void CFrame::OnOpenPreflightFile(wxCommandEvent&) { NotAvailable("Open Preflight File"); }
void CFrame::OnOpenPreflightLog(wxCommandEvent&) { NotAvailable("Open Preflight Log"); }

// Always on the print-ad list; only Send Reminder checks the order lock here.
void CFrame::OnSendReminder(wxCommandEvent&)
{
    CPrintAdController::Instance()->RunReminderCommand(true, true);
}

void CFrame::OnDisableReminder(wxCommandEvent&)
{
    CPrintAdController::Instance()->RunReminderCommand(false, false);
}

void CFrame::OnPreferences(wxCommandEvent&)
{
    CallOrSayNotAvailable(KvShellPanes().services.preferences, "Preferences", this);
}

void CFrame::OnChangePassword(wxCommandEvent&)
{
    CallOrSayNotAvailable(KvShellPanes().services.changePassword, "Change Password", this);
}

// The owners named in the comments below (CPrintAdView, CPrintAdController,
// CInternetAdView, CInternetAdController, CActionManager) do not carry these
// commands in this version; each dispatcher runs the checks that come before
// its owner and says so where it would call it.

void CFrame::OnStartAd(wxCommandEvent&)
{
    switch (CurrentAdKind())
    {
    case kAdKindPrint:
    {
        const int row = FirstSelected(PrintList());
        if (row < 0 || IsOutsideGroups(row))
            return;
        NotAvailable("Start Ad");  // CPrintAdView::StartAd
        break;
    }
    case kAdKindInternet:
        if (Selected(InternetList()).size() == 1 && JsflScriptExists())
            NotAvailable("Start Ad");  // CInternetAdView::OnStartAdLaunch
        break;
    default:
        break;
    }
}

void CFrame::OnLocateAd(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        NotAvailable("Locate Ad");  // CInternetAdView::OnLocateAd
        return;
    }
    CPrintAdView* view = CPrintAdView::Instance();
    if (view && FirstSelected(PrintList()) >= 0)
        view->LocateAd();
}

void CFrame::OnRestartAd(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        NotAvailable("Restart Ad");  // CInternetAdView::OnRestartAd
        return;
    }
    // Any other page restarts the one selected print ad that has files.
    const int row = SinglePrintRow();
    CPrintAdView* view = CPrintAdView::Instance();
    if (row < 0 || !view || !CPrintAdController::Instance()->CheckAdOutput(row))
        return;
    view->RestartSelectedAd();
}

void CFrame::OnExportPdf(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Select Directory for Exporting PDF"), wxString(),
                       wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    if (CPrintAdView* view = CPrintAdView::Instance())
        view->ExportPdfSelected(dialog.GetPath());
}

void CFrame::OnEditPickup(wxCommandEvent&)
{
    if (CActionManager::Exists())
        CActionManager::Instance()->EditPickupNumber();
}

void CFrame::OnResizeAd(wxCommandEvent&)
{
    CActionManager::Instance()->ResizeAd();
}

void CFrame::OnBleedInfo(wxCommandEvent&)
{
    // Whatever the page.
    if (CPrintAdView* view = CPrintAdView::Instance())
        view->ShowBleedInfo();
}

void CFrame::OnAssignPriority(wxCommandEvent&)
{
    const int kind = CurrentAdKind();
    if (kind == kAdKindPrint)
        CPrintAdController::Instance()->AssignPriority();
    else if (kind == kAdKindInternet)
        NotAvailable("Assign Priority");  // CInternetAdController::AssignPriority
}

void CFrame::OnChangeProductionMethod(wxCommandEvent&)
{
    if (CurrentAdKind() != kAdKindInternet)
        CPrintAdController::Instance()->ChangeProdMethod();
}

void CFrame::OnCreateFinalOutput(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindPrint)
        CPrintAdController::Instance()->CreateFinalOutput();
}

namespace
{
// The internet side of the proof mails and of the outsourcing commands first
// asks CInternetAdView::NoSelectedRowWithThirdFlag (and, for the mails,
// CInternetAdView::SelectionHasOneProdGroup); without that list nothing passes
// those checks, so the internet side does nothing.
void EmailProof(const char* name)
{
    if (CurrentAdKind() == kAdKindInternet)
        return;  // CInternetAdView::SendProofMail
    if (FirstSelected(PrintList()) >= 0)
        NotAvailable(name);  // CPrintAdView::EmailProofToSalesRep / EmailProofToCustomer
}

void OutsourceCommand(const char* name)
{
    if (CurrentAdKind() == kAdKindInternet)
        return;  // CInternetAdView::OnOutsource / OnImportJobJacket
    if (SinglePrintRow() < 0)
        return;
    CPrintAdView* view = CPrintAdView::Instance();
    if (view && wxString(name) == "Outsourcer")
        view->OutsourceAd();
    else
        NotAvailable(name);  // CPrintAdView::ImportJobJacket
}
}  // namespace

void CFrame::OnEmailProofToSalesRep(wxCommandEvent&)
{
    EmailProof("Email Proof To Sales Rep");
}

void CFrame::OnEmailProofToCustomer(wxCommandEvent&)
{
    EmailProof("Email Proof To Customer");
}

void CFrame::OnCameraReadyEmailToCustomer(wxCommandEvent&)
{
    if (FirstSelected(PrintList()) >= 0)
        NotAvailable("CameraReady Email To Customer");  // CPrintAdView::EmailCameraReady
}

void CFrame::OnOutsourcer(wxCommandEvent&)
{
    OutsourceCommand("Outsourcer");
}

void CFrame::OnImportJobJacket(wxCommandEvent&)
{
    OutsourceCommand("Import JobJacket");
}

void CFrame::OnRevertToVersion(wxCommandEvent&)
{
    if (SinglePrintRow() < 0)
        return;
    if (CPrintAdView* view = CPrintAdView::Instance())
        view->ShowRevertToVersion();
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
    if (CAdvanceSearchPane* advanced = CAdvanceSearchPane::Instance())
        advanced->ClearCriteria();
    if (CSearchPanel* quick = CSearchPanel::Instance())
        quick->ClearCriteria();
    m_quickSearchText->Clear();
    if (PrintList())
        RunDefaultSearchOfPrintList();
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
    const std::vector<int> printRows = Selected(PrintList());
    const std::vector<int> internetRows = Selected(InternetList());
    const IAdListView* print = PrintList();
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
    // The print list's own questions, asked of its controller, which passes
    // the view's on while the list exists. Those they do not carry yet
    // (open document, mark resolved, reminder due, bleed) stay unasked, which
    // leaves their items disabled.
    if (CPrintAdController* controller = CPrintAdController::Instance())
    {
        in.stationActionAllowed = [controller] { return controller->IsStationActionAllowed(); };
        in.isPreprint = [controller, s] { return controller->IsPreprint(s); };
        in.isOutsideGroups = [s] { return IsOutsideGroups(s); };
        if (controller->GetView())
        {
            in.adDocumentExists = [controller, s] { return controller->HasAdDocument(s); };
            in.adContentExists = [controller, s] { return controller->CheckAdOutput(s); };
            in.hasVersionFolders = [controller, s] { return controller->IsVersioningAvailable(s); };
            in.reminderSettings = [controller, s] {
                wxString overrule, period;
                return controller->GetReminderSettings(s, overrule, period);
            };
            in.anySelectedPreprint = [controller] { return controller->AnySelectedPreprint(); };
            in.noSelectedRowOutsideGroups = [controller] { return controller->NoSelectedOutsideUserGroups(); };
        }
    }
    // The internet list's questions (CInternetAdView::NoSelectedRowWithThirdFlag,
    // IsAdFolderPresent, HasProofFile) come with that list.
    in.internetSelectedCount = static_cast<int>(internetRows.size());
    in.internetFirstSelected = internetRows.empty() ? -1 : internetRows.front();

    const KvMenuStates states = MenuStatesOnOpen(in);
    for (const auto& [id, enabled] : states.enabled)
        if (wxMenuItem* item = bar->FindItem(id))
            item->Enable(enabled);
    if (!states.startAdLabel.empty())
        if (wxMenuItem* item = bar->FindItem(KV_ID_START_AD))
            item->SetItemLabel(wxGetTranslation(states.startAdLabel));
}
