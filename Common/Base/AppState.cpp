#include "Common/Base/AppState.h"

#include "Common/Base/SessionState.h"

std::atomic<int32_t> DeferredRowIndex{-1};

namespace
{
const bool g_shellStateReset = [] {
    RegisterSessionReset([] { DeferredRowIndex = -1; });
    return true;
}();
}  // namespace
