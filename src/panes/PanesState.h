#pragma once
#include <wx/string.h>

/// Process-wide values of the detail pages: the sort directions, which keep
/// their value from one ad to the next for the whole run. UI thread only.
/// The session reset puts them back as at start-up.

/// The history lists (Comments and Kestrovan History) share one direction:
/// 1 ascending (for times: newest first), 0 descending (oldest first).
/// Starts at 0, so a fresh history lists the oldest entry first.
unsigned char& HistorySortFlag();
/// The Sessions list's own direction, the same way round; starts at 0.
unsigned char& SessionSortFlag();

/// A preview loader is running: set on the UI thread before a loader starts
/// and cleared there when its picture has been handed over, so one runs at a time.
bool& PreviewLoaderRunning();
/// The schedule lists' shared direction (1 ascending); starts at 1.
unsigned char& ScheduleSortFlag();
/// The proofing list's direction (1 ascending); starts at 1.
unsigned char& EProofSortFlag();
