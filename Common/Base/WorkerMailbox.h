#pragma once
/// How a worker thread hands work to the UI thread: the worker posts steps
/// into a locked queue and wakes the application; the UI thread runs them in
/// the order posted. A worker never touches a window itself, so everything it
/// wants shown (status text, rows, a finished notice) becomes a step here.
///
/// Post() may be called from any thread; Drain() and DrainBatch() on the UI
/// thread only. The application runs the steps a batch at a time and goes
/// back to its event loop between batches (the next batch runs when it is
/// idle again), so a worker that posts faster than its steps run can't keep
/// the window from answering. A step may open a box whose event loop wakes
/// the mailbox again: the inner drain returns at once and the outer one goes
/// on with the rest, so the order stays as posted. A mailbox may die before
/// the wake-up it asked for arrives; that wake-up then does nothing.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class wxIdleEvent;

class CWorkerMailbox
{
public:
    using Step = std::function<void()>;
    /// The most steps one turn of the event loop runs.
    static constexpr size_t kBatchSteps = 8;

    CWorkerMailbox();
    CWorkerMailbox(const CWorkerMailbox&) = delete;
    CWorkerMailbox& operator=(const CWorkerMailbox&) = delete;

    /// Queues `step` and asks the application (when one runs) to drain the
    /// mailbox at its next idle moment.
    void Post(Step step);
    /// As Post, unless `bound` steps already wait: then `step` is not
    /// queued (it is destroyed here) and the answer is false.
    bool PostIfRoom(Step step, size_t bound);
    /// Runs at most kBatchSteps queued steps, oldest first; true when more
    /// wait.
    bool DrainBatch();
    /// Runs every queued step, oldest first, including those posted meanwhile.
    void Drain();
    /// Takes the queued steps out, oldest first, without running them; any
    /// thread.
    std::deque<Step> TakeWaiting();

private:
    struct Slot
    {
        std::mutex lock;
        std::deque<Step> steps;
        /// A wake-up is on its way, or batches go on at idle time, until
        /// one finds the queue empty; guarded by `lock`.
        bool awake = false;
        bool draining = false;  // UI thread only
    };
    std::shared_ptr<Slot> m_slot;

    static bool RunBatch(const std::shared_ptr<Slot>& slot);
    /// Has the application run the slot's next batch when it is idle again.
    static void ContinueWhenIdle(const std::shared_ptr<Slot>& slot);
    static void OnIdle(wxIdleEvent& event);
    /// The slots whose next batch waits for the application's idle time.
    static std::vector<std::weak_ptr<Slot>>& WaitingForIdle();
};
