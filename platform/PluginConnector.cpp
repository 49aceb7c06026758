#include "platform/PluginConnector.h"
#include "platform/SystemPaths.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
/// As long as a class id's text gets: the longest socket name.
const char kLongestClassId[] = "{00000000-0000-0000-0000-000000000000}";
std::mutex g_connectorLock;
wxString g_folder;
std::atomic<int64_t> g_replyTimeoutMs{CPluginChannel::kDefaultReplyTimeout.count()};

void PutInt(std::string& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

int32_t DecodeInt(const unsigned char* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

bool ReadInt(int fd, int32_t& value)
{
    unsigned char bytes[4];
    if (!PluginFrame::ReadAllBy(fd, reinterpret_cast<char*>(bytes), sizeof bytes, PluginFrame::Deadline::max()))
        return false;
    value = DecodeInt(bytes);
    return true;
}
}  // namespace

namespace PluginFrame
{
std::string EncodeCall(int32_t kind, const std::string& xml)
{
    std::string out;
    PutInt(out, kind);
    PutInt(out, static_cast<int32_t>(xml.size()));
    return out + xml;
}

void DecodeHeader(const char* bytes, int32_t& first, int32_t& second)
{
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes);
    first = DecodeInt(raw);
    second = DecodeInt(raw + 4);
}

std::string EncodeReply(int32_t status, int32_t result)
{
    std::string out;
    PutInt(out, status);
    PutInt(out, result);
    return out;
}

bool WriteAll(int fd, const std::string& bytes)
{
    return WriteAllBy(fd, bytes, Deadline::max());
}

bool WriteAllBy(int fd, const std::string& bytes, Deadline deadline, int wakeFd)
{
    const bool forever = deadline == Deadline::max();
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            const auto left =
                forever ? std::chrono::milliseconds(-1)
                        : std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
            if (!forever && left.count() < 0)
                return false;
            pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
            const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, forever ? -1 : static_cast<int>(left.count()) + 1);
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready > 0 && wakeFd >= 0 && fds[1].revents)
                return false;
            continue;
        }
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

bool ReadCall(int fd, int32_t& kind, std::string& xml)
{
    int32_t length = 0;
    if (!ReadInt(fd, kind) || !ReadInt(fd, length) || length < 0 || length > kMaxXmlBytes)
        return false;
    xml.assign(static_cast<size_t>(length), '\0');
    return length == 0 || ReadAllBy(fd, &xml[0], xml.size(), Deadline::max());
}

bool ReadReply(int fd, int32_t& status, int32_t& result)
{
    return ReadInt(fd, status) && ReadInt(fd, result);
}

int ConnectTo(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool WaitReadableBy(int fd, Deadline deadline, int wakeFd)
{
    const bool forever = deadline == Deadline::max();
    for (;;)
    {
        const auto left =
            forever ? std::chrono::milliseconds(-1)
                    : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!forever && left.count() < 0)
            return false;
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, forever ? -1 : static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (wakeFd >= 0 && fds[1].revents))
            return false;
        if (ready > 0 && fds[0].revents)
            return true;
    }
}

