// The main frame's commands. Each handler is a dispatcher: it picks the page
// or the current ad kind, checks what the command needs of the selection and
// calls the list view, controller, action or dialog that owns the command by
// that owner's own name. A command whose owner does not carry it yet makes
// the frame say so instead of doing nothing unseen. A new ad command is one
// line in the frame's event table and one method on its owner.
#include "src/shell/ui/CFrame.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/PrintAdFields.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "Common/Files/ShellUtils.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/lists/CommandNotAvailable.h"
#include "src/actions/CActionManager.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchState.h"
#include "src/search/ui/CAdvanceSearchPane.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/shell/AdCommandChecks.h"
#include "src/shell/MenuEnabling.h"
#include "src/shell/PreflightFiles.h"
#include "src/shell/ProofPages.h"
#include "src/shell/QuickSearch.h"
#include "src/shell/ResultExports.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CAboutDlg.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/FrameLookups.h"
#include "src/shell/ui/CLogPathDlg.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"

#include <wx/choice.h>
#include <wx/busyinfo.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/html/htmprint.h>
#include <wx/stdpaths.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <utility>

namespace
{
CCatalogNoteBook* Catalog()
{
    return CCatalogNoteBook::Instance();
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
    return controller && controller->GetColumnText(row, PrintAdField::OutsideUserGroups) == "1";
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

// ---- Printing, proofs and exports of the print-ad results ----------------------

namespace
{
CPrintAdView* PrintView()
{
    return CPrintAdView::Instance();
}

/// The save dialog, unless a test answers it.
KvSavePathChooser SavePathChooser(wxWindow* parent)
{
    if (ExportPathChooser())
        return ExportPathChooser();
    return [parent](const KvSaveRequest& request) {
        wxFileDialog dialog(parent, request.message, wxString(), request.defaultName, request.wildcard, wxFD_SAVE);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
}

/// The results table for printing; false (and the message) without rows.
bool ResultsForPrinting(wxHtmlEasyPrinting* printer, wxString& table)
{
    CPrintAdView* view = PrintView();
    if (!view || !view->BuildResultsHtml(table))
    {
        ShowMessage(wxGetTranslation(kNoAdsMessage), _("Export Error"), wxOK | wxCENTRE);
        return false;
    }
    printer->SetHeader(ResultsPageHeader(wxDateTime::Now()), wxPAGE_ALL);
    return true;
}

/// The proof pages of the selected print ad; empty without a selection or images.
std::vector<wxString> ProofImages()
{
    CPrintAdView* view = PrintView();
    if (!view || FirstSelected(PrintList()) < 0)
        return {};
    return view->CollectProofFiles();
}
}  // namespace

void CFrame::OnPageSetup(wxCommandEvent&)
{
    m_htmlPrinter->PageSetup();
}

void CFrame::OnPrintAds(wxCommandEvent&)
{
    wxString table;
    if (ResultsForPrinting(m_htmlPrinter, table))
        m_htmlPrinter->PrintText(table);
}

void CFrame::OnPrintPreview(wxCommandEvent&)
{
    wxString table;
    if (ResultsForPrinting(m_htmlPrinter, table))
        m_htmlPrinter->PreviewText(table);
}

wxString CFrame::BuildProofHtml(const wxString& imagePath)
{
    const int row = FirstSelected(PrintList());
    return row < 0 ? wxString() : BuildProofPageHtml(ReadProofPageData(row), imagePath);
}

void CFrame::OnPrintProof(wxCommandEvent&)
{
    const std::vector<wxString> images = PrintProofPages(false);
    // The images were made for this print only.
    for (const wxString& image : images)
        if (!image.empty() && wxFileExists(image))
            wxRemoveFile(image);
}

void CFrame::OnProofPrintPreview(wxCommandEvent&)
{
    PrintProofPages(true);
}

std::vector<wxString> CFrame::PrintProofPages(bool preview)
{
    const std::vector<wxString> images = ProofImages();
    if (images.empty())
        return images;
    const KvProofJob job = BuildProofJob(images, [this](const wxString& image) { return BuildProofHtml(image); });
    if (preview)
        m_htmlPrinter->PreviewText(job.html, job.basePath);
    else
        m_htmlPrinter->PrintText(job.html, job.basePath);
    return images;
}

void CFrame::OnExportHtml(wxCommandEvent&)
{
    // The print-ad results whatever page is shown.
    CPrintAdView* view = PrintView();
    ExportResultsHtml(FindExportScript(wxStandardPaths::Get().GetExecutablePath(), wxGetCwd()),
                      [view](wxString& text) { return view && view->BuildResultsHtml(text); },
                      SavePathChooser(this));
}

void CFrame::OnExportCsv(wxCommandEvent&)
{
    CPrintAdView* view = PrintView();
    ExportResultsCsv([view](wxString& text) { return view && view->BuildResultsCsv(text); }, SavePathChooser(this));
}

// ---- The checked ad commands ----------------------------------------------------
// The checks live in AdCommandChecks; each handler then calls the owner. The
// internet side of these commands first asks the internet list
// (CInternetAdView::NoSelectedRowWithThirdFlag, SelectionHasOneProdGroup).

namespace
{
KvPrintSelection PrintSelection()
{
    return ControllerSelection(Selected(PrintList()));
}

void OpenEach(const std::vector<wxString>& files)
{
    for (const wxString& file : files)
        OpenWithShell(file);
}
}  // namespace

void CFrame::OnRefreshSelectedAds(wxCommandEvent&)
{
    const bool internet = CurrentAdKind() == kAdKindInternet;
    IAdListView* list = internet ? InternetList() : PrintList();
    if (!list || list->GetItemCount() == 0)
        return;
    wxBusyInfo busy(_("Refreshing Selected Ad......"), this);
    const std::vector<int> rows = Selected(list);
    if (internet)
    {
        if (CInternetAdView* view = CInternetAdView::Instance())
            for (int row : rows)
                view->RefreshRow(row);
        return;
    }
    if (CPrintAdView* view = PrintView())
        for (int row : rows)
            view->RefreshSelectedAd(row, rows.size() > 1);
}

void CFrame::OnEmailAsEproof(wxCommandEvent&)
{
    if (!CheckEproofRight())
        return;
    if (CurrentAdKind() == kAdKindInternet)
    {
        if (CInternetAdView* view = CInternetAdView::Instance())
            view->OnEmailProof(false, false);
        return;
    }
    const int row = CheckEmailAsEproof(PrintSelection());
    CPrintAdView* view = PrintView();
    const CPrintAdController* rows = CPrintAdController::Instance();
    if (row >= 0 && view && rows)
        view->SendEproofMail(false, rows->IsPreprint(row), rows->GetAdNumber(row), row, false, false, 2);
}

void CFrame::OnEmailAsCameraReady(wxCommandEvent&)
{
    EmailAsCameraReady(PrintSelection());
}

void CFrame::OnModifyAssignedTo(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        CInternetAdView* view = CInternetAdView::Instance();
        if (view && view->NoSelectedRowWithThirdFlag() && view->SelectionHasOneProdGroup())
            view->OnModifyAssignedTo();
        return;
    }
    const KvPrintSelection selection = PrintSelection();
    const KvDialogMode mode = CheckModifyAssignedTo(selection);
    if (mode == KvDialogMode::None)
        return;
    const int first = selection.First();
    CPrintAdView* view = PrintView();
    CAssignedToDlg dialog(this, selection.Text(first, static_cast<int>(PrintAdField::ProdGroupId)));
    dialog.SetupForSelection(mode == KvDialogMode::OneRow && view ? view->AssignedToCellOf(first) : wxString(), false);
}

void CFrame::OnModifyStatus(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        CInternetAdView* view = CInternetAdView::Instance();
        if (view && view->NoSelectedRowWithThirdFlag())
            view->OnChangeStatus();
        return;
    }
    const KvPrintSelection selection = PrintSelection();
    const KvDialogMode mode = CheckModifyStatus(selection);
    if (mode == KvDialogMode::None)
        return;
    CChangeStatusDlg dialog(this, _("Change Status"), wxString());
    dialog.ShowForAction(mode == KvDialogMode::OneRow ? selection.Text(selection.First(), static_cast<int>(PrintAdField::Status)) : wxString(),
                         "Change Status", false);
}

void CFrame::OnAssignComplexity(wxCommandEvent&)
{
    if (!CheckComplexityRight())
        return;
    if (CurrentAdKind() == kAdKindInternet)
    {
        CInternetAdView* view = CInternetAdView::Instance();
        if (view && view->NoSelectedRowWithThirdFlag())
            view->OnAssignComplexity();
        return;
    }
    // The print list's own command asks for the order locks and runs the dialog.
    if (CPrintAdView* view = PrintView())
        view->AssignComplexity();
}

void CFrame::OnOpenPreflightFile(wxCommandEvent&)
{
    OpenEach(CollectPreflightFiles(FirstSelected(PrintList())));
}

void CFrame::OnOpenPreflightLog(wxCommandEvent&)
{
    std::vector<wxString> logs;
    CollectPreflightLogs(FirstSelected(PrintList()), logs);
    OpenEach(logs);
}

namespace
{
/// The row a reminder command acts on, with the group's period; -1: none.
int ReminderRow(bool send, wxString& period)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller)
        return -1;
    // Run for what it does to the current group; its answer is not used.
    controller->IsStationActionAllowed();
    return CheckReminder(PrintSelection(), send,
                         [controller](int row, wxString& overrule, wxString& groupPeriod) {
                             controller->GetReminderSettings(row, overrule, groupPeriod);
                         },
                         period);
}
}  // namespace

