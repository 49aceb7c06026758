#include "platform/AtomicFile.h"

#include <wx/strconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
/// Fills `buffer` from `fd` as far as the file goes, and cuts it to what came.
void ReadFdUpTo(int fd, std::string& buffer)
{
    size_t got = 0;
    while (got < buffer.size())
    {
        const ssize_t n = ::read(fd, &buffer[got], buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    buffer.resize(got);
}
}  // namespace

// ---- Failures, watches and the tests' full folders ----------------------------

bool CWriteFailure::NoRoom() const
{
    return code == ENOSPC || code == EDQUOT;
}

namespace
{
thread_local std::vector<CWriteWatch*> t_watches;

struct RoomLimit
{
    std::string folder;
    uint64_t room = 0;
    const CTestFolderRoom* owner = nullptr;
};
std::mutex g_roomLock;
std::atomic<bool> g_roomLimited{false};
std::vector<RoomLimit> g_roomLimits;

wxString FromLocal(const std::string& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

// The local path of what the descriptor `fd` has open, as the system names it.
std::string PathOfFd(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string path(4096, '\0');
    const ssize_t n = ::readlink(link, &path[0], path.size());
    path.resize(n > 0 && size_t(n) < path.size() ? size_t(n) : 0);
    return path;
}

bool IsBelow(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder == "/" || path[folder.size()] == '/');
}

// A test's full folder: ENOSPC when `size` more bytes for the file open as
// `fd` pass the room left there, else 0 (the room taken).
int TakeTestRoom(int fd, size_t size)
{
    if (!g_roomLimited.load())
        return 0;
    const std::string file = PathOfFd(fd);
    std::lock_guard<std::mutex> guard(g_roomLock);
    for (RoomLimit& limit : g_roomLimits)
        if (IsBelow(file, limit.folder))
        {
            if (size > limit.room)
                return ENOSPC;
            limit.room -= size;
        }
    return 0;
}
}  // namespace

CWriteWatch::CWriteWatch()
{
    t_watches.push_back(this);
}

CWriteWatch::~CWriteWatch()
{
    t_watches.erase(std::remove(t_watches.begin(), t_watches.end(), this), t_watches.end());
}

void NoteWriteFailure(const CWriteFailure& failure)
{
    if (!failure.IsSet())
        return;
    for (CWriteWatch* watch : t_watches)
        if (!watch->m_first.IsSet())
            watch->m_first = failure;
}

void NoteWriteFailureIn(int folder, int code)
{
    if (code != 0 && !t_watches.empty())
        NoteWriteFailure({FromLocal(PathOfFd(folder)), code});
}

int LocalFolderRoomError(const wxString& folder)
{
    const std::string local(folder.fn_str());
    if (g_roomLimited.load())
    {
        char* real = ::realpath(local.c_str(), nullptr);
        const std::string resolved = real ? real : local;
        std::free(real);
        std::lock_guard<std::mutex> guard(g_roomLock);
        for (const RoomLimit& limit : g_roomLimits)
            if ((resolved == limit.folder || IsBelow(resolved, limit.folder)) && limit.room == 0)
                return ENOSPC;
    }
    struct statvfs room{};
    if (::statvfs(local.c_str(), &room) != 0)
        return 0;
    // Blocks for the user (the administrator has a reserve of them), and
    // names where the file system counts them.
    const bool noBlocks = (::geteuid() == 0 ? room.f_bfree : room.f_bavail) == 0;
    const bool noNames = room.f_files > 0 && room.f_favail == 0;
    return noBlocks || noNames ? ENOSPC : 0;
}

CTestFolderRoom::CTestFolderRoom(const wxString& folder, uint64_t room)
{
    const std::string local(folder.fn_str());
    char* real = ::realpath(local.c_str(), nullptr);
    std::lock_guard<std::mutex> guard(g_roomLock);
    g_roomLimits.push_back({real ? std::string(real) : local, room, this});
    std::free(real);
    g_roomLimited = true;
}

CTestFolderRoom::~CTestFolderRoom()
{
    std::lock_guard<std::mutex> guard(g_roomLock);
    g_roomLimits.erase(std::remove_if(g_roomLimits.begin(), g_roomLimits.end(),
                                      [this](const RoomLimit& limit) { return limit.owner == this; }),
                       g_roomLimits.end());
    g_roomLimited = !g_roomLimits.empty();
}

namespace
{
const char kPartPrefix[] = ".kvpart-";

bool Fail(wxString* error, const wxString& what, int code)
{
    if (error)
        *error = what + ": " + wxString::FromUTF8(std::strerror(code));
    return false;
}

// Creates a new file of a free, short, hidden name in the open folder `dir`.
// A name made from the target's own would not fit beside a target whose name
// is near the longest a folder takes. Created exclusively, so never an
// existing file or a link. The mode asked for is the usual one, which the
// system narrows by the process's mask: reading the mask would mean changing
// it for every thread.
int CreateIn(int dir, std::string& name, const std::string& prefix = kPartPrefix, mode_t mode = 0666)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = prefix;
        for (int i = 0; i < 8; ++i)
            name += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Splits a local path into its folder (opened) and its last part.
int OpenFolderOf(const std::string& path, std::string& name)
{
    const size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Writes all of `size` bytes; 0 or the error code. Every write of the
// program's files comes through here.
int WriteAll(int fd, const char* data, size_t size)
{
    if (const int full = TakeTestRoom(fd, size))
        return full;
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}
}

namespace
{
// The file a write of `path` replaces: `path` itself, or with links
// followed the plain file the link names (`mode` then gets its permission
// bits). False, `code` set, when a link names no plain file.
bool ReplacedFile(const std::string& path, FileLinks links, std::string& target, int& mode, int& code)
{
    target = path;
    mode = -1;
    struct stat st;
    if (links == FileLinks::NotFollowed || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return true;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
    {
        code = errno;
        return false;
    }
    target = real;
    std::free(real);
    // Only a plain file is replaced: never a folder, a device or a pipe.
    if (::stat(target.c_str(), &st) != 0)
    {
        code = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode))
    {
        code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    mode = static_cast<int>(st.st_mode & 07777);
    return true;
}

// The folder part of a local path, as the program shows it.
wxString FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return FromLocal(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}
}  // namespace

bool CAtomicFile::Write(const wxString& path, const std::string& bytes, wxString* error, FileLinks links)
{
    std::string target;
    int keptMode = -1;
    int linkError = 0;
    if (!ReplacedFile(std::string(path.fn_str()), links, target, keptMode, linkError))
        return Fail(error, "cannot write through the link " + path, linkError);
    const wxString shown =
        target == std::string(path.fn_str()) ? path : FromLocal(target) + " (named by the link " + path + ")";
    const auto failed = [&](const wxString& what, int code) {
        NoteWriteFailure({FolderOf(target), code});
        return Fail(error, what, code);
    };
    std::string name;
    const int dir = OpenFolderOf(target, name);
    if (dir < 0)
        return failed("cannot open the folder of " + shown, errno);
    std::string part;
    const int fd = CreateIn(dir, part);
    if (fd < 0)
    {
        const int code = errno;
        ::close(dir);
        return failed("cannot create a file beside " + shown, code);
    }

    int code = keptMode >= 0 && ::fchmod(fd, static_cast<mode_t>(keptMode)) != 0 ? errno : 0;
    if (code == 0)
        code = WriteAll(fd, bytes.data(), bytes.size());
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    wxString what = "cannot write " + shown;
    if (code == 0 && ::renameat(dir, part.c_str(), dir, name.c_str()) != 0)
    {
        code = errno;
        what = "cannot replace " + shown;
    }
    if (code != 0)
        ::unlinkat(dir, part.c_str(), 0);
    ::close(dir);
    return code == 0 || failed(what, code);
}

namespace
{
/// Whether the file holds exactly `bytes`; false when it can't be read.
bool Holds(const std::string& path, const std::string& bytes, FileLinks links)
{
    // Not blocking: the open of a pipe standing at the name would wait for a
    // writer for good.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == FileLinks::NotFollowed ? O_NOFOLLOW : 0));
    if (fd < 0)
        return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == bytes.size();
    if (same)
    {
        std::string held(bytes.size() + 1, '\0');
        // One byte more than expected is asked for: a file that grew since is no match.
        ReadFdUpTo(fd, held);
        same = held == bytes;
    }
    ::close(fd);
    return same;
}
}

bool CAtomicFile::WriteIfChanged(const wxString& path, const std::string& bytes, wxString* error, FileLinks links)
{
    if (Holds(std::string(path.fn_str()), bytes, links))
        return true;
    return Write(path, bytes, error, links);
}

bool FillLocalFile(const wxString& path, const void* data, size_t size)
{
    const std::string local(path.fn_str());
    const int fd = ::open(local.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    int code = fd < 0 ? errno : WriteAll(fd, static_cast<const char*>(data), size);
    if (fd >= 0 && ::close(fd) != 0 && code == 0)
        code = errno;
    NoteWriteFailure({FolderOf(local), code});
    return code == 0;
}

bool CreateLocalFile(const wxString& path, const std::string& bytes, int* error)
{
    const std::string local(path.fn_str());
    const int fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int code = fd < 0 ? errno : WriteAll(fd, bytes.data(), bytes.size());
    if (fd >= 0 && code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (fd >= 0 && ::close(fd) != 0 && code == 0)
        code = errno;
    if (fd >= 0 && code != 0)
        ::unlink(local.c_str());
    if (error)
        *error = code;
    // A name taken is no failure of the disk.
    if (code != EEXIST)
        NoteWriteFailure({FolderOf(local), code});
    return code == 0;
}

CFilePart::CFilePart(const wxString& path)
{
    m_dir = OpenFolderOf(std::string(path.fn_str()), m_target);
    Create();
}

CFilePart::CFilePart(const wxString& path, const wxString& privatePrefix)
    : m_prefix(privatePrefix.fn_str())
{
    m_dir = OpenFolderOf(std::string(path.fn_str()), m_target);
    Create();
}

CFilePart::CFilePart(int folder, const wxString& name, const wxString& shownFolder)
    : m_dir(folder >= 0 ? ::fcntl(folder, F_DUPFD_CLOEXEC, 0) : -1)
    , m_target(name.fn_str())
    , m_shownFolder(shownFolder)
{
    Create();
}

void CFilePart::Create()
{
    // The rename at Commit takes the name as a path: one of several parts,
    // or one that steps out, would land somewhere else.
    const bool plain = !m_target.empty() && m_target != "." && m_target != ".." &&
                       m_target.find('/') == std::string::npos;
    if (m_dir < 0 || !plain)
        return;
    m_fd = m_prefix.empty() ? CreateIn(m_dir, m_part) : CreateIn(m_dir, m_part, m_prefix, 0600);
    if (m_fd < 0)
        Failed(errno);
}

bool CFilePart::Failed(int code)
{
    if (!m_failure.IsSet())
    {
        m_failure = {m_shownFolder.empty() ? FromLocal(PathOfFd(m_dir)) : m_shownFolder, code ? code : EIO};
        NoteWriteFailure(m_failure);
    }
    return false;
}

CFilePart::~CFilePart()
{
    Drop();
    if (m_dir >= 0)
        ::close(m_dir);
}

bool CFilePart::Write(const void* data, size_t size)
{
    if (m_fd < 0)
        return false;
    const int code = WriteAll(m_fd, static_cast<const char*>(data), size);
    if (code == 0)
        return true;
    Drop();
    return Failed(code);
}

bool CFilePart::SetTimes(const struct timespec times[2])
{
    return m_fd >= 0 && ::futimens(m_fd, times) == 0;
}

bool CFilePart::SetMode(unsigned mode)
{
    return m_fd >= 0 && ::fchmod(m_fd, static_cast<mode_t>(mode & 07777)) == 0;
}

bool CFilePart::Commit()
{
    if (m_fd < 0)
        return false;
    // A share may tell a full disk only when the file is flushed or closed.
    int code = ::fsync(m_fd) == 0 ? 0 : errno;
    if (::close(m_fd) != 0 && code == 0)
        code = errno;
    m_fd = -1;
    if (code == 0 && ::renameat(m_dir, m_part.c_str(), m_dir, m_target.c_str()) == 0)
        return true;
    if (code == 0)
        code = errno;
    ::unlinkat(m_dir, m_part.c_str(), 0);
    return Failed(code);
}

bool CFilePart::IsPartName(const wxString& fileName)
{
    return fileName.StartsWith(kPartPrefix);
}

void CFilePart::Drop()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlinkat(m_dir, m_part.c_str(), 0);
}

CFileLock::CFileLock(const wxString& path, int waitMs)
{
    const int fd = ::open(path.fn_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The other copy holds it only while it reads and replaces a small
    // file: a short wait, in steps, never a wait without end.
    for (int waited = 0;; waited += 10)
    {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        {
            m_fd = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (waited >= waitMs)
        {
            m_heldElsewhere = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
}

CFileLock::~CFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing the last descriptor lets the lock go
}

bool ReadLocalPlainFile(const wxString& path, size_t limit, std::string& bytes, int* openError, FileLinks links)
{
    bytes.clear();
    // Not blocking: the open of a pipe with no writer would wait for one.
    const int fd = ::open(path.fn_str(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == FileLinks::NotFollowed ? O_NOFOLLOW : 0));
    if (openError)
        *openError = fd < 0 ? errno : 0;
    if (fd < 0)
        return false;
    struct stat status{};
    const bool plain = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (plain)
    {
        // Read as far as the file goes, never past the limit: a generous
        // limit costs nothing for a small file.
        char chunk[16384];
        while (bytes.size() < limit)
        {
            const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            bytes.append(chunk, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return plain;
}

bool LocalFileRecordLocked(const wxString& path)
{
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}
