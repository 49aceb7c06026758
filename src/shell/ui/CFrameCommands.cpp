// The main frame's commands. An ad command goes to the list that owns the
// page in view, through the command table its lists fill
// (src/lists/AdCommands.h); the frame keeps the commands of its own: the
// printing and exports of the results, the dialogs of the program, the
// searches. A new ad command is one line in the frame's event table and one
// entry of its owner.
#include "src/shell/ui/CFrame.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/ReentryGuard.h"
#include "Common/DialogCommon/BusyNote.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/lists/CommandNotAvailable.h"
#include "src/lists/AdCommands.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/search/ui/CAdvanceSearchPane.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/shell/MenuEnabling.h"
#include "src/printlist/ProofPages.h"
#include "src/shell/QuickSearch.h"
#include "src/shell/ResultExports.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CAboutDlg.h"
#include "src/shell/ui/CHtmlPrinting.h"
#include "src/shell/ui/CPageSetupDialog.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/FrameLookups.h"
#include "src/shell/ui/CLogPathDlg.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"
#include "platform/Clock.h"

#include <wx/accel.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/generic/prntdlgg.h>
#include <wx/prntbase.h>
#include "platform/SystemPaths.h"
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace
{
CCatalogNoteBook* Catalog()
{
    return CCatalogNoteBook::Instance();
}

int CurrentPage()
{
    CCatalogNoteBook* catalog = Catalog();
    return catalog ? catalog->GetCurrentPage() : -1;
}

/// The page whose list owns the commands now: that of the current ad kind.
KvAdPage PageInView()
{
    CCatalogNoteBook* catalog = Catalog();
    switch (catalog ? catalog->GetCurrentAdKind() : kAdKindNone)
    {
    case kAdKindPrint: return kPrintAdPage;
    case kAdKindInternet: return kInternetAdPage;
    default: return kOtherAdPage;
    }
}

/// Hands an ad command to the list that owns it on the page in view.
void RunAdCommand(int id)
{
    CAdCommands::Instance().Run(PageInView(), id);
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

/// The results as a print takes them, under their page header; null (and
/// the message) without rows. Their columns are split for the paper once the
/// print window (or, for the preview, the page setup) has given it.
std::shared_ptr<const CPrintedResults> ResultsForPrinting(CHtmlPrinting* printer)
{
    CPrintAdView* view = PrintView();
    std::shared_ptr<const CPrintedResults> results;
    {
        // A long list's texts take a moment to read.
        const wxBusyCursor wait;
        results = view ? view->PrintedResults() : nullptr;
    }
    if (!results)
    {
        ShowMessage(wxGetTranslation(kNoAdsMessage), _("Export Error"), wxOK | wxCENTRE);
        return nullptr;
    }
    printer->SetHeader(ResultsPageHeader(CClock::Now()), wxPAGE_ALL);
    return results;
}

/// The proof pages of the selected print ad; empty without a selection or
/// images. `tooLarge` gets, per image, why a page too large has none.
std::vector<wxString> ProofImages(std::vector<wxString>& tooLarge)
{
    CPrintAdView* view = PrintView();
    if (!view || FirstSelected(PrintList()) < 0)
        return {};
    return view->CollectProofFiles(&tooLarge);
}
}  // namespace

void CFrame::OnPageSetup(wxCommandEvent&)
{
    // The toolkit's own page setup on GTK shows the print window, with its
    // Print button greyed: the toolkit's portable one sets paper, orientation
    // and margins on the printing object, whose print and preview use them.
    wxPageSetupDialogData data(*m_htmlPrinter->GetPageSetupData());
    data.SetPrintData(*m_htmlPrinter->GetPrintData());
    // No paper chosen yet is the A4 the printed width is reckoned with; a
    // paper of the user's own size has its size.
    const wxSize own = data.GetPrintData().GetPaperSize();
    if (data.GetPrintData().GetPaperId() == wxPAPER_NONE && (own.x <= 0 || own.y <= 0))
        data.GetPrintData().SetPaperId(wxPAPER_A4);
    const std::unique_ptr<CPageSetupDialog> dialog = NewPageSetupDialog(this, &data);
    if (dialog->ShowModal() != wxID_OK)
        return;
    *m_htmlPrinter->GetPrintData() = dialog->GetPageSetupDialogData().GetPrintData();
    *m_htmlPrinter->GetPageSetupData() = dialog->GetPageSetupDialogData();
}

void CFrame::OnPrintAds(wxCommandEvent&)
{
    if (const auto results = ResultsForPrinting(m_htmlPrinter))
        m_htmlPrinter->PrintResults(results);
}

void CFrame::OnPrintPreview(wxCommandEvent&)
{
    if (const auto results = ResultsForPrinting(m_htmlPrinter))
        m_htmlPrinter->PreviewResults(results);
}

wxString CFrame::BuildProofHtml(const wxString& imagePath, const wxString& tooLarge)
{
    const int row = FirstSelected(PrintList());
    return row < 0 ? wxString() : BuildProofPageHtml(ReadProofPageData(row), imagePath, tooLarge);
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
    const std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    const std::vector<wxString> images = PrintProofPages(true);
    auto removeImages = [images] {
        for (const wxString& image : images)
            if (!image.empty() && wxFileExists(image))
                wxRemoveFile(image);
    };
    // The preview draws its pages from the images while it is open; they
    // were made for it alone and go with it.
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (before.count(window) || !wxDynamicCast(window, wxPreviewFrame))
            continue;
        window->Bind(wxEVT_DESTROY, [window, removeImages](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                removeImages();
            event.Skip();
        });
        return;
    }
    removeImages();
}

