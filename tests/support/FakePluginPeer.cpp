#include "tests/support/FakePluginPeer.h"
#include "platform/AsciiCase.h"

#include "platform/PluginConnector.h"
#include "src/layoutapps/CKVComServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const char* const CFakePluginPeer::kInDesignCCClassId = "{FB6F0F4B-0467-4F63-88EC-3960B8E1B3EE}";

struct CFakePluginPeer::Endpoint
{
    wxString classId;
    std::string path;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::thread thread;
};

CFakePluginPeer::CFakePluginPeer(const wxString& folder, bool redirect) : m_folder(folder), m_redirected(redirect)
{
    CPluginEndpoints::EnsurePrivate(folder);
    if (redirect)
        CPluginEndpoints::SetFolder(folder);
}

CFakePluginPeer::~CFakePluginPeer()
{
    Stop();
    if (m_redirected)
        CPluginEndpoints::SetFolder(wxString());
}

bool CFakePluginPeer::Serve(const wxString& classId)
{
    auto endpoint = std::make_unique<Endpoint>();
    endpoint->classId = classId;
    endpoint->path = (m_folder + "/" + AsciiUpper(classId) + ".sock").utf8_string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (endpoint->path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, endpoint->path.c_str(), endpoint->path.size() + 1);
    ::unlink(endpoint->path.c_str());
    endpoint->listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (endpoint->listener < 0 ||
        ::bind(endpoint->listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(endpoint->listener, 8) != 0 || ::pipe2(endpoint->wake, O_CLOEXEC) != 0)
    {
        if (endpoint->listener >= 0)
            ::close(endpoint->listener);
        return false;
    }
    Endpoint& e = *endpoint;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = false;
        m_endpoints[AsciiUpper(classId)] = std::move(endpoint);
    }
    e.thread = std::thread([this, &e] { Listen(e); });
    return true;
}

void CFakePluginPeer::Withdraw(const wxString& classId)
{
    std::unique_ptr<Endpoint> endpoint;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_endpoints.find(AsciiUpper(classId));
        if (it == m_endpoints.end())
            return;
        endpoint = std::move(it->second);
        m_endpoints.erase(it);
    }
    const char byte = 0;
    (void)!::write(endpoint->wake[1], &byte, 1);
    endpoint->thread.join();
    ::close(endpoint->listener);
    ::close(endpoint->wake[0]);
    ::close(endpoint->wake[1]);
    ::unlink(endpoint->path.c_str());
}

void CFakePluginPeer::Stop()
{
    std::vector<wxString> ids;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        for (const auto& entry : m_endpoints)
            ids.push_back(entry.first);
    }
    m_changed.notify_all();
    for (const wxString& id : ids)
        Withdraw(id);
}

void CFakePluginPeer::SetCue(Cue cue)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cue = cue;
    m_released = false;
}

void CFakePluginPeer::Release()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_released = true;
    }
    m_changed.notify_all();
}

std::vector<CPeerCall> CFakePluginPeer::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

bool CFakePluginPeer::WaitForCalls(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, timeout, [&] { return m_calls.size() >= count; });
}

void CFakePluginPeer::OnCall(std::function<void(const CPeerCall&)> observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_observer = std::move(observer);
}

