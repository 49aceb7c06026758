#pragma once
// What the interleaving walks share: the walk through every order of one
// road or pair, the trace of an order told again when it breaks a rule, its
// first breach and the counts; the fates a statement of the walked
// workstation may meet; and the test service and session the walks'
// workstations use. What differs per walk (its operations, its rules, its
// table of faults) stays in the walk.
#include "tests/support/PipedWalkBackend.h"
#include "tests/support/TestPrompt.h"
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

/// How a case of a walk's table picks its order: the second workstation
/// starts just before the first's statement containing `secondBefore`
/// (null: after the first is over), and the first's statement containing
/// `faultAt` meets `fate`.
struct WalkScript
{
    const char* secondBefore = nullptr;
    const char* faultAt = nullptr;
    WalkFate fate = WalkFate::Answered;
    // Whether the order met each statement the case names: one it never met
    // leaves the case walking an order it was not written for.
    mutable bool secondMet = false;
    mutable bool faultMet = false;
};

/// Forgets what the last order of `script` met.
void ForgetWalkScriptMet(const WalkScript& script);
/// What of `script` the order just run never met (empty: everything).
std::string WalkScriptMissed(const WalkScript& script);
/// For the ad walks' scripts: why a scripted order was not the one its case
/// was written for (the second never started at `secondAt`, or no statement
/// holding `faultAt` met its fault); empty when it was.
std::string ScriptedOrderMissed(const char* secondAt, bool secondMet, const char* faultAt, bool faultMet);

/// Whether the second workstation's whole operation runs just before the
/// first's statement `sent`: as `script` says, else the walk's choice.
bool SecondStartsBefore(const WalkScript* script, WalkOrders& orders, const WalkStatement& sent);

/// The fate of the first workstation's statement `sent`: at most one of an
/// order's statements (`faulted` says one did) meets a fault, where `script`
/// says, else as the walk chooses.
WalkFate FirstStatementFate(const WalkScript* script, WalkOrders& orders, const WalkStatement& sent, bool& faulted);

/// Sends `sent` to the service as `fate` says (a held one goes to `held`);
/// whether the client gets an answer, then in `reply`.
bool DeliverWalkStatement(TestServiceProcess& service, const WalkStatement& sent, WalkFate fate,
                          std::vector<WalkStatement>& held, std::string& reply);

/// Where a statement held past its client's time-out may run: before the
/// other workstation's next statement, or once the other's operation is
/// over (else at the end of the order).
class WalkReleasePoints
{
public:
    /// A statement was held after `statements` had run; `otherRunning`: the
    /// other workstation's operation has started and not returned.
    void Held(size_t statements, bool otherRunning)
    {
        m_heldAt = statements;
        m_otherNext = true;
        m_afterOther = otherRunning;
    }
    /// Before a statement of `next` (0 or 1), with the held one of `heldWho`
    /// and `statements` run so far: whether the held may run now. Run before
    /// anything else has, it is the order where its answer was lost.
    bool Reached(int heldWho, int next, bool otherReturned, size_t statements)
    {
        bool point = false;
        if (next == 1 - heldWho && m_otherNext)
        {
            m_otherNext = false;
            point = true;
        }
        if (m_afterOther && otherReturned)
        {
            m_afterOther = false;
            point = true;
        }
        return point && statements != m_heldAt;
    }

private:
    size_t m_heldAt = 0;
    bool m_otherNext = false;
    bool m_afterOther = false;
};

/// The boxes each workstation of a two-workstation walk was shown (0 the
/// first, 1 the second, 2 the first's work done again): what the second was
/// shown while it ran inside the first's operation is the second's own.
class WalkBoxes
{
public:
    /// A new order: nobody was shown anything.
    void Clear();
    /// The operation of `who`, begun when `before` boxes had been shown, is
    /// over; `shown`: every box shown so far.
    void Take(int who, size_t before, const std::vector<RecordedPrompt>& shown);
    const std::vector<std::string>& Of(int who) const { return m_boxes[who]; }
    /// The trace's line of `who`'s answer, with the boxes it was shown.
    std::string AnswerLine(int who, const std::string& answer) const;

private:
    std::vector<std::string> m_boxes[3];
    size_t m_secondBoxes[2] = {0, 0};
};

/// Starts the test service over its pipe and opens the session the walks'
/// workstations share on `dialect`, its user settings in `configFolder`.
/// False when the service did not start (its Error() tells why).
bool StartWalkSession(TestServiceProcess& service, const wxString& configFolder, const char* dialect);

/// Prints how many orders the walk walked (and, where it counts them, those
/// cut short as repeats and the statements sent).
void PrintWalkCounts(const InterleavingWalk& walk);
