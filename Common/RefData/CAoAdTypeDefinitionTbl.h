#pragma once
/// Ad type definitions (AOADTYPEDEFINITION): width unit type and column grid.
#include "Common/RefData/CAdTypeDefinitionRow.h"
#include "Common/RefData/CRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoAdTypeDefinitionTbl : public CRecordTable<CAdTypeDefinitionRow>,
                               public CTableSingleton<CAoAdTypeDefinitionTbl>
{
public:
    /// 0 when the definition is absent.
    int32_t GetWidthUnitType(int32_t id) const
    {
        const CAdTypeDefinitionRow* row = Find(id);
        return row ? row->widthUnitType : 0;
    }
    /// 0 when the definition is absent.
    int32_t GetColumnDefId(int32_t id) const
    {
        const CAdTypeDefinitionRow* row = Find(id);
        return row ? row->columnDefId : 0;
    }
};