std::vector<wxString> CFrame::PrintProofPages(bool preview)
{
    std::vector<wxString> tooLarge;
    const std::vector<wxString> images = ProofImages(tooLarge);
    if (images.empty())
        return images;
    // The pages are built in the images' order.
    size_t at = 0;
    const KvProofJob job = BuildProofJob(images, [this, &tooLarge, &at](const wxString& image) {
        const wxString why = at < tooLarge.size() ? tooLarge[at] : wxString();
        ++at;
        return BuildProofHtml(image, why);
    });
    m_htmlPrinter->PrintProof(job.html, job.basePath, preview);
    return images;
}

namespace
{
/// The print-ad results (whatever page is shown) for an export: their text
/// built, once the path is chosen, under a note that says so.
KvResultsExport ResultsExport(bool (CPrintAdView::*build)(wxString&) const)
{
    CPrintAdView* view = PrintView();
    KvResultsExport results;
    results.rows = view ? view->Data().GetItemCount() : 0;
    results.build = [view, build](wxString& text) {
        const CBusyNote note(_("Exporting the search results..."), view);
        return view && (view->*build)(text);
    };
    return results;
}
}  // namespace

void CFrame::OnExportHtml(wxCommandEvent&)
{
    ExportResultsHtml(FindExportScript(CSystemPaths::ExecutablePath(), wxGetCwd()),
                      ResultsExport(&CPrintAdView::BuildResultsHtml), SavePathChooser(this));
}

void CFrame::OnExportCsv(wxCommandEvent&)
{
    ExportResultsCsv(ResultsExport(&CPrintAdView::BuildResultsCsv), SavePathChooser(this));
}

// ---- The ad commands ---------------------------------------------------------------
// The list that owns the page in view answers each through the command table.

void CFrame::OnRefreshSelectedAds(wxCommandEvent&)
{
    RunAdCommand(KV_ID_REFRESH_SELECTED);
}

void CFrame::OnEmailAsEproof(wxCommandEvent&)
{
    RunAdCommand(KV_ID_EMAIL_AS_EPROOF);
}

void CFrame::OnEmailAsCameraReady(wxCommandEvent&)
{
    RunAdCommand(KV_ID_EMAIL_AS_CAMERA_READY);
}

void CFrame::OnModifyAssignedTo(wxCommandEvent&)
{
    RunAdCommand(KV_ID_MODIFY_ASSIGNED_TO);
}

void CFrame::OnModifyStatus(wxCommandEvent&)
{
    RunAdCommand(KV_ID_MODIFY_STATUS);
}

void CFrame::OnAssignComplexity(wxCommandEvent&)
{
    RunAdCommand(KV_ID_ASSIGN_COMPLEXITY);
}

