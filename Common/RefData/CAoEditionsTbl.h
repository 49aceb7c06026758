/*
 * Maps edition ids to names and back through the inherited CNameTable.
 */
#pragma once
/// Editions (AoEditions).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoEditionsTbl : public CNameTable, public CTableSingleton<CAoEditionsTbl>
{
};
