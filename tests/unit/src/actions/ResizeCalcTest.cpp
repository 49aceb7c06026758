// The Resize Ad dialog's arithmetic: the three modes, the texts its boxes
// show, the cleaning of typed text and the AOADCONTENT write of OK.
#include "src/actions/ResizeCalc.h"

#include <gtest/gtest.h>
#include <clocale>

namespace
{
// A user working in inches with two decimals.
ResizeContext Inches(bool freeWidth)
{
    ResizeContext c;
    c.unit = "Inches";
    c.decimals = 2;
    c.widthUnitType = freeWidth;
    if (!freeWidth)
    {
        // Columns of 1.5 in with 0.125 in between (unit code 2: inches).
        c.columnWidth = 1.5f;
        c.gutterWidth = 0.125f;
        c.unitCode = 2;
    }
    return c;
}

/// Runs a box's edit handling until the text it writes back stays the same.
wxString TypeInto(const wxString& typed, ResizeBoxEdit (*edit)(const wxString&))
{
    wxString text = typed;
    for (int pass = 0; pass < 10; ++pass)
    {
        const ResizeBoxEdit result = edit(text);
        if (!result.own || *result.own == text)
            return text;
        text = *result.own;
    }
    ADD_FAILURE() << "the box never comes to rest: " << typed;
    return text;
}

class ResizeCalcTest : public ::testing::Test
{
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C"); }
};
}  // namespace

TEST_F(ResizeCalcTest, UnitNamesToTwips)
{
    const struct
    {
        const char* unit;
        double value, twips;
    } cases[] = {{"Inches", 2, 2880},      {"Millimeters", 25.4, 1440}, {"Centimeters", 2.54, 1440},
                 {"Picas", 6, 1440},        {"Points", 72, 1440},        {"Twips", 7, 7},
                 {"inches", 1, 1440},       {"", 0.5, 720}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ConvertUnitToTwips(c.value, c.unit), c.twips) << c.unit;
}

TEST_F(ResizeCalcTest, FreeWidthAdShowsItsSizeAndOffersOkOnlyForAChange)
{
    const ResizeContext c = Inches(true);
    EXPECT_EQ(c.Mode(), ResizeMode::FreeWidth);
    const ResizeStart s = ComputeResizeStart(2880, 4320, 3, false, 0, c);
    EXPECT_EQ(s.widthText, "2.00");
    EXPECT_EQ(s.depthText, "3.00");
    EXPECT_EQ(s.columnsText, "1");
    EXPECT_EQ(s.unitSuffix, "''");
    EXPECT_EQ(s.gutterText, "0");
    EXPECT_TRUE(s.gutterSuffix.empty());
    EXPECT_FALSE(s.readOnly);
    EXPECT_FALSE(IsResizeOkEnabled("1", "2.00", "3.00", s.shownWidth, s.shownDepth));
    EXPECT_TRUE(IsResizeOkEnabled("1", "2.50", "3.00", s.shownWidth, s.shownDepth));
    EXPECT_TRUE(IsResizeOkEnabled("1", "2.00", "3.5", s.shownWidth, s.shownDepth));
    EXPECT_FALSE(IsResizeOkEnabled("1", "0", "3.5", s.shownWidth, s.shownDepth));
    EXPECT_FALSE(IsResizeOkEnabled("1", "2.5", "", s.shownWidth, s.shownDepth));
    // Typing a width in free width mode leaves the columns alone.
    EXPECT_FALSE(EditWidthText("2.5", c).columns);
}

