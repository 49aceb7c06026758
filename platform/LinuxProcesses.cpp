#include "platform/LinuxProcesses.h"
#include "platform/InstanceSlot.h"
#include "platform/Registry.h"

#include <wx/dir.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace
{
CInstanceSlot<IProcesses> g_processes([] { return std::make_shared<CLinuxProcesses>(); });

std::string ReadSmallFile(const wxString& path)
{
    std::string out;
    FILE* f = std::fopen(path.fn_str(), "rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && out.size() < 65536)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

wxString Decode(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

// Marks every descriptor from 3 on close-on-exec, so the started program
// inherits none of ours. Async-signal-safe: runs between fork and exec.
void CloseInheritedDescriptors()
{
#ifdef CLOSE_RANGE_CLOEXEC
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    const long max = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (max > 0 && max < 65536 ? max : 65536); ++fd)
    {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// Closes every descriptor from 3 on but `keep`. The child that watches a
// started program may outlive the program by a few seconds; it holds none of
// the program's files, locks or sockets meanwhile. Async-signal-safe.
void CloseAllDescriptorsBut(int keep)
{
#ifdef CLOSE_RANGE_CLOEXEC
    if ((keep <= 3 || close_range(3, keep - 1, 0) == 0) && close_range(keep + 1, ~0U, 0) == 0)
        return;
#endif
    const long max = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (max > 0 && max < 65536 ? max : 65536); ++fd)
        if (fd != keep)
            close(fd);
}
}

/// The watched launches' intermediate children, each reporting its program's
/// exit status through a pipe: one thread waits on all of them and is joined
/// when the processes object goes.
class CLaunchWatches
{
public:
    ~CLaunchWatches()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stop = true;
        }
        Wake();
        if (m_thread.joinable())
            m_thread.join();
        // Left only when no loop ran: a loop ends its own.
        EndWatches(m_watches);
        for (int fd : m_wake)
            if (fd >= 0)
                close(fd);
    }

    /// `fd` carries the status once the program ends (or closes without it);
    /// `middle` is reaped after it.
    void Add(int fd, pid_t middle, IProcesses::Failed failed)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_wake[0] < 0 && pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        {
            m_wake[0] = m_wake[1] = -1;
            close(fd);
            EndChild(middle);
            return;
        }
        m_watches.push_back(Watch{fd, middle, std::move(failed)});
        if (!m_running)
        {
            // A loop that gave up has ended its watches; a new one takes over.
            if (m_thread.joinable())
                m_thread.join();
            m_running = true;
            m_thread = std::thread([this] { Run(); });
        }
        Wake();
    }

private:
    struct Watch
    {
        int fd;
        pid_t middle;
        IProcesses::Failed failed;
    };

    void Wake()
    {
        const char byte = 0;
        if (m_wake[1] >= 0)
        {
            ssize_t ignored = write(m_wake[1], &byte, 1);
            (void)ignored;
        }
    }

    /// Ends a child that is no longer waited for and reaps it, so that it
    /// stays neither running nor a zombie; its program runs on.
    static void EndChild(pid_t middle)
    {
        kill(middle, SIGKILL);
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR)
        {
        }
    }

    static void EndWatches(const std::vector<Watch>& watches)
    {
        for (const Watch& watch : watches)
        {
            close(watch.fd);
            EndChild(watch.middle);
        }
    }

    /// However the loop ends, no child it watched is left behind.
    void Run()
    {
        Loop();
        std::vector<Watch> pending;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            pending.swap(m_watches);
            m_running = false;
        }
        EndWatches(pending);
    }

    void Loop()
    {
        for (;;)
        {
            std::vector<pollfd> fds;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_stop)
                    return;
                fds.push_back(pollfd{m_wake[0], POLLIN, 0});
                for (const Watch& watch : m_watches)
                    fds.push_back(pollfd{watch.fd, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                return;
            char drain[64];
            while (read(m_wake[0], drain, sizeof drain) > 0)
            {
            }
            for (size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents != 0)
                    Finish(fds[i].fd);
        }
    }

    /// Reads the status of the watch on `fd`, reaps its child and tells a
    /// failure (outside the lock: the listener may take its time).
    void Finish(int fd)
    {
        Watch done{};
        {
            std::lock_guard<std::mutex> guard(m_lock);
            auto it = std::find_if(m_watches.begin(), m_watches.end(), [fd](const Watch& w) { return w.fd == fd; });
            if (it == m_watches.end())
                return;
            done = std::move(*it);
            m_watches.erase(it);
        }
        int code = 0;
        ssize_t n;
        while ((n = read(done.fd, &code, sizeof code)) < 0 && errno == EINTR)
        {
        }
        close(done.fd);
        while (waitpid(done.middle, nullptr, 0) < 0 && errno == EINTR)
        {
        }
        if (n == sizeof code && code != 0)
            done.failed(code);
    }

    std::mutex m_lock;
    std::vector<Watch> m_watches;
    std::thread m_thread;
    int m_wake[2] = {-1, -1};
    bool m_stop = false;
    bool m_running = false;
};

