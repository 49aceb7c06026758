#pragma once
/// Values of the current search that the search worker, the result lists,
/// the catalog notebook and the main frame hand to each other. Each is one
/// word read and written whole; ResetSessionState() puts them back.
#include <atomic>
#include <cstdint>

/// The largest number of rows one fetch appended during the current search.
extern std::atomic<long> g_nLargestFetchCount;
/// True from program start until the print-ad list has been built.
extern std::atomic<bool> g_bPrintListConstructing;
/// True only while the auto-refresh timer refreshes the lists.
extern std::atomic<bool> g_bAutoRefreshing;

// The list-state bits are session state (SessionState.h).
#include "Common/Base/SessionState.h"
