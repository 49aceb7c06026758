#pragma once
/// Ad colours (AOCOLORS) with their colour counts.
#include "Common/RefData/CNamedNumberRow.h"
#include "Common/RefData/CNamedRecordTable.h"
#include "Common/RefData/CTableSingleton.h"
#include <string>

class CAoColorsTbl : public CNamedRecordTable<CNamedNumberRow>, public CTableSingleton<CAoColorsTbl>
{
public:
    /// The colour count; 0 when absent.
    int32_t LookupValue(int32_t id) const
    {
        const CNamedNumberRow* row = Find(id);
        return row ? row->number : 0;
    }
    /// The ids of the black-and-white colours (count 0) for an IN clause,
    /// "(2,5)"; empty when there are none.
    std::string GetNoColourIdList() const
    {
        std::string text;
        for (const auto& [id, row] : Rows())
            if (row.number == 0)
                text += (text.empty() ? "(" : ",") + std::to_string(id);
        return text.empty() ? text : text + ")";
    }
};
