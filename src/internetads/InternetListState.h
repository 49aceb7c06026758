#pragma once
/// Process-wide state of the internet-ad list.
#include <cstdint>

/// 1 ascending, 0 descending: the direction of the last column sort of the
/// internet-ad list, written by the header click and by the sort before it
/// runs, read by a refresh that sorts again. 1 at start.
uint8_t GetInternetSortDirection();
void SetInternetSortDirection(uint8_t direction);

/// Puts the internet-ad list state back to its start (registered with the
/// session reset as well).
void ResetInternetListState();
