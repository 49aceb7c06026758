/*
 * Does the arithmetic of the Resize Ad dialog and stores its result. FromSettings gathers the
 * unit, decimals and column sizes into a context that the other steps take; ComputeResizeStart
 * fills the boxes, the Edit functions answer each change of a box with texts for it and its
 * neighbour, and ComputeResizeOk turns the final texts into twips and an UPDATE.
 * StoreResizeOutcome then sends that statement if the stored size is still the one the dialog
 * started from. Lengths are twips inside and the user's unit in the boxes.
 */
#include "src/actions/ResizeCalc.h"

#include "Common/Db/ShownCopy.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/LengthUnits.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

#include <charconv>
#include <cmath>

namespace
{
constexpr int kMaxColumns = 50;
// Compared with the depth as typed, in the user's unit, before it becomes twips.
constexpr double kMaxDepth = 9999999.0;

wxString Format4(double value)
{
    wxString text;
    return DoubleToString4(text, value);
}

/// Writes a box's text only through the dialog, which skips an unchanged one.
ResizeBoxEdit CleanedOnly(wxString text, bool cut, int decimals)
{
    ResizeBoxEdit edit;
    edit.own = cut ? TruncateToDecimalPos(text, decimals) : text;
    return edit;
}
}  // namespace

ResizeMode ResizeContext::Mode() const
{
    // A width unit type on the ad type wins over the column definition setting, so the setting
    // matters for the other ad types alone.
    if (widthUnitType)
        return ResizeMode::FreeWidth;
    return useColumnDefinition ? ResizeMode::ColumnDefinition : ResizeMode::DerivedColumns;
}

double ResizeContext::ColumnTwips() const
{
    return UnitCodeToTwips(columnWidth, unitCode);
}

double ResizeContext::GutterTwips() const
{
    return UnitCodeToTwips(gutterWidth, unitCode);
}

ResizeContext ResizeContext::FromSettings(const wxString& adTypeId)
{
    ResizeContext context;
    if (const CReadPrefs* prefs = CReadPrefs::Instance())
    {
        const wxString unit = prefs->GetDepthUnits();
        context.unit = unit.ToStdString();
        context.decimals = unit == "Millimeters" ? prefs->Int(CReadPrefs::PrefsRoundMM)
                                                 : prefs->Int(CReadPrefs::DecimalPos);
        // The two settings default in opposite ways: column definition is on unless the text is
        // exactly "0", the double truck gutter is off unless it is exactly "1". An empty text
        // therefore gives on and off.
        context.useColumnDefinition = prefs->Text(CReadPrefs::PrefsIsUseColDef) != "0";
        context.addDoubleTruckGutter = prefs->Text(CReadPrefs::PrefsAddDblTruckGutterToSize) == "1";
    }
    // An id that is no whole number names no ad type: the sizes stay unset.
    int32_t id = 0;
    if (const CAoAdTypeTbl* types = CAoAdTypeTbl::Instance(); types && ParseDbInteger(adTypeId, id))
    {
        context.widthUnitType = types->HasAdWidthUnitType(id);
        types->GetAdSize(id, context.columnWidth, context.gutterWidth, context.unitCode);
    }
    return context;
}

// An inch is 1440 twips, so 25.4 millimetres, 2.54 centimetres, 6 picas and 72 points each give
// 1440. A null or any other unit name is taken as inches.
double ConvertUnitToTwips(double value, const char* unitName)
{
    const std::string unit = unitName ? unitName : "";
    if (unit == "Millimeters")
        return value / 25.4 * 1440;
    if (unit == "Centimeters")
        return value / 2.54 * 1440;
    if (unit == "Picas")
        return value / 6 * 1440;
    if (unit == "Points")
        return value / 72 * 1440;
    if (unit == "Twips")
        return value;
    return value * 1440;
}

wxString FormatResizeLength(double twips, const ResizeContext& context, bool cut)
{
    // Rounded before it is cut: the cut alone would turn a value just under its true figure, such
    // as 1.4999 for 1.5, into 1.49 at two decimals.
    const double value =
        RoundToDecimals(ConvertTwipsToUnit(static_cast<float>(twips), context.unit), context.decimals);
    const wxString text = Format4(static_cast<float>(value));
    return cut ? TruncateToDecimalPos(text, context.decimals) : text;
}

