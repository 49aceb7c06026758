#pragma once
/// The program's start-up and quit sequences without windows: every decision
/// and database step in its order, with the windowed steps (login dialog,
/// splash, main frame, layout, timers, status bar) asked of a host. The
/// application object is the host; tests drive the sequence with a fake one.
#include "src/shell/CServiceStatus.h"
#include "src/shell/LocaleTable.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class CComThread;
class CStartupParts;
class CReadPrefs;
class NetworkServer;

/// What the sequence asks of the windowed program.
class IStartupHost
{
public:
    virtual ~IStartupHost() = default;
    /// Sets the locale up for the choice; false when the system cannot set
    /// that locale or its catalogue could not be added (the program goes on
    /// in the default language).
    virtual bool ApplyLocale(const LocaleChoice& choice) = 0;
    /// Runs the login dialog; false when it was cancelled or closed.
    virtual bool RunLoginDialog() = 0;
    /// The login dialog's Cancel button sets it.
    virtual bool IsStartupAborted() const = 0;
    virtual void StartServiceStatusTimer() = 0;
    virtual void ShowSplash() = 0;
    virtual bool CreateMainFrame() = 0;
    /// Restores notebook page, sashes and history tab from the preferences.
    virtual void RestoreLayout() = 0;
    virtual void CreateRequestTimer() = 0;
    virtual void ShowServiceStatus(const CServiceStatus::Entries& entries) = 0;
    /// Creates the auto-refresh timer and starts it when `minutes` > 0.
    virtual void StartAutoRefresh(int minutes) = 0;
    /// Moves the search-pane sash 10 pixels back from where it stands.
    virtual void MoveSearchSashBack() = 0;
};

/// The loaders that run after the login; the defaults are the program's own.
/// Each notes in the parts what got no answer, or answers false for it.
struct StartupLoaders
{
    std::function<bool(CStartupParts&)> loadLoginData;
    std::function<bool(CStartupParts&)> loadPasswordPolicy;
    std::function<bool()> loadCameraReadyIdentification;
    std::function<bool()> loadBusinessAreaTypes;
    std::function<bool()> mustChangePassword;

    static StartupLoaders Defaults();
};

class CAppStartup
{
public:
    explicit CAppStartup(IStartupHost& host, StartupLoaders loaders = StartupLoaders::Defaults());
    ~CAppStartup();

    /// The name that keeps a second instance of the same system user out.
    static wxString SingleInstanceName();
    /// Where that name's file lives while the program runs: the user's private
    /// runtime folder, beside the callback socket; empty (the home folder)
    /// when that folder can't be made private.
    static wxString SingleInstanceFolder();
    /// Before the single-instance check: a file there whose process id now
    /// belongs to another program (the one that wrote it ended, and the id
    /// was taken again) is left over, and goes; one of a running copy of this
    /// program stays. A file without an id is read again for a moment (a
    /// copy starting now makes it, locks it, then writes its id): one that
    /// stays without, and that no process holds locked, goes too. Only a
    /// plain file is read. `folder` empty: the home folder. True when a file
    /// was removed.
    static bool RemoveLeftoverInstanceFile(const wxString& folder, const wxString& name);
    /// Whether another process holds the file locked: a copy of the program
    /// still starting, whose id the file may not name yet.
    static bool InstanceFileHeld(const wxString& folder, const wxString& name);

    /// From the configuration file to the end of start-up (after the
    /// single-instance check and the toolkit's own set-up). False ends the
    /// program; nothing of the quit sequence runs then.
    bool Run();

    /// Version text, locale and login dialog. False when the login was
    /// cancelled.
    bool SetupLocaleAndLogin();

    /// Writes the settings back and logs the stop (the first half of quitting).
    void SaveOnExit();
    /// Stops and joins the callback thread, then deletes it.
    void ShutdownCallbackThread();
    /// Releases the non-window singletons in their order, the host's timers
    /// after the preferences (idempotent).
    void ReleaseSingletons(const std::function<void()>& releaseTimers = {});

    bool LocaleFailed() const { return m_localeFailed; }
    /// Whether start-up got past the point from which it counts as done.
    bool ReachedRunning() const { return m_reachedRunning; }
    /// What start-up could not load (named in its box); empty when whole.
    const std::vector<wxString>& MissingParts() const { return m_missingParts; }
    /// The auto-refresh interval in minutes the preferences ask for; 0 when off.
    static int AutoRefreshMinutes(const wxString& isAutoRefresh, const wxString& interval);
    /// Whether start-up warns that Ghostscript is missing: only when it was
    /// not found and the user's ShowLocaleErr setting is on (the start-up
    /// warnings share that one setting; ShowGhostScriptErr is not read here).
    static bool WarnsMissingGhostscript(bool found, const CReadPrefs& prefs);

    CServiceStatus& ServiceStatus() { return m_serviceStatus; }
    /// Reads the services and hands them to the host's status bar.
    void UpdateServiceStatus();
    /// The service-status timer's round, every few minutes: the status bar's
    /// services, then the server's clock again, so that the program's clock
    /// follows the server's also while no list is refreshed.
    void ServiceStatusRound();

private:
    bool LoadSession();
    bool LoadSessionParts(CStartupParts& parts);
    void LogRegistryValues();
    bool StartCallbackThread();

    IStartupHost& m_host;
    StartupLoaders m_loaders;
    bool m_localeFailed = false;
    bool m_reachedRunning = false;
    std::unique_ptr<NetworkServer> m_socketServer;
    std::unique_ptr<CComThread> m_callbackThread;
    CServiceStatus m_serviceStatus;
    std::vector<wxString> m_missingParts;
};
