#include "Common/Files/ShareFiles.h"

#include "Common/Log/CLogWriter.h"
#include "platform/AtomicFile.h"
#include "platform/PathMap.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <map>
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

// A listed name as a person reads it in a message or the log: its UTF-8 as
// it stands, each other byte (and each control character) as \xNN.
wxString Readable(const char* name)
{
    const wxString text = wxString::FromUTF8(name);
    bool plain = !text.empty() || *name == '\0';
    for (const char* at = name; plain && *at; ++at)
        plain = static_cast<unsigned char>(*at) >= 0x20 && *at != 0x7f;
    if (plain)
        return text;
    wxString shown;
    for (const char* at = name; *at; ++at)
    {
        const unsigned char byte = static_cast<unsigned char>(*at);
        if (byte >= 0x20 && byte < 0x7f)
            shown += wxUniChar(byte);
        else
            shown += wxString::Format("\\x%02X", byte);
    }
    return shown;
}

// The local root of `path` and the parts below it; false when a part steps
// out with "..", which means wherever a link before it leads, and for a path
// without a root (empty, or relative), which would be taken from whatever the
// current folder is.
bool Locate(const wxString& path, std::string& root, std::vector<std::string>& parts)
{
    wxString localRoot, rest;
    CPathMap::Split(path, localRoot, rest);
    if (localRoot.empty())
        return false;
    root = Bytes(localRoot);
    const std::string below = Bytes(rest);
    // The system reads a path up to its first NUL, and a character no file
    // name can hold leaves no bytes at all: either would name another entry.
    if (Text(below.c_str()) != rest)
        return false;
    size_t start = 0;
    while (start <= below.size())
    {
        size_t slash = below.find('/', start);
        if (slash == std::string::npos)
            slash = below.size();
        const std::string part = below.substr(start, slash - start);
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = slash + 1;
    }
    return true;
}

// Opened for the *at calls only (O_PATH), so a folder the user may search
// but not list is still reached; the type is checked on what was opened.
int OpenFolderAt(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

int StepInto(int parent, const std::string& part, bool make)
{
    int fd = OpenFolderAt(parent, part.c_str());
    if (fd < 0 && make && errno == ENOENT && (::mkdirat(parent, part.c_str(), 0777) == 0 || errno == EEXIST))
        fd = OpenFolderAt(parent, part.c_str());
    return fd;
}

int OpenRoot(const std::string& root, bool make)
{
    int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && make && errno == ENOENT)
    {
        wxLogNull quiet;
        wxFileName::Mkdir(Text(root.c_str()), 0777, wxPATH_MKDIR_FULL);
        fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}
}  // namespace

struct CShareWalkScope::Folders
{
    /// Folders held at most: enough for a store and the folders of the file
    /// being reached, few enough that a long fill keeps its descriptors.
    static constexpr size_t kHeld = 16;
    struct Held
    {
        int fd;
        uint64_t used;
    };
    /// By the root and the parts below it, each after a NUL.
    std::map<std::string, Held> opened;
    uint64_t uses = 0;

    /// A descriptor of its own of the folder `key` names; -1 when none is held.
    int Take(const std::string& key)
    {
        const auto found = opened.find(key);
        if (found == opened.end())
            return -1;
        found->second.used = ++uses;
        return ::fcntl(found->second.fd, F_DUPFD_CLOEXEC, 0);
    }
    /// Holds a copy of `fd` for `key`, letting the longest unused one go.
    void Keep(const std::string& key, int fd)
    {
        if (opened.count(key))
            return;
        if (opened.size() >= kHeld)
        {
            auto oldest = opened.begin();
            for (auto it = opened.begin(); it != opened.end(); ++it)
                if (it->second.used < oldest->second.used)
                    oldest = it;
            ::close(oldest->second.fd);
            opened.erase(oldest);
        }
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0)
            opened.emplace(key, Held{copy, ++uses});
    }
};

