/*
 * Holds the sort direction and the last seen import-queue length in file-local variables behind
 * plain accessors, and hooks their reset into the session reset.
 */
#include "src/printlist/PrintListState.h"

#include "Common/Base/SessionState.h"

#include <atomic>

namespace
{
std::atomic<uint8_t> g_sortDirection{1};
int ImportQueueSeenCount = 0;

// Initialising this constant is what registers the reset, so no caller has to.
const bool g_printListStateReset = (RegisterSessionReset(ResetPrintListState), true);
}  // namespace

uint8_t GetPrintSortDirection()
{
    return g_sortDirection;
}

void SetPrintSortDirection(uint8_t direction)
{
    g_sortDirection = direction;
}

int GetImportQueueSeenCount()
{
    return ImportQueueSeenCount;
}

void SetImportQueueSeenCount(int count)
{
    ImportQueueSeenCount = count;
}

void ResetPrintListState()
{
    g_sortDirection = 1;
    ImportQueueSeenCount = 0;
}