void CFrame::OnSendReminder(wxCommandEvent&)
{
    wxString period;
    if (ReminderRow(true, period) >= 0)
        CPrintAdController::Instance()->SendReminder(period);
}

void CFrame::OnDisableReminder(wxCommandEvent&)
{
    wxString period;
    if (ReminderRow(false, period) >= 0)
        CPrintAdController::Instance()->ToggleReminder();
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
        if (CPrintAdView* view = PrintView())
            view->StartAd();
        break;
    }
    case kAdKindInternet:
        if (Selected(InternetList()).size() == 1 && JsflScriptExists())
            if (CInternetAdView* view = CInternetAdView::Instance())
                view->OnStartAdLaunch();
        break;
    default:
        break;
    }
}

void CFrame::OnLocateAd(wxCommandEvent&)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        if (CInternetAdView* view = CInternetAdView::Instance())
            view->OnLocateAd();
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
        CInternetAdView* view = CInternetAdView::Instance();
        if (view && view->HasProofFile())
            view->OnRestartAd();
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
    {
        if (CInternetAdView* view = CInternetAdView::Instance())
            view->OnAssignPriority();
    }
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
void EmailProof(bool toCustomer)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        if (CInternetAdView* view = CInternetAdView::Instance())
            view->OnEmailProof(toCustomer, !toCustomer);
        return;
    }
    CPrintAdView* view = PrintView();
    if (!view || FirstSelected(PrintList()) < 0)
        return;
    if (toCustomer)
        view->EmailProofToCustomer();
    else
        view->EmailProofToSalesRep();
}

