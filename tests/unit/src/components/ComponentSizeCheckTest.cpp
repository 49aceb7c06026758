// The camera-ready size check: booked sizes from the size rows as pure
// arithmetic, and the whole check over a fake service.
#include "Common/Base/SessionState.h"
#include "src/components/ComponentSizeCheck.h"
#include "tests/support/DbTestFixture.h"

namespace
{
// Fills the columns by position, so the first value is col[0], which the size query calls COL1.
// The list must not be longer than the row's array. Columns after the last value stay as a new row
// has them, which the short preprint rows below rely on.
CAdSizeRow SizeRow(std::initializer_list<const char*> columns)
{
    CAdSizeRow row;
    int i = 0;
    for (const char* value : columns)
        row.col[i++] = value;
    return row;
}

// The fake service is given its answers by statement text, so the double blank before AND and the
// trailing blank belong to the key.
const char* const kToleranceSql = "Select VARVALUE from SHAPPSETTINGS where VARNAME='PrefsAppSizeTolerance'  AND "
                                  "ProgramId = 163 ";

// Builds the print ad's size query for one ad, with the id appended as bare text. COL1 to COL11
// are in the order that SizeRow fills: column width, depth, the column definition setting, unit,
// gutter, column count, bleed flag, double truck flag and production width. COL10 and COL11 are
// NULL here; the preprint test puts its override width and depth in those two places.
std::string PrintSizeSql(const char* id)
{
    return std::string(
               "SELECT CD.ColumnWidth AS COL1,H.ProdAdDepth AS COL2, (SELECT VARVALUE FROM SHAPPSETTINGS SS, "
               "KV_PRODGROUPSHAPPSETTINGS MS WHERE MS.SHAPPSETTINGID=SS.ID AND SS.VARNAME = 'PrefsIsUseColDef' AND "
               "MS.PRODUCTIONGROUPID = A.ASSIGNEDPRODUCTIONGROUP) AS COL3, CD.UnitMeasure AS COL4,CD.GutterWidth AS "
               "COL5,H.NumColumns AS COL6,A.BLEEDFLAG AS COL7,A.DoubleTruckFlag AS COL8,H.ProdAdWidth As COL9,NULL as "
               "COL10 ,NULL as COL11 FROM AOADINFO A, AoAdContent H, PRODUCTIONGROUP P, AOADRUNSCHEDULE B, "
               "AOORDERCUSTOMERS J, CUSTOMER K, AOADTYPEDEFINITION TD, AOCOLUMNDEF CD ,AOADTYPE T WHERE A.ID = B.ADID "
               "AND J.CustomerId = K.AccountId AND P.ID = A.AssignedProductionGroup AND B.AdOrderId=J.AdOrderID AND "
               "A.Id = H.AdInfoId AND H.VersionNum = 1 AND TD.Columndefid = CD.id AND T.AdTemplateId = TD.Id AND "
               "A.AdTypeId = T.Id AND A.ID= ") +
           id;
}

using SizeCheckTest = DbTestFixture;
} // namespace

