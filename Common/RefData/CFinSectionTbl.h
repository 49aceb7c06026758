/*
 * Maps internet section ids to names and back through CNameTable.
 */
#pragma once
/// Internet sections (CFINSECTION).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CFinSectionTbl : public CNameTable, public CTableSingleton<CFinSectionTbl>
{
};