void OutsourceCommand(const char* name)
{
    if (CurrentAdKind() == kAdKindInternet)
    {
        CInternetAdView* view = CInternetAdView::Instance();
        if (view && view->GetSelectedCount() == 1)
        {
            if (wxString(name) == "Outsourcer")
                view->OnOutsource();
            else
                view->OnImportJobJacket();
        }
        return;
    }
    if (SinglePrintRow() < 0)
        return;
    CPrintAdView* view = CPrintAdView::Instance();
    if (!view)
        NotAvailable(name);
    else if (wxString(name) == "Outsourcer")
        view->OutsourceAd();
    else
        view->ImportJobJacket();
}
}  // namespace

void CFrame::OnEmailProofToSalesRep(wxCommandEvent&)
{
    EmailProof(false);
}

void CFrame::OnEmailProofToCustomer(wxCommandEvent&)
{
    EmailProof(true);
}

void CFrame::OnCameraReadyEmailToCustomer(wxCommandEvent&)
{
    CPrintAdView* view = PrintView();
    if (view && FirstSelected(PrintList()) >= 0)
        view->EmailCameraReady();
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
    if (CInternetAdView* view = CInternetAdView::Instance())
    {
        in.noInternetRowOutsideGroups = [view] { return view->NoSelectedRowWithThirdFlag(); };
        in.internetAdFolderPresent = [view] { return view->IsAdFolderPresent(); };
        in.internetHasProofFile = [view] { return view->HasProofFile(); };
    }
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
