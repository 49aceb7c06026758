#include "src/shell/ui/CApp.h"
#include "src/shell/LocaleTable.h"
#include "platform/SystemPaths.h"
#include "platform/ChildProcess.h"
#include "Common/DialogCommon/BusyNote.h"
#include "Common/DialogCommon/HandlerWork.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "Common/DialogCommon/ImageLoading.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/layoutapps/PluginRequests.h"
#include "src/shell/ui/CGuiPromptHandler.h"
#include "src/shell/ui/CLoginDlg.h"
#include "src/shell/ui/CMainFrameHost.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "Common/Base/CommandIds.h"
#include "src/printlist/ui/PrintListPane.h"
#include "src/printlist/ui/PrintOutsourcing.h"
#include "src/printlist/PluginReports.h"
#include "src/shell/ui/FramePrintListHost.h"
#include "src/shell/ui/FrameResultListHosts.h"
#include "src/shell/ui/SearchRunWiring.h"
#include "src/shell/ui/SearchPanesWiring.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/SavedSearch.h"
#include "src/shell/ui/DetailPanesWiring.h"
#include "src/shell/ui/CustomerPaneWiring.h"
#include "src/shell/ui/ComponentsPaneWiring.h"
#include "src/shell/ui/HistoryPaneWiring.h"
#include "src/shell/ui/SearchPanelWiring.h"
#include "src/search/SearchRun.h"
#include "src/search/ui/CTreeCntrlPane.h"
#include "src/prefs/PrefsHost.h"
#include "src/prefs/ui/CPrefsDlg.h"
#include "src/prefs/ui/PrefsWiring.h"

#include <wx/image.h>
#include <wx/splash.h>

namespace
{
CApp* g_app = nullptr;

enum
{
    ID_REQUEST_TIMER = 2020,
    ID_SERVICE_STATUS_TIMER = 2021,
    ID_AUTO_REFRESH_TIMER = 2022
};
}  // namespace

wxBEGIN_EVENT_TABLE(CApp, CEventWorkApp)
    EVT_IDLE(CApp::OnIdleEvent)
    EVT_TIMER(ID_REQUEST_TIMER, CApp::OnRequestTimer)
    EVT_TIMER(ID_SERVICE_STATUS_TIMER, CApp::OnServiceStatusTimer)
    EVT_TIMER(ID_AUTO_REFRESH_TIMER, CApp::OnAutoRefreshTimer)
wxEND_EVENT_TABLE()

CApp::CApp()
{
    g_app = this;
}

CApp::~CApp()
{
    if (m_startup)
        m_startup->ShutdownCallbackThread();
    ReleaseSingletons();
    m_startup.reset();
    m_serviceWait.reset();
    if (g_app == this)
        g_app = nullptr;
}

CApp* CApp::Get()
{
    return g_app;
}

bool CApp::OnInit()
{
    // Before any path is read: the toolkit's start chose the locale's.
    CSystemPaths::UseSystemBytes();
    // The temporary files of the program, and of what it starts, are its user's alone.
    CSystemPaths::UsePrivateTempFolder();
    // Boxes are dialogs from here on; a handler installed before (a test's
    // recorder) stays.
    auto previous = IPromptHandler::Replace(nullptr);
    IPromptHandler::Replace(previous ? previous : std::make_shared<CGuiPromptHandler>());
    // A live process id counts only when it is this program's.
    const wxString instanceFolder = CAppStartup::SingleInstanceFolder();
    CAppStartup::RemoveLeftoverInstanceFile(instanceFolder, CAppStartup::SingleInstanceName());
    m_instanceChecker = new wxSingleInstanceChecker(CAppStartup::SingleInstanceName(), instanceFolder);
    // A copy still starting holds its file before the file names it.
    if (m_instanceChecker->IsAnotherRunning() ||
        CAppStartup::InstanceFileHeld(instanceFolder, CAppStartup::SingleInstanceName()))
    {
        ShowMessage(_("Another Program Instance Is Already Running, Aborting Application..."),
                    _("Application Error"), wxOK | wxCENTRE);
        return false;
    }
    try
    {
        if (!wxApp::OnInit())
            return false;
        wxInitAllImageHandlers();
        SetAppName("Kestrovan");
        m_startupAborted = false;
        WireServices();
        if (!m_serviceWait)
            m_serviceWait = std::make_unique<CServiceWait>();
        m_startup = std::make_unique<CAppStartup>(*this);
        const bool started = m_startup->Run();
        // A Cancel during the start-up ended the start-up, nothing after it.
        m_serviceWait->WorkEnded();
        return started;
    }
    catch (...)
    {
        return m_startup && m_startup->ReachedRunning();
    }
}

