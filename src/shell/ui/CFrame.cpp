#include "src/shell/ui/CFrame.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/BusyNote.h"
#include "src/lists/ui/RefreshWork.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/StatusTextGuard.h"
#include "Common/Files/CLaunchApp.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Base/CommandIds.h"
#include "platform/ChildProcess.h"
#include "Common/Session/StartupLoaders.h"
#include "src/lists/AdCommands.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/printlist/CPrintAdController.h"
#include "src/search/SearchTreeModel.h"
#include "src/shell/FrameGeometry.h"
#include "src/shell/MainMenuTables.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CHtmlPrinting.h"
#include "src/shell/ui/FrameLookups.h"
#include "webservice/CWsCallContext.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/CStatusBar.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace
{
CFrame* g_frame = nullptr;

std::vector<KvScreenRect> CurrentScreens()
{
    std::vector<KvScreenRect> screens;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i)
    {
        const wxRect r = wxDisplay(i).GetGeometry();
        KvScreenRect rect{r.x, r.y, r.width, r.height};
        if (wxDisplay(i).IsPrimary())
            screens.insert(screens.begin(), rect);
        else
            screens.push_back(rect);
    }
    return screens;
}

bool ComplexityShown()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->IsShowComplexityOn();
}

wxBitmap ToolBitmap(const char* file)
{
    // A missing picture leaves the tool blank.
    return LoadProgramBitmap(file ? file : "", 24);
}

// A tooltip shows its text as it stands: the menu's mnemonic marker ("&Email
// as Eproof") is taken out.
wxString ToolTipText(const char* tooltip)
{
    return wxStripMenuCodes(wxGetTranslation(tooltip), wxStrip_Mnemonics);
}

// A tool's caption, which a screen reader tells: its label without the key
// the label shows after a tab, or the tip of a tool without a label.
wxString ToolCaption(const KvToolEntry& tool)
{
    const wxString caption = wxGetTranslation(tool.label).BeforeFirst('\t');
    return caption.empty() ? ToolTipText(tool.tooltip) : caption;
}

// Column of a print row with its production status name.
constexpr int kProductionStatusField = 6;

// The frame's stated least size, the room below the toolbars and at the
// right end of the quick-search toolbar.
constexpr int kLeastWidth = 400;
constexpr int kLeastHeight = 300;
constexpr int kToolRowsBorder = 5;
constexpr int kToolBarEndMargin = 20;

// Tools that a running search disables.
const int kSearchBlockedTools[] = {
    KV_ID_TOOL_START_AD, KV_ID_TOOL_PREFERENCES, KV_ID_TOOL_AD_PREVIEW, KV_ID_TOOL_PRINT,
    KV_ID_TOOL_QUICK_SEARCH, KV_ID_TOOL_REMOVE_FILTER, KV_ID_TOOL_MODIFY_ASSIGNED_TO,
    KV_ID_TOOL_MODIFY_STATUS, KV_ID_TOOL_ADD_COMMENT, KV_ID_TOOL_ASSIGN_COMPLEXITY,
    KV_ID_TOOL_EMAIL_AS_EPROOF, KV_ID_TOOL_EMAIL_AS_CAMERA_READY};
}  // namespace

