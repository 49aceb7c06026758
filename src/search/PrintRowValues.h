#pragma once
/// The row accessors of the print-ad list over its controller's rows: each
/// takes an index into the vector and does nothing (or reads 0) outside it,
/// so a stale index from the list never reaches past the rows.
#include "Common/Db/CPrintAdSearch.h"

#include <cstdint>
#include <vector>

/// Row `i`, or null outside the vector.
CPrintAdSearch* PrintRowAt(std::vector<CPrintAdSearch>& rows, long i);
const CPrintAdSearch* PrintRowAt(const std::vector<CPrintAdSearch>& rows, long i);

/// The archived flag of row `i`.
void SetRowArchived(std::vector<CPrintAdSearch>& rows, long i, bool archived);
/// The number of joint children of row `i` shown below it.
void SetRowJointRowsShown(std::vector<CPrintAdSearch>& rows, long i, int32_t count);
/// The joint-expansion fields of row `i`: the kept flag, the first kept child
/// row and the number of children.
void SetRowJointCache(std::vector<CPrintAdSearch>& rows, long i, bool kept, int32_t start, int32_t count);
/// 1 when row `i` is a joint ad with children, 0 otherwise and outside the vector.
uint8_t RowJointFlag(const std::vector<CPrintAdSearch>& rows, long i);

/// Copies the row of the lowest selected index into `out`; false, leaving
/// `out` alone, when nothing valid is selected.
bool CopySelectedRow(const std::vector<CPrintAdSearch>& rows, const std::vector<int>& selected, CPrintAdSearch& out);
