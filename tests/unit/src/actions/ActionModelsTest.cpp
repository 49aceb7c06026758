// The rules behind the priority, production-method, lock, bleed and gutter
// dialogs, without windows.
#include "tests/support/DbTestFixture.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoPageTypeTbl.h"
#include "Common/RefData/CAoPreprintTypeTbl.h"
#include "src/actions/ActionsState.h"
#include "src/actions/AdLockStatus.h"
#include "src/actions/BleedMargins.h"
#include "src/actions/ChoiceDlgModel.h"
#include "src/actions/GutterSizes.h"
#include "src/actions/ProdActionIds.h"
#include "Common/Session/LoginState.h"
#include "src/dblayer/AdLocks.h"
#include "tests/support/DecimalCommaLocale.h"

#include <clocale>

TEST(ChoiceDlgModelTest, OkOnlyForAnotherChoice)
{
    // Priority: preset None; None again, 3, back to None.
    CChoiceDlgModel<int32_t> priority(0);
    EXPECT_FALSE(priority.IsOkEnabled());
    EXPECT_FALSE(priority.Select(0));
    EXPECT_TRUE(priority.Select(3));
    EXPECT_FALSE(priority.Select(0));

    // Method names compare exactly, case included; no preset enables any name.
    CChoiceDlgModel<wxString> method("In House");
    EXPECT_FALSE(method.Select("In House"));
    EXPECT_TRUE(method.Select("in house"));
    EXPECT_TRUE(method.Select("Outsourced"));
    EXPECT_FALSE(method.Select("In House"));
    CChoiceDlgModel<wxString> unset{wxString()};
    EXPECT_TRUE(unset.Select("Outsourced"));
}

TEST(ChoiceDlgModelTest, OnlyOkHandsTheChoiceOver)
{
    CChoiceDlgModel<int32_t> model(4);
    model.Select(7);
    model.Confirm(7, "rush");
    int32_t priority = 4;
    wxString comment = "kept";
    EXPECT_FALSE(model.Finish(false, priority, comment));
    EXPECT_EQ(priority, 4);
    EXPECT_EQ(comment, "kept");
    EXPECT_TRUE(model.Finish(true, priority, comment));
    EXPECT_EQ(priority, 7);
    EXPECT_EQ(comment, "rush");
}

TEST(ChoiceDlgModelTest, CounterCountsCodePageBytes)
{
    const struct
    {
        wxString comment;
        const char* counter;
    } cases[] = {
        {"", "0/255"},
        {wxString(255, 'x'), "255/255"},
        {wxString::FromUTF8("Men\xC3\xBC \xE2\x82\xAC"), "6/255"},  // one byte each, not UTF-8's
        {wxString::FromUTF8("\xC5\x81\xC3\xB3"), "2/255"},           // outside the code page: one "?" each
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommentCounterText(c.comment), c.counter) << c.comment;
}

// An id the service gave past the 32-bit range names nothing, not what its
// low bits name.
TEST(AdLockStatusTest, AnIdPastTheRangeNamesNothing)
{
    ProdActionIds.Clear();
    ProdActionIds.Set("Change Ad", "4294967298");
    ProdActionIds.Set("Killed Ad", "12");
    EXPECT_EQ(ProdActionIdOrNone("Change Ad"), -1);
    EXPECT_EQ(ProdActionIdOrNone("Killed Ad"), 12);
    ProdActionIds.Clear();
}

// A lock's holder is read whole: one the service answers unreadably names no
// lock (read as 0, its release would change no row and pass as done). A
// stored 0 is a holder like any other.
TEST(AdLockStatusTest, ALockWhoseHolderIsNotAUserIdIsNotRead)
{
    for (const char* holder : {"", "x", "12x", "4294967298", "2147483648", "-2", "1e3", " "})
        EXPECT_FALSE(AdLockOf(holder, "2026-12-13 08:00:00", "Ad is Opened")) << '"' << holder << '"';
    for (const auto& c : std::vector<std::pair<const char*, int32_t>>{{"2", 2}, {" 12 ", 12}, {"0", 0}, {"2147483647", INT32_MAX}})
    {
        const std::optional<CAdLock> lock = AdLockOf(c.first, "2026-12-13 08:00:00", "Ad is Opened");
        ASSERT_TRUE(lock) << c.first;
        EXPECT_EQ(lock->userId, c.second);
        EXPECT_EQ(lock->lockTime, "2026-12-13 08:00:00");
    }
}

