#include "Common/Base/SessionState.h"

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
