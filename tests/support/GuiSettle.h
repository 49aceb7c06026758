#pragma once
// Lets the event loop run until nothing is pending (and a little longer, so
// the X server delivers what the simulator sent). GUI tests only.
#include <wx/app.h>

#include <chrono>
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
