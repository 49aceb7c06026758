#pragma once
/// Running programs and their main windows, and starting programs.
///
/// Programs are started from an argument array, never through a shell, so no
/// text in a path or argument can change what runs.
#include <wx/string.h>
#include <functional>
#include <memory>
#include <vector>

/// One running process.
struct CProcessEntry
{
    long pid = 0;
    wxString name; ///< executable file name without folder ("InDesign.exe")
};

/// One top-level window of the desktop.
struct CTopWindow
{
    long pid = 0; ///< the process that created it
    wxString title;
    bool visible = true;
    bool owned = false; ///< has an owner window (a dialog, a tool window)
    bool minimised = false;
};

class IProcesses
{
public:
    virtual ~IProcesses() = default;

    /// Snapshot of the running processes; false when none could be taken.
    virtual bool ListProcesses(std::vector<CProcessEntry>& processes) = 0;
    /// Starts `program` with `args` (the program itself not included) in the
    /// program's own environment and working folder, without waiting for it.
    /// True when the process was created.
    virtual bool Launch(const wxString& program, const std::vector<wxString>& args) = 0;
    using Failed = std::function<void(int status)>;
    /// As Launch; in addition `failed` (when given) is called, on a thread of
    /// its own, with the program's exit status when it ends within `watchMs`
    /// with a status other than 0. Those that cannot watch only launch.
    virtual bool LaunchWatched(const wxString& program, const std::vector<wxString>& args, int watchMs,
                               Failed failed) = 0;
    /// The top-level windows of the desktop, topmost first.
    virtual std::vector<CTopWindow> ListTopWindows() = 0;
    /// Makes the window the foreground window, restoring it first when asked.
    virtual void BringToFront(const CTopWindow& window, bool restore) = 0;

    /// Whether a running process's executable name contains `namePart`
    /// (case-sensitive). False when no snapshot could be taken.
    bool IsRunning(const wxString& namePart);

    /// Whether process `pid`, other than the caller, runs this same program
    /// (an executable of the caller's file name): a process id left in a
    /// file by a run that ended may have been taken by any other program
    /// since. False when it does not run or cannot be asked (another user's).
    static bool RunsThisProgram(long pid);

    /// The processes in use: this machine's unless replaced.
    static std::shared_ptr<IProcesses> Instance();
    /// Replaces them (null restores this machine's) and returns the previous.
    static std::shared_ptr<IProcesses> Replace(std::shared_ptr<IProcesses> processes);
};
