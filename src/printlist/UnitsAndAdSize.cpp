#include "src/printlist/UnitsAndAdSize.h"

#include "Common/Db/CPrintAdSearch.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdTypeTbl.h"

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

void GetAdSizePoints(const CPrintAdSearch& row, double& width, double& depth)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const bool useColumnDefinition = prefs && prefs->IsPrefsIsUseColDefOn();
    if (!useColumnDefinition || row.m_bPreprint)
    {
        width = row.m_dProducedWidth;
    }
    else
    {
        float columnWidth = 0.0f;
        float gutterWidth = 0.0f;
        int32_t unit = -1;
        const CAoAdTypeTbl* types = CAoAdTypeTbl::Instance();
        if (types)
            types->GetAdSize(row.m_nAdTypeId, columnWidth, gutterWidth, unit);
        const double columns = row.m_dColumns == 0 ? 1.0 : row.m_dColumns;
        double w;
        if (types && types->HasAdSize(row.m_nAdTypeId))
            w = row.m_dProducedWidth / 20.0;
        else
            w = columns * columnWidth + columns * gutterWidth - gutterWidth;
        width = UnitCodeToTwips(w, unit);
    }
    depth = row.m_dProducedDepth;
    width /= 20.0;
    depth /= 20.0;
}
