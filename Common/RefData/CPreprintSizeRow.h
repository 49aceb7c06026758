#pragma once
/// The size of a preprint type.
#include <cstdint>

struct CPreprintSizeRow
{
    double height = 0.0;
    double width = 0.0;
};