void CFrame::OnOpenPreflightFile(wxCommandEvent&)
{
    RunAdCommand(KV_ID_OPEN_PREFLIGHT_FILE);
}

void CFrame::OnOpenPreflightLog(wxCommandEvent&)
{
    RunAdCommand(KV_ID_OPEN_PREFLIGHT_LOG);
}

void CFrame::OnSendReminder(wxCommandEvent&)
{
    RunAdCommand(KV_ID_SEND_REMINDER);
}

void CFrame::OnDisableReminder(wxCommandEvent&)
{
    RunAdCommand(KV_ID_DISABLE_REMINDER);
}

void CFrame::OnPreferences(wxCommandEvent&)
{
    CallOrSayNotAvailable(KvShellPanes().services.preferences, "Preferences", this);
}

void CFrame::OnChangePassword(wxCommandEvent&)
{
    CallOrSayNotAvailable(KvShellPanes().services.changePassword, "Change Password", this);
}

void CFrame::OnStartAd(wxCommandEvent&)
{
    RunAdCommand(KV_ID_START_AD);
}

void CFrame::OnLocateAd(wxCommandEvent&)
{
    RunAdCommand(KV_ID_LOCATE_AD);
}

void CFrame::OnRestartAd(wxCommandEvent&)
{
    RunAdCommand(KV_ID_RESTART_AD);
}

void CFrame::OnExportPdf(wxCommandEvent&)
{
    RunAdCommand(KV_ID_EXPORT_PDF);
}

void CFrame::OnEditPickup(wxCommandEvent&)
{
    RunAdCommand(KV_ID_EDIT_PICKUP);
}

void CFrame::OnResizeAd(wxCommandEvent&)
{
    RunAdCommand(KV_ID_RESIZE_AD);
}

void CFrame::OnMarkResolved(wxCommandEvent&)
{
    RunAdCommand(KV_ID_MARK_RESOLVED);
}

void CFrame::OnBleedInfo(wxCommandEvent&)
{
    RunAdCommand(KV_ID_BLEED_INFO);
}

void CFrame::OnAssignPriority(wxCommandEvent&)
{
    RunAdCommand(KV_ID_ASSIGN_PRIORITY);
}

void CFrame::OnChangeProductionMethod(wxCommandEvent&)
{
    RunAdCommand(KV_ID_CHANGE_PRODUCTION_METHOD);
}

void CFrame::OnCreateFinalOutput(wxCommandEvent&)
{
    RunAdCommand(KV_ID_CREATE_FINAL_OUTPUT);
}

void CFrame::OnEmailProofToSalesRep(wxCommandEvent&)
{
    RunAdCommand(KV_ID_EMAIL_PROOF_TO_SALES_REP);
}

void CFrame::OnEmailProofToCustomer(wxCommandEvent&)
{
    RunAdCommand(KV_ID_EMAIL_PROOF_TO_CUSTOMER);
}

void CFrame::OnCameraReadyEmailToCustomer(wxCommandEvent&)
{
    RunAdCommand(KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER);
}

void CFrame::OnOutsourcer(wxCommandEvent&)
{
    RunAdCommand(KV_ID_OUTSOURCER);
}

void CFrame::OnImportJobJacket(wxCommandEvent&)
{
    RunAdCommand(KV_ID_IMPORT_JOB_JACKET);
}

void CFrame::OnRevertToVersion(wxCommandEvent&)
{
    RunAdCommand(KV_ID_REVERT_TO_VERSION);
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
    // A click that came before the tool went off: the running search, its
    // criteria and the kind the toolbar shows for it stay as they are.
    if (IsSearchRunning())
        return;
    CSearchState::Instance().SetSearchOrigin(-1);
    if (CAdvanceSearchPane* advanced = CAdvanceSearchPane::Instance())
        advanced->ClearCriteria();
    if (CSearchPanel* quick = CSearchPanel::Instance())
        quick->ClearCriteria();
    m_quickSearchText->Clear();
    // The box shows the kind of search the lists run with, and the list
    // reads it when the default search's results arrive.
    m_adKind->SetSelection(kQuickNormalAds);
    if (PrintList())
        RunDefaultSearchOfPrintList();
}

