#include "src/printlist/UnitsAndAdSize.h"

#include "Common/Db/CPrintAdSearch.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdTypeTbl.h"

void GetAdSizePoints(const CPrintAdSearch& row, double& width, double& depth)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const bool useColumnDefinition = prefs && prefs->IsUseColDefOn();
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
        if (types && types->HasAdWidthUnitType(row.m_nAdTypeId))
            w = row.m_dProducedWidth / 20.0;
        else
            w = columns * columnWidth + columns * gutterWidth - gutterWidth;
        width = UnitCodeToTwips(w, unit);
    }
    depth = row.m_dProducedDepth;
    width /= 20.0;
    depth /= 20.0;
}
