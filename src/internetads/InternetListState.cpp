#include "src/internetads/InternetListState.h"

#include "Common/Base/SessionState.h"

#include <atomic>

namespace
{
std::atomic<uint8_t> g_sortDirection{1};

const bool g_internetListStateReset = (RegisterSessionReset(ResetInternetListState), true);
}  // namespace

uint8_t GetInternetSortDirection()
{
    return g_sortDirection;
}

void SetInternetSortDirection(uint8_t direction)
{
    g_sortDirection = direction;
}

void ResetInternetListState()
{
    g_sortDirection = 1;
}
