#pragma once
/// Process-wide state of the print-ad list.
#include <cstdint>

/// 1 or 0: the direction of the last column sort of the print-ad list,
/// written by the sort before it runs and read by its comparisons.
uint8_t GetPrintSortDirection();
void SetPrintSortDirection(uint8_t direction);

/// The length of the component-import queue at the previous tick of the
/// import timer; 0 also means no batch is waiting.
int GetImportQueueSeenCount();
void SetImportQueueSeenCount(int count);

/// Puts the print-ad list state back to its start (registered with the
/// session reset as well).
void ResetPrintListState();