TEST(AdLockStatusTest, NoticeAndActionsByReasonAndRight)
{
    const auto lock = [](const char* reason) { return *AdLockOf("2", "2026-12-13 08:00:00", reason); };
    EXPECT_EQ(AdLockNoticeText(lock("Preflight")),
              "The Ad you are trying to open is locked,\n because it's being preflighted.");
    for (const char* other : {"Ad is Opened", "preflight", ""})
        EXPECT_EQ(AdLockNoticeText(lock(other)),
                  "The Ad you are trying to open is locked,\n because it's opened by other user.");
    // A command's or an ending's lock: what it is, and from when (twelve
    // time-outs on) it can be forced.
    EXPECT_EQ(AdLockNoticeText(lock("Restart Ad")),
              "The Ad you are trying to open is locked,\n because \"Restart Ad\" is in progress.\n If it is still "
              "locked at 2026-12-13 10:00:00, it can be forced then.");
    // An ending counts from its mark's time; a mark whose time is in
    // another form (another client's) from the lock's, never from nothing.
    const struct
    {
        const char* reason;
        const char* from;
    } ends[] = {
        {"Closing", "2026-12-13 10:00:00"},
        {"Closing since 2026-12-13 09:30:00", "2026-12-13 11:30:00"},
        {"Force Checkin by 3 at ws since x since 2026-12-13 09:30:00", "2026-12-13 11:30:00"},
        {"Checkin 3 ws-02 since 2026-12-13 09:30:00", "2026-12-13 11:30:00"},
        {"Closing since 13.12.2026 09:30:00", "2026-12-13 10:00:00"},
        {"Closing since 2026-12-13 09:30:00.5", "2026-12-13 10:00:00"},
    };
    for (const auto& c : ends)
        EXPECT_EQ(AdLockAbandonedFrom(lock(c.reason)), c.from) << c.reason;

    const struct
    {
        const char* reason;
        bool abandoned;
        bool right9;
        bool internet;
        bool forceCheckin;
        bool abortPreflight;
    } cases[] = {
        {"Preflight", false, true, false, false, true},     {"Preflight", false, false, false, false, true},
        {"Ad is Opened", false, true, false, true, false},  {"Ad is Opened", false, false, false, false, false},
        {"Ad is Opened", false, true, true, true, false},   {"Preflight", false, true, true, false, false},
        {"preflight", false, true, false, true, false},     {"Preflight", true, true, false, false, true},
        {"Restart Ad", false, true, false, false, false},   {"Restart Ad", true, true, false, true, false},
        {"Create Final Output", true, false, false, false, false},
        {"Closing", true, true, true, true, false},         {"Force Checkin by 3 at ws-02", false, true, false, false, false},
        {"Checkin 3 ws-02 since 2026-12-13 09:30:00", false, true, false, false, false},
        // Another client's reason that only begins alike is no take-over.
        {"Checkin by hand", false, true, false, true, false},
    };
    for (const auto& c : cases)
    {
        const AdLockActions actions = AdLockActionsFor(c.reason, c.abandoned, c.right9, c.internet);
        EXPECT_EQ(actions.forceCheckin, c.forceCheckin) << c.reason << c.abandoned << c.right9 << c.internet;
        EXPECT_EQ(actions.abortPreflight, c.abortPreflight) << c.reason << c.abandoned << c.right9 << c.internet;
    }
}

namespace
{
CBleedMarginInfo AllMargins(int32_t unitCode, float value)
{
    CBleedMarginInfo m;
    m.unitCode = unitCode;
    for (float* v : {&m.topMargin, &m.bottomMargin, &m.leftMargin, &m.rightMargin, &m.topTrim, &m.bottomTrim,
                     &m.leftTrim, &m.rightTrim, &m.topBleed, &m.bottomBleed, &m.leftBleed, &m.rightBleed})
        *v = value;
    return m;
}
}  // namespace

TEST(BleedMarginsTest, ValuesInTheUsersUnitCutToThreeDecimals)
{
    const struct
    {
        int32_t unitCode;
        float value;
        const char* unitName;
        const char* text;
    } cases[] = {
        {7, 10.0f, "Inches", "0.393"},        // 0.3937: the fourth digit is cut, not rounded
        {2, 0.5f, "Millimeters", "12.700"},   {5, 3.0f, "Picas", "0.250"},
        {1, 2.54f, "Points", "72.000"},       {6, 1.0f, "Centimeters", "0.423"},
        {0, 123.4567f, "Twips", "123.456"},   {3, 1440.0f, "Twips", "1440.000"},  // other codes are twips
        {2, 0.5f, "Furlongs", "0.500"},       // an unknown name counts as inches
    };
    for (const auto& c : cases)
    {
        const std::array<wxString, 12> texts = BleedMarginTexts(AllMargins(c.unitCode, c.value), c.unitName);
        for (const wxString& text : texts)
            EXPECT_EQ(text, c.text) << c.unitCode << " " << c.value << " " << c.unitName;
    }

    // Rows bleed-ad, page, trim; each top, bottom, left, right.
    CBleedMarginInfo m;
    m.unitCode = 2;
    m.topBleed = 1;
    m.rightBleed = 2;
    m.bottomMargin = 3;
    m.leftTrim = 4;
    const std::array<wxString, 12> texts = BleedMarginTexts(m, "Inches");
    EXPECT_EQ(texts[0], "1.000");
    EXPECT_EQ(texts[3], "2.000");
    EXPECT_EQ(texts[5], "3.000");
    EXPECT_EQ(texts[10], "4.000");
}

