#include "platform/PluginConnector.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/utils.h>

namespace
{
std::mutex g_connectorLock;
wxString g_folder;

void PutInt(std::string& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

bool ReadAll(int fd, char* into, size_t size)
{
    while (size > 0)
    {
        const ssize_t got = ::recv(fd, into, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool ReadInt(int fd, int32_t& value)
{
    unsigned char bytes[4];
    if (!ReadAll(fd, reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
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

std::string EncodeReply(int32_t status, int32_t result)
{
    std::string out;
    PutInt(out, status);
    PutInt(out, result);
    return out;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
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
    return length == 0 || ReadAll(fd, &xml[0], xml.size());
}

bool ReadReply(int fd, int32_t& status, int32_t& result)
{
    return ReadInt(fd, status) && ReadInt(fd, result);
}
}  // namespace PluginFrame

wxString CPluginEndpoints::Folder()
{
    {
        std::lock_guard<std::mutex> guard(g_connectorLock);
        if (!g_folder.empty())
            return g_folder;
    }
    wxString runtime;
    if (wxGetEnv("XDG_RUNTIME_DIR", &runtime) && !runtime.empty() && wxDirExists(runtime))
        return runtime + "/kestrovan";
    return wxString::Format("/tmp/kestrovan-%lu", static_cast<unsigned long>(::getuid()));
}

void CPluginEndpoints::SetFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_connectorLock);
    g_folder = folder;
}

bool CPluginEndpoints::EnsurePrivate(const wxString& folder)
{
    const std::string path = folder.utf8_string();
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    // lstat: a link planted in /tmp must not lead the sockets elsewhere.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

wxString CPluginEndpoints::SocketPath(const wxString& classId)
{
    return Folder() + "/" + classId.Upper() + ".sock";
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
    const std::string path = CPluginEndpoints::SocketPath(classId).utf8_string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CPluginChannel::Call(int32_t kind, const std::string& xml, int32_t* result)
{
    if (m_fd < 0)
        return false;
    int32_t status = -1;
    int32_t answer = 0;
    if (!PluginFrame::WriteAll(m_fd, PluginFrame::EncodeCall(kind, xml)) ||
        !PluginFrame::ReadReply(m_fd, status, answer))
    {
        // A connection that lost a frame half-way cannot carry another call.
        Close();
        return false;
    }
    if (result)
        *result = answer;
    return status == 0;
}

void CPluginChannel::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
