#include "src/actions/CActionManager.h"

#include "Common/Db/PrintAdFields.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Session/IAdListAccess.h"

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

void CActionManager::ClearAdChanges(int row)
{
    auto lists = IAdListAccess::Instance();
    wxString adId;
    if (!SqlCheckedInt(lists->GetColumnText(row, static_cast<int>(PrintAdField::AdId)), adId))
        return;
    if (RunWriteQuery(FillSqlTemplate("Delete from KV_ADCHANGES where AOADINFOID = ^1", {adId})))
        lists->ClearAdChangesMark(row);
}
