#pragma once
/// The plug-ins inside the layout applications, as this program reaches
/// them. Where Windows creates a plug-in's class object and calls its
/// methods, here each application's plug-in listens on a Unix-domain socket
/// named after the class id, in the user's private runtime folder: creating
/// the object is connecting (refused: not created), a call is one frame
///   int32 LE kind, int32 LE length, the message's XML bytes
/// answered by
///   int32 LE status (0: the call went through), int32 LE result.
/// The kind says which method is called. Never TCP: nothing outside this
/// user's session can reach or impersonate a plug-in.
#include <wx/string.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

/// The frame and reply as bytes, shared with the test plug-in.
namespace PluginFrame
{
std::string EncodeCall(int32_t kind, const std::string& xml);
std::string EncodeReply(int32_t status, int32_t result);
/// Size of a call's header and of a reply: two int32 LE.
constexpr size_t kHeaderBytes = 8;
/// The two integers of a header or reply in `bytes` (kHeaderBytes long).
void DecodeHeader(const char* bytes, int32_t& first, int32_t& second);
/// Writes every byte; false when the peer went away.
bool WriteAll(int fd, const std::string& bytes);
/// Reads one call; false at the end of the stream or on a broken frame.
bool ReadCall(int fd, int32_t& kind, std::string& xml);
bool ReadReply(int fd, int32_t& status, int32_t& result);
/// Calls longer than this are refused unread.
constexpr int32_t kMaxXmlBytes = 16 * 1024 * 1024;

/// What the program's own servers accept from a plug-in: nothing a plug-in
/// sends comes near it, and a larger claim is a broken or hostile peer.
constexpr int32_t kMaxInboundBytes = 1024 * 1024;
using Deadline = std::chrono::steady_clock::time_point;
/// Reads exactly `size` bytes by `deadline` (Deadline::max(): no limit); false at the end of the stream,
/// on an error, when the deadline passes, or when `wakeFd` (when >= 0)
/// becomes readable: a server being stopped does not wait for a slow peer.
bool ReadAllBy(int fd, char* into, size_t size, Deadline deadline, int wakeFd = -1);
/// Writes every byte by `deadline`, as ReadAllBy: a peer that stops reading
/// can't hold the writer past it.
bool WriteAllBy(int fd, const std::string& bytes, Deadline deadline, int wakeFd = -1);
/// The frame's kind and length by `deadline`, as ReadAllBy.
bool ReadHeaderBy(int fd, int32_t& kind, int32_t& length, Deadline deadline, int wakeFd = -1);
/// Connects to the Unix-domain socket at `path`; the descriptor, or -1
/// when nothing listens there.
int ConnectTo(const std::string& path);
/// Waits until `fd` has data (or its peer closed) by `deadline`; false on
/// timeout or when `wakeFd` is readable.
bool WaitReadableBy(int fd, Deadline deadline, int wakeFd = -1);
}  // namespace PluginFrame

/// The folder holding the plug-ins' sockets: "$XDG_RUNTIME_DIR/kestrovan",
/// else (no such folder, or one too deep for a socket's name)
/// "/tmp/kestrovan-<uid>"; made 0700 and used only when it belongs to
/// this user and nobody else may enter it.
class CPluginEndpoints
{
public:
    /// The first of the folders above and "$XDG_STATE_HOME/kestrovan/sockets"
    /// (in "~/.local/state" without it) that is private to this user, made
    /// when missing; the first when neither is (every use then refuses it).
    static wxString Folder();
    /// Tests and the test plug-in put the sockets elsewhere (empty: default).
    static void SetFolder(const wxString& folder);
    /// Makes the folder when missing; false when it is not private.
    static bool EnsurePrivate(const wxString& folder);
    /// The socket of a class id ("{9519E429-...}"), compared as upper case:
    /// the bytes a socket address takes.
    static std::string SocketPath(const wxString& classId);
    static std::string SocketPath(const wxString& folder, const wxString& classId);
    /// Whether every socket's name fits in `folder`: a socket's address
    /// holds 107 bytes at most.
    static bool HoldsSockets(const wxString& folder);
    static bool SocketPathFits(const std::string& path);
};

/// One created plug-in object: a connection to its socket.
class CPluginChannel
{
public:
    CPluginChannel() = default;
    ~CPluginChannel();
    CPluginChannel(const CPluginChannel&) = delete;
    CPluginChannel& operator=(const CPluginChannel&) = delete;

    /// Connects to the class's socket; false when nothing answers there.
    bool Open(const wxString& classId);
    bool IsOpen() const { return m_fd >= 0; }
    /// One method call; false when the call failed: no object, the
    /// connection broke, the reply did not come within the reply timeout, or
    /// the plug-in answered with a non-zero status, or `goOn` (asked while
    /// the reply is awaited) said to stop. `result` gets the plug-in's
    /// result when a reply came.
    bool Call(int32_t kind, const std::string& xml, int32_t* result = nullptr,
              const std::function<bool()>& goOn = nullptr);
    void Close();

    /// How long a call may wait for its reply, for every channel: as long as
    /// the applications may take to create a plug-in (twelve tries ten
    /// seconds apart), so a hung plug-in can't freeze its caller for good.
    static constexpr std::chrono::milliseconds kDefaultReplyTimeout{std::chrono::minutes(2)};
    /// Tests shorten it; zero or less puts the default back.
    static void SetReplyTimeout(std::chrono::milliseconds timeout);

private:
    int m_fd = -1;
};
