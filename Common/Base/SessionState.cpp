#include "Common/Base/SessionState.h"

#include <wx/intl.h>

#include <atomic>
#include <mutex>
#include <vector>

std::atomic<bool> IsOracleDialect{false};
std::atomic<int32_t> CorvexDbVersion{0};
std::atomic<int32_t> LoggedInUserId{0};
std::atomic<int> AppLocaleLanguage{wxLANGUAGE_DEFAULT};
wxString SpecificJobFunctionList;
CGuardedValue<wxString> EffectiveMaxResults;
CGuardedValue<int32_t> SelectedInDesignVersion;
CGuardedValue<int32_t> SelectedQuarkVersion;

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

std::atomic<long> g_nLargestFetchCount{0};
std::atomic<bool> g_bPrintListConstructing{true};
std::atomic<bool> g_bAutoRefreshing{false};

namespace
{
std::atomic<bool> g_allAdsSearch{false};
std::atomic<uint32_t> g_listStateBits{0};
}  // namespace

void ResetSessionState()
{
    IsOracleDialect = false;
    CorvexDbVersion = 0;
    LoggedInUserId = 0;
    AppLocaleLanguage = wxLANGUAGE_DEFAULT;
    SpecificJobFunctionList.clear();
    EffectiveMaxResults.Set(wxString());
    SelectedInDesignVersion.Set(0);
    SelectedQuarkVersion.Set(0);
    g_allAdsSearch = false;
    g_listStateBits = 0;
    g_nLargestFetchCount = 0;
    g_bPrintListConstructing = true;
    g_bAutoRefreshing = false;

    std::vector<std::function<void()>> resets;
    {
        std::lock_guard<std::mutex> guard(g_resetLock);
        resets = Resets();
    }
    for (auto& reset : resets)
        reset();
}

void SetAllAdsSearch(bool allAds) { g_allAdsSearch = allAds; }
bool IsAllAdsSearch() { return g_allAdsSearch; }
void SetListStateBits(uint32_t bits) { g_listStateBits |= bits; }
uint32_t GetListStateBits() { return g_listStateBits; }
void ClearListStateBits() { g_listStateBits = 0; }
