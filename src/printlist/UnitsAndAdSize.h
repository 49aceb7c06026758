#pragma once
/// The size in points that the layout applications get; the unit
/// conversions it rests on are the shared ones.
#include "Common/Text/LengthUnits.h"
#include "Common/Text/ResizeComments.h"

class CPrintAdSearch;

/// The row's size in points. The width comes from the ad type's column
/// definition for an ad when the current production group uses column
/// definitions, else from the stored width; the depth is the stored depth.
void GetAdSizePoints(const CPrintAdSearch& row, double& width, double& depth);
