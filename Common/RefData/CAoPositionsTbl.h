/*
 * Supplies position names to CKvProdGroupAdPositionTbl, which drops linked ids not found here.
 */
#pragma once
/// Ad positions (AoAdPositions).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoPositionsTbl : public CNameTable, public CTableSingleton<CAoPositionsTbl>
{
};
