#include "src/lists/HistoryPage.h"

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