bool CApp::SetupLocaleAndLogin()
{
    return m_startup && m_startup->SetupLocaleAndLogin();
}

int CApp::OnExit()
{
    m_quitBackdrop.Show();
    CBusyNote quitting(_("Quitting Kestrovan ..........."));
    // Reports still waiting (a quit that did not pass the frame's close) can
    // no longer run: they are logged, and no more are taken.
    LogWaitingReportsAtQuit();
    // The layout applications' plug-ins hear that the program quits (the
    // windows, the print list among them, are gone already).
    CPrintAdController::SendQuitToLayoutApps();
    // No search thread outlives the program; its windows are gone already.
    ResetSearchTargets();
    // Searches and the preview end at once; the quit's own writes wait as
    // every wait does, shown with Cancel, so a slow service keeps the settings.
    AbandonWsCalls();
    // Nor a page Ghostscript draws for any of them.
    CChildProcess::AbandonChildren();
    if (m_startup)
        m_startup->SaveOnExit();
    m_quitBackdrop.Hide();
    const int result = wxApp::OnExit() != 0 ? 1 : 0;
    if (m_startup)
        m_startup->ShutdownCallbackThread();
    ReleaseSingletons();
    return result;
}

void CApp::WireServices()
{
    KvShellPanes().services.updateServiceStatus = [this] { UpdateServiceStatus(); };
    WireSearchRun();
    WireAdvancedSearchPane();
    KvShellPanes().savedSearchTree = [](wxWindow* parent) { return CTreeCntrlPane::Instance(parent); };
    KvShellPanes().services.reloadSavedSearches = [] {
        if (CTreeCntrlPane* tree = CTreeCntrlPane::Get())
            tree->ReloadSearches();
    };
    SetGroupLinkWriter(SaveProdGroupShAppSettings);
    InstallPrintAdList(MainFramePrintListHost(), KvShellPanes().printAds);
    InstallOutsourcingDialog();
    InstallResultLists();
    WireSearchPanel();
    WireHistoryPane();
    WireDetailPanes();
    WireCustomerPane();
    WireComponentsPane();
    WireQuickSearchSaving();
    KvShellPanes().services.hasOpenDocuments = [] {
        PruneOpenDocLists();
        return !QuarkOpenDocs.IsEmpty() || !InDesignOpenDocs.IsEmpty();
    };
    m_timers.SetDocumentOpenTest([] { return !QuarkOpenDocs.IsEmpty() || !InDesignOpenDocs.IsEmpty(); });
    m_timers.SetHandler(8, [](ARequest& r) { HandleQuitRequest(static_cast<CQxpIndnQuitRequest*>(&r)); });
    m_timers.SetHandler(9, [](ARequest& r) { HandleDocQuitRequest(static_cast<CQxpIndnDocQuitRequest*>(&r)); });
    m_timers.SetHandler(11, [](ARequest& r) { HandleRefreshRequest(static_cast<CRefreshRequest*>(&r)); });
    // What the plug-ins report through the callback server runs here, on the
    // UI thread; imports and e-proof mails go on to the print list as its
    // commands.
    CCallbackHandlers handlers = CCallbackHandlers::Defaults();
    handlers.changeStatus = [](const CChangeStatusRequest& r) { ChangeStatusByAdNumber(&r); };
    handlers.addComment = [](const CChangeStatusRequest& r) { AddCommentByAdNumber(&r); };
    handlers.importComponent = [](std::unique_ptr<CImportRequest> r) {
        CPrintAdView::PostPluginRequest(KV_ID_IMPORT_COMPONENT, std::move(r));
    };
    handlers.eproofMail = [](std::unique_ptr<CMailRequest> r) {
        CPrintAdView::PostPluginRequest(KV_ID_EPROOF_MAIL, std::move(r));
    };
    // A report's boxes and waits never stand over another box or work under
    // way: it waits, and runs once they end. Run from the mailbox or its
    // tick, the report's own handler is the one running.
    handlers.nothingElseRuns = [] { return !OtherWorkRuns(1); };
    InstallCallbackHandlers(std::move(handlers));
    m_timers.SetHandler(4, [](ARequest& r) { ChangeStatusByAdNumber(static_cast<CChangeStatusRequest*>(&r)); });
    m_timers.SetHandler(5, [](ARequest& r) { AddCommentByAdNumber(static_cast<CChangeStatusRequest*>(&r)); });
    KvShellPanes().services.preferences = [](wxWindow* parent) { ShowPreferencesDialog(parent); };
    KvShellPanes().services.addComment = [](wxWindow* parent, const wxString& status) {
        CAddCommentDlg dialog(parent);
        if (const CPrintAdView* print = CPrintAdView::Instance())
            dialog.SetPrintAds(print->SelectedAds());
        dialog.ShowForSelectedAd(status);
    };
    WirePreferencesToWindows();
    CPrefsHost::Instance().restartAutoRefresh = [this](int minutes) {
        SetAutoRefreshMinutes(minutes);
        RestartAutoRefreshTimer();
    };
    CPrefsHost::Instance().stopAutoRefresh = [this] {
        if (m_autoRefreshTimer && m_autoRefreshTimer->IsRunning())
            m_autoRefreshTimer->Stop();
    };
}

