#pragma once
// A server alone in a child process, for what a test can only show there:
// a descriptor limit lowered for the server and not for the test, and the
// processor time the server alone uses.
#include <chrono>
#include <cstdint>
#include <functional>

#include <sys/types.h>

/// The lowest `count` descriptor numbers free become the only ones this
/// process may still open.
bool LeaveDescriptors(int count);

class ServerChild
{
public:
    /// Forks: the child runs `start`, sends back its answer (0: failed) and,
    /// unless it failed, runs `serve`; it ends with this object or with its
    /// parent. A child that starts threads must be forked while this process
    /// runs no other: ThreadSanitizer refuses them otherwise.
    ServerChild(const std::function<int32_t()>& start, const std::function<void()>& serve);
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    /// What `start` answered; 0 when it failed or the child did not get so far.
    int32_t Started() const { return m_started; }
    /// Processor time the child has used so far.
    std::chrono::milliseconds CpuTime() const;

private:
    pid_t m_pid = -1;
    int32_t m_started = 0;
};