TEST_F(ResizeCalcTest, ColumnDefinitionWidthFollowsTheColumns)
{
    const ResizeContext c = Inches(false);
    EXPECT_EQ(c.Mode(), ResizeMode::ColumnDefinition);
    const ResizeStart s = ComputeResizeStart(0, 4320, 3, false, 0, c);
    EXPECT_EQ(s.columnsText, "3");
    EXPECT_EQ(s.widthText, "4.7500");  // 3 * 2160 + 2 * 180 twips, not cut
    // Filling the columns box works the width box out: 4.75, then 6.38 for 4.
    EXPECT_EQ(*EditColumnsText("3", false, c).width, "4.75");
    EXPECT_EQ(*EditColumnsText("4", false, c).width, "6.38");
    EXPECT_EQ(*EditColumnsText("0", false, c).width, "0.0");

    ResizeOkInput in{"4", "6.38", "3.00", 6840, 4320, 3, "77"};
    ResizeOutcome out = ComputeResizeOk(in, c);
    EXPECT_EQ(out.state, ResizeOutcome::Ready);
    EXPECT_DOUBLE_EQ(out.width, 9180);
    EXPECT_EQ(out.sql,
              "UPDATE AOADCONTENT SET NUMCOLUMNS = 4,PRODADDEPTH = 4320.00000000, PRODADWIDTH = 9180.00000000 "
              "WHERE ADINFOID = 77");
    // The same count typed again with a new depth still writes the columns.
    in.columnsText = "3";
    in.depthText = "4";
    out = ComputeResizeOk(in, c);
    EXPECT_EQ(out.sql,
              "UPDATE AOADCONTENT SET NUMCOLUMNS = 3,PRODADDEPTH = 5760.00000000, PRODADWIDTH = 6840.00000000 "
              "WHERE ADINFOID = 77");
    // Nothing changed: nothing to write.
    in.depthText = "3.00";
    EXPECT_TRUE(ComputeResizeOk(in, c).sql.empty());
}

TEST_F(ResizeCalcTest, MoreThanFiftyColumnsIsCut)
{
    const ResizeContext c = Inches(false);
    const ResizeBoxEdit typed = EditColumnsText("51", false, c);
    EXPECT_EQ(typed.message, "Column Cannot be More than 50");
    EXPECT_EQ(*typed.own, "50");
    EXPECT_EQ(*typed.width, "81.13");  // 50 * 2160 + 49 * 180 twips

    ResizeContext derived = c;
    derived.useColumnDefinition = false;
    const ResizeBoxEdit wide = EditWidthText("90", derived);
    EXPECT_EQ(wide.message, "Column Cannot be More than 50");
    EXPECT_EQ(*wide.own, "81.13");
    EXPECT_EQ(*wide.columns, "50");
    // Below the cap the columns follow with four decimals.
    EXPECT_EQ(*EditWidthText("4.75", derived).columns, "3.0000");
    EXPECT_EQ(*EditWidthText("0", derived).columns, "0");
    // The decimal comma the user's language writes reads as the same number.
    EXPECT_EQ(*EditWidthText("4,75", derived).columns, "3.0000");
    EXPECT_FALSE(EditWidthText("4,7,5", derived).columns);
}

TEST_F(ResizeCalcTest, TypedSignsAndExponentsAreRemovedUntilTheBoxComesToRest)
{
    const struct
    {
        const char* typed;
        const char* rests;
    } cases[] = {{"3e", "3"}, {"-3", "3"}, {"3e+5E", "35"}, {"+-1e-2", "12"}, {"3.25", "3.25"}};
    for (const auto& c : cases)
        EXPECT_EQ(TypeInto(c.typed, EditDepthText), c.rests) << c.typed;

    const ResizeContext context = Inches(false);
    // Column definitions take whole columns: the point goes.
    EXPECT_EQ(*EditColumnsText("4.5", false, context).own, "45");
    // A double truck whose width includes the gutter keeps its fraction: the
    // text written back is the one typed, so the box rests.
    ResizeContext dt = context;
    dt.addDoubleTruckGutter = true;
    EXPECT_EQ(*EditColumnsText("2.15", true, dt).own, "2.15");
    EXPECT_EQ(*EditColumnsText("2e", true, dt).own, "2");
}

