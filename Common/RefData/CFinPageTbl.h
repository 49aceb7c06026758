/*
 * Maps internet page ids to names and back through CNameTable.
 */
#pragma once
/// Internet pages (CFINPAGE).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CFinPageTbl : public CNameTable, public CTableSingleton<CFinPageTbl>
{
};