CLinuxProcesses::~CLinuxProcesses() = default;

bool IProcesses::IsRunning(const wxString& namePart)
{
    std::vector<CProcessEntry> processes;
    if (!ListProcesses(processes))
        return false;
    for (const CProcessEntry& p : processes)
        if (p.name.Find(namePart) != wxNOT_FOUND)
            return true;
    return false;
}

namespace
{
/// The file name of the executable a process runs, from its /proc link
/// (" (deleted)" is what the link says of a file replaced since it started);
/// empty when it cannot be read.
wxString ExecutableFileName(const std::string& procLink)
{
    char target[4096];
    const ssize_t n = ::readlink(procLink.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return wxString();
    std::string path(target, static_cast<size_t>(n));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    const size_t slash = path.rfind('/');
    return wxString::FromUTF8(slash == std::string::npos ? path : path.substr(slash + 1));
}
}  // namespace

bool IProcesses::RunsThisProgram(long pid)
{
    if (pid <= 0 || pid == static_cast<long>(::getpid()))
        return false;
    const wxString own = ExecutableFileName("/proc/self/exe");
    return !own.empty() && ExecutableFileName("/proc/" + std::to_string(pid) + "/exe") == own;
}

std::shared_ptr<IProcesses> IProcesses::Instance()
{
    return g_processes.Get();
}

std::shared_ptr<IProcesses> IProcesses::Replace(std::shared_ptr<IProcesses> processes)
{
    return g_processes.Replace(std::move(processes));
}

const wxString CLinuxProcesses::kStandInsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrovan\\Stand-ins";

std::map<wxString, wxString> CLinuxProcesses::PlayedNames()
{
    std::map<wxString, wxString> played;
    const std::shared_ptr<IRegistry> registry = IRegistry::Instance();
    for (const wxString& program : registry->SubKeys(kStandInsKey))
    {
        wxString plays;
        if (registry->ReadValue(kStandInsKey + "\\" + program, "Plays", plays) && !plays.empty())
            played[program] = plays;
    }
    return played;
}

CLinuxProcesses::CLinuxProcesses(const wxString& procRoot) : m_procRoot(procRoot)
{
}

wxString CLinuxProcesses::ExecutableName(const std::string& cmdline, const std::string& comm)
{
    const std::string first = cmdline.substr(0, cmdline.find('\0'));
    if (!first.empty())
    {
        const size_t cut = first.find_last_of("/\\");
        const std::string base = cut == std::string::npos ? first : first.substr(cut + 1);
        if (!base.empty())
            return Decode(base);
    }
    std::string name = comm;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\0'))
        name.pop_back();
    return Decode(name);
}

bool CLinuxProcesses::ListProcesses(std::vector<CProcessEntry>& processes)
{
    processes.clear();
    wxDir dir;
    if (!wxDir::Exists(m_procRoot) || !dir.Open(m_procRoot))
        return false;
    const std::map<wxString, wxString> played = PlayedNames();
    wxString entry;
    for (bool more = dir.GetFirst(&entry, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&entry))
    {
        long pid = 0;
        if (!entry.ToLong(&pid) || pid <= 0)
            continue;
        const wxString base = m_procRoot + "/" + entry + "/";
        // A process that ended meanwhile has neither file left: skip it.
        const std::string cmdline = ReadSmallFile(base + "cmdline");
        const std::string comm = cmdline.empty() ? ReadSmallFile(base + "comm") : std::string();
        const wxString name = ExecutableName(cmdline, comm);
        if (name.empty())
            continue;
        const auto plays = played.find(name);
        processes.push_back(CProcessEntry{pid, plays == played.end() ? name : plays->second});
    }
    return true;
}

bool CLinuxProcesses::Launch(const wxString& program, const std::vector<wxString>& args)
{
    return LaunchWatched(program, args, 0, nullptr);
}

bool CLinuxProcesses::LaunchWatched(const wxString& program, const std::vector<wxString>& args, int watchMs,
                                    Failed failed)
{
    if (program.empty())
        return false;
    const bool watch = watchMs > 0 && failed;
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> texts;
    texts.push_back(std::string(program.fn_str()));
    for (const wxString& a : args)
        texts.push_back(std::string(a.fn_str()));
    std::vector<char*> argv;
    for (std::string& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    int ended[2] = {-1, -1};
    if (watch && pipe2(ended, O_CLOEXEC) != 0)
    {
        close(report[0]);
        close(report[1]);
        return false;
    }

    // Started through an intermediate child, so the program is not our child
    // and leaves no zombie behind; the first pipe tells whether exec
    // succeeded (it closes unread on success). When watching, the
    // intermediate child waits up to watchMs for the program and passes its
    // exit status through the second pipe; otherwise it exits at once.
    const pid_t middle = fork();
    if (middle < 0)
    {
        for (int fd : {report[0], report[1], ended[0], ended[1]})
            if (fd >= 0)
                close(fd);
        return false;
    }
    if (middle == 0)
    {
        close(report[0]);
        if (watch)
            close(ended[0]);
        // _Fork: no fork handlers, safe in the child of a threaded program.
        const pid_t child = _Fork();
        if (child == 0)
        {
            CloseInheritedDescriptors();
            execvp(argv[0], argv.data());
            const int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            _exit(127);
        }
        if (child < 0)
        {
            const int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            _exit(0);
        }
        close(report[1]);
        if (watch)
        {
            CloseAllDescriptorsBut(ended[1]);
            timespec start{}, now{};
            clock_gettime(CLOCK_MONOTONIC, &start);
            const timespec pause{0, 20 * 1000 * 1000};
            for (;;)
            {
                int status = 0;
                const pid_t r = waitpid(child, &status, WNOHANG);
                if (r == child)
                {
                    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                    ssize_t ignored = write(ended[1], &code, sizeof code);
                    (void)ignored;
                    break;
                }
                clock_gettime(CLOCK_MONOTONIC, &now);
                const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
                if ((r < 0 && errno != EINTR) || elapsed >= watchMs)
                    break;
                nanosleep(&pause, nullptr);
            }
        }
        _exit(0);
    }
    close(report[1]);
    if (watch)
        close(ended[1]);
    int err = 0;
    ssize_t got;
    while ((got = read(report[0], &err, sizeof err)) < 0 && errno == EINTR)
    {
    }
    close(report[0]);
    const bool started = got == 0;
    if (!watch || !started)
    {
        if (watch)
            close(ended[0]);
        int status = 0;
        while (waitpid(middle, &status, 0) < 0 && errno == EINTR)
        {
        }
        return started;
    }
    // The intermediate child ends within watchMs; the watches wait for its word.
    {
        std::lock_guard<std::mutex> guard(m_watchesLock);
        if (!m_watches)
            m_watches = std::make_unique<CLaunchWatches>();
    }
    m_watches->Add(ended[0], middle, std::move(failed));
    return true;
}

std::vector<CTopWindow> CLinuxProcesses::ListTopWindows()
{
    std::vector<CTopWindow> windows;
    std::vector<CProcessEntry> processes;
    if (ListProcesses(processes))
        for (const CProcessEntry& p : processes)
            windows.push_back(CTopWindow{p.pid, p.name, true, false, false});
    return windows;
}

void CLinuxProcesses::BringToFront(const CTopWindow&, bool)
{
    // Nothing to do here: the window manager decides which window is in front.
}
