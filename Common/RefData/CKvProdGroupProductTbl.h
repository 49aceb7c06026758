#pragma once
/// The products linked to each of the user's production groups.
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvProdGroupProductTbl : public CProdGroupIdTable, public CTableSingleton<CKvProdGroupProductTbl>
{
public:
    /// The products of the groups, each once, ascending, with their names.
    void UnionGroupProducts(const std::vector<int32_t>& groupIds, std::vector<const wxString*>& names,
            std::vector<int32_t>& ids) const
    {
        Union(groupIds, *CAoProductsTbl::Instance(), names, ids);
    }
};
