#include "src/lists/HistoryPage.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "platform/Clock.h"

#include <mutex>

namespace
{
std::mutex g_historyPageLock;
std::shared_ptr<IHistoryPage> g_historyPage;
} // namespace

std::shared_ptr<IHistoryPage> HistoryPage()
{
    std::lock_guard<std::mutex> hold(g_historyPageLock);
    return g_historyPage;
}

std::shared_ptr<IHistoryPage> ShownHistoryPage()
{
    std::shared_ptr<IHistoryPage> page = HistoryPage();
    return page && page->IsShown() ? page : nullptr;
}

std::shared_ptr<IHistoryPage> SetHistoryPage(std::shared_ptr<IHistoryPage> page)
{
    std::lock_guard<std::mutex> hold(g_historyPageLock);
    g_historyPage.swap(page);
    return page;
}

void AddLocalHistoryRow(const wxString& action, const wxString& comment, int32_t previousStatus, int32_t newStatus)
{
    const std::shared_ptr<IHistoryPage> page = ShownHistoryPage();
    if (!page)
        return;
    CHistoryRow entry;
    entry.time = CClock::Now();
    entry.userId = LoggedInUserId;
    // The name the procedure was given, not the host's own.
    entry.workStation = WorkStationName();
    entry.action = action;
    entry.comments = comment;
    entry.previousStatusId = previousStatus;
    entry.newStatusId = newStatus;
    page->InsertLatestHistoryRow(entry);
}