namespace
{
/// What the quick-search controls and settings ask for.
KvQuickSearchInputs QuickSearchInputs(const wxString& text, const wxChoice& searchBy, const wxChoice& adKind,
                                      const wxChoice& prodGroup)
{
    KvQuickSearchInputs in;
    in.text = text;
    in.searchBy = searchBy.GetStringSelection();
    in.adKind = adKind.GetSelection();
    in.prodGroup = std::max(0, prodGroup.GetSelection());
    const CReadPrefs* prefs = CReadPrefs::Instance();
    in.operatorEqual = prefs && prefs->Text(CReadPrefs::QuickSearchOperator) == "Equal";
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    in.groupIds = groups->GetGroupIds();
    in.groupIdList = wxString::FromUTF8(groups->GetGroupIdList());
    return in;
}
}  // namespace

void CFrame::OnQuickSearch(wxCommandEvent&)
{
    CSearchState::Instance().SetChildAdFilter(wxString());
    const wxString text = m_quickSearchText->GetValue();
    if (PrintList() && !text.empty())
        StartQuickSearch(QuickSearchInputs(text, *m_searchBy, *m_adKind, *m_prodGroup));
}

void CFrame::OnMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    ApplyMenuRules();
}

void CFrame::ApplyMenuRules()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    // Every question about a selection goes to the list that owns it, through
    // the rules its commands carry in the command table.
    const CAdCommands& table = CAdCommands::Instance();
    const KvAdSelectionRules print = table.SelectionRules(kPrintAdPage);
    const KvAdSelectionRules internet = table.SelectionRules(kInternetAdPage);
    const std::vector<int> printRows = print.selectedRows ? print.selectedRows() : std::vector<int>();
    const std::vector<int> internetRows = internet.selectedRows ? internet.selectedRows() : std::vector<int>();
    const CReadPrefs* prefs = CReadPrefs::Instance();

    KvMenuInputs in;
    in.firstSelected = printRows.empty() ? -1 : printRows.front();
    in.selectedCount = static_cast<int>(printRows.size());
    in.page = CurrentPage();
    in.printRows = print.rowCount ? print.rowCount() : 0;
    in.pluginsEnabled = PluginsEnabled();
    in.showPriority = prefs && prefs->Flag(CReadPrefs::PrefsAppShowPriority);
    in.showComplexity = prefs && prefs->Text(CReadPrefs::PrefsAppShowComplexity) != "0";
    in.stationActionAllowed = table.Rule(kPrintAdPage, KV_ID_CREATE_FINAL_OUTPUT);
    in.adContentExists = table.Rule(kPrintAdPage, KV_ID_RESTART_AD);
    in.adDocumentExists = table.Rule(kPrintAdPage, KV_ID_LOCATE_AD);
    in.hasVersionFolders = table.Rule(kPrintAdPage, KV_ID_MENU_VERSIONING);
    in.isDocumentOpen = print.firstRowDocumentOpen;
    in.canMarkResolved = table.Rule(kPrintAdPage, KV_ID_MARK_RESOLVED);
    in.isReminderDue = table.Rule(kPrintAdPage, KV_ID_MENU_REMINDER);
    in.reminderSettings = print.firstRowReminderSettings;
    in.hasBleed = table.Rule(kPrintAdPage, KV_ID_BLEED_INFO);
    in.isPreprint = print.firstRowIsPreprint;
    in.isOutsideGroups = print.firstRowOutsideGroups;
    in.anySelectedPreprint = print.anySelectedPreprint;
    in.noSelectedRowOutsideGroups = print.noSelectedRowOutsideGroups;
    in.internetSelectedCount = static_cast<int>(internetRows.size());
    in.internetFirstSelected = internetRows.empty() ? -1 : internetRows.front();
    in.noInternetRowOutsideGroups = internet.noSelectedRowOutsideGroups;
    in.internetAdFolderPresent = table.Rule(kInternetAdPage, KV_ID_LOCATE_AD);
    in.internetHasProofFile = table.Rule(kInternetAdPage, KV_ID_RESTART_AD);

    const KvMenuStates states = MenuStatesOnOpen(in);
    for (const auto& [id, enabled] : states.enabled)
        if (wxMenuItem* item = bar->FindItem(id))
            item->Enable(enabled);
    if (!states.startAdLabel.empty())
        if (wxMenuItem* item = bar->FindItem(KV_ID_START_AD))
            item->SetItemLabel(wxGetTranslation(states.startAdLabel));
}

