// Times the start-up from the Login press (the logon call) until the main
// window is asked for, against the local test service, and counts the
// service round trips. The baseline sends the very calls the start-up made
// in that time, as recorded by the service (operation, statement, values),
// bare through the same web-service wrappers, a fresh connection per call
// as the program makes them, and nothing else: the service does the same
// work on both sides, so the ratio shows what the program adds beyond the
// calls it must make. The round trips must equal the golden start-up list:
// no extra calls. Each round times a start-up and then its bare calls, so
// the two share the machine's state; the ratio is the median over the
// rounds of start-up / bare, since a fresh Python service answers a round's
// calls up to a third faster or slower than the next one's and the minimum
// of each side alone swung the ratio by ±0.25 from run to run. Fails when
// that median is above 1.15; the client's own CPU time of each shows what
// of the difference is the client's.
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 12;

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
    explicit TimedHost(TestServiceProcess& service) : m_service(service) {}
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
        // The calls made until now are the ones the baseline sends.
        callsToWindow = m_service.RequestLog().size();
        return true;
    }
    size_t callsToWindow = 0;
    void RestoreLayout() override {}
    void CreateRequestTimer() override {}
    void ShowServiceStatus(const CServiceStatus::Entries&) override {}
    void StartAutoRefresh(int) override {}
    void MoveSearchSashBack() override {}

private:
    TestServiceProcess& m_service;
};

/// Sends one recorded call as it came, through the wrapper the program uses
/// for its operation; false for an operation the baseline does not know.
bool SendBare(const char* url, const TestServiceProcess::LoggedRequest& call)
{
    const auto field = [&](const std::string& name) {
        for (const std::string& value : call.values)
            if (value.compare(0, name.size() + 1, name + "=") == 0)
                return value.substr(name.size() + 1);
        return std::string();
    };
    if (call.operation == "WS_UserLogon")
    {
        int code = 0;
        std::string user;
        WsUserLogon(url, field("strUser"), field("strPassword"), code, user);
    }
    else if (call.operation == "WS_IsOracleDSN")
    {
        bool oracle = false;
        WsIsOracleDSN(url, oracle);
    }
    else if (call.operation == "WS_ExecuteSelect")
    {
        std::string xml;
        WsExecuteSelect(url, call.text, xml);
    }
    else if (call.operation == "WS_DoDatabaseWrite")
    {
        bool updated = false;
        WsDoDatabaseWrite(url, call.text, updated);
    }
    else if (call.operation == "WS_ExecuteProcedureRequest")
    {
        // The log leaves out the output count; the start-up's one procedure,
        // the settings save, asks for one.
        CProcOutputList outputs;
        WsExecuteProcedureRequest(url, CProcedureCall{call.text, 1, call.values}, outputs);
    }
    else
        return false;
    return true;
}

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

/// One timed start-up on a freshly seeded service.
struct CStartRun
{
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;
    size_t trips = 0;
    /// The calls made between the Login press and the window.
    std::vector<TestServiceProcess::LoggedRequest> calls;
};

CStartRun TimeStartup(const char* dialect, const wxString& configFolder)
{
    CStartRun run;
    TestServiceProcess service(dialect);
    if (!service.Start())
    {
        std::fprintf(stderr, "test service: %s\n", service.Error().c_str());
        return run;
    }
    CSystemPaths::ReplaceUserConfigFolder(configFolder);
    ResetProgram();
    CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
    service.ClearLog();
    {
        TimedHost host(service);
        CAppStartup startup(host);
        if (!startup.Run())
        {
            std::fprintf(stderr, "%s: start-up failed\n", dialect);
            return run;
        }
        startup.SaveOnExit();
        run.ms = std::chrono::duration<double, std::milli>(host.shown - host.pressed).count();
        run.cpuMs = host.shownCpu - host.pressedCpu;
        // Every call of the start, the service-status read after the window included.
        run.calls = service.RequestLog();
        run.trips = run.calls.size();
        run.calls.resize(std::min(host.callsToWindow, run.calls.size()));
    }
    ResetProgram();
    CSystemPaths::ReplaceUserConfigFolder("");
    run.ok = true;
    return run;
}

/// The recorded calls sent bare to a freshly seeded service, which then
/// answers from the database the start-up saw: wall-clock and CPU times.
bool TimeBareCalls(const char* dialect, const std::vector<TestServiceProcess::LoggedRequest>& calls, double& ms,
                   double& cpuMs)
{
    TestServiceProcess service(dialect);
    if (!service.Start())
    {
        std::fprintf(stderr, "test service: %s\n", service.Error().c_str());
        return false;
    }
    const std::string url = SevenBitText(service.Url());
    const auto start = Clock::now();
    const double startCpu = ProcessCpuMs();
    for (const TestServiceProcess::LoggedRequest& call : calls)
        if (!SendBare(url.c_str(), call))
        {
            std::fprintf(stderr, "%s: no bare form for %s\n", dialect, call.operation.c_str());
            return false;
        }
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    cpuMs = ProcessCpuMs() - startCpu;
    return true;
}
}  // namespace

int main()
{
    wxInitializer init;
    ScopedTestPrompt prompt;
    int status = 0;
    for (const char* dialect : {"oracle", "sqlserver"})
    {
        // Start-up and bare calls taking turns, one pair per round.
        CStartRun best;
        best.ms = 1e12;
        double baseMs = 1e12;
        double baseCpuMs = 1e12;
        std::vector<double> ratios;
        const size_t expected = GoldenCount(dialect);
        size_t trips = expected;
        // The settings folder stays from round to round: the first round
        // starts as on a new computer, the later ones find what the last one
        // left, as nearly every start does.
        TempDir config;
        for (int round = 0; round < kRounds; ++round)
        {
            CStartRun run = TimeStartup(dialect, config.Path());
            if (!run.ok)
                return 1;
            double ms = 0;
            double cpuMs = 0;
            if (!TimeBareCalls(dialect, run.calls, ms, cpuMs))
                return 1;
            // Every round must make the whole list and nothing more.
            if (run.trips != expected)
                trips = run.trips;
            if (ms > 0)
                ratios.push_back(run.ms / ms);
            if (run.ms < best.ms)
                best = std::move(run);
            baseMs = std::min(baseMs, ms);
            baseCpuMs = std::min(baseCpuMs, cpuMs);
        }
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double ratio = n == 0 ? 0.0 : n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        std::printf("%-9s Login->window best %8.1f ms  round trips %zu (start-up list %zu)  the %zu calls bare best "
                    "%8.1f ms  median ratio of %zu rounds %.2f (range %.2f-%.2f; target: at most 1.15)\n",
                    dialect, best.ms, trips, expected, best.calls.size(), baseMs, n, ratio, n ? ratios.front() : 0.0,
                    n ? ratios.back() : 0.0);
        std::printf("%-9s client CPU: start-up %8.1f ms, bare calls %8.1f ms\n", dialect, best.cpuMs, baseCpuMs);
        if (trips != expected)
            status = 2;
        else if (ratio > 1.15 && status == 0)
            status = 1;
    }
    return status;
}
