#include "Common/Text/NumberText.h"
#include "Common/Prefs/PrefsState.h"
#include "src/shell/CAppStartup.h"
#include "src/shell/CAppTimers.h"

#include "platform/SystemPaths.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/CUtilsSql.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/DbSession.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/DbOperationFrame.h"
#include "src/dblayer/HistoryEntries.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/StartupTables.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CConfig.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Session/CUser.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Text/CUtils.h"
#include "platform/AtomicFile.h"
#include "platform/FileRegistry.h"
#include "platform/Processes.h"
#include "platform/PluginConnector.h"
#include "platform/Registry.h"
#include "src/actions/CActionManager.h"
#include "src/layoutapps/CComThread.h"
#include "src/layoutapps/NetworkServer.h"
#include "Common/Base/SessionState.h"
#include "tracelog/clog.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <cerrno>
#include <memory>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace
{
// The key the layout applications' versions were once registered under.
const wxString kProgramKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan";

// Held by the application for its whole run and shared with the callback thread.
struct CallbackSync
{
    wxMutex mutex;
    wxCondition condition{mutex};
};
CallbackSync& Sync()
{
    static CallbackSync sync;
    return sync;
}

CReadPrefs& Prefs()
{
    return *CReadPrefs::Instance();
}
}  // namespace

CAppStartup::CAppStartup(IStartupHost& host, StartupLoaders loaders) : m_host(host), m_loaders(std::move(loaders))
{
}

CAppStartup::~CAppStartup()
{
    ShutdownCallbackThread();
    ReleaseSingletons();
}

bool CAppStartup::WarnsMissingGhostscript(bool found, const CReadPrefs& prefs)
{
    return !found && prefs.Flag(CReadPrefs::ShowLocaleErr);
}

wxString CAppStartup::SingleInstanceName()
{
    return wxString::Format("Kestrovan-%s", wxGetUserId());
}

wxString CAppStartup::SingleInstanceFolder()
{
    const wxString folder = CPluginEndpoints::Folder();
    if (CPluginEndpoints::EnsurePrivate(folder))
        return folder;
    KVLOG("Runtime folder is not private; the instance file goes to the home folder", folder);
    return CSystemPaths::HomeFolder();
}

namespace
{
wxString InstanceFilePath(const wxString& folder, const wxString& name)
{
    return (folder.empty() ? wxGetHomeDir() : folder) + "/" + name;
}

// The process id the file names; 0: none.
long InstanceFileId(const std::string& bytes)
{
    long pid = 0;
    // The toolkit writes the id with its terminating NUL.
    const wxString text = wxString::FromUTF8(bytes.c_str()).Trim().Trim(false);
    return text.ToLong(&pid) && pid > 0 ? pid : 0;
}
}  // namespace

bool CAppStartup::InstanceFileHeld(const wxString& folder, const wxString& name)
{
    const wxString path = InstanceFilePath(folder, name);
    return wxFileExists(path) && LocalFileRecordLocked(path);
}

bool CAppStartup::RemoveLeftoverInstanceFile(const wxString& folder, const wxString& name)
{
    const wxString path = InstanceFilePath(folder, name);
    std::string bytes;
    if (!ReadLocalPlainFile(path, 64, bytes))
        return false;
    // A copy starting at this moment has made its file and writes its id a
    // moment later: an empty file is read again before it counts as left
    // over.
    constexpr int kIdWaits = 10;
    for (int wait = 0; wait < kIdWaits && bytes.empty(); ++wait)
    {
        wxMilliSleep(50);
        if (!ReadLocalPlainFile(path, 64, bytes))
            return false;
    }
    const long pid = InstanceFileId(bytes);
    if (pid == 0)
    {
        // No process id at all (a run that ended while it wrote, a damaged
        // file): the toolkit would take it as a copy that runs, or start
        // without holding the file, for every later run. A copy that runs
        // holds a lock on its file from before it writes its id.
        if (LocalFileRecordLocked(path) || ::unlink(path.fn_str()) != 0)
            return false;
        KVLOG("The single-instance file named no process; it was left by a run that ended, and is removed",
              path + ": " + wxString::FromUTF8(bytes.c_str()));
        return true;
    }
    if (pid == static_cast<long>(::getpid()))
        return false;
    // An id that runs no process at all the toolkit's check clears itself.
    const bool lives = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    if (!lives || IProcesses::RunsThisProgram(pid))
        return false;
    if (::unlink(path.fn_str()) != 0)
        return false;
    KVLOG("The single-instance file named a process of another program; it was left by a run that ended, and is "
          "removed",
          path + ": " + wxString::Format("%ld", pid));
    return true;
}

