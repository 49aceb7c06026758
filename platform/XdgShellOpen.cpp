#include "platform/XdgShellOpen.h"
#include "platform/InstanceSlot.h"
#include "platform/Processes.h"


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

bool CXdgShellOpen::Open(const wxString& path, const std::vector<wxString>& args)
{
    if (m_opener.empty() || path.empty())
        return false;
    return IProcesses::Instance()->Launch(m_opener.front(), OpenerArguments(path, args));
}
