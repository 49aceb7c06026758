#pragma once
/// The internet campaign types linked to each of the user's production groups.
#include "Common/RefData/CFinCampaignTypeTbl.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvProdGroupCampaignTypeTbl : public CProdGroupIdTable, public CTableSingleton<CKvProdGroupCampaignTypeTbl>
{
public:
    /// The internet campaign types of the groups, each once, ascending, with their names.
    void UnionGroupCampaignTypes(const std::vector<int32_t>& groupIds, std::vector<const wxString*>& names,
            std::vector<int32_t>& ids) const
    {
        Union(groupIds, *CFinCampaignTypeTbl::Instance(), names, ids);
    }
};
