/*
 * Supplies product names to CKvProdGroupProductTbl, which drops linked ids not found here.
 */
#pragma once
/// Products (AoProducts).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoProductsTbl : public CNameTable, public CTableSingleton<CAoProductsTbl>
{
};
