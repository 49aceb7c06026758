#pragma once
// Letting the event loop run until the program is idle, and acting once a
// modal dialog runs. GUI tests only.
//
//   SettleEvents();                 after an action: until nothing is pending
//   WaitUntil([&] { ... });   for work that ends later (a worker, a timer)
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

namespace settle_detail
{
// Handles what is pending; true when nothing then waits in the toolkit's or
// wx's queues. (A loop that is not running still sees the toolkit's queue.)
inline bool Quiet()
{
    static wxGUIEventLoop probe;
    wxYield();
    return !probe.Pending() && !(wxTheApp && wxTheApp->HasPendingEvents());
}
}  // namespace settle_detail

// Runs the event loop until the program is idle (a few quiet checks in a row),
// at most `rounds` × 20 ms. It does not wait for a worker or a timer that has
// not yet posted anything: use WaitUntil for those.
inline void SettleEvents(int rounds = 10)
{
    using namespace std::chrono;
    const auto cap = steady_clock::now() + milliseconds(20 * rounds);
    int quiet = 0;
    // The X server answers what the test sent a moment later: quiet must last.
    while (quiet < 4 && steady_clock::now() < cap)
    {
        quiet = settle_detail::Quiet() ? quiet + 1 : 0;
        if (quiet < 4)
            std::this_thread::sleep_for(milliseconds(10));
    }
    wxYield();
}

// Runs the event loop until `done()` holds, at most `timeoutMs`; answers done().
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    using namespace std::chrono;
    const auto cap = steady_clock::now() + milliseconds(timeoutMs);
    while (!done())
    {
        if (steady_clock::now() >= cap)
            return done();
        settle_detail::Quiet();
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

// Runs `action` once, shortly after the modal loop of a dialog started.
class OnceShown : public wxTimer
{
public:
    explicit OnceShown(std::function<void()> action) : m_action(std::move(action)) { StartOnce(200); }
    // A dialog that loads from the service may need longer than the first
    // tick on a busy machine: wait for a modal dialog (10 s at most) before
    // acting, or the action finds nothing and the dialog waits for ever.
    void Notify() override
    {
        if (!AnyModalDialog() && ++m_ticks < 100)
            return (void)StartOnce(100);
        // What the dialog queued for itself while it was shown (CallAfter)
        // runs first, as it would before a user's first keystroke.
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        m_action();
    }

private:
    static bool AnyModalDialog()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                return true;
        return false;
    }
    std::function<void()> m_action;
    int m_ticks = 0;
};

// Presses at `from`, moves in eight steps to `to` and releases there, settling
// between steps, as a user drags (a header to another place, a column edge).
inline void DragMouse(const wxPoint& from, const wxPoint& to)
{
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    SettleEvents(2);
    sim.MouseDown();
    SettleEvents(2);
    for (int step = 1; step <= 8; ++step)
    {
        sim.MouseMove(from + (to - from) * step / 8);
        SettleEvents(1);
    }
    sim.MouseUp();
    SettleEvents();
}

// Moves to `at` as a user would, waits so that it is no double click with a
// click before, and clicks there (twice: a double click).
inline void ClickMouse(const wxPoint& at, bool twice = false)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at - wxPoint(3, 0));
    SettleEvents(2);
    sim.MouseMove(at);
    SettleEvents(2);
    wxMilliSleep(600);
    if (twice)
        sim.MouseDblClick();
    else
        sim.MouseClick();
    SettleEvents();
}
