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

bool SecondStartsBefore(const WalkScript* script, WalkOrders& orders, const WalkStatement& sent)
{
    if (script)
    {
        const bool before = script->secondBefore && sent.text.find(script->secondBefore) != std::string::npos;
        script->secondMet = script->secondMet || before;
        return before;
    }
    return orders.Choose(2) == 1;
}

void ForgetWalkScriptMet(const WalkScript& script)
{
    script.secondMet = script.faultMet = false;
}

std::string WalkScriptMissed(const WalkScript& script)
{
    std::string missed;
    if (script.secondBefore && !script.secondMet)
        missed += std::string("the second was to start before a statement holding \"") + script.secondBefore +
                  "\", which the first never sent; ";
    if (script.faultAt && !script.faultMet)
        missed += std::string("a statement holding \"") + script.faultAt + "\" was to meet a fault, but the first "
                  "never sent one";
    return missed;
}

std::string ScriptedOrderMissed(const char* secondAt, bool secondMet, const char* faultAt, bool faultMet)
{
    if (secondAt && !secondMet)
        return std::string("the case's order was not walked: the second never started at \"") + secondAt + "\"";
    if (faultAt && !faultMet)
        return std::string("the case's order was not walked: no statement holding \"") + faultAt +
               "\" met its fault";
    return std::string();
}

WalkFate FirstStatementFate(const WalkScript* script, WalkOrders& orders, const WalkStatement& sent, bool& faulted)
{
    WalkFate fate = WalkFate::Answered;
    if (script)
    {
        if (!faulted && script->faultAt && sent.text.find(script->faultAt) != std::string::npos)
        {
            fate = script->fate;
            script->faultMet = true;
        }
    }
    else if (!faulted)
        fate = ChooseWalkFate(orders, sent.write);
    faulted = faulted || fate != WalkFate::Answered;
    return fate;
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

void WalkBoxes::Clear()
{
    for (std::vector<std::string>& boxes : m_boxes)
        boxes.clear();
    m_secondBoxes[0] = m_secondBoxes[1] = 0;
}

void WalkBoxes::Take(int who, size_t before, const std::vector<RecordedPrompt>& shown)
{
    for (size_t i = before; i < shown.size(); ++i)
        if (who != 0 || i < m_secondBoxes[0] || i >= m_secondBoxes[1])
            m_boxes[who].push_back(shown[i].message.ToStdString());
    if (who == 1)
    {
        m_secondBoxes[0] = before;
        m_secondBoxes[1] = shown.size();
    }
}

std::string WalkBoxes::AnswerLine(int who, const std::string& answer) const
{
    static const char* const names[] = {"first", "second", "again"};
    std::string told;
    for (const std::string& box : m_boxes[who])
        told += " \"" + box + "\"";
    return std::string(names[who]) + " workstation answers " + answer + (told.empty() ? "" : ";") + told;
}
