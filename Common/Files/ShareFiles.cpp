#include "Common/Files/ShareFiles.h"

#include "Common/Log/CLogWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FolderWalk.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Bytes(const wxString& name)
{
    return std::string(name.fn_str());
}

wxString Text(const char* name)
{
    return wxString(name, *wxConvFileName);
}

bool RemoveAt(int parent, const char* name);

// Removes everything in the folder `name` of `parent`, entering no link.
void EmptyFolderAt(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir)
    {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    for (const std::string& entry : names)
        RemoveAt(::dirfd(dir), entry.c_str());
    ::closedir(dir);
}

bool RemoveAt(int parent, const char* name)
{
    struct stat st;
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name, 0) == 0;
    EmptyFolderAt(parent, name);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

ShareEntry KindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return ShareEntry::File;
    if (S_ISDIR(st.st_mode))
        return ShareEntry::Folder;
    if (S_ISLNK(st.st_mode))
        return ShareEntry::Link;
    return ShareEntry::Other;
}

// Opens `name` in `folder` for reading
// when it is a regular file, `flags` added to the open's; `single` refuses a
// second hard link of a file that lives elsewhere too. Judged without
// blocking, so a pipe in the file's place cannot hold the caller. -1 otherwise.
int OpenRegularAt(int folder, const char* name, int flags, bool single)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (single && st.st_nlink > 1))
    {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Copies the opened file `in` into `out` and commits it; `in` stays open.
bool CopyOpened(int in, CFilePart& out, bool keepTimes)
{
    bool copied = out.IsOpen();
    std::vector<char> buffer(65536);
    while (copied)
    {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            if (got < 0)
                copied = false;
            break;
        }
        copied = out.Write(buffer.data(), static_cast<size_t>(got));
    }
    struct stat st;
    if (copied && keepTimes && ::fstat(in, &st) == 0)
    {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        out.SetTimes(times);
    }
    return copied && out.Commit();
}
}  // namespace

bool IsPlainName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && !name.Contains("/") && !name.Contains("\\") &&
           name.find(wxUniChar(0)) == wxString::npos;
}

CShareFolder::CShareFolder(int fd, const wxString& path)
    : m_fd(fd)
    , m_path(path)
{
}

CShareFolder::~CShareFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CShareFolder::CShareFolder(CShareFolder&& other) noexcept
    : m_fd(other.m_fd)
    , m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

