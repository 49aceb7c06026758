#include "Common/Files/ShareHandOff.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FolderOpener.h"
#include "platform/FolderWalk.h"
#include "platform/PathMap.h"
#include "platform/Processes.h"
#include "platform/SystemPaths.h"

#include <wx/intl.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char kViewCopyPrefix[] = "kestrovan-view-";

/// A name mkdtemp made of the view copies' pattern.
bool IsViewCopyName(const std::string& name)
{
    const size_t prefix = sizeof kViewCopyPrefix - 1;
    if (name.size() != prefix + 6 || name.compare(0, prefix, kViewCopyPrefix) != 0)
        return false;
    for (size_t i = prefix; i < name.size(); ++i)
    {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}
}  // namespace

CShareHandOff ShareHandOffPath(const wxString& path)
{
    return CFolderWalk::MeetsLink(path) ? CShareHandOff() : CShareHandOff(CPathMap::ToLocal(path));
}

CShareHandOff ShareViewCopy(const wxString& path)
{
    wxString name;
    const CShareFolder from = CShareFolder::OpenParent(path, name);
    if (!from.IsOpen() || from.Kind(name) != ShareEntry::File)
        return CShareHandOff();
    // A folder of its own for each copy, which only this user can enter:
    // the name stays the file's, for the desktop to choose its viewer.
    const wxString temp = CSystemPaths::TempFolder();
    std::string folder = std::string(temp.fn_str()) + "/" + kViewCopyPrefix + "XXXXXX";
    if (!::mkdtemp(&folder[0]))
    {
        NoteWriteFailure({temp, errno});
        return CShareHandOff();
    }
    const wxString local = wxString(folder.c_str(), *wxConvFileName);
    const CShareFolder to = CShareFolder::Open(local);
    if (!to.IsOpen() || !from.CopyTo(name, to, name, false, kShareCopyBound))
    {
        KVLOG("A copy for the viewer could not be made", path);
        ::rmdir(folder.c_str());
        return CShareHandOff();
    }
    return CShareHandOff(local + "/" + name);
}

int RemoveOldViewCopies()
{
    const wxString temp = CSystemPaths::TempFolder();
    const std::string tempBytes(temp.fn_str());
    const int dirFd = ::open(tempBytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    std::vector<std::string> old;
    const int listFd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir && listFd >= 0)
        ::close(listFd);
    if (dir)
    {
        const time_t before = std::time(nullptr) - 24 * 60 * 60;
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            struct stat info;
            // What stands there now, not what a link points at: in a shared
            // temporary folder only the user's own entries are the user's to
            // rename or remove, so one judged here stays the one removed.
            if (IsViewCopyName(name) && ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700 &&
                info.st_mtime < before)
                old.push_back(name);
        }
        ::closedir(dir);
    }
    ::close(dirFd);
    int removed = 0;
    const CShareFolder folder = CShareFolder::Open(temp);
    for (const std::string& name : old)
        if (folder.Remove(wxString(name.c_str(), *wxConvFileName)))
            ++removed;
        else
            KVLOG("An old copy made for a viewer could not be removed", folder.PathOf(name));
    return removed;
}

bool CShareHandOff::IsReadableFile() const
{
    if (IsRefused())
        return false;
    const int fd = ::open(m_local.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    const bool isFile = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return isFile;
}

bool OpenHandOff(const CShareHandOff& file, const std::vector<wxString>& args)
{
    return !file.IsRefused() && IShellOpen::Instance()->Open(file.m_local, args);
}

bool OpenHandOffWatched(const CShareHandOff& file, const std::vector<wxString>& args, IShellOpen::Failed failed)
{
    return !file.IsRefused() && IShellOpen::Instance()->OpenWatched(file.m_local, args, failed);
}

bool OpenHandOffWithDocument(const CShareHandOff& file, const CShareHandOff& document, std::vector<wxString> args,
                             IShellOpen::Failed failed)
{
    if (file.IsRefused() || document.IsRefused())
        return false;
    args.insert(args.begin(), document.m_local);
    return IShellOpen::Instance()->OpenWatched(file.m_local, args, failed);
}

bool LaunchHandOff(const CShareHandOff& program, const std::vector<wxString>& args)
{
    return !program.IsRefused() && IProcesses::Instance()->Launch(program.m_local, args);
}

bool ShowHandOffFolder(const CShareHandOff& folder)
{
    return !folder.IsRefused() && OpenFolderInFileManager(folder.m_local);
}

wxString ShareHandOffRefusal(const wxString& path)
{
    return wxString::Format(_("%s is not opened: a link stands at it or on the way to it (or a part \"..\"), "
                              "and such a link is not followed."),
                            path);
}