TEST_F(ResizeCalcTest, DepthLimitAndNumbersCheckedOnOk)
{
    ResizeContext c = Inches(true);
    ResizeOkInput in{"1", "2.00", "12345678", 2880, 4320, 1, "77"};
    EXPECT_EQ(ComputeResizeOk(in, c).state, ResizeOutcome::DepthTooLarge);
    in.depthText = "9999999";
    EXPECT_EQ(ComputeResizeOk(in, c).state, ResizeOutcome::Ready);
    in.depthText = "3,5";
    EXPECT_EQ(ComputeResizeOk(in, c).state, ResizeOutcome::Ready);
    EXPECT_EQ(ComputeResizeOk(in, c).depth, 5040);
    in.depthText = "3,5,0";
    EXPECT_EQ(ComputeResizeOk(in, c).state, ResizeOutcome::NotNumeric);
    in.depthText = "3";
    in.widthText = "2.5x";
    EXPECT_EQ(ComputeResizeOk(in, c).state, ResizeOutcome::NotNumeric);
    // A box whose text only begins with a number holds none, in either mode
    // (a count of columns included): nothing is written for it.
    const struct
    {
        bool freeWidth;
        const char *columns, *width, *depth;
    } broken[] = {{true, "1x", "2.5", "3"},       {false, "4x", "2.5", "3"},  {false, "1.2.3", "2.5", "3"},
                  {true, "1", "2.5", "12345678x"}, {false, "4", "2.5", "3.5x"}, {true, "1", "2.5", "inf"}};
    for (const auto& b : broken)
    {
        const ResizeOkInput typed{b.columns, b.width, b.depth, 2880, 4320, 1, "77"};
        const ResizeOutcome outcome = ComputeResizeOk(typed, Inches(b.freeWidth));
        EXPECT_EQ(outcome.state, ResizeOutcome::NotNumeric) << b.columns << " " << b.width << " " << b.depth;
        EXPECT_TRUE(outcome.sql.empty()) << b.columns << " " << b.width << " " << b.depth;
    }

    // A changed free width writes width and depth only.
    in.widthText = "2.5";
    EXPECT_EQ(ComputeResizeOk(in, c).sql,
              "UPDATE AOADCONTENT SET PRODADWIDTH = 3600.00000000,PRODADDEPTH = 4320.00000000 WHERE ADINFOID = 77");
    // A depth of 0 stores no size at all.
    in.depthText = "0";
    const ResizeOutcome zero = ComputeResizeOk(in, c);
    EXPECT_EQ(zero.columns, 0);
    EXPECT_EQ(zero.sql, "UPDATE AOADCONTENT SET PRODADWIDTH = 0.00000000,PRODADDEPTH = 0.00000000 WHERE ADINFOID = 77");
    // An id that is not a number never reaches the statement.
    in.depthText = "3";
    in.adId = "77 OR 1=1";
    EXPECT_TRUE(ComputeResizeOk(in, c).sql.empty());
}

TEST_F(ResizeCalcTest, DoubleTruckWithItsGutterAddedOnlyShowsTheSize)
{
    ResizeContext c = Inches(true);
    c.addDoubleTruckGutter = true;
    ResizeStart s = ComputeResizeStart(2880, 4320, 1, true, 360, c);
    EXPECT_EQ(s.widthText, "2.25");
    EXPECT_EQ(s.gutterText, "0.2500");
    EXPECT_EQ(s.gutterSuffix, "''");
    EXPECT_TRUE(s.readOnly);

    c = Inches(false);
    c.addDoubleTruckGutter = true;
    s = ComputeResizeStart(0, 4320, 2, true, 360, c);
    // 2 * 2160 + 180 + 360 twips = 2.15 columns of 2340.
    EXPECT_EQ(s.columnsText, "2.15");
    EXPECT_EQ(s.widthText, "3.3800");
    EXPECT_TRUE(s.readOnly);
    // Without the setting the gutter is only shown.
    c.addDoubleTruckGutter = false;
    s = ComputeResizeStart(0, 4320, 2, true, 360, c);
    EXPECT_EQ(s.columnsText, "2");
    EXPECT_FALSE(s.readOnly);
}

TEST_F(ResizeCalcTest, DerivedColumnsFromTheWidth)
{
    ResizeContext c = Inches(false);
    c.useColumnDefinition = false;
    EXPECT_EQ(c.Mode(), ResizeMode::DerivedColumns);
    const ResizeStart s = ComputeResizeStart(6840, 4320, 0, false, 0, c);
    EXPECT_EQ(s.columnsText, "3.00");
    EXPECT_EQ(s.widthBoxBefore, "4.75");
    // A grid without width gives no columns instead of dividing by zero.
    ResizeContext none;
    none.useColumnDefinition = false;
    none.decimals = 2;
    EXPECT_EQ(ComputeResizeStart(6840, 4320, 0, false, 0, none).columnsText, "0.00");
    ResizeOkInput in{"3.00", "5", "3.00", 6840, 4320, 0, "9"};
    EXPECT_EQ(ComputeResizeOk(in, c).sql,
              "UPDATE AOADCONTENT SET PRODADWIDTH = 7200.00000000,PRODADDEPTH = 4320.00000000 WHERE ADINFOID = 9");
}
