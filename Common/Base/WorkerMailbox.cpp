#include "Common/Base/WorkerMailbox.h"

#include <wx/app.h>
#include <wx/event.h>

#include <algorithm>
#include <limits>

CWorkerMailbox::CWorkerMailbox() : m_slot(std::make_shared<Slot>())
{
}

void CWorkerMailbox::Post(Step step)
{
    PostIfRoom(std::move(step), std::numeric_limits<size_t>::max());
}

bool CWorkerMailbox::PostIfRoom(Step step, size_t bound)
{
    wxAppConsole* app = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_slot->lock);
        if (m_slot->steps.size() >= bound)
            return false;
        m_slot->steps.push_back(std::move(step));
        // One wake-up at a time: the batches it starts go on until the queue
        // is empty, so steps posted meanwhile need none of their own.
        if (!m_slot->awake)
            app = wxAppConsole::GetInstance();
        m_slot->awake = m_slot->awake || app != nullptr;
    }
    if (app)
    {
        std::weak_ptr<Slot> slot = m_slot;
        app->CallAfter([slot] {
            if (auto alive = slot.lock())
                RunBatch(alive);
        });
    }
    return true;
}

bool CWorkerMailbox::DrainBatch()
{
    return RunBatch(m_slot);
}

void CWorkerMailbox::Drain()
{
    while (RunBatch(m_slot))
    {
    }
}

std::deque<CWorkerMailbox::Step> CWorkerMailbox::TakeWaiting()
{
    std::lock_guard<std::mutex> guard(m_slot->lock);
    std::deque<Step> taken;
    taken.swap(m_slot->steps);
    return taken;
}

bool CWorkerMailbox::RunBatch(const std::shared_ptr<Slot>& slot)
{
    if (slot->draining)
        return false;
    bool more = false;
    {
        // However the batch ends, a step that throws included: the mailbox
        // is no longer marked as draining, and what is left gets its turn.
        struct Turn
        {
            const std::shared_ptr<Slot>& slot;
            bool& more;
            Turn(const std::shared_ptr<Slot>& s, bool& m) : slot(s), more(m) { slot->draining = true; }
            ~Turn()
            {
                slot->draining = false;
                {
                    std::lock_guard<std::mutex> guard(slot->lock);
                    more = !slot->steps.empty();
                    if (!more)
                        slot->awake = false;
                }
                if (more)
                    ContinueWhenIdle(slot);
            }
            Turn(const Turn&) = delete;
            Turn& operator=(const Turn&) = delete;
        } turn(slot, more);
        for (size_t ran = 0; ran < kBatchSteps; ++ran)
        {
            Step step;
            {
                std::lock_guard<std::mutex> guard(slot->lock);
                if (slot->steps.empty())
                    break;
                step = std::move(slot->steps.front());
                slot->steps.pop_front();
            }
            step();
        }
    }
    return more;
}

std::vector<std::weak_ptr<CWorkerMailbox::Slot>>& CWorkerMailbox::WaitingForIdle()
{
    static std::vector<std::weak_ptr<Slot>> waiting;
    return waiting;
}

void CWorkerMailbox::ContinueWhenIdle(const std::shared_ptr<Slot>& slot)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return;
    // The idle event comes after the toolkit has handled the input and the
    // painting that waited: that is the event loop's turn between batches.
    static wxAppConsole* handledBy = nullptr;
    if (handledBy != app)
    {
        app->Bind(wxEVT_IDLE, &CWorkerMailbox::OnIdle);
        handledBy = app;
    }
    std::vector<std::weak_ptr<Slot>>& waiting = WaitingForIdle();
    if (std::none_of(waiting.begin(), waiting.end(), [&](const std::weak_ptr<Slot>& w) { return w.lock() == slot; }))
        waiting.push_back(slot);
    app->WakeUpIdle();
}

void CWorkerMailbox::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    std::vector<std::weak_ptr<Slot>> turn;
    turn.swap(WaitingForIdle());
    bool more = false;
    for (size_t k = 0; k < turn.size(); ++k)
    {
        try
        {
            // A slot still draining (a step's box is up) is taken on again
            // by that drain once it ends.
            if (auto slot = turn[k].lock())
                more = RunBatch(slot) || more;
        }
        catch (...)
        {
            for (size_t rest = k + 1; rest < turn.size(); ++rest)
                WaitingForIdle().push_back(turn[rest]);
            throw;
        }
    }
    if (more)
        event.RequestMore();
}
