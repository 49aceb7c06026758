#include "Common/Text/LengthUnits.h"

namespace
{
/// Every conversion is worked in double and rounded once to the caller's type.
double TwipsOf(double value, int unitIndex)
{
    switch (unitIndex)
    {
    case 0: return value * 1440.0;
    case 1: return value / 25.4 * 1440.0;
    case 2: return value / 2.54 * 1440.0;
    case 3: return value / 6.0 * 1440.0;
    case 4: return value / 72.0 * 1440.0;
    default: return value;
    }
}

int IndexOfUnitCode(int unitCode)
{
    switch (unitCode)
    {
    case 1: return 2;
    case 2: return 0;
    case 5: return 4;
    case 6: return 3;
    case 7: return 1;
    default: return 5;
    }
}

int IndexOfUnitName(const std::string& name)
{
    if (name == "Millimeters")
        return 1;
    if (name == "Centimeters")
        return 2;
    if (name == "Picas")
        return 3;
    if (name == "Points")
        return 4;
    if (name == "Twips")
        return 5;
    return 0;
}
}  // namespace

float ConvertToTwips(float value, int unitIndex)
{
    return static_cast<float>(TwipsOf(value, unitIndex));
}

double ConvertToTwips(double value, int unitIndex)
{
    return TwipsOf(value, unitIndex);
}

float UnitCodeToTwips(float value, int unitCode)
{
    return ConvertToTwips(value, IndexOfUnitCode(unitCode));
}

double UnitCodeToTwips(double value, int unitCode)
{
    return ConvertToTwips(value, IndexOfUnitCode(unitCode));
}

float UnitNameToTwips(float value, std::string unitName)
{
    return ConvertToTwips(value, IndexOfUnitName(unitName));
}

float ConvertTwipsToUnit(float twips, const std::string& unitName)
{
    const long double t = twips;
    long double value;
    if (unitName == "Millimeters")
        value = t * 25.4L / 1440.0L;
    else if (unitName == "Centimeters")
        value = t * 2.54L / 1440.0L;
    else if (unitName == "Picas")
        value = t * 6.0L / 1440.0L;
    else if (unitName == "Points")
        value = t * 72.0L / 1440.0L;
    else if (unitName == "Twips")
        value = t;
    else
        value = t / 1440.0L;
    return static_cast<float>(value);
}

std::string GetUnitSuffix(const std::string& unitName)
{
    if (unitName == "Inches")
        return "''";
    if (unitName == "Millimeters")
        return " mm";
    if (unitName == "Centimeters")
        return " cm";
    if (unitName == "Picas")
        return " Picas";
    if (unitName == "Points")
        return " Points";
    if (unitName == "Twips")
        return " Twips";
    return std::string();
}
