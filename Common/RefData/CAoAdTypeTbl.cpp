/*
 * Resolves an ad type in two steps: its own row gives a definition id, and the definition table
 * turns that into a width unit type or a column definition id. An unknown ad type carries on as
 * definition 0.
 */
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/RefData/CAoAdTypeDefinitionTbl.h"
#include "Common/RefData/CAoColumnDefTbl.h"

int32_t CAoAdTypeTbl::LookupValue(int32_t id) const
{
    const CNamedNumberRow* row = Find(id);
    return row ? row->number : 0;
}

bool CAoAdTypeTbl::HasAdWidthUnitType(int32_t id) const
{
    return CAoAdTypeDefinitionTbl::Instance()->GetWidthUnitType(LookupValue(id)) != 0;
}

void CAoAdTypeTbl::GetAdSize(int32_t id, float& columnWidth, float& gutterWidth, int32_t& unit) const
{
    const int32_t columnDefId = CAoAdTypeDefinitionTbl::Instance()->GetColumnDefId(LookupValue(id));
    CAoColumnDefTbl::Instance()->GetColumnDef(columnDefId, columnWidth, gutterWidth, unit);
}
