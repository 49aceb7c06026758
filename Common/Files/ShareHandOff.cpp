#include "Common/Files/ShareHandOff.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "platform/FolderOpener.h"
#include "platform/FolderWalk.h"
#include "platform/PathMap.h"
#include "platform/Processes.h"
#include "platform/SystemPaths.h"

#include <wx/intl.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    std::string folder = std::string(CSystemPaths::TempFolder().fn_str()) + "/kestrovan-view-XXXXXX";
    if (!::mkdtemp(&folder[0]))
        return CShareHandOff();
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
