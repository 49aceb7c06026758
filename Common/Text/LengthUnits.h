#pragma once
/// Lengths are stored in twips (1440 per inch). These convert the three ways
/// a unit is named (the user's unit name, a table's unit code, the internal
/// unit index) to twips and back, and give the suffix shown behind a size.
#include <string>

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
/// Twips in the named unit: "Inches", "Millimeters", "Centimeters", "Picas",
/// "Points", "Twips" (exact case); any other name counts as inches. Worked
/// out in extended precision, returned in single.
float ConvertTwipsToUnit(float twips, const std::string& unitName);
/// "''", " mm", " cm", " Picas", " Points", " Twips"; empty for any other name.
std::string GetUnitSuffix(const std::string& unitName);
