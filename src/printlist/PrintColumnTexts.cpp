// The texts of a print row's fields as the user sees them, and its two size texts.
#include "src/printlist/CPrintAdController.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CAoEditionsTbl.h"
#include "Common/RefData/CAoPageTypeTbl.h"
#include "Common/RefData/CAoPlacementsTbl.h"
#include "Common/RefData/CAoPreprintColorsTbl.h"
#include "Common/RefData/CAoPreprintTypeTbl.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CAoZonesTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "src/dblayer/NamedSelects.h"
#include "src/printlist/PrintListTexts.h"
#include "src/printlist/UnitsAndAdSize.h"
#include "platform/WallTime.h"

#include <cmath>
#include <optional>

namespace
{
// The locale's date without a time. Start and end dates use it, while the deadline and the
// creation date go through DateTimeText.
wxString DateText(const wxDateTime& date)
{
    return WallTime::Format(date, "%x");
}

wxString DateTimeText(const wxDateTime& date)
{
    return WallTime::Format(date, "%c");
}

/// Four decimals, cut to the user's decimals.
wxString Formatted(double value)
{
    wxString text;
    DoubleToString4(text, value);
    return TruncateToDecimalPos(text, 0);
}

// Zero stays exactly 0 without a conversion; 1440 twips give 1 for inches. The cast to float keeps
// about seven significant digits.
double InUnit(double twips, const std::string& unit)
{
    return twips == 0 ? 0 : ConvertTwipsToUnit(static_cast<float>(twips), unit);
}
}  // namespace

// A table that is not there and an id the table does not know both give an empty text, so the cell
// stays blank.
wxString TableName(const ACorvexTable* table, int32_t id)
{
    const wxString* name = table ? table->GetName(id) : nullptr;
    return name ? *name : wxString();
}

// Preprints have a type table of their own, so the same id can stand for different names; the
// row's kind must choose the table.
wxString AdTypeName(const CPrintAdSearch& row)
{
    return row.m_bPreprint ? TableName(CAoPreprintTypeTbl::Instance(), row.m_nAdTypeId)
                           : TableName(CAoAdTypeTbl::Instance(), row.m_nAdTypeId);
}

// Colours are split by kind in the same way as the types in AdTypeName.
wxString ColourName(const CPrintAdSearch& row)
{
    return row.m_bPreprint ? TableName(CAoPreprintColorsTbl::Instance(), row.m_nColorId)
                           : TableName(CAoColorsTbl::Instance(), row.m_nColorId);
}

wxString UserLoginName(int32_t userId)
{
    return TableName(CUsrUsersTbl::Instance(), userId);
}

wxString UserFullName(int32_t userId)
{
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    return users ? users->GetFullName(userId) : wxString();
}

// The field id is a PrintAdField value, and PrintCell is what turns a list column id into one. A
// row outside the list or an unknown field gives an empty text, which the actions rely on when
// they pass row numbers of their own.
wxString CPrintAdController::GetColumnText(int32_t i, int32_t fieldId) const
{
    if (!IsInside(i))
        return wxString();
    const CPrintAdSearch& row = GetRow(i);
    switch (fieldId)
    {
    case PrintAdField::AdChanges: return DecimalText(row.m_nAdChanges);
    case PrintAdField::AdNumber: return row.m_strAdNumber;
    case PrintAdField::StartDate: return DateText(row.m_dtStart);
    case PrintAdField::EndDate: return DateText(row.m_dtEnd);
    case PrintAdField::AdType: return AdTypeName(row);
    // The separator stands even when both names are empty, so without a user table the text is a
    // bare " - ".
    case PrintAdField::AssignedTo: return UserLoginName(row.m_nAssignedToId) + " - " + UserFullName(row.m_nAssignedToId);
    case PrintAdField::Status: return TableName(CAoAdProdStatusTbl::Instance(), row.m_nStatusId);
    case PrintAdField::Product: return TableName(CAoProductsTbl::Instance(), row.m_nProductId);
    case PrintAdField::ProdComments: return row.m_strProdComments;
    case PrintAdField::Colour: return ColourName(row);
    case PrintAdField::CustomerNumber: return row.m_strCustomerNumber;
    case PrintAdField::Revision: return row.m_strRevision;
    case PrintAdField::Customer: return row.m_strCustomerName;
    case PrintAdField::Deadline: return DateTimeText(row.m_dtDeadline);
    case PrintAdField::Edition: return TableName(CAoEditionsTbl::Instance(), row.m_nEditionId);
    case PrintAdField::Zone: return TableName(CAoZonesTbl::Instance(), row.m_nZoneId);
    case PrintAdField::Order: return row.m_strOrderNumber;
    case PrintAdField::LockedBy: return UserFullName(row.m_nLockedById);
    case PrintAdField::BookingStatus: return TableName(CAoAdOrderStatusTbl::Instance(), row.m_nOrderStatusId);
    case PrintAdField::ProductionSize: return GetSizeText(row);
    case PrintAdField::BookedSize: return GetBookedSizeText(row);
    case PrintAdField::PickupNumber: return row.m_strPickupNumber;
    case PrintAdField::JointAdNumber: return row.m_strJointAdNumber;
    case PrintAdField::Placement: return TableName(CAoPlacementsTbl::Instance(), row.m_nPlacementId);
    case PrintAdField::SalesRep: return UserFullName(row.m_nSalesRepId);
    case PrintAdField::ProdMethod: return TableName(CAoProdMethodTbl::Instance(), row.m_nProdMethodId);
    case PrintAdField::ProdGroupId: return DecimalText(row.m_nProdGroupId);
    // AdIdText puts this text into SQL, so it must stay a plain number without grouping or a
    // label.
    case PrintAdField::AdId: return DecimalText(row.m_nAdId);
    case PrintAdField::OrderId: return DecimalText(row.m_nOrderId);
    case PrintAdField::OutsideUserGroups: return row.m_bOutsideUserGroups ? "1" : "0";
    case PrintAdField::Complexity: return TableName(CKVProductionComplexityTbl::Instance(), row.m_nComplexityId);
    case PrintAdField::Sides: return DecimalText(row.m_nSides);
    case PrintAdField::CustomerAlias: return row.m_strCustomerAlias;
    case PrintAdField::AccountId: return DecimalText(row.m_nAccountId);
    case PrintAdField::Created: return DateTimeText(row.m_dtCreated);
    default: return wxString();
    }
}

