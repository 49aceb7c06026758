#pragma once
/// The production methods linked to each of the user's production groups.
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvProdGroupProdMethodTbl : public CProdGroupIdTable, public CTableSingleton<CKvProdGroupProdMethodTbl>
{
public:
    /// The production methods of the groups, each once, ascending, with their names.
    void UnionGroupProdMethods(const std::vector<int32_t>& groupIds, std::vector<const wxString*>& names,
            std::vector<int32_t>& ids) const
    {
        Union(groupIds, *CAoProdMethodTbl::Instance(), names, ids);
    }
};
