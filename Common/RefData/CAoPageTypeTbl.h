#pragma once
/// Page types (AOPAGETYPE) with their margins, and whether the database has
/// the double-truck gutter column.
#include "Common/RefData/CPageTypeRow.h"
#include "Common/RefData/CRecordTable.h"
#include "Common/RefData/CTableSingleton.h"
#include "Common/Text/LengthUnits.h"

class CAoPageTypeTbl : public CRecordTable<CPageTypeRow>, public CTableSingleton<CAoPageTypeTbl>
{
public:
    /// Set at load time: the page type's gutter comes from the database.
    bool m_bHasDoubleTruckGutter = false;

    void Clear() override
    {
        CRecordTable<CPageTypeRow>::Clear();
        m_bHasDoubleTruckGutter = false;
    }
    /// Copies unit, page, trim and bleed margins; `info` untouched when absent.
    void GetPageTypeInfo(int32_t id, CBleedMarginInfo& info) const
    {
        const CPageTypeRow* row = Find(id);
        if (!row)
            return;
        info = *row;
    }
    /// The page type's double-truck gutter in twips; 0 when absent.
    float GetDoubleTruckGutter(int32_t id) const
    {
        const CPageTypeRow* row = Find(id);
        return row ? UnitCodeToTwips(row->doubleTruckGutter, row->unitCode) : 0.0f;
    }
};
