#pragma once
/// Preprint types (AOPREPRINTTYPES) with their bleeds and trims.
#include "Common/RefData/CBleedMarginInfo.h"
#include "Common/RefData/CNamedRecordTable.h"
#include "Common/RefData/CPreprintTypeRow.h"
#include "Common/RefData/CTableSingleton.h"

class CAoPreprintTypeTbl : public CNamedRecordTable<CPreprintTypeRow>, public CTableSingleton<CAoPreprintTypeTbl>
{
public:
    /// Unit, trims and bleeds of the preprint type (page margins 0); `info`
    /// untouched when no row has this type id.
    void GetPreprintType(int32_t preprintTypeId, CBleedMarginInfo& info) const
    {
        for (const auto& [id, row] : Rows())
            if (row.preprintTypeId == preprintTypeId)
                Fill(row, info);
    }
    /// The same for the preprint type of this name (any case, same length).
    void GetPreprintTypeInfo(const wxString& name, CBleedMarginInfo& info) const
    {
        for (const auto& [id, row] : Rows())
            if (SameName(row.name, name))
                Fill(row, info);
    }

private:
    static void Fill(const CPreprintTypeRow& row, CBleedMarginInfo& info)
    {
        info.unitCode = row.unitMeasure;
        info.topMargin = info.bottomMargin = info.leftMargin = info.rightMargin = 0.0f;
        info.topTrim = row.topTrim;
        info.bottomTrim = row.bottomTrim;
        info.leftTrim = row.leftTrim;
        info.rightTrim = row.rightTrim;
        info.topBleed = row.topBleed;
        info.bottomBleed = row.bottomBleed;
        info.leftBleed = row.leftBleed;
        info.rightBleed = row.rightBleed;
    }
};
