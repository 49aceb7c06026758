#pragma once
/// One column definition of the ad grid.
#include <cstdint>

struct CColumnDefRow
{
    float columnWidth = 0.0f;
    float gutterWidth = 0.0f;
    int32_t unitMeasure = 0;
};