int CAppStartup::AutoRefreshMinutes(const wxString& isAutoRefresh, const wxString& interval)
{
    if (isAutoRefresh != "1")
        return 0;
    long minutes = 0;
    if (!interval.ToLong(&minutes))
        minutes = 0;
    if (minutes > CAppTimers::kMaxAutoRefreshMinutes)
    {
        // Another client or an older version stored more than the timer
        // holds: the longest interval keeps the refresh rare, as meant.
        KVLOG("The stored auto-refresh interval is out of range; the longest interval is used",
              interval + " minutes");
        return CAppTimers::kMaxAutoRefreshMinutes;
    }
    return minutes < 1 ? 1 : static_cast<int>(minutes);
}

bool CAppStartup::Run()
{
    // Configuration file, then the trace log it names; both live until the
    // process ends.
    CConfig* config = CConfig::Instance();
    if (!g_traceLog)
    {
        const std::string tracePath = config->GetTraceLogPath();
        g_traceLog = clog_open(tracePath.empty() ? nullptr : tracePath.c_str(),
                               clog_level_from_text(config->m_traceLevel.c_str()), nullptr, 0);
    }

    if (!CReadPrefs::Instance())
        return false;
    CLogWriter::Instance(Prefs().GetLogPath());
    KVLOG("KESTROVAN LAUNCH START", "");
    // The registry file is read at each question; one that is there and not
    // read is said once.
    if (const auto file = std::dynamic_pointer_cast<CFileRegistry>(IRegistry::Instance()))
    {
        const wxString why = file->WhyNotRead();
        if (!why.empty())
            KVLOG("Registry.xml is not read, an empty registry is in use", why);
    }
    // The copies handed to viewers stay while a viewer may hold them open;
    // those of earlier runs go now.
    RemoveOldViewCopies();
    // What runs killed before they cleaned up left behind goes too; what a
    // running instance holds stays.
    CSystemPaths::RemoveEndedRunsFiles({"CL", "kvepsprev", "KVJPG", "KVEPS", "KVPDF", "kvgs-", "kvprivate-"});

    if (!SetupLocaleAndLogin() || m_host.IsStartupAborted())
        return false;
    return LoadSession();
}

bool CAppStartup::SetupLocaleAndLogin()
{
    VersionText.Set(BuildVersionText());

    const int systemLanguage = wxLocale::GetSystemLanguage();
    wxString number;
    number << systemLanguage;
    KVLOG("KESTROVAN LOCALE IDENTIFIER", number);
    const LocaleChoice choice = ChooseLocale(systemLanguage);
    KVLOG("KESTROVAN LOCALE", choice.loggedName);
    AppLocaleLanguage = choice.language;
    m_localeFailed = !m_host.ApplyLocale(choice);

    // A damaged preference file is why the login's fields may stand empty:
    // the user hears it, and where its copy is, before the login opens.
    const wxString damage = Prefs().TakeDamageReport();
    if (!damage.empty())
        ShowMessage(damage, _("Preferences"), wxOK | wxICON_WARNING);

    if (!m_host.RunLoginDialog())
    {
        KVLOG("Login", "Failed");
        return false;
    }
    KVLOG("Login", "Success");
    return true;
}

bool CAppStartup::LoadSession()
{
    // Start-up is one piece of work: what failed is told once, at its end,
    // in one box that names what could not be loaded.
    CWebserviceFailuresDeferred piece;
    CStartupParts parts;
    const bool started = LoadSessionParts(parts);
    if (parts.AnyFailed())
        piece.ShowBox(parts.Detail());
    else if (!parts.Missing().empty())
        ShowMessage(parts.Detail(), _("Warning"), wxOK | wxICON_WARNING);
    m_missingParts = parts.Missing();
    StartupPartsMissing.Set(started ? m_missingParts : std::vector<wxString>());
    // A lock insert an earlier run gave up may have landed after its quit:
    // its row goes at the login, not at this run's first lock.
    if (started)
        SweepAbandonedLockInserts();
    return started;
}

