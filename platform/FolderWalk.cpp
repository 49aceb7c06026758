#include "platform/FolderWalk.h"

#include "platform/AtomicFile.h"
#include "platform/PathMap.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string WalkBytes(const wxString& text)
{
    return std::string(text.fn_str());
}

wxString WalkText(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}

std::vector<std::string> SplitParts(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// The folders shares start from, each as its setting leads (it may be the
// user's link): every mapped folder, and every drive's and share's folder in
// the drives folder.
class CShareRoots
{
public:
    CShareRoots(const std::vector<wxString>& mapped, const wxString& drivesFolder)
    {
        for (const wxString& folder : mapped)
            Add(WalkBytes(folder));
        const std::string drives = WalkBytes(drivesFolder);
        for (const std::string& name : FolderNames(drives))
            if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
                Add(drives + "/" + name);
        for (const std::string& host : FolderNames(drives + "/unc"))
            for (const std::string& share : FolderNames(drives + "/unc/" + host))
                Add(drives + "/unc/" + host + "/" + share);
    }
    bool Has(const struct stat& st) const
    {
        for (const struct stat& root : m_roots)
            if (root.st_dev == st.st_dev && root.st_ino == st.st_ino)
                return true;
        return false;
    }

private:
    void Add(const std::string& folder)
    {
        struct stat st;
        if (!folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            m_roots.push_back(st);
    }
    std::vector<struct stat> m_roots;
};

std::string ParentOf(const std::string& resolved)
{
    const size_t slash = resolved.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : resolved.substr(0, slash);
}

std::string Below(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Follows the local absolute `path` as the system would, links and ".."
// included, until it reaches a folder a share starts from: that folder is the
// root, and what is left of the path is below it. A path that reaches no
// share ends in the folder its last part lies in (or, when a part is
// missing, the last folder there is). False for a loop of links.
bool FollowToShare(const std::string& path, const CShareRoots& roots, std::string& root,
                   std::vector<std::string>& rest)
{
    const std::vector<std::string> given = SplitParts(path);
    std::deque<std::string> todo(given.begin(), given.end());
    std::string at = "/";
    int links = 0;
    auto reached = [&](const std::string& folder) {
        struct stat st;
        return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && roots.Has(st);
    };
    auto stopAt = [&](const std::string& folder, std::deque<std::string>::const_iterator from) {
        root = folder;
        rest.assign(from, todo.cend());
        return true;
    };
    if (reached(at))
        return stopAt(at, todo.cbegin());
    while (!todo.empty())
    {
        const std::string part = todo.front();
        if (part.empty() || part == ".")
        {
            todo.pop_front();
            continue;
        }
        if (part == "..")
        {
            todo.pop_front();
            at = ParentOf(at);
            if (reached(at))
                return stopAt(at, todo.cbegin());
            continue;
        }
        const std::string next = Below(at, part);
        struct stat st;
        if (::lstat(next.c_str(), &st) != 0)
            return stopAt(at, todo.cbegin());
        if (S_ISLNK(st.st_mode))
        {
            std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1);
            const ssize_t got = ::readlink(next.c_str(), target.data(), target.size());
            if (++links > 40 || got <= 0 || static_cast<size_t>(got) >= target.size())
                return false;
            todo.pop_front();
            const std::string to(target.data(), static_cast<size_t>(got));
            const std::vector<std::string> spliced = SplitParts(to);
            todo.insert(todo.begin(), spliced.begin(), spliced.end());
            if (to[0] == '/')
            {
                at = "/";
                if (reached(at))
                    return stopAt(at, todo.cbegin());
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return stopAt(at, todo.cbegin());
        todo.pop_front();
        at = next;
        if (roots.Has(st))
            return stopAt(at, todo.cbegin());
    }
    // Every part was followed and none of them was a share's.
    if (at == "/")
        return stopAt(at, todo.cbegin());
    root = ParentOf(at);
    rest.assign(1, at.substr(at.rfind('/') + 1));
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
    if (fd < 0 && make && errno == ENOENT)
    {
        if (::mkdirat(parent, part.c_str(), 0777) == 0 || errno == EEXIST)
            fd = OpenFolderAt(parent, part.c_str());
        else if (errno == ENOSPC || errno == EDQUOT)
            NoteWriteFailureIn(parent, errno);  // a folder needs room too
    }
    return fd;
}

int OpenRoot(const std::string& root, bool make)
{
    int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && make && errno == ENOENT)
    {
        wxLogNull quiet;
        wxFileName::Mkdir(WalkText(root), 0777, wxPATH_MKDIR_FULL);
        fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    return fd;
}

}  // namespace

struct CFolderWalkScope::Folders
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
thread_local CFolderWalkScope::Folders* t_walkFolders = nullptr;

// Walk within the thread's scope: from the deepest folder on the way that a
// walk before opened, each newly opened one kept for the walks after.
int WalkInScope(const std::string& root, const std::vector<std::string>& parts, size_t count, bool make)
{
    CFolderWalkScope::Folders& folders = *t_walkFolders;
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
}  // namespace

// The local root of `path` and the parts below it; false when a part steps
// out with "..", which means wherever a link before it leads, and for a path
// without a root (empty, or relative), which would be taken from whatever the
// current folder is.
bool CFolderWalk::Locate(const wxString& path, std::string& root, std::vector<std::string>& parts)
{
    wxString localRoot, rest;
    CPathMap::Split(path, localRoot, rest);
    if (localRoot.empty())
        return false;
    const std::string below = WalkBytes(rest);
    // The system reads a path up to its first NUL, and a character no file
    // name can hold leaves no bytes at all: either would name another entry.
    if (WalkText(below) != rest)
        return false;
    root = WalkBytes(localRoot);
    std::vector<std::string> given;
    if (root == "/")
    {
        if (!FollowToShare("/" + below, CShareRoots(CPathMap::MappedFolders(), CPathMap::DrivesRoot()), root, given))
            return false;
    }
    else
        given = SplitParts(below);
    for (const std::string& part : given)
    {
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            parts.push_back(part);
    }
    return true;
}

int CFolderWalk::Open(const wxString& path, bool make)
{
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts))
        return -1;
    return Walk(root, parts, parts.size(), make);
}

int CFolderWalk::OpenParent(const wxString& path, wxString& name, bool make)
{
    name.clear();
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts) || parts.empty())
        return -1;
    name = WalkText(parts.back());
    return Walk(root, parts, parts.size() - 1, make);
}

