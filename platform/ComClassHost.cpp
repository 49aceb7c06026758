#include "platform/ComClassHost.h"

#include "platform/PluginConnector.h"

#include <cerrno>
#include <cstring>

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
    if (!factory || m_listener >= 0 || m_wake[0] < 0)
        return false;
    const wxString folder = CPluginEndpoints::Folder();
    if (!CPluginEndpoints::EnsurePrivate(folder))
        return false;
    const std::string path = CPluginEndpoints::SocketPath(GuidText(clsid)).utf8_string();
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return false;
    // A second program of this user must not take the first one's callers;
    // a socket nobody answers on is left over from a program that died.
    if (SomeoneAnswers(path))
        return false;
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
    {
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
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({m_listener, POLLIN, 0});
        for (const Connection& connection : m_connections)
            fds.push_back({connection.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents || m_quit)
            return;
        // Calls first, in the order of their connections; then newcomers.
        std::vector<Connection> keep;
        for (size_t k = 0; k < m_connections.size(); ++k)
        {
            Connection& connection = m_connections[k];
            if (fds[k + 2].revents && !Serve(connection))
                Drop(connection);
            else
                keep.push_back(connection);
        }
        m_connections.swap(keep);
        if (fds[1].revents)
            Accept();
    }
}

void CComClassHost::Accept()
{
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    Connection connection;
    connection.fd = fd;
    void* object = nullptr;
    // The folder is private already; the check keeps it so should its mode
    // ever be loosened.
    if (!IsPeerSameUser(fd) || FAILED(m_factory->CreateInstance(nullptr, m_iid, &object)) || !object)
    {
        ::close(fd);
        return;
    }
    connection.object = static_cast<IUnknown*>(object);
    m_connections.push_back(connection);
}

bool CComClassHost::Serve(Connection& connection)
{
    const PluginFrame::Deadline deadline = std::chrono::steady_clock::now() + m_frameTimeout;
    int32_t kind = 0;
    int32_t length = 0;
    if (!PluginFrame::ReadHeaderBy(connection.fd, kind, length, deadline, m_wake[0]))
        return false;
    // Nothing of a refused frame is read: the connection cannot be trusted
    // to find the next one.
    if (length < 0 || length > PluginFrame::kMaxInboundBytes)
        return false;
    std::string xml(static_cast<size_t>(length), '\0');
    if (length > 0 && !PluginFrame::ReadAllBy(connection.fd, &xml[0], xml.size(), deadline, m_wake[0]))
        return false;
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
    // A peer that sends and never reads fills its socket; past the deadline
    // it is dropped rather than holding every other caller and the stop.
    return PluginFrame::WriteAllBy(connection.fd, PluginFrame::EncodeReply(status, result),
                                   std::chrono::steady_clock::now() + m_frameTimeout, m_wake[0]);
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