// Stored sizes are twips, 20 to a point. The third column picks the source of the width: when set,
// column widths plus the gutters between them, otherwise the production width in the ninth column.
// In the first case 9360 twips make 468 points, and the 999 is ignored. Halves round up: 10010 /
// 20 = 500.5 gives 501, and 14410 / 20 = 720.5 gives 721.
TEST(BookedSize, PrintAdsFromColumnsOrProductionWidth)
{
    const struct
    {
        const char* name;
        CAdSizeRow row;
        long width, depth;
    } cases[] = {
        // 3 columns of 2 inches with 0.25-inch gutters: 3 x 2880 + 2 x 360 twips.
        {"column definition", SizeRow({"2", "14400", "1", "2", "0.25", "3", "0", "0", "999"}), 468, 720},
        {"setting empty counts as set", SizeRow({"2", "14400", "", "2", "0.25", "3", "0", "0", "999"}), 468, 720},
        {"production width", SizeRow({"2", "14410", "0", "2", "0.25", "3", "0", "0", "10010"}), 501, 721},
        {"setting false ", SizeRow({"2", "100", "false ", "2", "0", "3", "0", "0", "2000"}), 100, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CBookedSize size = BookedPrintAdSize(c.row);
        EXPECT_EQ(c.width, size.width);
        EXPECT_EQ(c.depth, size.depth);
    }
}

// Only "0" and lower-case "false" switch a flag off, with trailing blanks ignored. Other text
// tested here counts as set, including the empty string and "False" with a capital.
TEST(BookedSize, FlagsHeldAsText)
{
    const struct
    {
        const char* text;
        bool set;
    } cases[] = {{"False", true}, {"false", false}, {"0", false}, {"0 ", false}, {"", true}, {"1", true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.set, IsSizeFlagSet(c.text)) << '"' << c.text << '"';
}

TEST(BookedSize, BleedAndDoubleTruckAllowances)
{
    // The first column is the unit of the margins that follow. The bleed margins are given 9 and
    // 12 so that a mix-up of the right margin with another shows in the sums.
    CPageMarginRow margins;
    margins.col[0] = "5"; // points
    margins.col[9] = "9";
    margins.col[10] = "9";
    margins.col[11] = "9";
    margins.col[12] = "12";
    margins.col[13] = "36";
    const struct
    {
        const char* name;
        bool bleed, doubleTruck;
        // Bleed adds both side margins to the width, 9 + 12 = 21, and top and bottom to the depth,
        // 9 + 9 = 18. A double truck adds the page gutter of 36 to the width; with bleed it also
        // takes the right margin on both outer sides, 2 x 12 = 24, in place of 9 + 12.
        long width, depth;
    } cases[] = {
        {"bleed", true, false, 500 + 21, 700 + 18},
        {"double truck with bleed: twice the right margin", true, true, 500 + 36 + 24, 700 + 18},
        {"double truck only: the page gutter", false, true, 536, 700},
        {"neither", false, false, 500, 700},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new size for each case, because the allowance is added to the object in place.
        CBookedSize size;
        size.width = 500;
        size.depth = 700;
        size.bleed = c.bleed;
        size.doubleTruck = c.doubleTruck;
        AddPrintAdAllowance(size, margins);
        EXPECT_EQ(c.width, size.width);
        EXPECT_EQ(c.depth, size.depth);
    }
}

TEST(BookedSize, PreprintOverridesAndBleedOnlyFromVersion231)
{
    // One row serves both versions: 10000 x 14000 twips is the plain size, the seventh column is
    // the bleed flag, and the last two are the override width and depth.
    const CAdSizeRow row = SizeRow({"10000", "14000", "4", "", "", "", "1", "", "", "12000", "0"});
    // Below version 231 the override and the flag are ignored although the row holds them, leaving
    // 10000 / 20 = 500 by 14000 / 20 = 700.
    const CBookedSize old = BookedPreprintSize(row, 230);
    EXPECT_EQ(500, old.width);
    EXPECT_EQ(700, old.depth);
    EXPECT_FALSE(old.bleed);

    CBookedSize current = BookedPreprintSize(row, 231);
    EXPECT_EQ(600, current.width);
    EXPECT_EQ(0, current.depth); // a zero override depth replaces the depth too
    EXPECT_TRUE(current.bleed);

    CBleedMarginInfo type;
    type.unitCode = 5;
    type.leftBleed = type.rightBleed = type.topBleed = type.bottomBleed = 9;
    // The allowance goes on top of the overridden size: 600 + 9 + 9 = 618 wide, and 0 + 9 + 9 = 18
    // deep.
    AddPreprintAllowance(current, type);
    EXPECT_EQ(618, current.width);
    EXPECT_EQ(18, current.depth);
}

TEST(BookedSize, ANumberThatIsNoneMakesNoSize)
{
    // An empty number (a NULL) is 0; one that only begins with a number, or
    // is past the range, leaves no size to compare with.
    const struct
    {
        const char* name;
        CAdSizeRow row;
        // The first flag picks the function that reads the row; the second is the expected answer
        // to whether the numbers it needed could be read.
        bool preprint, whole;
    } cases[] = {
        {"NULL columns", SizeRow({"2", "14400", "1", "2", "", "3", "0", "0", ""}), false, true},
        {"depth", SizeRow({"2", "14400x", "1", "2", "0.25", "3", "0", "0", "999"}), false, false},
        {"column width", SizeRow({"2in", "14400", "1", "2", "0.25", "3", "0", "0", "999"}), false, false},
        {"unit", SizeRow({"2", "14400", "1", "2.5", "0.25", "3", "0", "0", "999"}), false, false},
        {"columns", SizeRow({"2", "14400", "1", "2", "0.25", "3x", "0", "0", "999"}), false, false},
        {"production width", SizeRow({"2", "14400", "0", "2", "0.25", "3", "0", "0", "1e999"}), false, false},
        {"preprint height", SizeRow({"10000", "14 000", "4"}), true, false},
        {"override width", SizeRow({"10000", "14000", "4", "", "", "", "1", "", "", "12000px", "0"}), true, false},
    };
    // Preprints are read as version 231, since an older version would not look at the override
    // width and its bad text would go unnoticed.
    for (const auto& c : cases)
        EXPECT_EQ((c.preprint ? BookedPreprintSize(c.row, 231) : BookedPrintAdSize(c.row)).whole, c.whole) << c.name;

    // Margins follow the same rule as sizes: a single unreadable one, "9pt", takes away the size's
    // wholeness when the allowance is added.
    CBookedSize bleed;
    bleed.bleed = true;
    CPageMarginRow margins;
    margins.col[0] = "5";
    margins.col[11] = "9pt";
    AddPrintAdAllowance(bleed, margins);
    EXPECT_FALSE(bleed.whole);
}

TEST_F(SizeCheckTest, MeasuredSizeAgainstBookedWithinTolerance)
{
    // The tolerance may carry a word after its number: "3 points" counts as 3. Sizes are stricter,
    // and text after the number makes them unusable.
    m_service->Answer(kToleranceSql, ResultXml({{{"VARVALUE", "3 points"}}}));
    // With COL3 at "0" the production width counts, so the ad is booked at 10000 / 20 = 500 by
    // 14000 / 20 = 700 points.
    m_service->Answer(PrintSizeSql("100"),
                      ResultXml({{{"COL1", "0"}, {"COL2", "14000"}, {"COL3", "0"}, {"COL7", "0"}, {"COL8", "0"},
                                  {"COL9", "10000"}}}));
    // The tolerance is inclusive: 503 is 3 points off and fits, 504 is 4 off and does not. The
    // message gives measured minus booked, so a component that is too narrow shows a negative
    // difference.
    const struct
    {
        long width;
        SizeCheck result;
        const char* message;
    } cases[] = {
        {503, SizeCheck::Fits, nullptr},
        {504, SizeCheck::Differs,
         "Size validation fail for Ad (A1) and Component (logo), Image size differs in width 4 points and in depth 0 "
         "points. "},
        {496, SizeCheck::Differs,
         "Size validation fail for Ad (A1) and Component (logo), Image size differs in width -4 points and in depth 0 "
         "points. "},
    };
    for (const auto& c : cases)
    {
        // Shown boxes add up over the loop, and the count of one below holds only if each case
        // starts empty.
        m_prompt->Clear();
        CComponentFileInfo info;
        info.width = wxString::Format("%ld", c.width);
        info.depth = "700";
        info.adNumber = "A1";
        info.name = "logo";
        EXPECT_EQ(c.result, CheckComponentSize(info, "100", false)) << c.width;
        if (c.message)
        {
            ASSERT_EQ(1u, m_prompt->Shown().size());
            EXPECT_EQ(c.message, m_prompt->Shown()[0].message);
            EXPECT_EQ("Size Error", m_prompt->Shown()[0].caption);
        }
        else
            EXPECT_TRUE(m_prompt->Shown().empty());
    }
    // The variant that takes the measured size as numbers agrees on the boundary value.
    EXPECT_TRUE(CheckComponentSizeTolerance(503, 700, "logo", "A1", "100", false));
}

// Unknown is kept apart from Differs so that a failed read is not reported as a wrong size. A
// stored tolerance that is absent is a valid answer of 0, whereas one that could not be read gives
// no verdict.
TEST_F(SizeCheckTest, AFailedSizeReadIsNoVerdictOnTheComponent)
{
    // Booked 500 x 700 within 3 points: 503 fits, 510 does not.
    const struct
    {
        const char* what;
        bool toleranceRead, sizeRead;
        const char* width;
        SizeCheck verdict;
    } cases[] = {
        {"the booked size unread", true, false, "500", SizeCheck::Unknown},
        {"the tolerance unread: no tolerance of 0", false, true, "503", SizeCheck::Unknown},
        {"no tolerance stored: 0", true, true, "503", SizeCheck::Differs},
        // Not the number it begins with: a pixel count that is none.
        {"the measured size no number", true, true, "503px", SizeCheck::Unknown},
        {"the measured size past the range", true, true, "99999999999", SizeCheck::Unknown},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh service per case keeps the answers and failures set up for one case from
        // reaching the next.
        auto service = std::make_shared<FakeWsBackend>();
        // The expected verdict also selects the stored tolerance: a Differs case gets an empty
        // result, the others get 3. A new Differs case that needs a stored tolerance must change
        // this choice.
        if (!c.toleranceRead)
            service->Fail(kToleranceSql);
        else
            service->Answer(kToleranceSql, c.verdict == SizeCheck::Differs ? ResultXml({})
                                                                           : ResultXml({{{"VARVALUE", "3"}}}));
        if (c.sizeRead)
            service->Answer(PrintSizeSql("100"),
                            ResultXml({{{"COL1", "0"}, {"COL2", "14000"}, {"COL3", "0"}, {"COL7", "0"},
                                        {"COL8", "0"}, {"COL9", "10000"}}}));
        else
            service->Fail(PrintSizeSql("100"));
        const auto previous = IWsBackend::Replace(service);
        m_prompt->Clear();
        CComponentFileInfo info;
        info.width = c.width;
        info.depth = "700";
        EXPECT_EQ(c.verdict, CheckComponentSize(info, "100", false));
        if (c.verdict == SizeCheck::Unknown)
        {
            // Exactly one box, also when both reads would have failed to matter because the
            // measured size itself is no number.
            EXPECT_EQ(std::vector<wxString>{kWebserviceProblem}, Boxes());
        }
        // The fixture's own service goes back in before the next case. The checks above are
        // EXPECTs, which do not leave the loop early, so this line is reached after a failed one
        // too.
        IWsBackend::Replace(previous);
    }
}
