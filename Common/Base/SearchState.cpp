#include "Common/Base/SearchState.h"
#include "Common/Base/SessionState.h"

std::atomic<long> g_nLargestFetchCount{0};
std::atomic<bool> g_bPrintListConstructing{true};
std::atomic<bool> g_bAutoRefreshing{false};

namespace
{
const bool g_registered = [] {
    RegisterSessionReset([] {
        g_nLargestFetchCount = 0;
        g_bPrintListConstructing = true;
        g_bAutoRefreshing = false;
    });
    return true;
}();
}  // namespace