wxBEGIN_EVENT_TABLE(CFrame, wxFrame)
    EVT_MENU(KV_ID_EXIT, CFrame::OnExit)
    EVT_MENU(KV_ID_ABOUT, CFrame::OnAbout)
    EVT_MENU(KV_ID_PRINT_ADS, CFrame::OnPrintAds)
    EVT_MENU(KV_ID_PRINT_PROOF, CFrame::OnPrintProof)
    EVT_MENU(KV_ID_PROOF_PRINT_PREVIEW, CFrame::OnProofPrintPreview)
    EVT_MENU(KV_ID_PAGE_SETUP, CFrame::OnPageSetup)
    EVT_MENU(KV_ID_PREFERENCES, CFrame::OnPreferences)
    EVT_MENU(KV_ID_RESTART_AD, CFrame::OnRestartAd)
    EVT_MENU(KV_ID_START_AD, CFrame::OnStartAd)
    EVT_MENU(KV_ID_LOCATE_AD, CFrame::OnLocateAd)
    EVT_MENU(KV_ID_EXPORT_PDF, CFrame::OnExportPdf)
    EVT_MENU(KV_ID_EDIT_PICKUP, CFrame::OnEditPickup)
    EVT_MENU(KV_ID_RESIZE_AD, CFrame::OnResizeAd)
    EVT_MENU(KV_ID_MARK_RESOLVED, CFrame::OnMarkResolved)
    EVT_MENU(KV_ID_PRINT_PREVIEW, CFrame::OnPrintPreview)
    EVT_MENU(KV_ID_EXPORT_HTML, CFrame::OnExportHtml)
    EVT_MENU(KV_ID_EXPORT_CSV, CFrame::OnExportCsv)
    EVT_MENU(KV_ID_LOG_PATH, CFrame::OnLogPath)
    EVT_MENU(KV_ID_BLEED_INFO, CFrame::OnBleedInfo)
    EVT_MENU(KV_ID_CHANGE_PASSWORD, CFrame::OnChangePassword)
    EVT_MENU(KV_ID_ASSIGN_PRIORITY, CFrame::OnAssignPriority)
    EVT_MENU(KV_ID_CHANGE_PRODUCTION_METHOD, CFrame::OnChangeProductionMethod)
    EVT_MENU(KV_ID_CREATE_FINAL_OUTPUT, CFrame::OnCreateFinalOutput)
    EVT_MENU(KV_ID_SEND_REMINDER, CFrame::OnSendReminder)
    EVT_MENU(KV_ID_DISABLE_REMINDER, CFrame::OnDisableReminder)
    EVT_MENU(KV_ID_OUTSOURCER, CFrame::OnOutsourcer)
    EVT_MENU(KV_ID_IMPORT_JOB_JACKET, CFrame::OnImportJobJacket)
    EVT_MENU(KV_ID_REVERT_TO_VERSION, CFrame::OnRevertToVersion)
    EVT_MENU(KV_ID_SHOW_CUSTOMER_INFO, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SHOW_ORDER_INFO, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SHOW_HISTORY, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SHOW_COMPONENTS, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SHOW_SEARCH, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SHOW_ADVANCED_SEARCH, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SHOW_SCHEDULE, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SHOW_PROOFING, CFrame::OnShowDetailPage)
    EVT_MENU(KV_ID_SELECT_ALL_ADS, CFrame::OnSelectAllAds)
    EVT_MENU(KV_ID_REFRESH_SELECTED, CFrame::OnRefreshSelectedAds)
    EVT_MENU(KV_ID_REFRESH_ALL, CFrame::OnRefreshAll)
    EVT_MENU(KV_ID_EMAIL_PROOF_TO_SALES_REP, CFrame::OnEmailProofToSalesRep)
    EVT_MENU(KV_ID_EMAIL_PROOF_TO_CUSTOMER, CFrame::OnEmailProofToCustomer)
    EVT_MENU(KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, CFrame::OnCameraReadyEmailToCustomer)
    EVT_MENU(KV_ID_EMAIL_AS_EPROOF, CFrame::OnEmailAsEproof)
    EVT_MENU(KV_ID_MODIFY_ASSIGNED_TO, CFrame::OnModifyAssignedTo)
    EVT_MENU(KV_ID_MODIFY_STATUS, CFrame::OnModifyStatus)
    EVT_MENU(KV_ID_ADD_COMMENT, CFrame::OnAddComment)
    EVT_MENU(KV_ID_ASSIGN_COMPLEXITY, CFrame::OnAssignComplexity)
    EVT_MENU(KV_ID_OPEN_PREFLIGHT_FILE, CFrame::OnOpenPreflightFile)
    EVT_MENU(KV_ID_OPEN_PREFLIGHT_LOG, CFrame::OnOpenPreflightLog)
    EVT_MENU(KV_ID_EMAIL_AS_CAMERA_READY, CFrame::OnEmailAsCameraReady)
    EVT_MENU(KV_ID_SEARCH_FINISHED, CFrame::OnSearchFinished)
    EVT_CLOSE(CFrame::OnClose)
    EVT_TOOL(KV_ID_TOOL_STOP_SEARCH, CFrame::OnStopSearch)
    EVT_TOOL(KV_ID_TOOL_START_AD, CFrame::OnStartAd)
    EVT_TOOL(KV_ID_TOOL_PREFERENCES, CFrame::OnPreferences)
    EVT_TOOL(KV_ID_TOOL_AD_PREVIEW, CFrame::OnAdPreview)
    EVT_TOOL(KV_ID_TOOL_PRINT, CFrame::OnPrintAds)
    EVT_TOOL(KV_ID_TOOL_QUICK_SEARCH, CFrame::OnQuickSearch)
    EVT_TOOL(KV_ID_TOOL_REMOVE_FILTER, CFrame::OnRemoveSearchFilter)
    EVT_TOOL(KV_ID_TOOL_EMAIL_AS_EPROOF, CFrame::OnEmailAsEproof)
    EVT_TOOL(KV_ID_TOOL_MODIFY_ASSIGNED_TO, CFrame::OnModifyAssignedTo)
    EVT_TOOL(KV_ID_TOOL_MODIFY_STATUS, CFrame::OnModifyStatus)
    EVT_TOOL(KV_ID_TOOL_ADD_COMMENT, CFrame::OnAddComment)
    EVT_TOOL(KV_ID_TOOL_ASSIGN_COMPLEXITY, CFrame::OnAssignComplexity)
    EVT_TOOL(KV_ID_TOOL_EMAIL_AS_CAMERA_READY, CFrame::OnEmailAsCameraReady)
    EVT_TEXT_ENTER(KV_ID_QUICK_SEARCH_TEXT, CFrame::OnQuickSearch)
    EVT_CHOICE(KV_ID_SEARCH_BY, CFrame::OnSearchByChanged)
    EVT_MENU_OPEN(CFrame::OnMenuOpen)
    EVT_SIZE(CFrame::OnSize)
    EVT_CHAR(CFrame::OnChar)
    EVT_CHAR_HOOK(CFrame::OnCharHook)