wxString WithFullStop(const wxString& text)
{
    // The user types the decimal separator of his language (a comma in many)
    // or the full stop the boxes show: both mean the same number.
    wxString out = text;
    out.Replace(",", ".");
    return out;
}

namespace
{
bool ReadTypedDecimal(const wxString& text, double& value)
{
    const std::string narrow = WithFullStop(text).ToStdString();
    if (narrow.empty())
        return false;
    double read = 0;
    // from_chars ignores the locale, hence the full stop put in first. The whole text must be
    // consumed: "12abc" fails, and so does "1,234.5", which has become "1.234.5", while "1,234"
    // reads as 1.234. On failure `value` is left untouched.
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), read);
    if (error != std::errc() || end != narrow.data() + narrow.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}
}  // namespace

// Gives 0 for text that is no number, so a caller that must tell that from a typed zero asks
// IsDecimalNumberText first.
double TypedDecimal(const wxString& text)
{
    double value = 0;
    return ReadTypedDecimal(text, value) ? value : 0.0;
}

bool IsDecimalNumberText(const wxString& text)
{
    double value = 0;
    return ReadTypedDecimal(text, value);
}

double ColumnsForWidth(double widthTwips, const ResizeContext& context)
{
    const double cw = context.ColumnTwips();
    const double gw = context.GutterTwips();
    // Without column sizes there is nothing to divide by, and the count is 0.
    if (cw + gw == 0)
        return 0;
    // N columns have N - 1 gutters between them, so one gutter is added to the width before
    // dividing. With columns of 2000 twips and gutters of 200, a width of 6400 gives 6600 / 2200 =
    // 3.
    return RoundToDecimals((widthTwips + gw) / (cw + gw), context.decimals);
}

ResizeStart ComputeResizeStart(double width, double depth, int columns, bool doubleTruck, double gutter,
                               const ResizeContext& context)
{
    ResizeStart start;
    start.mode = context.Mode();
    const bool gutterInSize = doubleTruck && context.addDoubleTruckGutter;
    const double cw = context.ColumnTwips();
    const double gw = context.GutterTwips();
    const int n = context.decimals;
    double w = width;
    switch (start.mode)
    {
    case ResizeMode::FreeWidth:
        start.columnsText = "1";
        if (gutterInSize)
            w += gutter;
        start.widthText = FormatResizeLength(w, context);
        break;
    case ResizeMode::ColumnDefinition:
        if (gutterInSize)
        {
            // The width is rebuilt from the column count and the row's own width is not used. With
            // 3 columns of 2000, gutters of 200 and a double truck gutter of 720 it is 6000 + 600
            // - 200 + 720 = 7120, which counts as 7320 / 2200, about 3.33 columns; the column box
            // can thus show a fraction here.
            w = columns * cw + columns * gw - gw + gutter;
            wxString text;
            start.columnsText = TruncateToDecimalPos(DoubleToString8(text, ColumnsForWidth(w, context)), n);
        }
        else
        {
            start.columnsText = wxString::Format("%d", columns);
            w = columns * cw + columns * gw - gw;
        }
        start.widthText = FormatResizeLength(w, context, false);
        start.widthBoxBefore = wxString();
        break;
    case ResizeMode::DerivedColumns:
        if (gutterInSize)
            w += gutter;
        // The test keeps an ad without width at 0 columns; the formula alone would give gutter /
        // (column + gutter), 200 / 2200 for instance.
        start.columnsText = TruncateToDecimalPos(Format4(w > 0 ? ColumnsForWidth(w, context) : 0), n);
        start.widthText = FormatResizeLength(w, context);
        start.widthBoxBefore = start.widthText;
        break;
    }
    start.depthText = FormatResizeLength(depth, context);
    // Read back from the box texts and not taken from the twips, so that IsResizeOkEnabled
    // compares like with like and an untouched box counts as unchanged despite rounding.
    start.shownWidth = TypedDecimal(start.widthText);
    start.shownDepth = TypedDecimal(start.depthText);
    start.unitSuffix = GetUnitSuffix(context.unit);
    if (gutter == 0)
        start.gutterText = "0";
    else
    {
        start.gutterSuffix = start.unitSuffix;
        start.gutterText = Format4(RoundToDecimals(ConvertTwipsToUnit(static_cast<float>(gutter), context.unit), n));
    }
    start.readOnly = gutterInSize;
    return start;
}

