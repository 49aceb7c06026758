#pragma once
/// The grid of an ad type definition.
#include <cstdint>

struct CAdTypeDefinitionRow
{
    int32_t widthUnitType = 0;
    int32_t columnDefId = 0;
};