// ---- Start-up steps with windows ---------------------------------------------

bool CApp::ApplyLocale(const LocaleChoice& choice)
{
    return SetUpLocale(m_locale, choice);
}

bool CApp::RunLoginDialog()
{
    CLoginDlg dialog(nullptr);
    return dialog.Run() != wxID_CANCEL;
}

void CApp::StartServiceStatusTimer()
{
    if (!m_serviceStatusTimer)
        m_serviceStatusTimer = new wxTimer(this, ID_SERVICE_STATUS_TIMER);
    m_serviceStatusTimer->Start(CAppTimers::Intervals().serviceStatusMs, wxTIMER_CONTINUOUS);
}

void CApp::ShowSplash()
{
    const wxImage image = LoadProgramImage("KestrovanSplash.jpg");
    if (!image.IsOk())
        return;
    new wxSplashScreen(wxBitmap(image), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 500, nullptr, wxID_ANY,
                       wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER);
}

bool CApp::CreateMainFrame()
{
    const wxString title = "Orlenwood Kestrovan   User=" + CReadPrefs::Instance()->GetLoginName();
    // Shown on the whole desktop with its caption: maximised when the
    // preferences say so.
    m_mainFrame = MainFrameHost::Create(title);
    if (!m_mainFrame)
        return false;
    m_mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetWindow() == m_mainFrame)
        {
            // Still drawn on the screen: the quit's wait shows over it.
            m_quitBackdrop.Take(*m_mainFrame);
            m_mainFrame = nullptr;
        }
        event.Skip();
    });
    SetTopWindow(m_mainFrame);
    return true;
}

void CApp::RestoreLayout()
{
    MainFrameHost::RestoreLayout(*CReadPrefs::Instance());
}

