#pragma once
/// Column definitions of the ad grid (AOCOLUMNDEF).
#include "Common/RefData/CColumnDefRow.h"
#include "Common/RefData/CRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoColumnDefTbl : public CRecordTable<CColumnDefRow>, public CTableSingleton<CAoColumnDefTbl>
{
public:
    /// Column width, gutter width and unit; 0.0, 0.0 and 0 when absent.
    void GetColumnDef(int32_t id, float& columnWidth, float& gutterWidth, int32_t& unit) const
    {
        const CColumnDefRow* row = Find(id);
        columnWidth = row ? row->columnWidth : 0.0f;
        gutterWidth = row ? row->gutterWidth : 0.0f;
        unit = row ? row->unitMeasure : 0;
    }
};
