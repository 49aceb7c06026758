#include "tests/support/WalkHarness.h"
#include "tests/support/TestServiceProcess.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/SystemPaths.h"

#include <cstdio>

const char* WalkFateName(WalkFate fate)
{
    static const char* const names[] = {"answered", "refused", "answer lost", "held past the time-out"};
    return names[static_cast<int>(fate)];
}

std::string InterleavingWalk::TraceText() const
{
    std::string text;
    for (const std::string& line : m_trace)
        text += "  " + line + "\n";
    return text;
}

bool InterleavingWalk::WalkEveryOrder(const std::function<void()>& runOrder)
{
    m_orders.Restart();
    do
    {
        runOrder();
        (m_pruned ? m_prunedRuns : m_runs) += 1;
        if (!m_breach.empty())
        {
            // The same order again, told step by step this time.
            m_orders.Repeat();
            m_breach.clear();
            m_tracing = true;
            runOrder();
            m_tracing = false;
            if (m_breach.empty())
                m_breach = "the breach did not come again when the order was told";
            return false;
        }
    } while (m_orders.Next());
    return true;
}

void InterleavingWalk::RunTraced(const std::function<void()>& runOrder)
{
    m_breach.clear();
    m_tracing = true;
    m_orders.Restart();
    runOrder();
    m_tracing = false;
}

std::string InterleavingWalk::TakeBreach()
{
    std::string breach;
    breach.swap(m_breach);
    return breach;
}

void InterleavingWalk::Breach(const std::string& what)
{
    if (!m_breach.empty())
        return;
    m_breach = what;
    if (m_tracing)
        m_trace.push_back(">>> " + what);
}

std::string InterleavingWalk::BreachReport(const std::string& heading) const
{
    return heading + "\n" + TraceText() + "breach: " + m_breach + "\n";
}

WalkFate ChooseWalkFate(WalkOrders& orders, bool write)
{
    static const WalkFate writes[] = {WalkFate::Answered, WalkFate::Refused, WalkFate::Lost, WalkFate::Held};
    return write ? writes[orders.Choose(4)] : orders.Choose(2) == 1 ? WalkFate::Refused : WalkFate::Answered;
}

bool DeliverWalkStatement(TestServiceProcess& service, const WalkStatement& sent, WalkFate fate,
                          std::vector<WalkStatement>& held, std::string& reply)
{
    switch (fate)
    {
    case WalkFate::Refused:
        return false;
    case WalkFate::Held:
        held.push_back(sent);
        return false;
    case WalkFate::Lost:
        service.Exchange(sent.request);
        return false;
    case WalkFate::Answered:
        break;
    }
    reply = service.Exchange(sent.request);
    return !reply.empty();
}

bool StartWalkSession(TestServiceProcess& service, const wxString& configFolder, const char* dialect)
{
    service.SetPiped();
    if (!service.Start())
        return false;
    CSystemPaths::ReplaceUserConfigFolder(configFolder);
    ResetSessionState();
    CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
    IsOracleDialect = std::string(dialect) == "oracle";
    CorvexDbVersion = 240;
    LoggedInUserId = 1;
    return true;
}

void PrintWalkCounts(const InterleavingWalk& walk)
{
    if (walk.Statements() == 0)
        std::printf("%zu orders\n", walk.Runs());
    else
        std::printf("%zu orders (and %zu that repeat one of them, cut short), %zu statements\n", walk.Runs(),
                    walk.Pruned(), walk.Statements());
}
