#pragma once
/// The program's application object: runs the start-up sequence with the
/// windowed steps, owns the three timers and the idle handler, and quits.
#include "src/shell/CAppStartup.h"
#include "src/shell/CAppTimers.h"
#include "src/shell/ui/CEventWorkApp.h"
#include "src/shell/ui/CServiceWait.h"
#include "src/shell/ui/QuitBackdrop.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/timer.h>

#include <memory>

class wxFrame;

class CApp : public CEventWorkApp, public IStartupHost
{
public:
    CApp();
    ~CApp() override;

    bool OnInit() override;
    int OnExit() override;

    virtual bool SetupLocaleAndLogin();
    virtual bool CreateMainFrame() override;

    /// (Re)starts the one-shot auto-refresh timer with the current minutes.
    void RestartAutoRefreshTimer();
    void UpdateServiceStatus();
    void SetAutoRefreshMinutes(int minutes) { m_autoRefreshMinutes = minutes < 1 ? 1 : minutes; }

    void SetStartupAborted(bool aborted) { m_startupAborted = aborted; }
    /// Also when the user ended a wait of the start-up on the service.
    bool IsStartupAborted() const override
    {
        return m_startupAborted || (m_serviceWait && m_serviceWait->Cancelled());
    }
    const wxLocale& GetLocale() const { return m_locale; }
    wxFrame* GetMainFrame() const { return m_mainFrame; }
    CAppTimers& Timers() { return m_timers; }
    wxTimer* GetRequestTimer() const { return m_requestTimer; }
    wxTimer* GetServiceStatusTimer() const { return m_serviceStatusTimer; }
    wxTimer* GetAutoRefreshTimer() const { return m_autoRefreshTimer; }

    /// The application object, or null before it exists.
    static CApp* Get();

private:
    // IStartupHost
    bool ApplyLocale(const LocaleChoice& choice) override;
    bool RunLoginDialog() override;
    void StartServiceStatusTimer() override;
    void ShowSplash() override;
    void RestoreLayout() override;
    void CreateRequestTimer() override;
    void ShowServiceStatus(const CServiceStatus::Entries& entries) override;
    void StartAutoRefresh(int minutes) override;
    void MoveSearchSashBack() override;

    void OnIdleEvent(wxIdleEvent& event);
    void OnRequestTimer(wxTimerEvent& event);
    void OnServiceStatusTimer(wxTimerEvent& event);
    void OnAutoRefreshTimer(wxTimerEvent& event);
    /// The single-instance checker, then the non-window singletons and the
    /// timers in their order (harmless twice).
    void ReleaseSingletons();
    void ReleaseTimers();
    /// Hands the frame and the request timer what they ask of other areas.
    void WireServices();

    wxFrame* m_mainFrame = nullptr;
    CQuitBackdrop m_quitBackdrop;
    wxSingleInstanceChecker* m_instanceChecker = nullptr;
    wxLocale m_locale;
    wxTimer* m_requestTimer = nullptr;
    wxTimer* m_serviceStatusTimer = nullptr;
    wxTimer* m_autoRefreshTimer = nullptr;
    int m_autoRefreshMinutes = 0;
    wxLogNull m_noToolkitLog;
    bool m_startupAborted = false;
    std::unique_ptr<CAppStartup> m_startup;
    CAppTimers m_timers;
    // The UI thread's calls show their wait and can be cancelled, from the
    // log-in on.
    std::unique_ptr<CServiceWait> m_serviceWait;

    wxDECLARE_EVENT_TABLE();
};


