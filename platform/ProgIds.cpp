#include "platform/ProgIds.h"
#include "platform/AsciiCase.h"

#include "platform/PathMap.h"
#include "platform/Processes.h"
#include "platform/Registry.h"

#include <atomic>
#include <thread>

namespace
{
std::atomic<long long> g_startTimeoutMs{20000};
}

const wxString CProgIds::kNullClassId = "{00000000-0000-0000-0000-000000000000}";

wxString CProgIds::ClassIdFromProgId(const wxString& progId)
{
    wxString classId;
    if (progId.empty() ||
        !IRegistry::Instance()->ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\" + progId + "\\CLSID", "",
                                          classId))
        return kNullClassId;
    classId.Trim(true).Trim(false);
    return classId.empty() ? kNullClassId : classId;
}

wxString CProgIds::LocalServerProgram(const wxString& classId)
{
    const std::shared_ptr<IRegistry> registry = IRegistry::Instance();
    for (const char* view : {"SOFTWARE\\Wow6432Node\\Classes\\CLSID\\", "SOFTWARE\\Classes\\CLSID\\"})
    {
        wxString program;
        if (registry->ReadValue("HKEY_LOCAL_MACHINE\\" + wxString(view) + classId + "\\LocalServer32", "", program) &&
            !program.empty())
            return program;
    }
    return wxString();
}

bool CProgIds::CreateLocalServer(const wxString& classId, CPluginChannel& channel, const std::function<bool()>& goOn)
{
    if (classId.empty() || AsciiSameNoCase(classId, kNullClassId))
        return false;
    if (channel.Open(classId))
        return true;
    const wxString program = LocalServerProgram(classId);
    if (program.empty() || !IProcesses::Instance()->Launch(CPathMap::ToLocal(program), {}))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_startTimeoutMs.load());
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (channel.Open(classId))
            return true;
        if (goOn && !goOn())
            return false;
    }
    return false;
}

void CProgIds::SetStartTimeout(std::chrono::milliseconds timeout)
{
    g_startTimeoutMs = timeout.count();
}
