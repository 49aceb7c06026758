#pragma once
/// How a worker thread hands work to the UI thread: the worker posts steps
/// into a locked queue and wakes the application; the UI thread runs them in
/// the order posted. A worker never touches a window itself, so everything it
/// wants shown (status text, rows, a finished notice) becomes a step here.
///
/// Post() may be called from any thread; Drain() on the UI thread only. A
/// step may open a box whose event loop wakes the mailbox again: the inner
/// Drain() returns at once and the outer one goes on with the rest, so the
/// order stays as posted. A mailbox may die before the wake-up it asked for
/// arrives; that wake-up then does nothing.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CWorkerMailbox
{
public:
    using Step = std::function<void()>;

    CWorkerMailbox();
    CWorkerMailbox(const CWorkerMailbox&) = delete;
    CWorkerMailbox& operator=(const CWorkerMailbox&) = delete;

    /// Queues `step` and asks the application (when one runs) to drain the
    /// mailbox at its next idle moment.
    void Post(Step step);
    /// Runs every queued step, oldest first, including those posted meanwhile.
    void Drain();

private:
    struct Slot
    {
        std::mutex lock;
        std::deque<Step> steps;
        bool draining = false;  // UI thread only
    };
    std::shared_ptr<Slot> m_slot;

    static void DrainSlot(Slot& slot);
};