bool ReadAllBy(int fd, char* into, size_t size, Deadline deadline, int wakeFd)
{
    while (size > 0)
    {
        if (!WaitReadableBy(fd, deadline, wakeFd))
            return false;
        const ssize_t got = ::recv(fd, into, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool ReadHeaderBy(int fd, int32_t& kind, int32_t& length, Deadline deadline, int wakeFd)
{
    char bytes[kHeaderBytes];
    if (!ReadAllBy(fd, bytes, sizeof bytes, deadline, wakeFd))
        return false;
    DecodeHeader(bytes, kind, length);
    return true;
}
}  // namespace PluginFrame

namespace
{
/// The session's runtime folder when it can hold the sockets, else this
/// user's own in the shared temporary folder.
wxString UsualEndpointFolder()
{
    const wxString runtime = CSystemPaths::EnvironmentFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty() && wxDirExists(runtime))
    {
        const wxString folder = runtime + "/kestrovan";
        // One too deep for a socket's name is passed over as a missing one.
        if (CPluginEndpoints::HoldsSockets(folder))
            return folder;
    }
    return wxString::Format("/tmp/kestrovan-%lu", static_cast<unsigned long>(::getuid()));
}

/// In the user's own state folder, where nobody else can make it first.
wxString FallbackEndpointFolder()
{
    wxString state = CSystemPaths::EnvironmentFolder("XDG_STATE_HOME");
    if (state.empty())
        state = CSystemPaths::HomeFolder() + "/.local/state";
    return state + "/kestrovan/sockets";
}
}  // namespace

wxString CPluginEndpoints::Folder()
{
    {
        std::lock_guard<std::mutex> guard(g_connectorLock);
        if (!g_folder.empty())
            return g_folder;
    }
    const wxString usual = UsualEndpointFolder();
    if (EnsurePrivate(usual))
        return usual;
    // Refused rightly (another user made "/tmp/kestrovan-<uid>" first, say):
    // the program and its plug-ins both go on to the same private place.
    const wxString fallback = FallbackEndpointFolder();
    if (!HoldsSockets(fallback))
        return usual;
    wxFileName::Mkdir(wxPathOnly(fallback), 0700, wxPATH_MKDIR_FULL);
    return EnsurePrivate(fallback) ? fallback : usual;
}

bool CPluginEndpoints::HoldsSockets(const wxString& folder)
{
    return SocketPathFits(SocketPath(folder, kLongestClassId));
}

bool CPluginEndpoints::SocketPathFits(const std::string& path)
{
    return path.size() < sizeof(sockaddr_un::sun_path);
}

void CPluginEndpoints::SetFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_connectorLock);
    g_folder = folder;
}

bool CPluginEndpoints::EnsurePrivate(const wxString& folder)
{
    return CSystemPaths::MakePrivateFolder(folder);
}

std::string CPluginEndpoints::SocketPath(const wxString& classId)
{
    return SocketPath(Folder(), classId);
}

std::string CPluginEndpoints::SocketPath(const wxString& folder, const wxString& classId)
{
    return CSystemPaths::ToSystemBytes(folder + "/" + AsciiUpper(classId) + ".sock");
}

CPluginChannel::~CPluginChannel()
{
    Close();
}

bool CPluginChannel::Open(const wxString& classId)
{
    Close();
    const wxString folder = CPluginEndpoints::Folder();
    if (!CPluginEndpoints::EnsurePrivate(folder))
        return false;
    m_fd = PluginFrame::ConnectTo(CPluginEndpoints::SocketPath(classId));
    return m_fd >= 0;
}

bool CPluginChannel::Call(int32_t kind, const std::string& xml, int32_t* result, const std::function<bool()>& goOn)
{
    if (m_fd < 0)
        return false;
    int32_t status = -1;
    int32_t answer = 0;
    const PluginFrame::Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(g_replyTimeoutMs.load());
    // The reply is awaited in slices, asking between them whether to go on.
    const auto replyCame = [&] {
        if (!goOn)
            return true;
        for (;;)
        {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                return false;
            if (PluginFrame::WaitReadableBy(m_fd, std::min(deadline, now + std::chrono::milliseconds(50))))
                return true;
            if (!goOn())
                return false;
        }
    };
    unsigned char reply[8];
    if (!PluginFrame::WriteAllBy(m_fd, PluginFrame::EncodeCall(kind, xml), deadline) || !replyCame() ||
        !PluginFrame::ReadAllBy(m_fd, reinterpret_cast<char*>(reply), sizeof reply, deadline))
    {
        // A connection that lost a frame half-way cannot carry another call.
        Close();
        return false;
    }
    status = DecodeInt(reply);
    answer = DecodeInt(reply + 4);
    if (result)
        *result = answer;
    return status == 0;
}

void CPluginChannel::SetReplyTimeout(std::chrono::milliseconds timeout)
{
    g_replyTimeoutMs = (timeout.count() > 0 ? timeout : kDefaultReplyTimeout).count();
}

void CPluginChannel::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