bool CAppStartup::LoadSessionParts(CStartupParts& parts)
{
    // The rights and the statements depend on the version and the dialect:
    // only answers give them. A table without a row is version 0.
    if (!parts.Load(
            _("database version"), true,
            [] {
                std::vector<int32_t> values;
                if (!RunNumberListQuery("SELECT CURRENTVALUE as COL FROM VERSIONNUMBERS", values))
                    return false;
                CorvexDbVersion = values.empty() ? 0 : values.front();
                return true;
            },
            true) &&
        parts.MustStop())
        return false;
    wxString version;
    LongToString(version, CorvexDbVersion.load());
    KVLOG("Corvex DB Version", version);

    if (!parts.Load(_("database dialect (Oracle or SQL Server)"), true, [] {
            bool oracle = false;
            if (!IsOracleDatabase(oracle))
                return false;
            IsOracleDialect = oracle;
            return true;
        }))
        return false;
    KVLOG("Database", IsOracleDialect ? "Connecting to ORACLE ...." : "Connecting to SQL Server ....");
    Prefs().SetDsnType(IsOracleDialect ? "1" : "0");
    Prefs().WriteAppPrefFile();

    // What the program shows, counts and labels runs on the server's clock,
    // not on this workstation's (another time zone, or a clock adrift).
    // Without it the workstation's stands in, and the box says so.
    parts.Load(_("the server's clock"), false, [] { return !ReadServerTime().empty(); });

    // Only an answer without the program's version warns of it.
    bool sameVersion = true;
    parts.Load(_("program version check"), false, [&] {
        sameVersion = CheckDatabaseVersion();
        return true;
    });
    if (!sameVersion && parts.Loaded(_("program version check")))
        ShowMessage(_("Database version is different from Kestrovan version "), _("Warning"), wxOK);

    if (!m_loaders.loadLoginData(parts) || parts.MustStop())
        return false;
    wxString userId;
    LongToString(userId, LoggedInUserId.load());

    CUser* user = nullptr;
    if (!parts.Load(_("your rights"), true, [&] { return (user = CUser::Instance(userId)) != nullptr; }))
        return false;

    if (!m_loaders.loadPasswordPolicy(parts))
    {
        if (parts.MustStop())
            return false;
        // Without a policy the program used to end without a word.
        KVLOG("Login", "No password policy");
        ReportMissingPasswordPolicy();
        return false;
    }
    if (!user->CanLaunch())
    {
        ShowMessage(_("User doesn't have sufficient Privileges to launch Kestrovan"), _("Login Error"),
                    wxOK | wxCENTRE);
        return false;
    }

    parts.Load(_("camera-ready production method"), false, m_loaders.loadCameraReadyIdentification);
    parts.Load(_("business area types"), false, m_loaders.loadBusinessAreaTypes, true);
    parts.Load(_("your settings"), false, [] { return Prefs().LoadUserSettings(); });
    parts.Load(_("internet ad tables"), false, [] {
        ReloadStartupTables();
        return true;
    });

    if (m_localeFailed && Prefs().Flag(CReadPrefs::ShowLocaleErr))
        ShowMessage(_("Could not localize the application for the selected locale, the application would continue "
                      "working for the default locale"),
                    _("Locale Error"), wxOK | wxCENTRE);

    wxString ghostscript;
    if (WarnsMissingGhostscript(LocateGhostscript(ghostscript), Prefs()))
        ShowMessage(_("PDF components can't be viewed as required component GhostScript is missing."), _("Warning"),
                    wxOK | wxICON_EXCLAMATION);

    // Imports write into the component folders: none is better than a guess,
    // so without them the imports refuse.
    parts.Load(_("component folders"), false, [] {
        LoadComponentPreferences(CompGroupPrefsList);
        return true;
    });
    Prefs().CreateXML();

    if (m_host.IsStartupAborted())
        return false;

    m_socketServer = std::make_unique<NetworkServer>();
    if (Prefs().GetPrefsAppIsDisablePlugins() == "0")
        LogRegistryValues();

    // What the main window reads as it is made (the saved searches, the
    // default search) is a part of the start-up too: its failures, or a
    // Cancel of its wait, are named in the start-up's one box.
    m_host.StartServiceStatusTimer();
    m_host.ShowSplash();
    bool created = false;
    parts.Load(_("saved searches and the default search"), false, [&] {
        created = m_host.CreateMainFrame();
        if (created)
        {
            KVLOG("FRAME CREATED SUCCESS ", "");
            m_host.RestoreLayout();
            KVLOG("UI ADJUSTMENTS ", "");
            m_host.CreateRequestTimer();
        }
        return true;
    });
    if (!created)
        return false;

    // Held until start-up returns; the callback thread takes it only once
    // its loop has ended.
    wxMutexLocker holdDuringStartup(Sync().mutex);
    if (!StartCallbackThread())
    {
        ShowMessage("Com Error", "Message", wxOK | wxCENTRE);
        return false;
    }

    parts.Load(_("service status"), false, [this] {
        UpdateServiceStatus();
        return !m_serviceStatus.InOutage();
    });
    KVLOG("WINDOW SERVICE STATUS RECIEVED ", "");
    {
        CWebserviceErrorBoundary windows;
        m_host.StartAutoRefresh(
            AutoRefreshMinutes(Prefs().GetPrefsIsAutoRefresh(), Prefs().GetPrefsRefreshInterval()));
        CActionManager::Instance();
        m_host.MoveSearchSashBack();
    }
    m_reachedRunning = true;

    if (!user->CanAccessInternetAds())
        Prefs().SetFlag(CReadPrefs::PrefsIsSearchInternetAd, false);
    if (m_loaders.mustChangePassword())
        ShowMessage(_("Please, Change your Login Password."), "Message", wxOK | wxCENTRE);
    return true;
}

