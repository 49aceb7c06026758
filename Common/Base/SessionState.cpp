#include "Common/Base/SessionState.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace
{
std::mutex g_resetLock;

std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterSessionReset(std::function<void()> reset)
{
    std::lock_guard<std::mutex> guard(g_resetLock);
    Resets().push_back(std::move(reset));
}

void ResetSessionState()
{
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard<std::mutex> guard(g_resetLock);
        resets = Resets();
    }
    for (auto& reset : resets)
        reset();
}

namespace
{
std::atomic<bool> g_allAdsSearch{false};
std::atomic<uint32_t> g_listStateBits{0};

const bool g_searchStateReset = [] {
    RegisterSessionReset([] {
        g_allAdsSearch = false;
        g_listStateBits = 0;
    });
    return true;
}();
}  // namespace

void SetAllAdsSearch(bool allAds) { g_allAdsSearch = allAds; }
bool IsAllAdsSearch() { return g_allAdsSearch; }
void SetListStateBits(uint32_t bits) { g_listStateBits |= bits; }
uint32_t GetListStateBits() { return g_listStateBits; }
void ClearListStateBits() { g_listStateBits = 0; }
