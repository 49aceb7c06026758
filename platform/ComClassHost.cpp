#include "platform/ComClassHost.h"

#include "platform/PluginConnector.h"
#include "platform/SystemPaths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
std::atomic<uint32_t> g_nextCookie{1};

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

/// Milliseconds from `now` to `at` for poll, rounded up so that it never
/// wakes before `at`; -1 for no limit.
int PollTimeout(std::chrono::steady_clock::time_point at, std::chrono::steady_clock::time_point now)
{
    if (at == std::chrono::steady_clock::time_point::max())
        return -1;
    if (at <= now)
        return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - now).count();
    return static_cast<int>(std::min<decltype(wait)>(wait, std::numeric_limits<int>::max()));
}

bool SomeoneAnswers(const std::string& path)
{
    const int fd = PluginFrame::ConnectTo(path);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}
}  // namespace

bool IsPeerSameUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials &&
           credentials.uid == ::geteuid();
}

CComClassHost::CComClassHost()
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

CComClassHost::~CComClassHost()
{
    Revoke(m_cookie);
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

bool CComClassHost::RegisterClassObject(REFCLSID clsid, IClassFactory* factory, REFIID iid, ComCallDispatch dispatch,
                                        uint32_t& cookie)
{
    cookie = 0;
    m_refusal.clear();
    if (!factory || m_listener >= 0 || m_wake[0] < 0)
        return false;
    const wxString folder = CPluginEndpoints::Folder();
    if (!CPluginEndpoints::EnsurePrivate(folder))
    {
        m_refusal = wxString::Format("the folder %s is not this user's alone, or cannot be made", folder);
        return false;
    }
    const std::string path = CPluginEndpoints::SocketPath(GuidText(clsid));
    sockaddr_un address;
    if (!MakeAddress(path, address))
    {
        m_refusal = wxString::Format("the socket's path %s is longer than the %zu bytes a socket's address holds",
                                     CSystemPaths::FromSystemBytes(path.c_str()), sizeof address.sun_path - 1);
        return false;
    }
    // A second program of this user must not take the first one's callers;
    // a socket nobody answers on is left over from a program that died.
    if (SomeoneAnswers(path))
    {
        m_refusal = wxString::Format("another copy of the program already answers at %s",
                                     CSystemPaths::FromSystemBytes(path.c_str()));
        return false;
    }
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
    {
        m_refusal = wxString::Format("the socket %s cannot be made: %s", CSystemPaths::FromSystemBytes(path.c_str()),
                                     wxString::FromUTF8(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_listener = fd;
    m_path = path;
    m_factory = factory;
    m_factory->AddRef();
    m_iid = iid;
    m_dispatch = std::move(dispatch);
    m_cookie = cookie = g_nextCookie++;
    return true;
}

void CComClassHost::Quit()
{
    m_quit = true;
    const char byte = 0;
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], &byte, 1);
}

void CComClassHost::RunLoop()
{
    while (!m_quit && m_listener >= 0)
    {
        const Clock::time_point now = Clock::now();
        const bool listening = now >= m_listenAgainAt;
        Clock::time_point wakeAt = listening ? Clock::time_point::max() : m_listenAgainAt;
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({listening ? m_listener : -1, POLLIN, 0});
        for (const Connection& connection : m_connections)
        {
            // A connection whose reply waits is not read on: one call at a
            // time, and a peer that stops reading can't pile up replies.
            const short events = static_cast<short>(connection.reply.empty() ? POLLIN : POLLOUT);
            fds.push_back({connection.fd, events, 0});
            wakeAt = std::min(wakeAt, DeadlineOf(connection));
        }
        if (::poll(fds.data(), fds.size(), PollTimeout(wakeAt, now)) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents || m_quit)
            return;
        // Calls first, in the order of their connections; then newcomers.
        const Clock::time_point polled = Clock::now();
        std::vector<Connection> keep;
        for (size_t k = 0; k < m_connections.size(); ++k)
        {
            Connection& connection = m_connections[k];
            bool alive = true;
            if (fds[k + 2].revents)
                alive = connection.reply.empty() ? Receive(connection, polled) : SendReply(connection, Clock::now());
            if (alive && polled >= DeadlineOf(connection))
                alive = false;
            if (alive)
                keep.push_back(std::move(connection));
            else
                Drop(connection);
        }
        m_connections.swap(keep);
        if (fds[1].revents)
            Accept(polled);
    }
}

CComClassHost::Clock::time_point CComClassHost::DeadlineOf(const Connection& connection) const
{
    const bool busy = !connection.frame.empty() || !connection.reply.empty();
    return connection.since + (busy ? m_limits.frameTimeout : m_limits.idleTimeout);
}

void CComClassHost::Accept(Clock::time_point now)
{
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
    {
        // Out of descriptors (or memory) the peer stays queued and the
        // listener readable: polling it again at once would spin.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
            m_listenAgainAt = now + m_limits.acceptPause;
        return;
    }
    Connection connection;
    connection.fd = fd;
    connection.since = now;
    void* object = nullptr;
    // The folder is private already; the check keeps it so should its mode
    // ever be loosened.
    if (!IsPeerSameUser(fd) || FAILED(m_factory->CreateInstance(nullptr, m_iid, &object)) || !object)
    {
        ::close(fd);
        return;
    }
    connection.object = static_cast<IUnknown*>(object);
    if (!m_connections.empty() && m_connections.size() >= std::max<size_t>(m_limits.maxConnections, 1))
    {
        // The connection quiet the longest makes room: idle ones before any
        // with a call under way.
        auto quietest = std::min_element(m_connections.begin(), m_connections.end(),
                                         [](const Connection& a, const Connection& b) {
                                             const bool aBusy = !a.frame.empty() || !a.reply.empty();
                                             const bool bBusy = !b.frame.empty() || !b.reply.empty();
                                             return aBusy != bBusy ? bBusy : a.since < b.since;
                                         });
        Drop(*quietest);
        m_connections.erase(quietest);
    }
    m_connections.push_back(std::move(connection));
}

bool CComClassHost::Receive(Connection& connection, Clock::time_point now)
{
    using PluginFrame::kHeaderBytes;
    std::string& frame = connection.frame;
    int32_t kind = 0;
    int32_t length = 0;
    size_t wanted = kHeaderBytes - frame.size();
    if (frame.size() >= kHeaderBytes)
    {
        PluginFrame::DecodeHeader(frame.data(), kind, length);
        wanted = kHeaderBytes + static_cast<size_t>(length) - frame.size();
    }
    // Only what this frame still lacks, a piece at a time: the buffer grows
    // with what was sent, not with what was announced.
    wanted = std::min<size_t>(wanted, 64 * 1024);
    const size_t had = frame.size();
    frame.resize(had + wanted);
    const ssize_t got = ::recv(connection.fd, &frame[had], wanted, MSG_DONTWAIT);
    frame.resize(had + static_cast<size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0)
        return false;
    if (had == 0)
        connection.since = now;
    if (frame.size() < kHeaderBytes)
        return true;
    PluginFrame::DecodeHeader(frame.data(), kind, length);
    // Nothing of a refused frame is read: the connection cannot be trusted
    // to find the next one.
    if (length < 0 || length > PluginFrame::kMaxInboundBytes)
        return false;
    if (frame.size() < kHeaderBytes + static_cast<size_t>(length))
        return true;
    const std::string xml = frame.substr(kHeaderBytes);
    frame.clear();
    int32_t result = 0;
    HRESULT status = E_NOTIMPL;
    try
    {
        status = m_dispatch(*connection.object, kind, xml, result);
    }
    catch (...)
    {
        status = E_FAIL;
        result = 0;
    }
    connection.reply = PluginFrame::EncodeReply(status, result);
    // A peer that sends and never reads fills its socket; its reply then
    // waits, and past the deadline the peer is dropped.
    connection.since = Clock::now();
    return SendReply(connection, connection.since);
}

bool CComClassHost::SendReply(Connection& connection, Clock::time_point now)
{
    const ssize_t put =
        ::send(connection.fd, connection.reply.data(), connection.reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    connection.reply.erase(0, static_cast<size_t>(put));
    if (connection.reply.empty())
        connection.since = now;
    return true;
}

void CComClassHost::Drop(Connection& connection)
{
    ::close(connection.fd);
    if (connection.object)
        connection.object->Release();
    connection = Connection{};
}

void CComClassHost::Revoke(uint32_t cookie)
{
    if (cookie == 0 || cookie != m_cookie)
        return;
    for (Connection& connection : m_connections)
        Drop(connection);
    m_connections.clear();
    ::close(m_listener);
    m_listener = -1;
    ::unlink(m_path.c_str());
    m_path.clear();
    m_factory->Release();
    m_factory = nullptr;
    m_dispatch = nullptr;
    m_cookie = 0;
}
