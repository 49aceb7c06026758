#include "src/layoutapps/PluginRequests.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "Common/Base/SessionState.h"

CPluginRequestQueue PluginRequestQueue;

namespace
{
const bool g_reset = [] {
    RegisterSessionReset([] { PluginRequestQueue.Clear(); });
    return true;
}();
}  // namespace

void CPluginRequestQueue::Push(std::unique_ptr<ARequest> request)
{
    if (!request)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(std::move(request));
}

std::vector<std::unique_ptr<ARequest>> CPluginRequestQueue::TakeAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::unique_ptr<ARequest>> taken;
    taken.swap(m_requests);
    return taken;
}

bool CPluginRequestQueue::IsEmpty() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests.empty();
}

void CPluginRequestQueue::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.clear();
}
