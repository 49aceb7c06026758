#include "Common/Base/SessionState.h"

#include "platform/ChildProcess.h"
#include "platform/Clock.h"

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
CGuardedValue<wxString> VersionText;
CGuardedValue<std::vector<wxString>> StartupPartsMissing;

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
    VersionText.Set(wxString());
    StartupPartsMissing.Set({});
    g_nLargestFetchCount = 0;
    g_bPrintListConstructing = true;
    g_bAutoRefreshing = false;
    CClock::Replace(nullptr);
    CClock::ForgetServiceTime();
    // A quit abandoned the children of every thread but its own: a new
    // session's loaders and workers start theirs again.
    CChildProcess::ResumeChildren();

    std::vector<std::function<void()>> resets;
    {
        std::lock_guard<std::mutex> guard(g_resetLock);
        resets = Resets();
    }
    for (auto& reset : resets)
        reset();
}
