#pragma once
/// Production complexities (KV_PRODUCTIONCOMPLEXITY).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKVProductionComplexityTbl : public CNameTable, public CTableSingleton<CKVProductionComplexityTbl>
{
public:
    /// Appends every name, by ascending id.
    void GetAllNames(std::vector<const wxString*>& names) const
    {
        for (const auto& [id, name] : Rows())
            names.push_back(&name);
    }
};