wxEND_EVENT_TABLE()

CFrame* CFrame::Get()
{
    return g_frame;
}

CFrame* CFrame::Instance(const wxString& title)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    KvFrameGeometry g{-1, -1, -1, -1, true};
    if (prefs)
        g = FitSavedFrameGeometry(*prefs, CurrentScreens());
    if (!g_frame)
    {
        const wxPoint pos(g.x, g.y);
        wxSize size(g.width, g.height);
        if (size.x <= 0 || size.y <= 0)
        {
            // Nothing saved: a window that leaves its maximised state comes
            // back at three quarters of the screen, not at its minimum size.
            const wxRect area = wxGetClientDisplayRect();
            size = wxSize(std::max(400, area.width * 3 / 4), std::max(300, area.height * 3 / 4));
        }
        new CFrame(wxID_ANY, title, pos, size);
        if (prefs && prefs->GetSavedDefaultSearchName() != "0" && PrintList())
            g_frame->RunDefaultSearchOfPrintList();
    }
    return g_frame;
}

CFrame::CFrame(wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size)
    // No iconized start on this platform: the frame opens as a normal window.
    : wxFrame(nullptr, id, title, pos, size, wxDEFAULT_FRAME_STYLE)
{
    g_frame = this;
    const wxIcon icon = LoadProgramIcon("kestrova.ico");
    if (icon.IsOk())
        SetIcon(icon);
    SetMinSize(wxSize(kLeastWidth, kLeastHeight));
    m_htmlPrinter = new CHtmlPrinting("Kestrovan Ad Catalog", this);

    auto* status = new CStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP, "statusBar");
    SetStatusBar(status);
    status->SetStatusText("Welcome to Kestrovan !!", 0);
    // Texts shown for the duration of some work (a sort, a message to a
    // layout application) land here; from another thread they are posted.
    CStatusTextGuard::SetSink({[](int field) {
                                   CStatusBar* bar = CStatusBar::Instance();
                                   if (!bar)
                                       return wxString();
                                   return wxIsMainThread() ? bar->GetStatusText(field) : bar->GetShownText(field);
                               },
                               [](const wxString& text, int field) {
                                   if (!wxIsMainThread())
                                   {
                                       wxTheApp->CallAfter([text, field] {
                                           if (CStatusBar* bar = CStatusBar::Instance())
                                               bar->SetStatusText(text, field);
                                       });
                                       return;
                                   }
                                   if (CStatusBar* bar = CStatusBar::Instance())
                                       bar->SetStatusText(text, field);
                               }});
    // Where QuarkXPress 7 is, when the registry does not say.
    SetProgramChooser([this](const wxString& title, const wxString& filter, wxString& path) {
        wxFileDialog dialog(this, title, wxString(), wxString(), filter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        path = dialog.GetPath();
        return true;
    });

    SetMenuBar(CreateMenuBar());
    GetMenuBar()->Enable(KV_ID_START_AD, PluginsEnabled());
    CollectMenuShortcuts();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    BuildToolBar();
    m_toolRows = new wxBoxSizer(wxHORIZONTAL);
    m_toolRows->Add(m_toolbar, 0, wxEXPAND);
    m_toolRows->Add(m_quickBar, 1, wxEXPAND);
    sizer->Add(m_toolRows, 0, wxEXPAND | wxBOTTOM, kToolRowsBorder);
    m_toolbar->EnableTool(KV_ID_TOOL_STOP_SEARCH, false);
    sizer->Add(CVerticalSplitter::Instance(this), 1, wxEXPAND);
    Layout();
}