// ---- Shortcuts of the menu bar -------------------------------------------------
// The toolkit runs a shortcut by the enabled state its item got when a menu
// last opened, which may have been on another ad or page. The frame takes the
// menus' shortcut keys first, works the menu rules out for this moment and
// runs the command only when its item is then enabled, as a menu opened now
// would offer it.

namespace
{
/// The key as the menus write shortcuts: Alt, Ctrl and Shift, and the key code.
int ShortcutModifiers(const wxKeyEvent& event)
{
    return event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
}

int ShortcutModifiers(const wxAcceleratorEntry& accel)
{
    const int flags = accel.GetFlags();
    return ((flags & wxACCEL_ALT) ? wxMOD_ALT : 0) | ((flags & wxACCEL_CTRL) ? wxMOD_CONTROL : 0) |
           ((flags & wxACCEL_SHIFT) ? wxMOD_SHIFT : 0);
}

void CollectShortcuts(const wxMenu& menu, std::vector<CFrame::MenuShortcut>& shortcuts)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (const wxMenu* submenu = item->GetSubMenu())
            CollectShortcuts(*submenu, shortcuts);
        else if (const std::unique_ptr<wxAcceleratorEntry> accel{item->GetAccel()}; accel && accel->IsOk())
            shortcuts.push_back({item->GetId(), ShortcutModifiers(*accel), accel->GetKeyCode()});
    }
}

/// The item is enabled, and so is every menu that holds it.
bool OfferedByMenus(const wxMenuBar& bar, const wxMenuItem* item)
{
    if (!item || !item->IsEnabled())
        return false;
    const wxMenu* menu = item->GetMenu();
    for (; menu && menu->GetParent(); menu = menu->GetParent())
        for (const wxMenuItem* holder : menu->GetParent()->GetMenuItems())
            if (holder->GetSubMenu() == menu && !holder->IsEnabled())
                return false;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        if (bar.GetMenu(i) == menu)
            return bar.IsEnabledTop(i);
    return false;
}

/// The keys a text field edits with (select all, copy, paste, cut, undo,
/// redo) stay with the field where one has the focus.
bool TextFieldKeepsKey(const wxKeyEvent& event)
{
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!dynamic_cast<wxTextEntry*>(window) || ShortcutModifiers(event) != wxMOD_CONTROL)
        return false;
    switch (event.GetKeyCode())
    {
    case 'A': case 'C': case 'V': case 'X': case 'Z': case 'Y':
        return true;
    default:
        return false;
    }
}
}  // namespace

void CFrame::CollectMenuShortcuts()
{
    m_shortcuts.clear();
    if (const wxMenuBar* bar = GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            CollectShortcuts(*bar->GetMenu(i), m_shortcuts);
}

void CFrame::OnCharHook(wxKeyEvent& event)
{
    // A frame passes its keys up to its parent, so keys typed in another
    // window of the program (a print preview) arrive here too: they are
    // that window's own.
    auto* typedIn = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!typedIn || wxGetTopLevelParent(typedIn) != this)
    {
        event.Skip();
        return;
    }
    const int modifiers = ShortcutModifiers(event);
    const auto shortcut = std::find_if(m_shortcuts.begin(), m_shortcuts.end(), [&](const MenuShortcut& s) {
        return s.modifiers == modifiers && s.keyCode == event.GetKeyCode();
    });
    wxMenuBar* bar = GetMenuBar();
    if (shortcut == m_shortcuts.end() || !bar || TextFieldKeepsKey(event))
    {
        event.Skip();
        return;
    }
    // From here the key is the menu's, whatever the command's state: a
    // shortcut that is off now does nothing rather than reach the focused
    // control or a mnemonic. A command that runs on (a box it shows, a
    // repeated key while it works) is not started a second time.
    const CReentryGuard guard(m_runningShortcut);
    if (!guard.Entered())
        return;
    ApplyMenuRules();
    if (!OfferedByMenus(*bar, bar->FindItem(shortcut->id)))
        return;
    wxCommandEvent command(wxEVT_MENU, shortcut->id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}
