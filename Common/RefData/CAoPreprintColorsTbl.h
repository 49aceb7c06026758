#pragma once
/// Preprint colours (AOPREPRINTCOLORS); the number is not loaded.
#include "Common/RefData/CNamedNumberRow.h"
#include "Common/RefData/CNamedRecordTable.h"
#include "Common/RefData/CTableSingleton.h"

class CAoPreprintColorsTbl : public CNamedRecordTable<CNamedNumberRow>, public CTableSingleton<CAoPreprintColorsTbl>
{
};