void CAppStartup::LogRegistryValues()
{
    // Only whether the values are there is logged; the program does not use them.
    auto registry = IRegistry::Instance();
    if (!registry->KeyExists(kProgramKey))
    {
        KVLOG("KESTROVAN UNABLE TO OPEN REGISTRY VALUE", "");
        return;
    }
    wxString value;
    if (registry->ReadValue(kProgramKey, "InDesignCS2", value))
        KVLOG("KESTROVAN IS USING INDESIGN CS2", "");
    else if (registry->ReadValue(kProgramKey, "InDesignCS3", value))
        KVLOG("KESTROVAN IS USING INDESIGN CS3", "");
    if (registry->ReadValue(kProgramKey, "QXP65", value))
        KVLOG("KESTROVAN IS USING QXP65", "");
}

bool CAppStartup::StartCallbackThread()
{
    auto thread = std::make_unique<CComThread>(Sync().mutex, Sync().condition);
    if (thread->Start() != wxTHREAD_NO_ERROR)
        return false;
    m_callbackThread = std::move(thread);
    return true;
}

void CAppStartup::UpdateServiceStatus()
{
    m_host.ShowServiceStatus(m_serviceStatus.Read());
}

void CAppStartup::ServiceStatusRound()
{
    UpdateServiceStatus();
    if (!m_serviceStatus.InOutage())
        RereadServerTime();
}

void CAppStartup::SaveOnExit()
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
    {
        prefs->WriteAppPrefFile();
        prefs->SaveChangedUserSettings();
    }
    KVLOG("KESTROVAN LAUNCH STOP", "");
}

void CAppStartup::ShutdownCallbackThread()
{
    if (!m_callbackThread)
        return;
    m_callbackThread->StopAndJoin();
    m_callbackThread.reset();
}

void CAppStartup::ReleaseSingletons(const std::function<void()>& releaseTimers)
{
    m_socketServer.reset();
    CUser::Reset();
    CReadPrefs::Reset();
    if (releaseTimers)
        releaseTimers();
    CActionManager::Reset();
    CLogWriter::Reset();
}
