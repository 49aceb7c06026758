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

// ---- Search and result-list state ------------------------------------------
// Set by the search panels and list views, read by the search worker.
#include <cstdint>

/// The current search is an "All Ads" search.
void SetAllAdsSearch(bool allAds);
bool IsAllAdsSearch();

/// Bit 1: the print-ad list received rows from the last search; bit 2: the
/// internet-ad list did. Bits are added, never removed, until cleared.
void SetListStateBits(uint32_t bits);
uint32_t GetListStateBits();
/// After the catalog page for a search's results has been chosen.
void ClearListStateBits();
