/*
 * Maps internet content type ids to names and back through CNameTable.
 */
#pragma once
/// Internet content types (CFINCONTENTTYPE).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CKV_CfIncontentTypeTbl : public CNameTable, public CTableSingleton<CKV_CfIncontentTypeTbl>
{
};
