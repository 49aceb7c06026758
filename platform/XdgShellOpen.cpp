#include "platform/XdgShellOpen.h"
#include "platform/InstanceSlot.h"
#include "platform/Processes.h"

#include <wx/filefn.h>
#include <wx/utils.h>


namespace
{
CInstanceSlot<IShellOpen> g_shellOpen([] { return std::make_shared<CXdgShellOpen>(); });
}

std::shared_ptr<IShellOpen> IShellOpen::Instance()
{
    return g_shellOpen.Get();
}

std::shared_ptr<IShellOpen> IShellOpen::Replace(std::shared_ptr<IShellOpen> opener)
{
    return g_shellOpen.Replace(std::move(opener));
}

CXdgShellOpen::CXdgShellOpen(std::vector<wxString> opener) : m_opener(std::move(opener))
{
}

std::vector<wxString> CXdgShellOpen::OpenerArguments(const wxString& path,
                                                     const std::vector<wxString>& args) const
{
    std::vector<wxString> argv(m_opener.begin() + (m_opener.empty() ? 0 : 1), m_opener.end());
    argv.push_back(path.StartsWith("-") ? "./" + path : path);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

namespace
{
// xdg-open starts and then fails on its own ("no method available") when the
// desktop has no program for folders; asked first, the caller can say so.
bool DesktopOpensFolders()
{
    wxArrayString output;
    wxArrayString errors;
    if (wxExecute("xdg-mime query default inode/directory", output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return false;
    for (const wxString& line : output)
        if (!line.Strip(wxString::both).empty())
            return true;
    return false;
}
}  // namespace

bool CXdgShellOpen::Open(const wxString& path, const std::vector<wxString>& args)
{
    if (m_opener.empty() || path.empty())
        return false;
    if (m_opener.front() == "xdg-open" && wxDirExists(path) && !DesktopOpensFolders())
        return false;
    return IProcesses::Instance()->Launch(m_opener.front(), OpenerArguments(path, args));
}
