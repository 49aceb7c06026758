/*
 * Gives the width and height of an internet unit type by id, beside the inherited name look-ups.
 */
#pragma once
/// Internet unit types (CFINUNITTYPE) with their sizes.
#include "Common/RefData/CFinUnitTypeRow.h"
#include "Common/RefData/CNamedRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CFinUnitTypeTbl : public CNamedRecordTable<CFinUnitTypeRow>, public CTableSingleton<CFinUnitTypeTbl>
{
public:
    /// 0 when absent.
    int32_t GetWidth(int32_t id) const
    {
        // A result of 0 can mean either that the id has no row or that its stored width is 0.
        const CFinUnitTypeRow* row = Find(id);
        return row ? row->width : 0;
    }
    /// 0 when absent.
    int32_t GetHeight(int32_t id) const
    {
        const CFinUnitTypeRow* row = Find(id);
        return row ? row->height : 0;
    }
};
