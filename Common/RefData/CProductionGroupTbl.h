#pragma once
/// Production groups (PRODUCTIONGROUP) with their priorities.
#include "Common/RefData/CNamedNumberRow.h"
#include "Common/RefData/CNamedRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CProductionGroupTbl : public CNamedRecordTable<CNamedNumberRow>, public CTableSingleton<CProductionGroupTbl>
{
};
