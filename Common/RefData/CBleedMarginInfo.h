#pragma once
/// Margins of a page type or preprint type as the bleed and size dialogs use
/// them: unit code, then page, trim and bleed margins (top, bottom, left, right).
#include <cstdint>

struct CBleedMarginInfo
{
    int32_t unitCode = 0;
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
};
