#include "Common/Base/SearchState.h"
#include "Common/Base/SessionState.h"

std::atomic<long> g_nLargestFetchCount{0};
std::atomic<bool> g_bPrintListConstructing{true};
std::atomic<bool> g_bAutoRefreshing{false};

namespace
{
std::atomic<uint32_t> g_listStateBits{0};

const bool g_registered = [] {
    RegisterSessionReset([] {
        g_nLargestFetchCount = 0;
        g_bPrintListConstructing = true;
        g_bAutoRefreshing = false;
        g_listStateBits = 0;
    });
    return true;
}();
}  // namespace

void SetListStateBits(uint32_t bits) { g_listStateBits |= bits; }
uint32_t GetListStateBits() { return g_listStateBits; }
void ClearListStateBits() { g_listStateBits = 0; }