namespace
{
class BleedLookUpTest : public DbTestFixture
{
protected:
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        DbTestFixture::TearDown();
    }
};
}  // namespace

TEST_F(BleedLookUpTest, DecimalCommaLocaleCutsAfterTheSeparator)
{
    if (!UseDecimalCommaLocale(m_dir.Path()))
        GTEST_SKIP() << "no decimal-comma locale is installed or can be built here";
    EXPECT_EQ(BleedMarginTexts(AllMargins(7, 10.0f), "Inches")[0], "0.393");
    EXPECT_EQ(BleedMarginTexts(AllMargins(2, 0.5f), "Millimeters")[0], "12.700");
}

TEST_F(BleedLookUpTest, PageTypeOfTheAdOrTypeOfThePreprint)
{
    CPageTypeRow page;
    page.unitCode = 7;
    page.topBleed = 10.0f;
    page.topMargin = 5.0f;
    CAoPageTypeTbl::Instance()->Insert(3, page);
    m_service->Answer("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1000 ", ResultXml({{{"PAGETYPEID", "3"}}}));
    const CBleedMarginInfo ad = LookUpBleedMargins("1000", false).value();
    EXPECT_EQ(ad.unitCode, 7);
    EXPECT_EQ(ad.topBleed, 10.0f);
    EXPECT_EQ(ad.topMargin, 5.0f);

    // An ad without a page type, or one the table lacks: all zero.
    m_service->Answer("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1001 ", ResultXml({}));
    m_service->Answer("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1002 ", ResultXml({{{"PAGETYPEID", "9"}}}));
    for (const char* id : {"1001", "1002"})
    {
        const CBleedMarginInfo none = LookUpBleedMargins(id, false).value();
        EXPECT_EQ(none.unitCode, 0);
        EXPECT_EQ(BleedMarginTexts(none, "Inches")[0], "0.000");
    }
    // A page type that could not be read is no margins of 0: no value, one box.
    m_service->Fail("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1003 ");
    EXPECT_FALSE(LookUpBleedMargins("1003", false).has_value());
    EXPECT_EQ(Boxes().size(), 1u);

    // Preprint types by name, any case: the last in id order wins; no page margins.
    CPreprintTypeRow flyer{"Flyer"};
    flyer.unitMeasure = 2;
    flyer.topBleed = 0.25f;
    CPreprintTypeRow shouting{"FLYER"};
    shouting.unitMeasure = 2;
    shouting.topBleed = 0.5f;
    CAoPreprintTypeTbl::Instance()->Insert(1, flyer);
    CAoPreprintTypeTbl::Instance()->Insert(2, shouting);
    const CBleedMarginInfo preprint = LookUpBleedMargins("flyer", true).value();
    const std::array<wxString, 12> texts = BleedMarginTexts(preprint, "Inches");
    EXPECT_EQ(texts[0], "0.500");
    EXPECT_EQ(texts[4], "0.000");
    EXPECT_EQ(LookUpBleedMargins("Booklet", true).value().unitCode, 0);
}

namespace
{
class GutterSizesTest : public DbTestFixture
{
protected:
    static CGutterSizeRow Row(int32_t id, const char* name, double twips)
    {
        CGutterSizeRow row;
        row.id = id;
        row.name = name;
        row.gutterSize = twips;
        return row;
    }
    static void Units(const char* name, const char* roundMm = "")
    {
        CReadPrefs::Instance()->SetText(CReadPrefs::DepthUnits, name);
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsRoundMM, roundMm);
    }
    static wxString Names(const CGutterSizeList& list)
    {
        wxString out;
        for (const CGutterSizeRow& row : list.Rows())
            out << (out.empty() ? "" : " ") << row.name << row.id;
        return out;
    }
};
}  // namespace

TEST_F(GutterSizesTest, SizesInTheUsersUnit)
{
    const struct
    {
        const char* unit;
        const char* roundMm;
        double twips;
        const char* text;
    } cases[] = {
        {"Inches", "", 144, "0.10000000 Inches"},
        {"Millimeters", "2", 144, "2.53999996 Millimeters"},  // rounded to 2.54, then single precision
        {"Millimeters", "", 144, "3.00000000 Millimeters"},   // no setting: no decimals
        {"Points", "", 288, "14.39999962 Points"},
        {"Furlongs", "2", 720, "0.50000000 Furlongs"},        // inches under the unknown name
    };
    for (const auto& c : cases)
    {
        Units(c.unit, c.roundMm);
        CGutterSizeList list;
        list.SetRows({Row(1, "Narrow", c.twips)});
        EXPECT_EQ(list.SizeText(0), c.text);
    }
}

