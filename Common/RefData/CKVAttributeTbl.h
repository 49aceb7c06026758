/*
 * Maps component attribute ids to names and back through CNameTable.
 */
#pragma once
/// Component attributes (KV_ATTRIBUTE).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKVAttributeTbl : public CNameTable, public CTableSingleton<CKVAttributeTbl>
{
};
