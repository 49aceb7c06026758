#include "src/actions/CActionManager.h"

#include <memory>
#include <mutex>

namespace
{
std::mutex g_managerLock;
std::unique_ptr<CActionManager> g_manager;
}  // namespace

CActionManager* CActionManager::Instance()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    if (!g_manager)
        g_manager.reset(new CActionManager());
    return g_manager.get();
}

void CActionManager::Reset()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    g_manager.reset();
}

bool CActionManager::Exists()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    return g_manager != nullptr;
}
