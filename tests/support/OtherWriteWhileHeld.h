#pragma once
// Another workstation's write made while this workstation's call waits at
// the service (the Hold fault), however slow the machine: the test sets the
// fault, then runs its road through this.
#include "tests/support/TestServiceProcess.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

/// Runs `road`; once one of its calls is held, `otherScript` runs on the
/// database and the held call goes on. True when a call was held (and the
/// other's write made) before the road ended.
inline bool OtherWriteWhileHeld(TestServiceProcess& service, const std::string& otherScript,
                                const std::function<void()>& road)
{
    std::atomic<bool> over{false};
    std::atomic<bool> wrote{false};
    std::thread other([&] {
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
             !over && std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(std::chrono::milliseconds(20)))
            if (service.HeldCalls() == 1)
            {
                wrote = service.RunScript(otherScript);
                service.ReleaseHeld();
                return;
            }
    });
    road();
    over = true;
    other.join();
    return wrote;
}
