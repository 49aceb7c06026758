/*
 * Fetches the bleed, page and trim margins of an ad or a preprint and turns them into display
 * text. The look-up's record carries its own unit code, which the formatting needs to convert the
 * values.
 */
#include "src/actions/BleedMargins.h"

#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CAoPageTypeTbl.h"
#include "Common/RefData/CAoPreprintTypeTbl.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/LengthUnits.h"
#include "src/dblayer/NamedSelects.h"

std::optional<CBleedMarginInfo> LookUpBleedMargins(const wxString& key, bool isPreprint)
{
    CBleedMarginInfo margins;
    if (isPreprint)
    {
        CAoPreprintTypeTbl::Instance()->GetPreprintTypeInfo(key, margins);
        return margins;
    }
    const std::optional<int32_t> pageType = GetAdPageTypeId(key);
    if (!pageType)
        return std::nullopt;
    CAoPageTypeTbl::Instance()->GetPageTypeInfo(*pageType, margins);
    return margins;
}

std::array<wxString, 12> BleedMarginTexts(const CBleedMarginInfo& m, const wxString& unitName)
{
    // This order is the order of the boxes: index 4, for example, is the top page margin.
    const float values[12] = {m.topBleed,  m.bottomBleed,  m.leftBleed,  m.rightBleed,
                              m.topMargin, m.bottomMargin, m.leftMargin, m.rightMargin,
                              m.topTrim,   m.bottomTrim,   m.leftTrim,   m.rightTrim};
    const std::string unit = unitName.ToStdString();
    std::array<wxString, 12> texts;
    for (size_t k = 0; k < texts.size(); ++k)
    {
        const float twips = UnitCodeToTwips(values[k], m.unitCode);
        wxString text;
        DoubleToString4(text, ConvertTwipsToUnit(twips, unit));
        // A converted 0.3175 is cut to 0.317, where rounding would give 0.318.
        texts[k] = TruncateDecimals(text, 3);
    }
    return texts;
}
