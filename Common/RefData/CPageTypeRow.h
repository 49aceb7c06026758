#pragma once
/// The margins of one page type (database values as the load delivers them).
#include <cstdint>

struct CPageTypeRow
{
    int32_t unitMeasure = 0;
    float topMargin = 0.0f;
    float bottomMargin = 0.0f;
    float leftMargin = 0.0f;
    float rightMargin = 0.0f;
    float topTrim = 0.0f;
    float bottomTrim = 0.0f;
    float leftTrim = 0.0f;
    float rightTrim = 0.0f;
    float topBleed = 0.0f;
    float bottomBleed = 0.0f;
    float leftBleed = 0.0f;
    float rightBleed = 0.0f;
    float doubleTruckGutter = 0.0f;
};
