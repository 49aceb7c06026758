#pragma once
/// One preprint type with its bleeds and trims as the database stores them.
#include <wx/string.h>
#include <cstdint>

struct CPreprintTypeRow
{
    wxString name;
    float topBleed = 0.0f;
    float bottomBleed = 0.0f;
    float leftBleed = 0.0f;
    float rightBleed = 0.0f;
    float topTrim = 0.0f;
    float bottomTrim = 0.0f;
    float leftTrim = 0.0f;
    float rightTrim = 0.0f;
    int32_t unitMeasure = 0;
    int32_t preprintTypeId = 0;
};
