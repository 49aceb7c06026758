#pragma once
/// The placements linked to each of the user's production groups.
#include "Common/RefData/CAoPlacementsTbl.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvProdGroupPlacementTbl : public CProdGroupIdTable, public CTableSingleton<CKvProdGroupPlacementTbl>
{
public:
    /// The placements of the groups, each once, ascending, with their names.
    void UnionGroupPlacements(const std::vector<int32_t>& groupIds, std::vector<const wxString*>& names,
            std::vector<int32_t>& ids) const
    {
        Union(groupIds, *CAoPlacementsTbl::Instance(), names, ids);
    }
};
