#pragma once
/// Processes of a Linux workstation, read from /proc.
///
/// A desktop program cannot list or raise other programs' windows here (GTK
/// under Wayland, and most X11 window managers, refuse it), so every process
/// stands for one visible window titled with its executable name, and
/// bringing a window to the front does nothing.
#include "platform/Processes.h"

class CLinuxProcesses : public IProcesses
{
public:
    /// `procRoot`: the proc file system to read (another folder in tests).
    explicit CLinuxProcesses(const wxString& procRoot = "/proc");

    bool ListProcesses(std::vector<CProcessEntry>& processes) override;
    bool Launch(const wxString& program, const std::vector<wxString>& args) override;
    std::vector<CTopWindow> ListTopWindows() override;
    void BringToFront(const CTopWindow& window, bool restore) override;

    /// The executable name of a process from its command line (NUL-separated
    /// arguments) or, for processes without one, its kernel name. The first
    /// argument's last element counts, after "/" or "\\" (Windows programs
    /// run under Wine carry their Windows path there).
    static wxString ExecutableName(const std::string& cmdline, const std::string& comm);

private:
    wxString m_procRoot;
};
