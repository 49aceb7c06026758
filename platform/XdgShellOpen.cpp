#include "platform/XdgShellOpen.h"
#include "platform/InstanceSlot.h"
#include "platform/Processes.h"

#include <wx/filefn.h>
#include <wx/intl.h>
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
    return OpenWatched(path, args, nullptr);
}

bool CXdgShellOpen::OpenWatched(const wxString& path, const std::vector<wxString>& args, Failed failed)
{
    const wxString noProgram = wxString::Format(_("no program on this computer opens \"%s\""), path);
    auto say = [&failed](const wxString& why) {
        if (failed)
            failed(why);
        return false;
    };
    if (m_opener.empty() || path.empty())
        return say(noProgram);
    if (m_opener.front() == "xdg-open" && wxDirExists(path) && !DesktopOpensFolders())
        return say(noProgram);
    const wxString opener = m_opener.front();
    // The opener finds no program, or no file, in a moment; an opener still
    // running after that has started the program. The texts are made here:
    // the watch ends on a thread of its own.
    IProcesses::Failed watch;
    if (failed)
        watch = [failed, noProgram, notFound = wxString::Format(_("\"%s\" was not found"), path),
                 notStarted = wxString::Format(_("the program that opens \"%s\" here could not be started"), path),
                 other = wxString::Format(_("\"%s\" could not be opened (%s ended with status "), path, opener)](
                    int status) {
            // The statuses of xdg-open: 2 the file was not found, 3 no
            // program (no method) for it, 4 its program failed to start.
            if (status == 3)
                failed(noProgram);
            else if (status == 2)
                failed(notFound);
            else if (status == 4)
                failed(notStarted);
            else
                failed(other + wxString::Format("%d)", status));
        };
    if (!IProcesses::Instance()->LaunchWatched(opener, OpenerArguments(path, args), kWatchMs, watch))
        return say(wxString::Format(_("the desktop's opener \"%s\" could not be started"), opener));
    return true;
}