wxHtmlEasyPrinting* CFrame::GetHtmlPrinter() const
{
    return m_htmlPrinter;
}

CFrame::~CFrame()
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
    {
        const wxRect r = GetRect();
        StoreFrameGeometry(*prefs, KvFrameGeometry{r.x, r.y, r.width, r.height, IsMaximized()});
    }
    delete m_htmlPrinter;
    CStatusTextGuard::SetSink({});
    SetProgramChooser(nullptr);
    if (g_frame == this)
        g_frame = nullptr;
}

void CFrame::ShowAtStartup()
{
    Show();
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs && prefs->GetIsMaximizedWindow())
    {
        // Without a window manager a maximise request does nothing: fill the
        // work area first so the window is usable either way (and the panes
        // are laid out at their full size at once).
        SetSize(wxGetClientDisplayRect());
        Maximize(true);
    }
}

void CFrame::FitMinimumSizeToPanes()
{
    const wxSize panes = PanesLeastSize();
    if (panes == wxSize() || !m_toolbar || !m_quickBar)
        return;
    // The toolbars stand in two rows where the window is narrow; the
    // quick-search row keeps the production groups at its end in view (this
    // toolkit offers no other way to the controls a toolbar cuts off).
    const int tools = m_toolbar->GetSize().y + m_quickBar->GetSize().y + kToolRowsBorder;
    const int width = std::max(panes.x, m_quickNeed + kToolBarEndMargin);
    m_leastInside = wxSize(width, tools + panes.y);
    ApplyLeastSize();
}

void CFrame::ApplyLeastSize()
{
    if (m_leastInside == wxSize())
        return;
    wxSize least = ClientToWindowSize(m_leastInside);
    least.DecTo(wxGetClientDisplayRect().GetSize());
    least.IncTo(wxSize(kLeastWidth, kLeastHeight));
    if (least != GetMinSize())
        SetMinSize(least);
}

