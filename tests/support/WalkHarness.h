#pragma once
// What the interleaving walks share: the walk through every order of one
// road or pair, the trace of an order told again when it breaks a rule, its
// first breach and the counts; the fates a statement of the walked
// workstation may meet; and the test service and session the walks'
// workstations use. What differs per walk (its operations, its rules, its
// table of faults) stays in the walk.
#include "tests/support/PipedWalkBackend.h"
#include "tests/support/WalkOrders.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TestServiceProcess;

class InterleavingWalk
{
public:
    size_t Runs() const { return m_runs; }
    size_t Pruned() const { return m_prunedRuns; }
    size_t Statements() const { return m_statements; }
    /// The order's trace, a line each, indented.
    std::string TraceText() const;
    const std::vector<std::string>& Trace() const { return m_trace; }

protected:
    InterleavingWalk() = default;
    ~InterleavingWalk() = default;

    /// Walks every order from the first; `runOrder` runs one (beginning it
    /// with m_orders). An order that sets m_pruned repeats another and is
    /// counted apart. False at the first breach: that order is run again,
    /// choice for choice, with its trace kept.
    bool WalkEveryOrder(const std::function<void()>& runOrder);
    /// One order as a test lays it down, its trace kept; m_breach holds its
    /// breach, or nothing.
    void RunTraced(const std::function<void()>& runOrder);
    /// The breach of the order just run, forgotten by the walk.
    std::string TakeBreach();
    /// Keeps the order's first breach, in the trace too.
    void Breach(const std::string& what);
    /// `heading` (its own line), the trace, then the breach.
    std::string BreachReport(const std::string& heading) const;

    WalkOrders m_orders;
    bool m_pruned = false;
    bool m_tracing = false;
    std::vector<std::string> m_trace;
    std::string m_breach;
    size_t m_runs = 0;
    size_t m_prunedRuns = 0;
    size_t m_statements = 0;
};

/// What one statement of the walked workstation meets on its way.
enum class WalkFate
{
    Answered,
    Refused,
    Lost,  ///< it runs, its answer does not come back
    Held   ///< past the client's time-out; it runs when the walk releases it
};
const char* WalkFateName(WalkFate fate);

/// The fate a walk gives the statement: a read that fails does nothing, so
/// reads are only refused; a write may also lose its answer or be held.
WalkFate ChooseWalkFate(WalkOrders& orders, bool write);

/// Sends `sent` to the service as `fate` says (a held one goes to `held`);
/// whether the client gets an answer, then in `reply`.
bool DeliverWalkStatement(TestServiceProcess& service, const WalkStatement& sent, WalkFate fate,
                          std::vector<WalkStatement>& held, std::string& reply);

/// Starts the test service over its pipe and opens the session the walks'
/// workstations share on `dialect`, its user settings in `configFolder`.
/// False when the service did not start (its Error() tells why).
bool StartWalkSession(TestServiceProcess& service, const wxString& configFolder, const char* dialect);

/// Prints how many orders the walk walked (and, where it counts them, those
/// cut short as repeats and the statements sent).
void PrintWalkCounts(const InterleavingWalk& walk);