bool IsResizeOkEnabled(const wxString& columns, const wxString& width, const wxString& depth, double shownWidth,
                       double shownDepth)
{
    if (columns.empty() || width.empty() || depth.empty())
        return false;
    const double w = TypedDecimal(width);
    const double d = TypedDecimal(depth);
    // Text that is no number reads as 0 and keeps OK disabled. The comparison is by value, so
    // typing "2.0" over "2" is no change.
    return w != 0 && d != 0 && (w != shownWidth || d != shownDepth);
}

bool RemoveFirstNumberSign(wxString& text)
{
    // Replace removes all occurrences of the sign it finds, but one kind per call: "1e-5" becomes
    // "1-5", and a further call makes it "15". These characters have to go because the number
    // reader would accept an exponent or a minus.
    for (const char* sign : {"e", "E", "+", "-"})
        if (text.Replace(sign, wxString()) > 0)
            return true;
    return false;
}

ResizeBoxEdit EditDepthText(const wxString& text)
{
    wxString cleaned = text;
    if (RemoveFirstNumberSign(cleaned))
        return CleanedOnly(cleaned, false, 0);
    // An empty edit: the depth has no bearing on the column or width box.
    return ResizeBoxEdit();
}

ResizeBoxEdit EditColumnsText(const wxString& text, bool doubleTruck, const ResizeContext& context)
{
    const int n = context.decimals;
    wxString cleaned = text;
    if (RemoveFirstNumberSign(cleaned))
        return CleanedOnly(cleaned, true, n);
    // Under column definition the count is whole, so the separators are dropped and "2.5" becomes
    // "25". With the double truck gutter in the size a fraction is expected, and the text is
    // merely cut to the allowed decimals.
    if ((text.Contains(".") || text.Contains(",")) && context.useColumnDefinition)
    {
        if (doubleTruck && context.addDoubleTruckGutter)
            return CleanedOnly(text, true, n);
        cleaned.Replace(".", wxString());
        cleaned.Replace(",", wxString());
        return CleanedOnly(cleaned, true, n);
    }
    ResizeBoxEdit edit;
    double columns = TypedDecimal(text);
    // The count is capped and the function goes on, so the width below is worked out for 50
    // columns.
    if (columns > kMaxColumns)
    {
        edit.message = "Column Cannot be More than 50";
        edit.own = "50";
        columns = kMaxColumns;
    }
    // Also reached for an empty box or text that is no number, since both read as 0.
    if (columns == 0)
    {
        edit.width = "0.0";
        return edit;
    }
    if (context.Mode() == ResizeMode::FreeWidth)
        return edit;
    const double gw = context.GutterTwips();
    // The reverse of ColumnsForWidth: 3 columns of 2000 with gutters of 200 give 600 + 6000 - 200
    // = 6400 twips.
    const double w = RoundToDecimals(gw * columns + columns * context.ColumnTwips() - gw, n);
    edit.width = w > 0 ? FormatResizeLength(w, context) : wxString("0.0");
    return edit;
}

ResizeBoxEdit EditWidthText(const wxString& text, const ResizeContext& context)
{
    const int n = context.decimals;
    wxString cleaned = text;
    if (RemoveFirstNumberSign(cleaned))
        return CleanedOnly(cleaned, true, n);
    ResizeBoxEdit edit;
    // Text that is not yet a number leaves the column box as it stands.
    if (!IsDecimalNumberText(text))
        return edit;
    const double number = TypedDecimal(text);
    if (number <= 0)
    {
        edit.columns = "0";
        return edit;
    }
    if (context.Mode() == ResizeMode::FreeWidth)
        return edit;
    const double columns = ColumnsForWidth(ConvertUnitToTwips(number, context.unit.c_str()), context);
    if (columns > kMaxColumns)
    {
        const double gw = context.GutterTwips();
        edit.message = "Column Cannot be More than 50";
        // The width box is pulled back to exactly 50 columns, for example 10000 + 100000 - 200 =
        // 109800 twips with columns of 2000 and gutters of 200.
        edit.own = FormatResizeLength(
            RoundToDecimals(kMaxColumns * gw + kMaxColumns * context.ColumnTwips() - gw, n), context);
        edit.columns = "50";
        return edit;
    }
    edit.columns = Format4(columns);
    return edit;
}

