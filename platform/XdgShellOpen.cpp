#include "platform/XdgShellOpen.h"
#include "platform/Processes.h"

#include <mutex>

namespace
{
std::mutex g_instanceLock;
std::shared_ptr<AShellOpen> g_instance;
}

std::shared_ptr<AShellOpen> AShellOpen::Instance()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    if (!g_instance)
        g_instance = std::make_shared<CXdgShellOpen>();
    return g_instance;
}

std::shared_ptr<AShellOpen> AShellOpen::Replace(std::shared_ptr<AShellOpen> opener)
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    std::shared_ptr<AShellOpen> previous = g_instance;
    g_instance = std::move(opener);
    return previous;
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
    return AProcesses::Instance()->Launch(m_opener.front(), OpenerArguments(path, args));
}