wxMenuBar* CFrame::CreateMenuBar()
{
    auto* bar = new wxMenuBar;
    size_t menuCount = 0;
    const KvMenuTable* menus = MainMenuTables(&menuCount);
    for (size_t m = 0; m < menuCount; ++m)
    {
        auto* menu = new wxMenu;
        wxMenu* target = menu;
        const KvMenuEntry* submenuHead = nullptr;
        for (size_t i = 0; i < menus[m].count; ++i)
        {
            const KvMenuEntry& e = menus[m].entries[i];
            switch (e.kind)
            {
            case KvMenuEntry::Item:
                target->Append(e.id, wxGetTranslation(e.label), wxGetTranslation(e.help));
                break;
            case KvMenuEntry::Separator:
                target->AppendSeparator();
                break;
            case KvMenuEntry::SubmenuBegin:
                submenuHead = &e;
                target = new wxMenu;
                break;
            case KvMenuEntry::SubmenuEnd:
                menu->Append(submenuHead->id, wxGetTranslation(submenuHead->label), target, wxString());
                target = menu;
                break;
            }
        }
        bar->Append(menu, wxGetTranslation(menus[m].title));
    }
    return bar;
}

void CFrame::BuildToolBar()
{
    m_toolbar = new wxToolBar(this, KV_ID_TOOLBAR, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    m_toolbar->SetToolBitmapSize(wxSize(24, 24));
    // The quick-search controls and what follows them go on a toolbar of
    // their own, which moves below the tools where the window is too narrow
    // for one row: this toolkit hides what does not fit on a toolbar.
    m_quickBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    m_quickBar->SetToolBitmapSize(wxSize(24, 24));
    wxToolBar* bar = m_toolbar;
    // A label names the control that follows it on the bar.
    CFieldLabel* label = nullptr;
    size_t count = 0;
    const KvToolEntry* tools = MainToolbarTable(&count);
    for (size_t i = 0; i < count; ++i)
    {
        const KvToolEntry& t = tools[i];
        if (t.kind == KvToolEntry::Label && bar == m_toolbar)
            bar = m_quickBar;
        switch (t.kind)
        {
        case KvToolEntry::Tool:
            bar->AddTool(t.id, ToolCaption(t), ToolBitmap(t.image), ToolBitmap(t.disabledImage),
                               wxITEM_NORMAL, ToolTipText(t.tooltip),
                               *t.longHelp ? wxGetTranslation(t.longHelp) : wxString());
            break;
        case KvToolEntry::Separator:
            bar->AddSeparator();
            break;
        case KvToolEntry::Label:
        {
            label = new CFieldLabel(bar, t.id, wxGetTranslation(t.label));
            if (t.id == KV_ID_PROD_GROUP_LABEL)
                m_prodGroupLabel = label;
            bar->AddControl(label);
            break;
        }
        case KvToolEntry::Spacer:
            m_spacer = new CPlainText(bar, t.id, wxString());
            bar->AddControl(m_spacer);
            break;
        case KvToolEntry::Choice:
        {
            wxArrayString items;
            if (t.id != KV_ID_PROD_GROUP)
                for (const wxString& item : wxSplit(t.label, '|', '\0'))
                    items.Add(wxGetTranslation(item));
            auto* choice = new wxChoice(bar, t.id, wxDefaultPosition, wxDefaultSize, items);
            // The stated width plus the room this toolkit's drop-down arrow takes.
            const int width = std::min(t.width + 24, std::max(t.width, choice->GetBestSize().x));
            choice->SetSize(width, -1);
            choice->SetMinSize(wxSize(width, -1));
            if (t.id == KV_ID_AD_KIND)
                m_adKind = choice;
            else if (t.id == KV_ID_SEARCH_BY)
            {
                m_searchBy = choice;
                NameControl(choice, _("Search By"));
            }
            else
                m_prodGroup = choice;
            if (!items.IsEmpty())
                choice->SetSelection(0);
            if (label)
                label->Names(choice);
            label = nullptr;
            bar->AddControl(choice);
            break;
        }
        case KvToolEntry::Text:
            m_quickSearchText = new wxTextCtrl(bar, t.id, wxString(), wxDefaultPosition, wxDefaultSize,
                                               wxTE_PROCESS_ENTER);
            m_quickSearchText->SetMaxLength(m_quickSearchLimit);
            NameControl(m_quickSearchText, _("Search For"));
            bar->AddControl(m_quickSearchText);
            break;
        }
    }
    m_toolbar->EnableTool(KV_ID_TOOL_START_AD, PluginsEnabled());
    m_toolbar->EnableTool(KV_ID_TOOL_ASSIGN_COMPLEXITY, ComplexityShown());

    const std::vector<wxString>& groups = CKvProdGroupUsersTbl::Instance()->GetGroupNames();
    if (!groups.empty())
    {
        m_prodGroup->Append(_("All"));
        for (const wxString& name : groups)
            m_prodGroup->Append(name);
        m_prodGroup->SetSelection(0);
    }
    else
    {
        m_prodGroup->Disable();
    }
    m_toolbar->Realize();
    m_quickBar->Realize();
    m_quickNeed = m_quickBar->GetBestSize().x - m_spacer->GetSize().x;
}

void CFrame::SetSearchState(bool running)
{
    if (!wxIsMainThread())
    {
        // The toolkit is touched from the UI thread only.
        CallAfter([this, running] { SetSearchState(running); });
        return;
    }
    for (int id : kSearchBlockedTools)
        m_toolbar->EnableTool(id, !running);
    m_toolbar->EnableTool(KV_ID_TOOL_STOP_SEARCH, running);
    if (!running)
    {
        m_toolbar->EnableTool(KV_ID_TOOL_START_AD, PluginsEnabled());
        m_toolbar->EnableTool(KV_ID_TOOL_ASSIGN_COMPLEXITY, ComplexityShown());
    }
    m_quickBar->EnableTool(KV_ID_TOOL_QUICK_SEARCH, !running);
    m_searchBy->Enable(!running);
    m_quickSearchText->Enable(!running);
    m_adKind->Enable(!running);
}

void CFrame::EnableToolsForPage(bool allAdsPage, int page)
{
    // The idle handler runs during a search too; what the search disabled
    // stays so until it ends.
    if (IsStopSearchEnabled())
        return;
    m_toolbar->EnableTool(KV_ID_TOOL_START_AD, PluginsEnabled() && !allAdsPage);
    for (int id : {KV_ID_TOOL_REMOVE_FILTER, KV_ID_TOOL_MODIFY_ASSIGNED_TO, KV_ID_TOOL_MODIFY_STATUS})
        m_toolbar->EnableTool(id, !allAdsPage);
    m_toolbar->EnableTool(KV_ID_TOOL_ASSIGN_COMPLEXITY, !allAdsPage && ComplexityShown());
    // From here the internet page counts as All Ads.
    const bool printPage = page == kCatalogPrintAds;
    for (int id : {KV_ID_TOOL_AD_PREVIEW, KV_ID_TOOL_PRINT, KV_ID_TOOL_ADD_COMMENT, KV_ID_TOOL_EMAIL_AS_CAMERA_READY})
        m_toolbar->EnableTool(id, printPage);
    m_toolbar->EnableTool(KV_ID_TOOL_EMAIL_AS_EPROOF, !printPage);
}

void CFrame::SetStatusText(const wxString& text, int field)
{
    if (CStatusBar* status = CStatusBar::Instance())
        status->SetStatusText(text, field);
}

int CFrame::GetAdKindSelection() const
{
    return m_adKind->GetSelection();
}

bool CFrame::IsStopSearchEnabled() const
{
    return m_toolbar->GetToolEnabled(KV_ID_TOOL_STOP_SEARCH);
}

namespace
{
/// The warning of a search cut off at the largest fetch, where it is due.
void WarnOfMoreRecords()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs && ShouldWarnMoreRecords(g_nLargestFetchCount, EffectiveMaxResults.Get(),
                                       prefs->Flag(CReadPrefs::PrefsShowMaxResultMsg), g_bPrintListConstructing,
                                       g_bAutoRefreshing))
        ShowMessage(_("There may be more records matching search criteria."), _("Information Alert"),
                    wxOK | wxICON_ERROR);
}