void CApp::CreateRequestTimer()
{
    if (!m_requestTimer)
        m_requestTimer = new wxTimer(this, ID_REQUEST_TIMER);
}

void CApp::ShowServiceStatus(const CServiceStatus::Entries& entries)
{
    MainFrameHost::ShowServiceStatus(entries);
}

void CApp::StartAutoRefresh(int minutes)
{
    if (!m_autoRefreshTimer)
        m_autoRefreshTimer = new wxTimer(this, ID_AUTO_REFRESH_TIMER);
    if (minutes > 0)
    {
        m_autoRefreshMinutes = minutes;
        RestartAutoRefreshTimer();
    }
}

void CApp::MoveSearchSashBack()
{
    MainFrameHost::MoveSearchSashBack();
}

// ---- Timers and idle time ----------------------------------------------------

void CApp::RestartAutoRefreshTimer()
{
    // The preferences may switch the refresh on in a run that began without it.
    if (!m_autoRefreshTimer)
        m_autoRefreshTimer = new wxTimer(this, ID_AUTO_REFRESH_TIMER);
    if (m_autoRefreshMinutes > 0)
        m_autoRefreshTimer->Start(CAppTimers::AutoRefreshDelayMs(m_autoRefreshMinutes), wxTIMER_ONE_SHOT);
}

void CApp::UpdateServiceStatus()
{
    if (m_startup)
        m_startup->UpdateServiceStatus();
}

void CApp::OnIdleEvent(wxIdleEvent& event)
{
    event.Skip();
    if (m_requestTimer)
    {
        const bool want = CAppTimers::WantRequestTimer(m_timers.IsDocumentOpen(), !PluginRequestQueue.IsEmpty());
        if (want && !m_requestTimer->IsRunning())
            m_requestTimer->Start(CAppTimers::Intervals().requestMs, wxTIMER_CONTINUOUS);
        else if (!want && m_requestTimer->IsRunning())
            m_requestTimer->Stop();
    }
    MainFrameHost::OnIdle();
}

void CApp::OnRequestTimer(wxTimerEvent&)
{
    if (m_requestTimer && m_requestTimer->IsRunning())
        m_requestTimer->Stop();
    // The requests wait while a box is open or other work runs: the tick
    // comes inside their event loops too.
    m_timers.HandleQueuedRequests(!OtherWorkRuns(1));
    if (m_requestTimer && !m_requestTimer->IsRunning())
        m_requestTimer->Start(CAppTimers::Intervals().requestMs, wxTIMER_CONTINUOUS);
}

void CApp::OnServiceStatusTimer(wxTimerEvent&)
{
    if (m_startup)
        m_startup->ServiceStatusRound();
}

void CApp::OnAutoRefreshTimer(wxTimerEvent&)
{
    wxWindow* focus = wxWindow::FindFocus();
    const bool frameActive = m_mainFrame && focus && wxGetTopLevelParent(focus) == m_mainFrame;
    if (CAppTimers::MayAutoRefresh(m_mainFrame != nullptr, frameActive, MainFrameHost::IsSearchRunning()))
    {
        if (!m_autoRefreshTimer)
            return;
        CAppTimers::RunAutomaticRefresh(MainFrameHost::RefreshLists, MainFrameHost::IsSearchRunning);
    }
    RestartAutoRefreshTimer();
}

void CApp::ReleaseSingletons()
{
    // The single-instance checker goes first: a new start is allowed from
    // the moment this one has begun to quit.
    delete m_instanceChecker;
    m_instanceChecker = nullptr;
    if (m_startup)
        m_startup->ReleaseSingletons([this] { ReleaseTimers(); });
    else
        ReleaseTimers();
}

void CApp::ReleaseTimers()
{
    for (wxTimer** timer : {&m_requestTimer, &m_serviceStatusTimer, &m_autoRefreshTimer})
    {
        if (*timer && (*timer)->IsRunning())
            (*timer)->Stop();
        delete *timer;
        *timer = nullptr;
    }
}
