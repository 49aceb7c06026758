#pragma once
/// The ad positions linked to each of the user's production groups.
#include "Common/RefData/CAoPositionsTbl.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvProdGroupAdPositionTbl : public CProdGroupIdTable, public CTableSingleton<CKvProdGroupAdPositionTbl>
{
public:
    /// The ad positions of the groups, each once, ascending, with their names.
    void UnionGroupAdPositions(const std::vector<int32_t>& groupIds, std::vector<const wxString*>& names,
            std::vector<int32_t>& ids) const
    {
        Union(groupIds, *CAoPositionsTbl::Instance(), names, ids);
    }
};
