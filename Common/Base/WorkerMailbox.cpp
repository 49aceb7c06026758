#include "Common/Base/WorkerMailbox.h"

#include <wx/app.h>

CWorkerMailbox::CWorkerMailbox() : m_slot(std::make_shared<Slot>())
{
}

void CWorkerMailbox::Post(Step step)
{
    {
        std::lock_guard<std::mutex> guard(m_slot->lock);
        m_slot->steps.push_back(std::move(step));
    }
    if (wxAppConsole* app = wxAppConsole::GetInstance())
    {
        std::weak_ptr<Slot> slot = m_slot;
        app->CallAfter([slot] {
            if (auto alive = slot.lock())
                DrainSlot(*alive);
        });
    }
}

void CWorkerMailbox::Drain()
{
    DrainSlot(*m_slot);
}

void CWorkerMailbox::DrainSlot(Slot& slot)
{
    if (slot.draining)
        return;
    // A step that throws must not leave the mailbox marked as draining: it
    // would never drain again.
    struct DrainingFlag
    {
        bool& flag;
        explicit DrainingFlag(bool& f) : flag(f) { flag = true; }
        ~DrainingFlag() { flag = false; }
        DrainingFlag(const DrainingFlag&) = delete;
        DrainingFlag& operator=(const DrainingFlag&) = delete;
    } draining(slot.draining);
    for (;;)
    {
        Step step;
        {
            std::lock_guard<std::mutex> guard(slot.lock);
            if (slot.steps.empty())
                break;
            step = std::move(slot.steps.front());
            slot.steps.pop_front();
        }
        step();
    }
}