namespace
{
thread_local CShareWalkScope::Folders* t_walkFolders = nullptr;

// Walk within the thread's scope: from the deepest folder on the way that a
// walk before opened, each newly opened one kept for the walks after.
int WalkInScope(const std::string& root, const std::vector<std::string>& parts, size_t count, bool make)
{
    CShareWalkScope::Folders& folders = *t_walkFolders;
    // keys[k] stands for the root and the first k parts.
    std::vector<std::string> keys(1, root);
    for (size_t i = 0; i < count; ++i)
        keys.push_back(keys.back() + '\0' + parts[i]);
    int fd = -1;
    size_t done = keys.size();
    while (fd < 0 && done-- > 0)
        fd = folders.Take(keys[done]);
    if (fd < 0)
    {
        done = 0;
        fd = OpenRoot(root, make);
        if (fd >= 0)
            folders.Keep(keys[0], fd);
    }
    for (size_t i = done; i < count && fd >= 0; ++i)
    {
        const int next = StepInto(fd, parts[i], make);
        ::close(fd);
        fd = next;
        if (fd >= 0)
            folders.Keep(keys[i + 1], fd);
    }
    return fd;
}

// Opens the root and then `count` of the parts, each without following a link.
int Walk(const std::string& root, const std::vector<std::string>& parts, size_t count, bool make)
{
    if (t_walkFolders)
        return WalkInScope(root, parts, count, make);
    int fd = OpenRoot(root, make);
    for (size_t i = 0; i < count && fd >= 0; ++i)
    {
        const int next = StepInto(fd, parts[i], make);
        ::close(fd);
        fd = next;
    }
    return fd;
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

// Opens `name` in `folder` (AT_FDCWD: a local path as it stands) for reading
// when it is a regular file, `flags` added to the open's. Judged without
// blocking, so a pipe in the file's place cannot hold the caller. -1 otherwise.
int OpenRegularAt(int folder, const char* name, int flags)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return -1;
    }
    // Only the status flags change, and of those only O_NONBLOCK was set.
    ::fcntl(fd, F_SETFL, 0);
    return fd;
}

// Whether the opened file `in` holds more than `bound` bytes now.
bool LargerThan(int in, uint64_t bound)
{
    struct stat st;
    return bound != kShareNoBound && ::fstat(in, &st) == 0 && static_cast<uint64_t>(st.st_size) > bound;
}

// Reads the opened file `in` to its end, each piece to `take`; false on a
// read error, a refused piece, or past `bound` bytes (a file that grows while
// it is read is held to its bound too).
template <typename Take>
bool ReadOpened(int in, uint64_t bound, Take take)
{
    if (LargerThan(in, bound))
        return false;
    std::vector<char> buffer(65536);
    uint64_t total = 0;
    for (;;)
    {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        total += static_cast<uint64_t>(got);
        if (total > bound || !take(buffer.data(), static_cast<size_t>(got)))
            return false;
    }
}

// Copies the opened file `in` into `out` (with its permission bits when
// `keepMode`, its times when `keepTimes`) and commits it; `in` stays open.
bool CopyOpened(int in, CFilePart& out, bool keepMode, bool keepTimes, uint64_t bound)
{
    if (!out.IsOpen() ||
        !ReadOpened(in, bound, [&out](const char* data, size_t size) { return out.Write(data, size); }))
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || (keepMode && !out.SetMode(st.st_mode & 0777)))
        return false;
    if (keepTimes)
    {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        out.SetTimes(times);
    }
    return out.Commit();
}
}  // namespace

bool IsPlainName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && !name.Contains("/") && !name.Contains("\\") &&
           name.find(wxUniChar(0)) == wxString::npos;
}

CShareWalkScope::CShareWalkScope()
    : m_folders(std::make_unique<Folders>())
    , m_outer(t_walkFolders)
{
    t_walkFolders = m_folders.get();
}

CShareWalkScope::~CShareWalkScope()
{
    t_walkFolders = m_outer;
    for (const auto& folder : m_folders->opened)
        ::close(folder.second.fd);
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
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts))
        return CShareFolder();
    return CShareFolder(Walk(root, parts, parts.size(), false), path);
}

CShareFolder CShareFolder::Make(const wxString& path)
{
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts))
        return CShareFolder();
    return CShareFolder(Walk(root, parts, parts.size(), true), path);
}

CShareFolder CShareFolder::OpenParent(const wxString& path, wxString& name, bool make)
{
    name.clear();
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts) || parts.empty())
        return CShareFolder();
    name = Text(parts.back().c_str());
    return CShareFolder(Walk(root, parts, parts.size() - 1, make), path);
}

