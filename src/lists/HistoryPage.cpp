#include "src/lists/HistoryPage.h"
#include "Common/Base/SessionState.h"
#include "platform/Clock.h"

#include <wx/utils.h>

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

wxString HistoryLoginText()
{
    return wxGetUserId().Left(16);
}

void AddLocalHistoryRow(const wxString& workStation, const wxString& action, const wxString& comment,
                        int32_t previousStatus, int32_t newStatus)
{
    const std::shared_ptr<IHistoryPage> page = ShownHistoryPage();
    if (!page)
        return;
    CHistoryRow entry;
    entry.time = CClock::Now();
    entry.userId = LoggedInUserId;
    entry.workStation = workStation;
    entry.action = action;
    entry.comments = comment;
    entry.previousStatusId = previousStatus;
    entry.newStatusId = newStatus;
    page->InsertLatestHistoryRow(entry);
}
