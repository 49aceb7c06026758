#include "Common/Db/DbSession.h"

#include <mutex>

std::atomic<bool> IsOracleDialect{false};
std::atomic<int32_t> CorvexDbVersion{0};
std::atomic<int32_t> LoggedInUserId{0};

namespace
{
std::mutex g_urlLock;
wxString g_url;
}

wxString GetDbServiceUrl()
{
    std::lock_guard<std::mutex> guard(g_urlLock);
    // A deep copy: wxString's buffer must not be shared across threads.
    return wxString(g_url.wc_str());
}

void SetDbServiceUrl(const wxString& url)
{
    std::lock_guard<std::mutex> guard(g_urlLock);
    g_url = wxString(url.wc_str());
}

namespace
{
std::atomic<bool> g_internetAds{false};
}

bool GetInternetAdSwitch()
{
    return g_internetAds;
}

void SetInternetAdSwitch(bool enabled)
{
    g_internetAds = enabled;
}
