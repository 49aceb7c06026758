#pragma once
// Letting the event loop run until nothing is pending (and a little longer, so
// the X server delivers what the simulator sent), and acting once a modal
// dialog runs. GUI tests only.
#include <wx/app.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <thread>

inline void Settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    wxYield();
}

// Runs `action` once, shortly after the modal loop of a dialog started.
class OnceShown : public wxTimer
{
public:
    explicit OnceShown(std::function<void()> action) : m_action(std::move(action)) { StartOnce(200); }
    void Notify() override { m_action(); }

private:
    std::function<void()> m_action;
};
