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
    slot.draining = true;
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
    slot.draining = false;
}
