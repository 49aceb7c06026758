/*
 * Holds component statuses by id, each with a name, a description and red, green and blue values.
 */
#pragma once
/// Component statuses (KV_COMPONENTSTATUS) with their colours.
#include "Common/RefData/CComponentStatusRow.h"
#include "Common/RefData/CNamedRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKVComponentStatusTbl : public CNamedRecordTable<CComponentStatusRow>,
                              public CTableSingleton<CKVComponentStatusTbl>
{
};
