/*
 * Runs a test server in a forked child that lives no longer than its object: the constructor waits
 * for the start result over a pipe, and the destructor kills and reaps the child. The descriptor
 * limit applies to the calling process, so it can be lowered inside the child's start.
 */
#include "tests/support/ServerChild.h"

#include <fstream>
#include <sstream>
#include <string>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

bool LeaveDescriptors(int count)
{
    // The limit ends just above the last free number wanted: with 0 to 4 open and a count of 2,
    // the free ones are 5 and 6 and the limit becomes 7.
    for (int fd = 0, free = 0; fd < (1 << 16); ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF && ++free == count)
        {
            rlimit limit{};
            if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
                return false;
            limit.rlim_cur = static_cast<rlim_t>(fd) + 1;
            return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        }
    return false;
}

ServerChild::ServerChild(const std::function<int32_t()>& start, const std::function<void()>& serve)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0)
    {
        // The pipe stays open: a descriptor closed here would be one more
        // for a server that `start` left only a few.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int32_t started = start();
        (void)!::write(ready[1], &started, sizeof started);
        if (started != 0)
            serve();
        ::_exit(0);
    }
    ::close(ready[1]);
    // With the parent's write end closed, a child that dies before reporting ends the read instead
    // of blocking it, and m_started keeps its initial value.
    int32_t started = 0;
    if (m_pid > 0 && ::read(ready[0], &started, sizeof started) == sizeof started)
        m_started = started;
    ::close(ready[0]);
}

ServerChild::~ServerChild()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

std::chrono::milliseconds ServerChild::CpuTime() const
{
    std::ifstream file("/proc/" + std::to_string(m_pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // After the name come the state (field 3) ... user time (14), system time (15).
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    long long ticks = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k)
        if (k >= 14)
            ticks += std::stoll(field);
    return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
}
