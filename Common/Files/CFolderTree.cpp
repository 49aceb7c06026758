#include "Common/Files/CFolderTree.h"

#include "platform/PathMap.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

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
    return RemoveEntryAt(AT_FDCWD, LocalName(path).c_str());
}

bool IsRealFolder(const wxString& path)
{
    struct stat st;
    return ::lstat(LocalName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeRealFolder(const wxString& path, bool& replacedLink)
{
    replacedLink = false;
    const std::string local = LocalName(path);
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
    wxFileName::Mkdir(CPathMap::ToLocal(path), 0777, wxPATH_MKDIR_FULL);
    return IsRealFolder(path);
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
