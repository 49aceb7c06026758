#pragma once
/// The one home of what the whole program shares for a session: flags and
/// values decided at start-up or by the user, read from every thread.
/// ResetSessionState() puts all of it back as at start-up; tests call it
/// between cases. Caches and singletons that hold session data register
/// their own reset with RegisterSessionReset when they are first made.
#include <functional>

/// Adds a reset that ResetSessionState runs, in the order registered.
void RegisterSessionReset(std::function<void()> reset);

/// Puts every session value back to its start-up state.
void ResetSessionState();
