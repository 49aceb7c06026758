#pragma once
/// Lengths are stored in twips (1440 per inch). These convert the three ways
/// a unit is named (the user's unit name, an ad type's unit code, the
/// internal unit index) to twips and back, give the suffix shown behind a
/// size, and work out the size in points that the layout applications get.
#include "Common/Text/ResizeComments.h"

#include <string>

class CPrintAdSearch;

/// Internal unit index: 0 inches, 1 millimetres, 2 centimetres, 3 picas,
/// 4 points; any other index leaves the value as it is.
float ConvertToTwips(float value, int unitIndex);
double ConvertToTwips(double value, int unitIndex);
/// Unit code of a column definition: 1 cm, 2 inches, 5 points, 6 picas,
/// 7 mm; any other code leaves the value as it is.
float UnitCodeToTwips(float value, int unitCode);
double UnitCodeToTwips(double value, int unitCode);
/// The user's unit name ("Inches", "Millimeters", "Centimeters", "Picas",
/// "Points", "Twips"), compared exactly; any other name counts as inches.
float UnitNameToTwips(float value, std::string unitName);
/// "''", " mm", " cm", " Picas", " Points", " Twips"; empty for any other name.
std::string GetUnitSuffix(const std::string& unitName);

/// The row's size in points. The width comes from the ad type's column
/// definition for an ad when the current production group uses column
/// definitions, else from the stored width; the depth is the stored depth.
void GetAdSizePoints(const CPrintAdSearch& row, double& width, double& depth);
