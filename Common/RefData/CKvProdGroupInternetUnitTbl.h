#pragma once
/// The internet unit types linked to each of the user's production groups.
#include "Common/RefData/CFinUnitTypeTbl.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvProdGroupInternetUnitTbl : public CProdGroupIdTable, public CTableSingleton<CKvProdGroupInternetUnitTbl>
{
public:
    /// The internet unit types of the groups, each once, ascending, with their names.
    void UnionGroupInternetUnits(const std::vector<int32_t>& groupIds, std::vector<const wxString*>& names,
            std::vector<int32_t>& ids) const
    {
        Union(groupIds, *CFinUnitTypeTbl::Instance(), names, ids);
    }
};
