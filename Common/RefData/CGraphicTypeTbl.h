#pragma once
/// Graphic types of components (KV_GraphicType): file extension and asset flag.
#include "Common/RefData/CGraphicTypeRow.h"
#include "Common/RefData/CRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CGraphicTypeTbl : public CRecordTable<CGraphicTypeRow>, public CTableSingleton<CGraphicTypeTbl>
{
public:
    /// The file extension of a type.
    const wxString* GetName(int32_t id) const override
    {
        const CGraphicTypeRow* row = Find(id);
        return row ? &row->extension : nullptr;
    }
    /// The extension, with the asset flag written; null (flag untouched) when absent.
    const wxString* GetExtension(int32_t id, bool& isAsset) const
    {
        const CGraphicTypeRow* row = Find(id);
        if (!row)
            return nullptr;
        isAsset = row->isAsset;
        return &row->extension;
    }
    /// The id of the first type (by id) with this extension in any case;
    /// -1 when none. The flag reads true unless a type was found.
    int32_t FindByExtension(const wxString& extension, bool& isAsset) const
    {
        isAsset = true;
        for (const auto& [id, row] : Rows())
            if (SameName(row.extension, extension))
            {
                isAsset = row.isAsset;
                return id;
            }
        return -1;
    }
};
