#pragma once
/// Order roles of customers (AOORDERROLES).
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoOrderRolesTbl : public CNameTable, public CTableSingleton<CAoOrderRolesTbl>
{
};
