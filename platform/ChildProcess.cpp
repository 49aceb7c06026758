#include "platform/ChildProcess.h"

#include <clocale>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

// How often a running child's wait is asked whether to go on.
constexpr std::chrono::milliseconds kSlice{20};

thread_local IChildWait* t_wait = nullptr;
// Whether this thread is in its wait's ChildRunning: a child started from
// there is waited for without asking.
thread_local bool t_askingWait = false;
std::atomic<bool> g_abandoned{false};
// The thread that quits may still draw what its last windows need, as it may
// still call the service; the children of every other thread go.
std::atomic<std::thread::id> g_quitter{};

bool AbandonedHere()
{
    return g_abandoned && std::this_thread::get_id() != g_quitter.load();
}

// The thread's wait and the quit's, asked while one child runs.
class Watch
{
public:
    explicit Watch(const CChildOptions& options)
        : m_options(options), m_wait(t_askingWait ? nullptr : t_wait)
    {
    }
    ~Watch()
    {
        if (m_wait && m_asked)
            m_wait->ChildOver();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool MayStart() const { return !AbandonedHere() && (!m_wait || m_wait->MayStart()); }

    bool GoOn(std::chrono::milliseconds waited)
    {
        if (AbandonedHere())
            return false;
        if (m_options.keepWaiting && !m_options.keepWaiting(waited))
            return false;
        if (!m_wait)
            return true;
        m_asked = true;
        t_askingWait = true;
        const bool goOn = m_wait->ChildRunning(waited);
        t_askingWait = false;
        return goOn;
    }

private:
    const CChildOptions& m_options;
    IChildWait* m_wait;
    bool m_asked = false;
};

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

std::chrono::milliseconds Since(Clock::time_point began)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
}

// The address space this process holds now: a forked child starts with all of it.
uint64_t AddressSpaceNow()
{
    unsigned long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
}

// What the child needs made before the fork: after it, a child of a process
// with threads may only make system calls.
struct ChildSetUp
{
    pid_t parent = 0;
    std::vector<char*> environment;
    rlimit memory{RLIM_INFINITY, RLIM_INFINITY};
    rlimit file{RLIM_INFINITY, RLIM_INFINITY};
    bool boundMemory = false;
    bool boundFile = false;

    ChildSetUp(const CChildOptions& options, uint64_t startingMemory) : parent(getpid())
    {
        if (options.ownEnvironment)
        {
            for (const std::string& entry : options.environment)
                environment.push_back(const_cast<char*>(entry.c_str()));
            environment.push_back(nullptr);
        }
        if (options.memoryBytes > 0)
        {
            boundMemory = true;
            memory.rlim_cur = memory.rlim_max = rlim_t(startingMemory + options.memoryBytes);
        }
        if (options.fileBytes > 0)
        {
            boundFile = true;
            file.rlim_cur = file.rlim_max = rlim_t(options.fileBytes);
        }
    }

    char** Environment() { return environment.empty() ? environ : environment.data(); }

    // In the child, first thing.
    void Apply()
    {
        // The child goes when the thread that waits for it goes, the program
        // killed among the ways; one whose parent went before this line ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        if (boundMemory)
            setrlimit(RLIMIT_AS, &memory);
        if (boundFile)
            setrlimit(RLIMIT_FSIZE, &file);
    }
};

void KillAndReap(pid_t pid)
{
    int status = 0;
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// Waits for the child until the deadline or until the wait is ended; kills
// it then. Returns its exit status, or -1 when it was killed or died of a signal.
int Reap(pid_t pid, Clock::time_point began, Clock::time_point deadline, Watch& watch)
{
    int status = 0;
    for (;;)
    {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR)
            return -1;
        if (Clock::now() >= deadline || !watch.GoOn(Since(began)))
        {
            KillAndReap(pid);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
}

IChildWait* CChildProcess::ReplaceThreadWait(IChildWait* wait)
{
    IChildWait* previous = t_wait;
    t_wait = wait;
    return previous;
}

void CChildProcess::AbandonChildren()
{
    g_quitter = std::this_thread::get_id();
    g_abandoned = true;
}

void CChildProcess::ResumeChildren()
{
    g_abandoned = false;
}

int CChildProcess::RunForked(const std::function<int()>& work, int timeoutMs, const CChildOptions& options)
{
    Watch watch(options);
    if (!watch.MayStart())
        return -1;
    const auto began = Clock::now();
    const auto deadline = began + std::chrono::milliseconds(timeoutMs);
    ChildSetUp setUp(options, options.memoryBytes > 0 ? AddressSpaceNow() : 0);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        setUp.Apply();
        if (options.ownEnvironment)
        {
            environ = setUp.Environment();
            // The copy keeps the program's locale, not the one its own
            // environment names: a library run here would read and write
            // numbers in the user's language (a renderer then draws no text).
            std::setlocale(LC_ALL, "");
        }
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0)
        {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        _exit(work() & 0xFF);
    }
    return Reap(pid, began, deadline, watch);
}

bool CChildProcess::RunCapturingErrors(const std::vector<std::string>& argv, int timeoutMs, size_t maxBytes,
                                       std::string& errors, const CChildOptions& options)
{
    errors.clear();
    Watch watch(options);
    if (argv.empty() || !watch.MayStart())
        return false;
    const auto began = Clock::now();
    const auto deadline = began + std::chrono::milliseconds(timeoutMs);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;

    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A new program starts with its own address space.
    ChildSetUp setUp(options, 0);
    char** environment = setUp.Environment();

    const pid_t pid = fork();
    if (pid < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0)
    {
        setUp.Apply();
        const int in = open("/dev/null", O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(fds[1], 2) < 0)
            _exit(127);
        execve(args[0], args.data(), environment);
        _exit(127);
    }
    close(fds[1]);

    // Read to the end so the child never blocks on a full pipe; keep the start.
    bool ended = false;
    char buf[4096];
    for (;;)
    {
        if (!watch.GoOn(Since(began)))
        {
            ended = true;
            break;
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
        {
            ended = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, std::min(left, int(kSlice.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
        {
            ended = true;
            break;
        }
        if (ready == 0)
            continue;
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (errors.size() < maxBytes)
            errors.append(buf, std::min(size_t(n), maxBytes - errors.size()));
    }
    close(fds[0]);
    if (ended)
    {
        KillAndReap(pid);
        return false;
    }
    // 127: the program could not be started in the child.
    const int status = Reap(pid, began, deadline, watch);
    return status >= 0 && status != 127;
}