void UpdateAdCount()
{
    if (CStatusBar* status = CStatusBar::Instance())
        status->UpdateAdCount();
}

/// The production status of the one selected print row; empty for none or several.
wxString StatusOfOnlyRow(const std::vector<int>& selected)
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    return selected.size() == 1 && controller ? controller->GetColumnText(selected.front(), kProductionStatusField)
                                              : wxString();
}

void RefreshBothLists()
{
    if (IAdListView* list = PrintList())
        list->RefreshList();
    if (CCatalogNoteBook* catalog = CCatalogNoteBook::Instance())
        if (IAdListView* internet = catalog->GetInternetPage())
            internet->RefreshList();
}

// The detail page each View command shows.
const std::pair<int, int> kDetailPageOfCommand[] = {
    {KV_ID_SHOW_ORDER_INFO, kDetailOrderInfo},   {KV_ID_SHOW_HISTORY, kDetailHistory},
    {KV_ID_SHOW_SCHEDULE, kDetailSchedule},      {KV_ID_SHOW_PROOFING, kDetailProofing},
    {KV_ID_SHOW_COMPONENTS, kDetailComponents},  {KV_ID_SHOW_SEARCH, kDetailSearch},
    {KV_ID_SHOW_ADVANCED_SEARCH, kDetailAdvancedSearch}, {KV_ID_SHOW_CUSTOMER_INFO, kDetailCustomerInfo}};
}  // namespace

