#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <chrono>
#include <random>
#include <thread>
#include <sys/file.h>
#include <sys/stat.h>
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

// Writes all of `size` bytes; 0 or the error code.
int WriteAll(int fd, const char* data, size_t size)
{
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

bool CAtomicFile::Write(const wxString& path, const std::string& bytes, wxString* error)
{
    std::string name;
    const int dir = OpenFolderOf(std::string(path.fn_str()), name);
    if (dir < 0)
        return Fail(error, "cannot open the folder of " + path, errno);
    std::string part;
    const int fd = CreateIn(dir, part);
    if (fd < 0)
    {
        const int code = errno;
        ::close(dir);
        return Fail(error, "cannot create a file beside " + path, code);
    }

    int code = WriteAll(fd, bytes.data(), bytes.size());
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    wxString what = "cannot write " + path;
    if (code == 0 && ::renameat(dir, part.c_str(), dir, name.c_str()) != 0)
    {
        code = errno;
        what = "cannot replace " + path;
    }
    if (code != 0)
        ::unlinkat(dir, part.c_str(), 0);
    ::close(dir);
    return code == 0 || Fail(error, what, code);
}

namespace
{
/// Whether the file holds exactly `bytes`; false when it can't be read.
bool Holds(const std::string& path, const std::string& bytes)
{
    // Not blocking: the open of a pipe standing at the name would wait for a
    // writer for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

bool CAtomicFile::WriteIfChanged(const wxString& path, const std::string& bytes, wxString* error)
{
    if (Holds(std::string(path.fn_str()), bytes))
        return true;
    return Write(path, bytes, error);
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

CFilePart::CFilePart(int folder, const wxString& name)
    : m_dir(folder >= 0 ? ::fcntl(folder, F_DUPFD_CLOEXEC, 0) : -1)
    , m_target(name.fn_str())
{
    Create();
}

void CFilePart::Create()
{
    // The rename at Commit takes the name as a path: one of several parts,
    // or one that steps out, would land somewhere else.
    const bool plain = !m_target.empty() && m_target != "." && m_target != ".." &&
                       m_target.find('/') == std::string::npos;
    if (m_dir >= 0 && plain)
        m_fd = m_prefix.empty() ? CreateIn(m_dir, m_part) : CreateIn(m_dir, m_part, m_prefix, 0600);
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
    if (WriteAll(m_fd, static_cast<const char*>(data), size) == 0)
        return true;
    Drop();
    return false;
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
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (closed && ::renameat(m_dir, m_part.c_str(), m_dir, m_target.c_str()) == 0)
        return true;
    ::unlinkat(m_dir, m_part.c_str(), 0);
    return false;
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