namespace
{
/// A size as one line, each number written one way whatever way the
/// service wrote it, at the precision a column of reals holds; the columns
/// are whole, as the dialog takes them.
wxString SizeLine(double width, double depth, double columns)
{
    // The order width, depth, columns is that of COL1 to COL3 in ResizeCopy and of the numbers
    // StoredSize fills; the lines are compared as text, so the three must stay in step.
    return ShownLine({StoredRealText(width), StoredRealText(depth),
                      wxString::Format("%ld", static_cast<long>(std::trunc(columns)))});
}
}  // namespace

ResizeOutcome ComputeResizeOk(const ResizeOkInput& input, const ResizeContext& context)
{
    ResizeOutcome out;
    if (TypedDecimal(input.depthText) > kMaxDepth)
    {
        out.state = ResizeOutcome::DepthTooLarge;
        return out;
    }
    const bool columnDefinition = context.Mode() == ResizeMode::ColumnDefinition;
    // A count that is no number is not taken for the number it begins with.
    if (!IsDecimalNumberText(input.columnsText))
    {
        out.state = ResizeOutcome::NotNumeric;
        return out;
    }
    out.columns = TypedDecimal(input.columnsText);
    if (columnDefinition)
    {
        const double columns = out.columns;
        // The width comes from the columns in the ad type's own unit and the width box is not
        // read, so the rounding of its shown text does not enter the stored size.
        out.width = UnitCodeToTwips(columns * context.columnWidth + columns * context.gutterWidth -
                                        static_cast<double>(context.gutterWidth),
                                    context.unitCode);
    }
    else
    {
        if (!IsDecimalNumberText(input.widthText))
        {
            out.state = ResizeOutcome::NotNumeric;
            return out;
        }
        out.width = ConvertUnitToTwips(TypedDecimal(input.widthText), context.unit.c_str());
    }
    if (!IsDecimalNumberText(input.depthText))
    {
        out.state = ResizeOutcome::NotNumeric;
        return out;
    }
    out.depth = ConvertUnitToTwips(TypedDecimal(input.depthText), context.unit.c_str());
    // A zero depth leaves no columns either; a size without depth, or without
    // width and columns, is stored as no size at all.
    if (out.depth == 0)
        out.columns = 0;
    double width = out.width;
    double depth = out.depth;
    // A width of 0 is kept as long as there is a depth and a column count; both lengths become 0
    // otherwise.
    if (depth <= 0 || (width <= 0 && out.columns <= 0))
        width = depth = 0;
    wxString adId;
    if (!SqlCheckedInt(input.adId, adId))
        return out;
    wxString widthText, depthText;
    DoubleToString8Raw(widthText, width);
    DoubleToString8Raw(depthText, depth);
    // Outside column definition a changed width or depth leaves NUMCOLUMNS alone, which is why the
    // expected line carries the starting columns. If neither branch applies, sql stays empty and
    // StoreResizeOutcome has nothing to send.
    if (!columnDefinition && (out.width != input.startWidth || out.depth != input.startDepth))
    {
        out.sql = FillSqlTemplate("UPDATE AOADCONTENT SET PRODADWIDTH = ^1,PRODADDEPTH = ^2 WHERE ADINFOID = ^3",
                                  {widthText, depthText, adId});
        out.written = SizeLine(width, depth, input.startColumns);
    }
    else if (out.columns != input.startColumns || out.depth != input.startDepth)
    {
        // The count is stored whole, 3.33 as 3, and SizeLine truncates in the same way, so the
        // line read back can match.
        out.sql = FillSqlTemplate(
            "UPDATE AOADCONTENT SET NUMCOLUMNS = ^1,PRODADDEPTH = ^2, PRODADWIDTH = ^3 WHERE ADINFOID = ^4",
            {wxString::Format("%ld", static_cast<long>(std::trunc(out.columns))), depthText, widthText, adId});
        out.written = SizeLine(width, depth, out.columns);
    }
    return out;
}