bool CShareFolder::IsSameAs(const CShareFolder& other) const
{
    struct stat one, two;
    return m_fd >= 0 && other.m_fd >= 0 && ::fstat(m_fd, &one) == 0 && ::fstat(other.m_fd, &two) == 0 &&
           one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

wxString CShareFolder::PathOf(const wxString& name) const
{
    wxString path = m_path;
    while (path.EndsWith("\\") || path.EndsWith("/"))
        path.RemoveLast();
    // Joined as the path joins its parts: a local path's with "/".
    return path + (path.Contains("\\") || !path.Contains("/") ? "\\" : "/") + name;
}

CShareFolder CShareFolder::Sub(const wxString& name, bool make) const
{
    if (m_fd < 0 || !IsPlainName(name))
        return CShareFolder();
    return CShareFolder(StepInto(m_fd, Bytes(name), make), PathOf(name));
}

ShareEntry CShareFolder::Kind(const wxString& name) const
{
    struct stat st;
    if (m_fd < 0 || !IsPlainName(name) || ::fstatat(m_fd, Bytes(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return ShareEntry::None;
    return KindOf(st);
}

bool CShareFolder::CanList() const
{
    const int fd = m_fd < 0 ? -1 : ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

std::vector<wxString> CShareFolder::Names(std::vector<wxString>* passedOver) const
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
        // A name whose bytes its text does not give back would reach
        // another entry (bytes that are not UTF-8 come back as the UTF-8 of
        // the characters they were read as).
        const wxString name = Text(entry->d_name);
        if (IsPlainName(name) && Bytes(name) == entry->d_name)
        {
            names.push_back(name);
            continue;
        }
        KVLOG("Passed over a file whose name is no plain name", m_path + " | " + Readable(entry->d_name));
        if (passedOver)
            passedOver->push_back(Readable(entry->d_name));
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
    return OpenRegularAt(m_fd, Bytes(name).c_str(), O_NOFOLLOW);
}

bool CShareFolder::Read(const wxString& name, std::string& bytes, uint64_t bound) const
{
    bytes.clear();
    const int fd = OpenFile(name);
    if (fd < 0)
        return false;
    const bool read = ReadOpened(fd, bound, [&bytes](const char* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    ::close(fd);
    if (!read)
        bytes.clear();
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

bool CShareFolder::CopyTo(const wxString& name, const CShareFolder& to, const wxString& toName, bool keepTimes,
                          uint64_t bound) const
{
    const int in = OpenFile(name);
    if (in < 0)
        return false;
    // Refused before a part file is made: nothing is written for it.
    if (LargerThan(in, bound))
    {
        ::close(in);
        return false;
    }
    const bool copied = CopyOpened(in, *to.NewFile(toName), true, keepTimes, bound);
    ::close(in);
    return copied;
}

bool CShareFolder::MoveTo(const wxString& name, const CShareFolder& to, const wxString& toName) const
{
    if (m_fd < 0 || to.m_fd < 0 || !IsPlainName(name) || !IsPlainName(toName))
        return false;
    // A link is not taken along: it is no file of this folder.
    struct stat st;
    const std::string from = Bytes(name);
    if (::fstatat(m_fd, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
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
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts))
        return ShareEntry::None;
    if (parts.empty())
    {
        // A drive's, share's or mapped folder is the user's own setting and
        // may itself be a link; "/" names no share.
        struct stat st;
        if (root == "/" || ::stat(root.c_str(), &st) != 0)
            return ShareEntry::None;
        return KindOf(st);
    }
    wxString name;
    return CShareFolder::OpenParent(path, name).Kind(name);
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
    if (!parent.IsOpen())
        return ShareFolderExists(path);
    // A folder there is looked at, not opened: most calls find one.
    const ShareEntry kind = parent.Kind(name);
    return kind == ShareEntry::Folder || (kind == ShareEntry::None && parent.Sub(name, true).IsOpen());
}

bool ShareReadFile(const wxString& path, std::string& bytes, uint64_t bound)
{
    wxString name;
    return CShareFolder::OpenParent(path, name).Read(name, bytes, bound);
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
    const int in = OpenRegularAt(AT_FDCWD, Bytes(localPath).c_str(), 0);
    if (in < 0)
        return false;
    const std::unique_ptr<CFilePart> out = target.NewFile(name);
    const bool copied =
        (mode < 0 || out->SetMode(static_cast<unsigned>(mode))) && CopyOpened(in, *out, false, false, kShareNoBound);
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

uint64_t CShareFileReader::Size() const
{
    struct stat st;
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

bool CShareFileReader::Read(std::string& bytes, uint64_t bound) const
{
    bytes.clear();
    const bool read = m_fd >= 0 && ::lseek(m_fd, 0, SEEK_SET) == 0 &&
                      ReadOpened(m_fd, bound, [&bytes](const char* data, size_t size) {
                          bytes.append(data, size);
                          return true;
                      });
    if (!read)
        bytes.clear();
    return read;
}

namespace
{
// What stands at `name` in `folder` against what was wanted there; `shown`
// is the entry's path for the message. A folder on the way need only be
// searched; the folder wanted itself is listed.
ShareBlock JudgeEntry(int folder, const std::string& name, ShareEntry wanted, bool last, uint64_t bound,
                      const wxString& shown)
{
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? ShareRefusal::Missing : ShareRefusal::Failed, shown};
    if (S_ISLNK(st.st_mode))
        return {ShareRefusal::Link, shown};
    if (wanted == ShareEntry::Folder)
    {
        if (!S_ISDIR(st.st_mode))
            return {ShareRefusal::NotAFolder, shown};
        const int fd = last ? ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                            : OpenFolderAt(folder, name.c_str());
        if (fd < 0)
            return {ShareRefusal::Failed, shown};
        ::close(fd);
        return {};
    }
    if (!S_ISREG(st.st_mode))
        return {ShareRefusal::NotAFile, shown};
    if (bound != kShareNoBound && static_cast<uint64_t>(st.st_size) > bound)
        return {ShareRefusal::TooLarge, shown, bound};
    const int fd = OpenRegularAt(folder, name.c_str(), O_NOFOLLOW);
    if (fd < 0)
        return {ShareRefusal::Failed, shown};
    ::close(fd);
    return {};
}
}  // namespace

ShareBlock ShareBlockOf(const wxString& path, ShareEntry wanted, uint64_t bound)
{
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts))
        return {ShareRefusal::NotPlain, path};
    // The parts are shown as the path spells its root, then one by one.
    wxString localRoot, rest;
    CPathMap::Split(path, localRoot, rest);
    wxString shown = path.Left(path.length() - std::min(path.length(), rest.length()));
    while (shown.EndsWith("\\") || shown.EndsWith("/"))
        shown.RemoveLast();
    int fd = OpenRoot(root, false);
    if (fd < 0)
        return {errno == ENOENT ? ShareRefusal::Missing : ShareRefusal::Failed, shown.empty() ? path : shown};
    ShareBlock block;
    // Joined as the path joins its parts: a local path's with "/".
    const wxString separator = path.Contains("\\") ? "\\" : "/";
    for (size_t i = 0; i < parts.size(); ++i)
    {
        shown << separator << Text(parts[i].c_str());
        const bool last = i + 1 == parts.size();
        block = JudgeEntry(fd, parts[i], last ? wanted : ShareEntry::Folder, last, bound, shown);
        if (block.Stops() || last)
            break;
        const int next = OpenFolderAt(fd, parts[i].c_str());
        ::close(fd);
        fd = next;
        if (fd < 0)
            return {ShareRefusal::Failed, shown};
    }
    ::close(fd);
    // A path that names its root is a folder, and no file.
    if (parts.empty() && wanted != ShareEntry::Folder)
        return {ShareRefusal::NotAFile, path};
    return block;
}

bool ShareBlock::IsRefusal() const
{
    return why == ShareRefusal::Link || why == ShareRefusal::NotPlain || why == ShareRefusal::NotAFile ||
           why == ShareRefusal::NotAFolder || why == ShareRefusal::TooLarge;
}

wxString ShareBlock::Text() const
{
    switch (why)
    {
    case ShareRefusal::None: return wxString();
    case ShareRefusal::Missing: return at + " is not there.";
    case ShareRefusal::Link: return at + " is a link, which is not followed.";
    case ShareRefusal::NotPlain: return "The name " + at + " is not one plain name and is passed over.";
    case ShareRefusal::NotAFile: return at + " is not a file.";
    case ShareRefusal::NotAFolder: return at + " is not a folder.";
    case ShareRefusal::TooLarge:
        return wxString::Format("%s is larger than %llu MB.", at, static_cast<unsigned long long>(bound >> 20));
    case ShareRefusal::Failed: return at + " could not be read.";
    case ShareRefusal::CopyFailed: return at + " could not be copied.";
    case ShareRefusal::MoveFailed: return at + " could not be moved.";
    }
    return wxString();
}

ShareBlock ShareCopyBlock(const wxString& from, uint64_t bound)
{
    const ShareBlock block = ShareBlockOf(from, ShareEntry::File, bound);
    return block.Stops() ? block : ShareBlock{ShareRefusal::CopyFailed, from};
}

wxString ShareBlockLines(const std::vector<ShareBlock>& blocks)
{
    // A road that met one entry twice (a candidate, then a whole folder) names it once.
    std::vector<wxString> shown;
    wxString lines;
    for (const ShareBlock& block : blocks)
    {
        const wxString text = block.Text();
        if (std::find(shown.begin(), shown.end(), text) != shown.end())
            continue;
        shown.push_back(text);
        lines << (lines.empty() ? "" : "\n") << text;
    }
    return lines;
}
