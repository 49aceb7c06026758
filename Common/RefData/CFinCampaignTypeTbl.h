/*
 * Supplies campaign type names to CKvProdGroupCampaignTypeTbl, which drops linked ids not found
 * here.
 */
#pragma once
/// Internet campaign types (CFINCAMPAIGNTYPE).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CFinCampaignTypeTbl : public CNameTable, public CTableSingleton<CFinCampaignTypeTbl>
{
};