int CFolderWalk::Sub(int folder, const std::string& name, bool make)
{
    return folder < 0 ? -1 : StepInto(folder, name, make);
}

bool CFolderWalk::MeetsLink(const wxString& path)
{
    std::string root;
    std::vector<std::string> parts;
    if (!Locate(path, root, parts))
        return true;
    int fd = OpenRoot(root, false);
    bool link = false;
    for (size_t i = 0; i < parts.size() && fd >= 0 && !link; ++i)
    {
        struct stat st;
        if (::fstatat(fd, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            break;
        link = S_ISLNK(st.st_mode);
        const int next = link || i + 1 == parts.size() ? -1 : OpenFolderAt(fd, parts[i].c_str());
        ::close(fd);
        fd = next;
    }
    if (fd >= 0)
        ::close(fd);
    return link;
}

bool CFolderWalk::Start(const wxString& path, int& root, std::vector<std::string>& parts)
{
    root = -1;
    std::string rootPath;
    if (!Locate(path, rootPath, parts))
        return false;
    root = OpenRoot(rootPath, false);
    return true;
}

CFolderWalkScope::CFolderWalkScope()
    : m_folders(std::make_unique<Folders>())
    , m_outer(t_walkFolders)
{
    t_walkFolders = m_folders.get();
}

CFolderWalkScope::~CFolderWalkScope()
{
    t_walkFolders = m_outer;
    for (const auto& folder : m_folders->opened)
        ::close(folder.second.fd);
}
