#pragma once
/// The keys the internet-ad column sort compares, for the sort and its tests.
#include "Common/Text/FoldedText.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

/// Milliseconds; an unset date before every date.
int64_t DateSortKey(const wxDateTime& date);
/// "Deadline" runs the other way round: its key, sorted ascending, puts rows
/// without a start date first and then the latest start when `ascending`,
/// and the earliest start first with rows without one last otherwise. Starts
/// count in whole seconds since 1970; one before 1970 or past 32 bits of
/// seconds counts as -1.
int64_t ReversedDeadlineKey(const wxDateTime& start, bool ascending);
