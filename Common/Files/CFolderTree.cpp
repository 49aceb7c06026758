#include "Common/Files/CFolderTree.h"

#include "platform/AtomicFile.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string LocalName(const wxString& path)
{
    return std::string(CPathMap::ToLocal(path).fn_str());
}

// The local path of the entry `path` names, without the trailing separators
// and "." components behind which the system follows a link; false for a
// path that names no entry or ends in "..".
bool EntryName(const wxString& path, std::string& local)
{
    local = LocalName(path);
    for (bool trimmed = true; trimmed;)
    {
        trimmed = false;
        while (!local.empty() && local.back() == '/')
        {
            local.pop_back();
            trimmed = true;
        }
        if (local == ".")
            local.clear();
        else if (local.size() >= 2 && local.compare(local.size() - 2, 2, "/.") == 0)
        {
            local.resize(local.size() - 1);
            trimmed = true;
        }
    }
    const size_t slash = local.rfind('/');
    const std::string last = slash == std::string::npos ? local : local.substr(slash + 1);
    return !last.empty() && last != "..";
}

bool RemoveEntryAt(int parent, const char* name);

// Removes everything in the folder open as `fd`, which it closes.
void EmptyFolderAt(int fd)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    for (const std::string& name : names)
        RemoveEntryAt(::dirfd(dir), name.c_str());
    ::closedir(dir);
}

// Works relative to an open folder and opens subfolders without following
// links, so a folder swapped for a link meanwhile is never gone through.
bool RemoveEntryAt(int parent, const char* name)
{
    struct stat st;
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name, 0) == 0;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        EmptyFolderAt(fd);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}
}  // namespace

bool RemoveTree(const wxString& path)
{
    std::string local;
    return EntryName(path, local) && RemoveEntryAt(AT_FDCWD, local.c_str());
}

bool IsRealFolder(const wxString& path)
{
    std::string local;
    struct stat st;
    return EntryName(path, local) && ::lstat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeRealFolder(const wxString& path, bool& replacedLink)
{
    replacedLink = false;
    std::string local;
    if (!EntryName(path, local))
        return false;
    struct stat st;
    if (::lstat(local.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
            return true;
        if (!S_ISLNK(st.st_mode) || ::unlink(local.c_str()) != 0)
            return false;
        replacedLink = true;
    }
    wxLogNull quiet;
    wxFileName::Mkdir(wxString(local.c_str(), *wxConvFileName), 0777, wxPATH_MKDIR_FULL);
    return ::lstat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<wxString> RealFolderEntries(const wxString& path)
{
    std::vector<wxString> names;
    std::string local;
    if (!EntryName(path, local))
        return names;
    const int fd = ::open(local.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir)
    {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name, *wxConvFileName);
    ::closedir(dir);
    return names;
}

wxString CopyRealFile(const wxString& path, const wxString& targetFolder)
{
    std::string local;
    if (!EntryName(path, local))
        return wxString();
    const size_t slash = local.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : local.substr(0, slash);
    const std::string name = slash == std::string::npos ? local : local.substr(slash + 1);
    // The folder is opened first, so a link put in its place is not gone
    // through either; the file without blocking, so a pipe in its place
    // cannot hold the import.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return wxString();
    const int in = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(dir);
    if (in < 0)
        return wxString();
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1)
    {
        ::close(in);
        return wxString();
    }
    const wxString copy = targetFolder + "/" + wxString(name.c_str(), *wxConvFileName);
    CFilePart out(copy);
    bool copied = out.IsOpen();
    std::vector<char> buffer(65536);
    while (copied)
    {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            copied = got == 0 && out.Commit();
            break;
        }
        copied = out.Write(buffer.data(), static_cast<size_t>(got));
    }
    ::close(in);
    if (!copied)
        return wxString();
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, copy.fn_str(), times, AT_SYMLINK_NOFOLLOW);
    return copy;
}

CPrivateFolder::CPrivateFolder()
{
    std::string pattern = std::string(CSystemPaths::TempFolder().fn_str()) + "/kvprivate-XXXXXX";
    if (::mkdtemp(&pattern[0]))
        m_path = wxString(pattern.c_str(), *wxConvFileName);
}

CPrivateFolder::~CPrivateFolder()
{
    if (!m_path.empty())
        RemoveEntryAt(AT_FDCWD, m_path.fn_str());
}

bool MoveFolderFiles(const wxString& source, const wxString& target)
{
    wxLogNull quiet;
    const wxString local = CPathMap::ToLocal(source);
    if (!wxDirExists(local))
        return false;
    wxArrayString files;
    {
        wxDir dir(local);
        if (!dir.IsOpened())
            return false;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            files.push_back(name);
    }
    bool result = false;
    for (const wxString& name : files)
    {
        const wxString from = CPathMap::ToLocal(source + "\\" + name);
        result = wxCopyFile(from, CPathMap::ToLocal(target + "\\" + name), true);
        if (result)
            wxRemoveFile(from);
    }
    // Files whose copy failed and subfolders stay where they are rather than
    // being deleted with the folder.
    wxRmdir(local);
    return result;
}
