#include "src/layoutapps/NetworkServer.h"

#include "Common/Log/CLogWriter.h"
#include "platform/PluginConnector.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/layoutapps/LayoutAppsState.h"

#include <wx/app.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
bool IsQueuedKind(int32_t kind)
{
    return kind == CREATEOUTPUT_REQUEST || kind == RESIZEAD_REQUEST;
}

bool IsHandledKind(int32_t kind)
{
    return kind == CHANGESTATUS_REQUEST || kind == ADDCOMMENT_REQUEST || kind == QXPINDNQUIT_REQUEST ||
           kind == QXPINDNDOCQUIT_REQUEST;
}
}  // namespace

void EchoThreadRead(int fd, std::chrono::milliseconds frameTimeout, int wakeFd)
{
    const PluginFrame::Deadline deadline = std::chrono::steady_clock::now() + frameTimeout;
    int32_t kind = 0;
    int32_t length = 0;
    if (!PluginFrame::ReadHeaderBy(fd, kind, length, deadline, wakeFd))
        return;
    if (!IsQueuedKind(kind) && !IsHandledKind(kind))
        return;  // closed unread
    if (length <= 0 || length > PluginFrame::kMaxInboundBytes)
    {
        KVLOG("Plug-in socket: frame length refused", wxString::Format("%d", length));
        return;
    }
    std::string xml(static_cast<size_t>(length), '\0');
    if (!PluginFrame::ReadAllBy(fd, &xml[0], xml.size(), deadline, wakeFd))
    {
        KVLOG("Plug-in socket: frame not complete in time", RequestTypeName(kind));
        return;
    }
    std::unique_ptr<ARequest> message = MakeRequest(kind);
    if (!message || !message->FromXml(xml))
    {
        KVLOG("Plug-in message not readable, dropped:", RequestTypeName(kind));
        return;
    }
    if (IsQueuedKind(kind))
    {
        PluginRequestQueue.Push(std::move(message));
        // The idle handler decides whether the request timer runs.
        wxWakeUpIdle();
    }
    else
        // A report refused while too many wait, or at quit, is logged there; this
        // protocol has no answer to tell the plug-in.
        (void)PostToCallbackHandler(std::move(message));
}

/// One accepted connection, read on a thread of its own. It says it has
/// ended under the listener's lock, so the listener can wait for a place.
class EchoThread
{
public:
    EchoThread(int fd, std::chrono::milliseconds frameTimeout, int wakeFd, std::mutex& lock,
               std::condition_variable& ended)
        : m_fd(fd), m_thread([this, frameTimeout, wakeFd, &lock, &ended] {
              try
              {
                  EchoThreadRead(m_fd, frameTimeout, wakeFd);
              }
              catch (...)
              {
              }
              ::close(m_fd);
              {
                  std::lock_guard<std::mutex> guard(lock);
                  m_done = true;
              }
              ended.notify_all();
          })
    {
    }
    ~EchoThread() { m_thread.join(); }
    /// Under the listener's lock.
    bool IsDone() const { return m_done; }

private:
    int m_fd;
    bool m_done = false;
    std::thread m_thread;
};

/// Accepts connections until the server goes, reading at most the limit's
/// number at once; joins every connection's thread, finished ones as it
/// goes, the rest when it ends.
class ListenThread
{
public:
    ListenThread(int listener, const NetworkServer::Limits& limits) : m_listener(listener), m_limits(limits)
    {
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
            m_wake[0] = m_wake[1] = -1;
    }
    ~ListenThread()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        const char byte = 0;
        (void)!::write(m_wake[1], &byte, 1);
        if (m_thread.joinable())
            m_thread.join();
        std::list<std::unique_ptr<EchoThread>> echoes;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            echoes.swap(m_echoes);
        }
        // Joined outside the lock, which each takes as it ends; the wake
        // pipe cuts their reads short.
        echoes.clear();
        ::close(m_listener);
        for (int fd : m_wake)
            if (fd >= 0)
                ::close(fd);
    }
    bool Run()
    {
        if (m_wake[0] < 0)
            return false;
        m_thread = std::thread([this] { Entry(); });
        return true;
    }
    size_t Active() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return Running();
    }

private:
    size_t Running() const
    {
        size_t running = 0;
        for (const auto& echo : m_echoes)
            running += echo->IsDone() ? 0 : 1;
        return running;
    }

    /// Waits until a connection may be taken; false when the server goes.
    /// Finished connections are joined on the way.
    bool WaitForPlace()
    {
        std::list<std::unique_ptr<EchoThread>> finished;
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_stopping || Running() < std::max<size_t>(m_limits.maxConnections, 1); });
        for (auto echo = m_echoes.begin(); echo != m_echoes.end();)
            if ((*echo)->IsDone())
                finished.splice(finished.end(), m_echoes, echo++);
            else
                ++echo;
        const bool go = !m_stopping;
        lock.unlock();
        return go;  // `finished` joins here, outside the lock
    }

    void Entry()
    {
        // Until the server goes (the wake pipe) or the socket fails.
        while (WaitForPlace() && PluginFrame::WaitReadableBy(m_listener, PluginFrame::Deadline::max(), m_wake[0]))
        {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
            {
                // Out of descriptors (or memory) the peer stays queued and the
                // listener readable: trying again at once would spin.
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
                {
                    std::unique_lock<std::mutex> lock(m_lock);
                    m_changed.wait_for(lock, m_limits.acceptPause, [this] { return m_stopping; });
                }
                continue;
            }
            std::unique_ptr<EchoThread> echo;
            try
            {
                echo = std::make_unique<EchoThread>(fd, m_limits.frameTimeout, m_wake[0], m_lock, m_changed);
                std::lock_guard<std::mutex> guard(m_lock);
                m_echoes.push_back(std::move(echo));
            }
            catch (const std::exception&)
            {
                // No thread to be had: the peer is not served. A thread that
                // runs owns the socket and is joined as `echo` goes.
                if (!echo)
                    ::close(fd);
            }
        }
    }

    int m_listener;
    const NetworkServer::Limits m_limits;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    mutable std::mutex m_lock;
    /// A connection ended, or the server goes.
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::list<std::unique_ptr<EchoThread>> m_echoes;
};

NetworkServer::NetworkServer(std::string address, uint16_t port) : m_address(std::move(address)), m_port(port)
{
}

NetworkServer::~NetworkServer() = default;

bool NetworkServer::Start()
{
    if (m_listener)
        return true;
    in_addr host{};
    // Plug-ins run on this machine; nothing elsewhere may post to the program.
    if (::inet_pton(AF_INET, m_address.c_str(), &host) != 1 || (ntohl(host.s_addr) >> 24) != 127)
    {
        KVLOG("Plug-in socket server not started: not a loopback address", wxString::FromUTF8(m_address.c_str()));
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr = host;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0)
    {
        KVLOG("Plug-in socket server not started: cannot listen", wxString::Format("%u", unsigned(m_port)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        m_port = ntohs(address.sin_port);
    auto listener = std::make_unique<ListenThread>(fd, m_limits);
    if (!listener->Run())
        return false;  // the listener closes the socket
    m_listener = std::move(listener);
    return true;
}

uint16_t NetworkServer::Port() const
{
    return m_listener ? m_port : 0;
}

size_t NetworkServer::ActiveConnections() const
{
    return m_listener ? m_listener->Active() : 0;
}