std::optional<int32_t> CPrintAdController::PageTypeIdOf(int32_t adId) const
{
    // An entry counts as known even when it holds no value. Testing the iterator and not the value
    // is what keeps a failed read from being repeated for each paint.
    const auto known = m_pageTypeIds.find(adId);
    if (known != m_pageTypeIds.end())
        return known->second;
    const std::optional<int32_t> id = GetAdPageTypeId(DecimalText(adId));
    m_pageTypeIds.emplace(adId, id);
    return id;
}

// Keeps apart "no gutter to add", which is 0, and "not known", which is no value. The size texts
// go blank for the second, since a width that lacks its gutter would look like a real size.
std::optional<double> CPrintAdController::DoubleTruckGutter(const CPrintAdSearch& row) const
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!row.m_bDoubleTruck || !prefs || !prefs->IsAddDblTruckGutterOn())
        return 0.0;
    const CAoPageTypeTbl* pages = CAoPageTypeTbl::Instance();
    if (!pages)
        return 0.0;
    // Looked up only after the tests above, so an ad that is not a double truck costs no page type
    // read. The gutter returned is in twips, like the widths it is added to.
    const std::optional<int32_t> pageType = PageTypeIdOf(row.m_nAdId);
    if (!pageType)
        return std::nullopt;
    return pages->GetDoubleTruckGutter(*pageType);
}

wxString CPrintAdController::GetAssignedUserFullName(int32_t i) const
{
    // Expects a row of the list; the range test that GetColumnText makes is not made here.
    return UserFullName(GetRow(i).m_nAssignedToId);
}

