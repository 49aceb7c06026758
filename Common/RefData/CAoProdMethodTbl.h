/*
 * Supplies production method names to CKvProdGroupProdMethodTbl, which drops linked ids not found
 * here.
 */
#pragma once
/// Active production methods (AoProdMethod).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoProdMethodTbl : public CNameTable, public CTableSingleton<CAoProdMethodTbl>
{
};
