/*
 * Maps campaign category ids to names and back through the inherited CNameTable.
 */
#pragma once
/// Internet campaign categories (CFINCAMPAIGNCATEGORY).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CFinCampaignCategoryTbl : public CNameTable, public CTableSingleton<CFinCampaignCategoryTbl>
{
};
