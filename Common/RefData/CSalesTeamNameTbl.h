#pragma once
/// Sales teams (SALESTEAMNAME).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CSalesTeamNameTbl : public CNameTable, public CTableSingleton<CSalesTeamNameTbl>
{
public:
    /// Appends copies of every name and the ids, by ascending id.
    void GetNamesAndIds(std::vector<wxString>& names, std::vector<int32_t>& ids) const
    {
        for (const auto& [id, name] : Rows())
        {
            names.push_back(name);
            ids.push_back(id);
        }
    }
};
