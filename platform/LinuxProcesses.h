#pragma once
/// Processes of a Linux workstation, read from /proc.
///
/// A desktop program cannot list or raise other programs' windows here (GTK
/// under Wayland, and most X11 window managers, refuse it), so every process
/// stands for one visible window titled with its executable name, and
/// bringing a window to the front does nothing.
///
/// A Linux program that plays a Windows application (the plug-in peer playing
/// InDesign) is listed under the name of the application it plays, so every
/// check for that application sees it. The registry stand-in says which:
///
///   <Key Path="HKEY_LOCAL_MACHINE\SOFTWARE\Kestrovan\Stand-ins\kv_plugin_peer">
///     <Value Name="Plays">InDesign.exe</Value>
///   </Key>
///
/// one key per program, named by its executable name.
#include "platform/Processes.h"

#include <map>
#include <memory>
#include <mutex>

class CLaunchWatches;

class CLinuxProcesses : public IProcesses
{
public:
    /// `procRoot`: the proc file system to read (another folder in tests).
    explicit CLinuxProcesses(const wxString& procRoot = "/proc");
    ~CLinuxProcesses() override;

    bool ListProcesses(std::vector<CProcessEntry>& processes) override;
    bool Launch(const wxString& program, const std::vector<wxString>& args) override;
    bool LaunchWatched(const wxString& program, const std::vector<wxString>& args, int watchMs,
                       Failed failed) override;
    std::vector<CTopWindow> ListTopWindows() override;
    void BringToFront(const CTopWindow& window, bool restore) override;

    /// The executable name of a process from its command line (NUL-separated
    /// arguments) or, for processes without one, its kernel name. The first
    /// argument's last element counts, after "/" or "\\" (Windows programs
    /// run under Wine carry their Windows path there).
    static wxString ExecutableName(const std::string& cmdline, const std::string& comm);

    /// The registry key whose subkeys name the stand-in programs.
    static const wxString kStandInsKey;

private:
    /// Executable name -> the name of the application it plays, as the
    /// registry in use holds them now.
    static std::map<wxString, wxString> PlayedNames();

    wxString m_procRoot;
    /// Waits for the watched launches; made at the first one.
    std::unique_ptr<CLaunchWatches> m_watches;
    std::mutex m_watchesLock;
};