wxString CPrintAdController::GetSizeText(const CPrintAdSearch& row) const
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    // A size that could not be read shows none, as a page type not read does.
    if (!prefs || row.ProducedSizeUnread())
        return wxString();
    // Painted rows come in any order, also while a command's box is open.
    const CProdGroupKeeper keepGroup;
    // The rounding, unit, gutter and column settings below are read for this row's group. The
    // keeper has to be declared before this call, so that it meets the group that was current
    // until now.
    prefs->SelectProdGroup(row.m_nProdGroupId);
    const int roundMm = prefs->Int(CReadPrefs::PrefsRoundMM);
    const std::string unit = prefs->GetDepthUnits().ToStdString();
    const std::optional<double> knownGutter = DoubleTruckGutter(row);
    if (!knownGutter)
        return wxString();
    const double gutter = *knownGutter;

    wxString width;
    const CAoAdTypeTbl* types = CAoAdTypeTbl::Instance();
    if (row.m_bPreprint)
    {
        // A preprint's width is shown as stored, with no gutter added.
        width = Formatted(InUnit(row.m_dProducedWidth, unit));
    }
    else if (types && types->HasAdWidthUnitType(row.m_nAdTypeId))
    {
        width = Formatted(InUnit(row.m_dProducedWidth + gutter, unit));
    }
    else
    {
        // From here on the width is counted in columns. The zeros stay when there is no type
        // table, and the count then comes out as 0 or as the stored column number.
        float columnWidth = 0.0f;
        float gutterWidth = 0.0f;
        int32_t unitCode = 0;
        if (types)
            types->GetAdSize(row.m_nAdTypeId, columnWidth, gutterWidth, unitCode);
        // One column and the gap between two columns, both in twips, so that they can be set
        // against the produced width.
        const double c = UnitCodeToTwips(columnWidth, unitCode);
        const double g = UnitCodeToTwips(gutterWidth, unitCode);
        // A column ad type without a grid has nothing to count columns by:
        // its width shows as 0 rather than a quotient by zero.
        const auto inColumns = [&](double twips) { return c + g == 0 ? 0.0 : RoundToDecimals(twips / (c + g), 4); };
        // With column definitions on, the stored count is shown cut to a whole number, so 2.75
        // shows as 2. A double truck with its gutter is turned into twips and counted again: for c
        // 2000, g 200, 4 columns and a gutter of 440, (8800 + 440) / 2200 gives 4.2.
        if (prefs->IsUseColDefOn())
        {
            if (row.m_bDoubleTruck && prefs->IsAddDblTruckGutterOn())
                width = Formatted(inColumns(row.m_dColumns * (c + g) + gutter));
            else
                width = DecimalText(static_cast<int32_t>(std::trunc(row.m_dColumns)));
        }
        else
        {
            // A width of n columns holds only n - 1 gaps, so one more gap is added before
            // dividing. With c 2000 and g 200, three columns are 6400 twips wide, and 6600 / 2200
            // gives 3.
            width = Formatted(inColumns(row.m_dProducedWidth + gutter + g));
        }
    }

    double depth = InUnit(row.m_dProducedDepth, unit);
    // Has to come before Formatted, which only cuts decimals: with roundMm 0 a depth of 99.7
    // becomes 100 here, where cutting to whole numbers would leave 99.
    if (unit == "Millimeters")
        depth = RoundToDecimals(depth, roundMm);
    // The suffix belongs to the depth; for an ad sized in columns, the number before the "x" is a
    // count of columns.
    return width + " x " + Formatted(depth) + GetUnitSuffix(unit);
}

std::optional<wxString> CPrintAdController::SizeTextAskingAgain(const CPrintAdSearch& row) const
{
    // The list keeps a failed read so as not to ask on every paint; what
    // goes out asks again rather than send the blank that failure left.
    if (const auto known = m_pageTypeIds.find(row.m_nAdId); known != m_pageTypeIds.end() && !known->second)
        m_pageTypeIds.erase(known);
    // This call may fill m_pageTypeIds again, and the test below reads what it left. An entry
    // without a value means that the second read failed too; no entry means the page type was not
    // needed. An empty text can still come back, for instance for a produced size that was not
    // read.
    const wxString text = GetSizeText(row);
    if (const auto now = m_pageTypeIds.find(row.m_nAdId); now != m_pageTypeIds.end() && !now->second)
        return std::nullopt;
    return text;
}

wxString CPrintAdController::GetBookedSizeText(const CPrintAdSearch& row) const
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    // A booked width of 0 or less counts as no booked size and shows blank instead of "0 x 0";
    // preprints show none either.
    if (!prefs || row.m_dBookedWidth <= 0 || row.m_bPreprint || row.m_bBookedSizeUnread)
        return wxString();
    // As the production size: the row's own group, whichever is current.
    const CProdGroupKeeper keepGroup;
    prefs->SelectProdGroup(row.m_nProdGroupId);
    const int roundMm = prefs->Int(CReadPrefs::PrefsRoundMM);
    const std::string unit = prefs->GetDepthUnits().ToStdString();
    const std::optional<double> gutter = DoubleTruckGutter(row);
    if (!gutter)
        return wxString();
    // Both parts are twips and are added before the conversion: 2880 with a gutter of 720 gives
    // 2.5 inches. Unlike the production size, the booked width is not counted in columns.
    const double w = row.m_dBookedWidth + *gutter;
    // Millimetres are rounded to the user's setting, other units to four decimals, which Formatted
    // then cuts for display.
    const int k = unit == "Millimeters" ? roundMm : 4;
    const double width = RoundToDecimals(ConvertTwipsToUnit(static_cast<float>(w), unit), k);
    const double depth = RoundToDecimals(ConvertTwipsToUnit(static_cast<float>(row.m_dBookedDepth), unit), k);
    return Formatted(width) + " x " + Formatted(depth) + GetUnitSuffix(unit);
}
