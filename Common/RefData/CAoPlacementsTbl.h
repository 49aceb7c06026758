/*
 * Supplies placement names to CKvProdGroupPlacementTbl, which drops linked ids not found here.
 */
#pragma once
/// Placements (AoPlacements).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoPlacementsTbl : public CNameTable, public CTableSingleton<CAoPlacementsTbl>
{
};