void CFrame::OnSearchFinished(wxCommandEvent&)
{
    UpdateAdCount();
    if (CCatalogNoteBook* catalog = CCatalogNoteBook::Instance())
        catalog->SelectPageForResults();
    WarnOfMoreRecords();
    // An automatic refresh whose search ran on ends with that search.
    g_bAutoRefreshing = false;
}

void CFrame::OnClose(wxCloseEvent& event)
{
    const KvShellServices& services = KvShellPanes().services;
    const bool searching = services.isSearchRunning && services.isSearchRunning();
    const bool documentsOpen = !searching && services.hasOpenDocuments && services.hasOpenDocuments();
    switch (DecideClose(searching, documentsOpen))
    {
    case KvCloseAction::Ignore:
        // A close that cannot be refused (session end, a forced close) still
        // closes; otherwise the frame would stay alive without its windows.
        if (event.CanVeto())
        {
            event.Veto();
            return;
        }
        break;
    case KvCloseAction::Ask:
        if (!AskYesNo(_("Some Ad Documents are still open. Are you sure you want to continue quit Kestrovan ?"),
                      _("Warning"), wxYES_NO)
            && event.CanVeto())
        {
            event.Veto();
            return;
        }
        break;
    case KvCloseAction::Close:
        break;
    }
    // The program quits: what the plug-ins reported and were told was taken
    // runs now, while the windows it needs are there, and no more is taken.
    RunWaitingReportsBeforeQuit();
    // A lock insert this client gave up may have landed since: its row goes
    // now, else it would stay in the user's name with nobody left to remove it.
    SweepAbandonedLockInserts();
    // The preview loader and a search still running are joined as the
    // program goes: a stalled service call must not hold them.
    AbandonWsCalls();
    // Nor a page Ghostscript draws for any of them.
    CChildProcess::AbandonChildren();
    event.Skip();
}

void CFrame::OnStopSearch(wxCommandEvent&)
{
    CBusyNote busy("Stopping Current Search ...........", this);
    const KvShellServices& services = KvShellPanes().services;
    // A wait for the stop that the user ended leaves the search as running:
    // its end gives the window back as any search's end does.
    if (services.isSearchRunning && services.cancelSearch && services.cancelSearch())
    {
        if (CVerticalSplitter* splitter = CVerticalSplitter::Instance())
            splitter->Enable(true);
        SetSearchState(false);
    }
}

