#pragma once
/// The ad types linked to each of the user's production groups.
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvProdGroupAdTypeTbl : public CProdGroupIdTable, public CTableSingleton<CKvProdGroupAdTypeTbl>
{
public:
    /// The ad types of the groups, each once, ascending, with their names.
    void UnionGroupAdTypes(const std::vector<int32_t>& groupIds, std::vector<const wxString*>& names,
            std::vector<int32_t>& ids) const
    {
        Union(groupIds, *CAoAdTypeTbl::Instance(), names, ids);
    }
};
