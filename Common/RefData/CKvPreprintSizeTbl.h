#pragma once
/// Sizes of the preprint types (KV_PREPRINTSIZE), keyed by preprint type id.
#include "Common/RefData/CPreprintSizeRow.h"
#include "Common/RefData/CRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKvPreprintSizeTbl : public CRecordTable<CPreprintSizeRow>, public CTableSingleton<CKvPreprintSizeTbl>
{
public:
    /// Height and width of the type; both untouched when absent.
    void GetSize(int32_t preprintTypeId, double& height, double& width) const
    {
        if (const CPreprintSizeRow* row = Find(preprintTypeId))
        {
            height = row->height;
            width = row->width;
        }
    }
};
