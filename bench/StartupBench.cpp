// Times the start-up from the Login press (the logon call) until the main
// window is asked for, against the local test service, and counts the
// service round trips. The baseline is the same number of bare selects, so
// the ratio shows what the program adds beyond the calls it must make. The
// round trips must equal the golden start-up list: no extra calls. Fails
// when the start-up takes more than 1.15 times the bare selects; the
// client's own CPU time of each shows what of the difference is the
// client's.
#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/SystemPaths.h"
#include "src/shell/CAppStartup.h"
#include "src/shell/CLoginModel.h"
#include "tests/support/StartupGolden.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"
#include "webservice/WsOperations.h"

#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace
{
using Clock = std::chrono::steady_clock;

/// CPU time of this process, all its threads: the client's own work, which
/// the wall-clock times mix with the service's.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec * 1e-6;
}

class TimedHost : public IStartupHost
{
public:
    Clock::time_point pressed;
    Clock::time_point shown;
    double pressedCpu = 0;
    double shownCpu = 0;
    bool ApplyLocale(const LocaleChoice&) override { return true; }
    bool RunLoginDialog() override
    {
        pressed = Clock::now();
        pressedCpu = ProcessCpuMs();
        if (CLoginModel::Logon("admin", "admin") != CLoginModel::Outcome::Accepted)
            return false;
        CLoginModel::KeepLogin("admin", false);
        return true;
    }
    bool IsStartupAborted() const override { return false; }
    void StartServiceStatusTimer() override {}
    void ShowSplash() override {}
    bool CreateMainFrame() override
    {
        shown = Clock::now();
        shownCpu = ProcessCpuMs();
        return true;
    }
    void RestoreLayout() override {}
    void CreateRequestTimer() override {}
    void ShowServiceStatus(const CServiceStatus::Entries&) override {}
    void StartAutoRefresh(int) override {}
    void MoveSearchSashBack() override {}
};

void ResetProgram()
{
    CLogWriter::Reset();
    ResetSessionState();
}

size_t GoldenCount(const std::string& dialect)
{
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/golden/startup_" + dialect + ".txt");
    size_t count = 0;
    for (std::string line; std::getline(in, line);)
        ++count;
    return count;
}
}  // namespace

int main()
{
    wxInitializer init;
    ScopedTestPrompt prompt;
    int status = 0;
    for (const char* dialect : {"oracle", "sqlserver"})
    {
        TestServiceProcess service(dialect);
        if (!service.Start())
        {
            std::fprintf(stderr, "test service: %s\n", service.Error().c_str());
            return 1;
        }
        TempDir config;
        CSystemPaths::ReplaceUserConfigFolder(config.Path());
        double ms = 0;
        double cpuMs = 0;
        size_t trips = 0;
        {
            ResetProgram();
            CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
            service.ClearLog();
            TimedHost host;
            CAppStartup startup(host);
            if (!startup.Run())
            {
                std::fprintf(stderr, "%s: start-up failed\n", dialect);
                return 1;
            }
            startup.SaveOnExit();
            ms = std::chrono::duration<double, std::milli>(host.shown - host.pressed).count();
            cpuMs = host.shownCpu - host.pressedCpu;
            // Every call of the start, the service-status read after the window included.
            trips = service.RequestLog().size();
        }
        // Baseline: the same number of bare selects.
        const std::string url = SevenBitText(service.Url());
        const auto start = Clock::now();
        const double startCpu = ProcessCpuMs();
        for (size_t i = 0; i < trips; ++i)
        {
            std::string xml;
            WsExecuteSelect(url.c_str(), "SELECT ID AS COL1 FROM VERSIONNUMBERS", xml);
        }
        const double baseMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double baseCpuMs = ProcessCpuMs() - startCpu;
        const size_t expected = GoldenCount(dialect);
        const double ratio = baseMs > 0 ? ms / baseMs : 0.0;
        std::printf("%-9s Login->window %8.1f ms  round trips %zu (start-up list %zu)  bare trips %8.1f ms  "
                    "ratio %.2f (target: at most 1.15)\n",
                    dialect, ms, trips, expected, baseMs, ratio);
        std::printf("%-9s client CPU: start-up %8.1f ms, bare trips %8.1f ms\n", dialect, cpuMs, baseCpuMs);
        if (trips != expected)
            status = 2;
        else if (ratio > 1.15 && status == 0)
            status = 1;
        ResetProgram();
        CSystemPaths::ReplaceUserConfigFolder("");
    }
    return status;
}