void CFakePluginPeer::Listen(Endpoint& endpoint)
{
    for (;;)
    {
        pollfd fds[2] = {{endpoint.listener, POLLIN, 0}, {endpoint.wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        const int connection = ::accept4(endpoint.listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Serve(endpoint, connection);
        ::close(connection);
    }
}

void CFakePluginPeer::Serve(Endpoint& endpoint, int connection)
{
    int32_t kind = 0;
    std::string xml;
    for (;;)
    {
        // A client that keeps its connection open must not hold up Withdraw.
        pollfd fds[2] = {{connection, POLLIN, 0}, {endpoint.wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno == EINTR)
            continue;
        if (fds[1].revents || !PluginFrame::ReadCall(connection, kind, xml))
            return;
        CPeerCall call;
        call.classId = endpoint.classId;
        call.kind = kind;
        call.xml = xml;
        std::unique_ptr<ARequest> message = MakeRequest(kind);
        if (message)
        {
            call.parsed = message->FromXml(xml);
            call.message = std::move(message);
        }
        Cue cue;
        std::function<void(const CPeerCall&)> observer;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_calls.push_back(call);
            observer = m_observer;
            m_changed.notify_all();
            if (m_cue == Cue::Stall)
                m_changed.wait(guard, [this] { return m_released || m_stopping; });
            cue = m_cue;
        }
        if (observer)
            observer(call);
        const int32_t status = cue == Cue::Fail ? static_cast<int32_t>(0x80004005u) : 0;
        if (!PluginFrame::WriteAll(connection, PluginFrame::EncodeReply(status, 1)))
            return;
    }
}

// ---- The peer program ---------------------------------------------------------------

CPluginPeerProcess::CPluginPeerProcess(const wxString& folder, const wxString& logFile) : m_log(logFile)
{
    const std::string program = KV_PLUGIN_PEER;
    const std::string folderArg = folder.utf8_string();
    const std::string logArg = logFile.utf8_string();
    const char* argv[] = {program.c_str(), "--folder", folderArg.c_str(), "--log", logArg.c_str(), nullptr};
    // The peer ends with the test program, however that ends, and does not
    // hold the test's output: a test that crashed leaves nothing running for
    // the test runner to wait on.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return;
    if (pid == 0)
    {
        const int nowhere = ::open("/dev/null", O_RDWR);
        if (nowhere < 0 || ::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent ||
            ::dup2(nowhere, STDOUT_FILENO) < 0 || ::dup2(nowhere, STDERR_FILENO) < 0)
            ::_exit(127);
        ::execve(program.c_str(), const_cast<char* const*>(argv), environ);
        ::_exit(127);
    }
    m_pid = pid;
    // Ready once both sockets are there. A loaded machine (sanitizer builds,
    // parallel tests) can take many seconds to start the peer, so the bound
    // is generous; a peer that died ends the wait at once.
    CPluginEndpoints::SetFolder(folder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline)
    {
        CPluginChannel quark, inDesign;
        if (quark.Open("{9519E429-591E-4116-A9D9-9AFA004CAC1E}") && inDesign.Open(CFakePluginPeer::kInDesignCCClassId))
            return;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            m_pid = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

CPluginPeerProcess::~CPluginPeerProcess()
{
    if (m_pid <= 0)
        return;
    ::kill(static_cast<pid_t>(m_pid), SIGTERM);
    int status = 0;
    ::waitpid(static_cast<pid_t>(m_pid), &status, 0);
}

std::vector<std::string> CPluginPeerProcess::LoggedCalls() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_log.utf8_string());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// ---- A plug-in calling back --------------------------------------------------------------

CPluginCaller::~CPluginCaller()
{
    Close();
}

bool CPluginCaller::Connect()
{
    Close();
    m_fd = PluginFrame::ConnectTo(CPluginEndpoints::SocketPath(GuidText(CLSID_KVComServer)));
    return m_fd >= 0;
}

bool CPluginCaller::ConnectLoopback(uint16_t port)
{
    Close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        m_fd = fd;
    else if (fd >= 0)
        ::close(fd);
    return m_fd >= 0;
}

bool CPluginCaller::Call(int32_t kind, const std::string& xml, int32_t& status, int32_t& result)
{
    return SendRaw(PluginFrame::EncodeCall(kind, xml)) && ReadReply(status, result);
}

bool CPluginCaller::ReadReply(int32_t& status, int32_t& result)
{
    return m_fd >= 0 && PluginFrame::ReadReply(m_fd, status, result);
}

bool CPluginCaller::ReadReplyWithin(std::chrono::milliseconds timeout, int32_t& status, int32_t& result)
{
    return m_fd >= 0 && PluginFrame::WaitReadableBy(m_fd, std::chrono::steady_clock::now() + timeout) &&
           ReadReply(status, result);
}

bool CPluginCaller::SendRaw(const std::string& bytes)
{
    return m_fd >= 0 && PluginFrame::WriteAll(m_fd, bytes);
}

bool CPluginCaller::ClosedByServer(std::chrono::milliseconds timeout)
{
    if (m_fd < 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char byte = 0;
    // Anything the server still says is read past: only the end counts.
    while (PluginFrame::WaitReadableBy(m_fd, deadline))
    {
        const ssize_t got = ::recv(m_fd, &byte, 1, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
    }
    return false;
}

void CPluginCaller::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::string CPluginCaller::Frame(int32_t kind, int32_t length, const std::string& body)
{
    // A reply has the same two little-endian integers as a call's header.
    return PluginFrame::EncodeReply(kind, length) + body;
}
