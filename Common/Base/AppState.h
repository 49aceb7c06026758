#pragma once
/// The list row whose detail panes wait for idle time. Reset with the rest
/// of the session state.

#include <atomic>
#include <cstdint>

/// Row of the print or internet list whose detail panes are to be loaded at
/// the next idle time; -1 when none is pending.
extern std::atomic<int32_t> DeferredRowIndex;
