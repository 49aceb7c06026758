#pragma once
/// The margins of one page type (database values as the load delivers them):
/// the margin record the dialogs use, plus the double-truck gutter.
#include "Common/RefData/CBleedMarginInfo.h"

struct CPageTypeRow : CBleedMarginInfo
{
    float doubleTruckGutter = 0.0f;
};
