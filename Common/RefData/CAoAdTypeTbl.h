#pragma once
/// Ad types (AOADTYPE) with the id of their definition, and the ad grid the
/// definition leads to.
#include "Common/RefData/CNamedNumberRow.h"
#include "Common/RefData/CNamedRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoAdTypeTbl : public CNamedRecordTable<CNamedNumberRow>, public CTableSingleton<CAoAdTypeTbl>
{
public:
    /// The ad type's template (definition) id; 0 when absent.
    int32_t LookupValue(int32_t id) const;
    /// True when the ad type's definition has a non-zero width unit type.
    bool HasAdWidthUnitType(int32_t id) const;
    /// Column width, gutter width and unit of the ad type's grid, always
    /// written (0.0, 0.0 and 0 along a missing step).
    void GetAdSize(int32_t id, float& columnWidth, float& gutterWidth, int32_t& unit) const;
};