void CFrame::OnSearchByChanged(wxCommandEvent& event)
{
    m_quickSearchLimit = QuickSearchLengthLimit(m_searchBy->GetStringSelection(), m_quickSearchLimit);
    m_quickSearchText->SetMaxLength(m_quickSearchLimit);
    m_quickSearchText->Clear();
    event.Skip();
}

void CFrame::OnAddComment(wxCommandEvent&)
{
    if (RefuseWithoutStartupParts(StartupPartsNeeded(KV_ID_ADD_COMMENT)))
        return;
    IAdListView* list = PrintList();
    const std::vector<int> selected = list ? list->GetSelectedRows() : std::vector<int>();
    if (!selected.empty() && KvShellPanes().services.addComment)
        KvShellPanes().services.addComment(this, StatusOfOnlyRow(selected));
}

void CFrame::OnSelectAllAds(wxCommandEvent&)
{
    IAdListView* list = PrintList();
    if (!list)
        return;
    const int rows = list->GetItemCount();
    if (static_cast<size_t>(rows) == list->GetSelectedRows().size())
        return;
    for (int row = 0; row < rows; ++row)
        list->SelectRow(row);
}

void CFrame::OnRefreshAll(wxCommandEvent&)
{
    // The saved searches are read again first, except while an automatic
    // refresh runs.
    // One piece of work under one note: the lists' own refreshes are parts of it.
    CRefreshWork work(_("Refreshing Kestrovan......"), this, _("the lists show the ads as they were before it"));
    const auto& reload = KvShellPanes().services.reloadSavedSearches;
    if (!g_bAutoRefreshing && reload)
        reload();
    RefreshBothLists();
    work.Tell(true);
    UpdateAdCount();
}

void CFrame::RunDefaultSearchOfPrintList()
{
    // The print list's default search is built and started by the search area.
    const auto& run = KvShellPanes().services.runDefaultSearch;
    if (run)
        run();
    else
        ::RunDefaultSearch();
}

void CFrame::OnSize(wxSizeEvent& event)
{
    ApplyLeastSize();
    ArrangeToolBars(event.GetSize().x);
    event.Skip();
}

void CFrame::ArrangeToolBars(int w)
{
    if (!m_spacer || !m_prodGroupLabel || !m_prodGroup || !m_toolRows)
        return;
    // What the toolbars need without the spacer decides between one row and
    // two. The quick bar's need is taken once, before the spacer grows: its
    // best size later follows the spacer (and lags behind it), and screen
    // positions are stale until the window is shown, so a layout read from
    // them swapped rows at the next size event.
    const int tools = m_toolbar->GetBestSize().x;
    const bool oneRow = tools + m_quickNeed + kToolBarEndMargin <= w;
    m_toolRows->SetOrientation(oneRow ? wxHORIZONTAL : wxVERTICAL);
    // The spacer takes the rest of the quick bar's row, which puts the group
    // choice at its right end.
    const int width = std::max(0, w - (oneRow ? tools : 0) - m_quickNeed - kToolBarEndMargin);
    m_spacer->SetSize(wxSize(width, m_spacer->GetSize().y));
    m_spacer->SetMinSize(wxSize(width, -1));
    m_quickBar->Realize();
}

void CFrame::OnChar(wxKeyEvent& event)
{
    event.Skip();
}

void CFrame::OnExit(wxCommandEvent&)
{
    // A close the user's No can refuse, as the close box's: forced, the
    // question about open documents was asked and its answer ignored.
    Close(false);
}

void CFrame::OnShowDetailPage(wxCommandEvent& event)
{
    CMainPropertySheet* details = CMainPropertySheet::Instance();
    for (const auto& [id, page] : kDetailPageOfCommand)
        if (details && id == event.GetId())
            details->SetSelection(page);
}