CShareFolder& CShareFolder::operator=(CShareFolder&& other) noexcept
{
    if (this != &other)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

CShareFolder CShareFolder::Open(const wxString& path)
{
    return CShareFolder(CFolderWalk::Open(path, false), path);
}

CShareFolder CShareFolder::Make(const wxString& path)
{
    return CShareFolder(CFolderWalk::Open(path, true), path);
}

CShareFolder CShareFolder::OpenParent(const wxString& path, wxString& name, bool make)
{
    return CShareFolder(CFolderWalk::OpenParent(path, name, make), path);
}

bool CShareFolder::IsSameAs(const CShareFolder& other) const
{
    struct stat one, two;
    return m_fd >= 0 && other.m_fd >= 0 && ::fstat(m_fd, &one) == 0 && ::fstat(other.m_fd, &two) == 0 &&
           one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

CShareFolder CShareFolder::Sub(const wxString& name, bool make) const
{
    if (m_fd < 0 || !IsPlainName(name))
        return CShareFolder();
    return CShareFolder(CFolderWalk::Sub(m_fd, Bytes(name), make), m_path + "\\" + name);
}

ShareEntry CShareFolder::Kind(const wxString& name) const
{
    struct stat st;
    if (m_fd < 0 || !IsPlainName(name) || ::fstatat(m_fd, Bytes(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return ShareEntry::None;
    return KindOf(st);
}

std::vector<wxString> CShareFolder::Names() const
{
    std::vector<wxString> names;
    const int fd = m_fd < 0 ? -1 : ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir)
    {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const wxString name = Text(entry->d_name);
        if (IsPlainName(name))
            names.push_back(name);
        else
            KVLOG("Passed over a file whose name is no plain name", m_path + " | " + wxString::FromUTF8(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

std::vector<wxString> CShareFolder::FileNames() const
{
    std::vector<wxString> files;
    for (const wxString& name : Names())
        if (Kind(name) == ShareEntry::File)
            files.push_back(name);
    return files;
}

int CShareFolder::OpenFile(const wxString& name) const
{
    if (m_fd < 0 || !IsPlainName(name))
        return -1;
    return OpenRegularAt(m_fd, Bytes(name).c_str(), O_NOFOLLOW, true);
}

bool CShareFolder::Read(const wxString& name, std::string& bytes) const
{
    bytes.clear();
    const int fd = OpenFile(name);
    if (fd < 0)
        return false;
    char buffer[65536];
    bool read = true;
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            read = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return read;
}

std::unique_ptr<CFilePart> CShareFolder::NewFile(const wxString& name) const
{
    if (!IsPlainName(name))
        return std::make_unique<CFilePart>(-1, name);
    return std::make_unique<CFilePart>(m_fd, name);
}

bool CShareFolder::Write(const wxString& name, const std::string& bytes) const
{
    const std::unique_ptr<CFilePart> part = NewFile(name);
    return part->IsOpen() && part->Write(bytes.data(), bytes.size()) && part->Commit();
}

bool CShareFolder::CopyTo(const wxString& name, const CShareFolder& to, const wxString& toName, bool keepTimes) const
{
    const int in = OpenFile(name);
    if (in < 0)
        return false;
    const bool copied = CopyOpened(in, *to.NewFile(toName), keepTimes);
    ::close(in);
    return copied;
}

bool CShareFolder::MoveTo(const wxString& name, const CShareFolder& to, const wxString& toName) const
{
    if (m_fd < 0 || to.m_fd < 0 || !IsPlainName(name) || !IsPlainName(toName))
        return false;
    // A link or a second name of someone else's file is not taken along.
    struct stat st;
    const std::string from = Bytes(name);
    if (::fstatat(m_fd, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1)
        return false;
    if (::renameat(m_fd, from.c_str(), to.m_fd, Bytes(toName).c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    return CopyTo(name, to, toName, true) && ::unlinkat(m_fd, from.c_str(), 0) == 0;
}

bool CShareFolder::Rename(const wxString& from, const wxString& to) const
{
    if (m_fd < 0 || !IsPlainName(from) || !IsPlainName(to))
        return false;
    return ::renameat(m_fd, Bytes(from).c_str(), m_fd, Bytes(to).c_str()) == 0;
}

bool CShareFolder::Remove(const wxString& name) const
{
    return m_fd >= 0 && IsPlainName(name) && RemoveAt(m_fd, Bytes(name).c_str());
}

bool CShareFolder::RemoveEmptyFolder(const wxString& name) const
{
    return m_fd >= 0 && IsPlainName(name) && ::unlinkat(m_fd, Bytes(name).c_str(), AT_REMOVEDIR) == 0;
}

ShareEntry ShareKind(const wxString& path)
{
    wxString name;
    const CShareFolder parent = CShareFolder::OpenParent(path, name);
    if (!name.empty())
        return parent.Kind(name);
    // A drive's, share's or mapped folder is the user's own setting and
    // may itself be a link.
    return CShareFolder::Open(path).IsOpen() ? ShareEntry::Folder : ShareEntry::None;
}

bool ShareFileExists(const wxString& path)
{
    return ShareKind(path) == ShareEntry::File;
}

bool ShareFolderExists(const wxString& path)
{
    return ShareKind(path) == ShareEntry::Folder;
}

bool ShareMakeFolder(const wxString& path)
{
    return CShareFolder::Make(path).IsOpen();
}

bool ShareMakeLastFolder(const wxString& path)
{
    wxString name;
    const CShareFolder parent = CShareFolder::OpenParent(path, name);
    return parent.IsOpen() ? parent.Sub(name, true).IsOpen() : ShareFolderExists(path);
}

bool ShareReadFile(const wxString& path, std::string& bytes)
{
    wxString name;
    return CShareFolder::OpenParent(path, name).Read(name, bytes);
}

bool ShareWriteFile(const wxString& path, const std::string& bytes)
{
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    return folder.IsOpen() && folder.Write(name, bytes);
}

bool ShareCopyFile(const wxString& from, const wxString& to, bool keepTimes)
{
    wxString fromName, toName;
    const CShareFolder source = CShareFolder::OpenParent(from, fromName);
    const CShareFolder target = CShareFolder::OpenParent(to, toName);
    return source.IsOpen() && target.IsOpen() && source.CopyTo(fromName, target, toName, keepTimes);
}

bool ShareMoveFile(const wxString& from, const wxString& to)
{
    wxString fromName, toName;
    const CShareFolder source = CShareFolder::OpenParent(from, fromName);
    const CShareFolder target = CShareFolder::OpenParent(to, toName);
    return source.IsOpen() && target.IsOpen() && source.MoveTo(fromName, target, toName);
}

bool ShareCopyLocalFile(const wxString& localPath, const wxString& to, int mode)
{
    wxString name;
    const CShareFolder target = CShareFolder::OpenParent(to, name);
    if (!target.IsOpen() || localPath.empty())
        return false;
    // Reached as any path is: one that lies below a share's root is walked
    // as a share path, whichever road brought it.
    wxString fromName;
    const CShareFolder source = CShareFolder::OpenParent(localPath, fromName);
    const int in = source.IsOpen() && IsPlainName(fromName)
                       ? OpenRegularAt(source.Descriptor(), Bytes(fromName).c_str(), O_NOFOLLOW, false)
                       : -1;
    if (in < 0)
        return false;
    const std::unique_ptr<CFilePart> out = target.NewFile(name);
    const bool copied = (mode < 0 || out->SetMode(static_cast<unsigned>(mode))) && CopyOpened(in, *out, false);
    ::close(in);
    return copied;
}

bool ShareRemove(const wxString& path)
{
    wxString name;
    return CShareFolder::OpenParent(path, name).Remove(name);
}

CShareFileReader::CShareFileReader(const wxString& path)
{
    wxString name;
    m_fd = CShareFolder::OpenParent(path, name).OpenFile(name);
}

CShareFileReader::~CShareFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

wxString CShareFileReader::Name() const
{
    return m_fd < 0 ? wxString() : wxString::Format("/proc/self/fd/%d", m_fd);
}