TEST_F(GutterSizesTest, ReadSortedBySizeAndChosenByRow)
{
    Units("Inches");
    m_service->Answer("SELECT Id as COL1, Name as COL2, GutterSize as COL3 FROM KV_GUTTERSIZE ",
                      ResultXml({{{"COL1", "7"}, {"COL2", "Standard"}, {"COL3", "288"}},
                                 {{"COL1", "2"}, {"COL2", "Narrow"}, {"COL3", "144"}}}));
    CGutterSizeList list;
    list.Load();
    EXPECT_EQ(Names(list), "Narrow2 Standard7");
    EXPECT_EQ(list.HeaderImage(CGutterSizeList::kSizeColumn), CGutterSizeList::kImageAscending);
    EXPECT_EQ(list.HeaderImage(CGutterSizeList::kNameColumn), CGutterSizeList::kNoImage);

    int32_t id = -5;
    wxString size = "kept";
    wxString name = "kept";
    EXPECT_FALSE(list.Choose(-1, id, size, name));
    EXPECT_FALSE(list.Choose(2, id, size, name));
    EXPECT_EQ(id, -5);
    EXPECT_EQ(size, "kept");
    ASSERT_TRUE(list.Choose(1, id, size, name));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(size, "288.00000000");
    EXPECT_EQ(name, "Standard");

    // A failed read leaves no rows; headers then do nothing.
    m_service->Fail("SELECT Id as COL1, Name as COL2, GutterSize as COL3 FROM KV_GUTTERSIZE ");
    CGutterSizeList empty;
    empty.Load();
    EXPECT_TRUE(empty.Rows().empty());
    EXPECT_FALSE(empty.ClickColumn(CGutterSizeList::kSizeColumn));
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

TEST_F(GutterSizesTest, HeaderClicksAndTheSharedDirection)
{
    Units("Inches");
    CGutterSizeList list;
    list.SetRows({Row(1, "b", 288), Row(2, "A", 144), Row(3, "a", 432), Row(4, "B", 144)});
    EXPECT_EQ(Names(list), "A2 B4 b1 a3");

    // The first click on the size column, shown ascending, sorts descending.
    EXPECT_TRUE(list.ClickColumn(CGutterSizeList::kSizeColumn));
    EXPECT_FALSE(GutterSortAscending);
    EXPECT_EQ(list.HeaderImage(CGutterSizeList::kSizeColumn), CGutterSizeList::kImageDescending);
    EXPECT_EQ(Names(list), "a3 b1 A2 B4");

    // The first click on the name sorts ascending and moves the arrow there;
    // names equal but for case come out in the reverse of their order.
    EXPECT_TRUE(list.ClickColumn(CGutterSizeList::kNameColumn));
    EXPECT_TRUE(GutterSortAscending);
    EXPECT_EQ(list.HeaderImage(CGutterSizeList::kNameColumn), CGutterSizeList::kImageAscending);
    EXPECT_EQ(list.HeaderImage(CGutterSizeList::kSizeColumn), CGutterSizeList::kNoImage);
    EXPECT_EQ(Names(list), "A2 a3 B4 b1");
    EXPECT_EQ(list.SizeText(0), "0.10000000 Inches");  // sizes follow their rows

    // Descending by name keeps equal names in their order.
    EXPECT_TRUE(list.ClickColumn(CGutterSizeList::kNameColumn));
    EXPECT_EQ(Names(list), "B4 b1 A2 a3");
    EXPECT_FALSE(list.ClickColumn(2));

    // The direction outlives the list; a new one starts ascending again.
    EXPECT_FALSE(GutterSortAscending);
    CGutterSizeList next;
    next.SetRows({Row(1, "x", 288), Row(2, "y", 144)});
    EXPECT_TRUE(GutterSortAscending);
}

// The picker offers what was read; sizes that could not be read are no
// table without sizes: the dialog does not open on them.
TEST_F(GutterSizesTest, SizesThatCouldNotBeReadAreNoEmptyTable)
{
    const std::string sql = "SELECT Id as COL1, Name as COL2, GutterSize as COL3 FROM KV_GUTTERSIZE ";
    const struct
    {
        const char* what;
        bool read;
        size_t rows;
    } cases[] = {{"read", true, 1}, {"not read", false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.read)
            m_service->Answer(sql, ResultXml({{{"COL1", "1"}, {"COL2", "Narrow"}, {"COL3", "144"}}}));
        else
            m_service->Fail(sql);
        CGutterSizeList list;
        EXPECT_EQ(c.read, list.Load());
        EXPECT_EQ(c.rows, list.Rows().size());
    }
}
