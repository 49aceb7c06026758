#pragma once
/// A reference table of ids and names (editions, products, placements ...).
/// Rows iterate by ascending id; the first row of an id wins.
#include "Common/RefData/CNamedRecordTable.h"

class CNameTable : public CNamedRecordTable<wxString>
{
};