namespace
{
/// A stored row's width, depth and columns (NULL as 0); false when one is
/// no number.
bool StoredSize(const wxString& line, ResizeOutcome& size)
{
    // The '\0' turns off wxSplit's escape character, a backslash by default, so the line is split
    // at each bar.
    const wxArrayString values = wxSplit(line, '|', '\0');
    double numbers[3] = {0, 0, 0};
    for (size_t i = 0; i < 3; ++i)
        if (i < values.size() && !values[i].empty() && !ParseDbDecimal(values[i], numbers[i]))
            return false;
    size.width = numbers[0];
    size.depth = numbers[1];
    size.columns = std::trunc(numbers[2]);
    return true;
}

/// The ad's size as the dialog started from it, and as stored now (a row
/// that is no size stays as read, and differs from every size shown).
CShownCopy ResizeCopy(const ResizeOkInput& shown, const wxString& adId)
{
    CShownCopy copy;
    copy.what = _("the size of this ad");
    copy.where = _("the list");
    copy.shown = {SizeLine(shown.startWidth, shown.startDepth, shown.startColumns)};
    const StoredReader texts =
        StatementReader("SELECT PRODADWIDTH AS COL1, PRODADDEPTH AS COL2, NUMCOLUMNS AS COL3 FROM AOADCONTENT WHERE "
                        "ADINFOID = " + adId + " AND VERSIONNUM = 1",
                        {"COL1", "COL2", "COL3"});
    // The reader is captured by value because the callback outlives this function. It rewrites
    // each stored line through SizeLine, so that 3 and 3.0 do not count as a difference.
    copy.read = [texts](std::vector<wxString>& stored) {
        const StoredRead read = texts(stored);
        for (wxString& line : stored)
            if (ResizeOutcome size; StoredSize(line, size))
                line = SizeLine(size.width, size.depth, size.columns);
        // The list shows the first version's size; a later version the
        // booking stored in another size is no change made since.
        return read;
    };
    const long columns = static_cast<long>(std::trunc(shown.startColumns));
    // The condition looks at version 1 through a subquery, as the UPDATE selects by ADINFOID alone
    // and names no version. Columns match when less than one apart, so a stored 3.33 still agrees
    // with a shown 3.
    copy.guard = "ADINFOID IN (SELECT ADINFOID FROM AOADCONTENT WHERE ADINFOID = " + adId + " AND VERSIONNUM = 1 AND " +
                 SameStoredRealCondition("PRODADWIDTH", shown.startWidth) + " AND " +
                 SameStoredRealCondition("PRODADDEPTH", shown.startDepth) + " AND ABS(COALESCE(NUMCOLUMNS, 0) - " +
                 wxString::Format("%ld", columns) + ") < 1)";
    return copy;
}
}  // namespace

bool StoreResizeOutcome(const ResizeOutcome& outcome, const ResizeOkInput& shown, ResizeOutcome& storedNow)
{
    // No statement means the size was not changed, which counts as success.
    if (outcome.sql.empty())
        return true;
    wxString adId;
    if (!SqlCheckedInt(shown.adId, adId))
        return false;
    // The whole size is written, from the size the dialog opened with: one
    // another workstation stored meanwhile is not written over.
    std::vector<wxString> stored;
    if (!WriteGoesOn(CheckShownCopy(ResizeCopy(shown, adId), &stored)))
    {
        // The row shows the size stored now, and the resize records nothing.
        if (stored.size() == 1 && StoredSize(stored.front(), storedNow))
            storedNow.storedElsewhere = true;
        return false;
    }
    WriteWords words;
    words.refused = _("Resize Ad operation failed !");
    words.caption = _("Resize Ad Error");
    words.whether = _("the ad's new size was stored");
    words.lookIn = _("the ad's size");
    // A lost answer is settled by the size stored, never by a second send:
    // another workstation may resize the ad in between.
    CShownCopy copy = ResizeCopy(shown, adId);
    // The line that shows the write has landed, in the form the reader produces.
    copy.wanted = {outcome.written};
    const GuardedWrite guarded = RunGuardedWrite(outcome.sql, copy);
    // The size can still change between the check above and the write, so the outcome of the
    // guarded write is looked at as well. The caller gets the size found there and false, as after
    // the first check.
    if (guarded.changedElsewhere)
    {
        if (guarded.stored.size() == 1 && StoredSize(guarded.stored.front(), storedNow))
            storedNow.storedElsewhere = true;
        return false;
    }
    const WriteResult& written = guarded.result;
    const bool landed = TellWrite(written, words);
    if (written.IsUnknown())
    {
        // Whether it landed is not known: the row shows the size stored.
        if (ReadStoredAfterUnknownWrite(copy, stored) && stored.size() == 1 && StoredSize(stored.front(), storedNow))
            storedNow.storedElsewhere = true;
    }
    return landed;
}
