#pragma once
/// Reading print-ad rows by an index that may be stale: outside the vector
/// nothing is read, so an index from the list never reaches past the rows.
/// The setters of a row in place are the print-ad controller's.
#include "Common/Db/CPrintAdSearch.h"

#include <cstdint>
#include <vector>

/// Row `i`, or null outside the vector.
CPrintAdSearch* PrintRowAt(std::vector<CPrintAdSearch>& rows, long i);
const CPrintAdSearch* PrintRowAt(const std::vector<CPrintAdSearch>& rows, long i);

/// Copies the row of the lowest selected index into `out`; false, leaving
/// `out` alone, when nothing valid is selected.
bool GetSelectedRow(const std::vector<CPrintAdSearch>& rows, const std::vector<int>& selected, CPrintAdSearch& out);
