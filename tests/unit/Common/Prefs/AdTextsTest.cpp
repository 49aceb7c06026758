// Ad numbers, ad folders and the number, size and date texts, in the user's
// unit and decimals and the current group's folder settings.
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Prefs/NumberTexts.h"
#include "platform/Clock.h"
#include "tests/support/UsersOwnFiles.h"
#include "tests/unit/Common/Prefs/PrefsFixture.h"

#include <unistd.h>
#include <wx/filename.h>

#include <functional>

// Runs the functions for ad numbers, folder paths and display texts against settings written to
// the preference store, and compares the exact text each returns. These functions take no unit,
// decimals or folder pattern as arguments, so a test has to write those settings before the call.
// The table-driven tests therefore set them again for each case. The job folder tests also map
// drive S: to a temporary folder, because there the result is checked on disk as well.
class AdTextsTest : public PrefsTest
{
protected:
    // The day offset test installs a clock that reads one of its local variables by reference, so
    // that clock must be gone once the test body has ended.
    void TearDown() override
    {
        CClock::Replace(nullptr);
        PrefsTest::TearDown();
    }
    void Set(CReadPrefs::Key key, const wxString& value) { Prefs().SetText(key, value); }
};

// The part before the dash is filled to ten digits when leading zeros are kept, so an empty one
// becomes ten zeros. A missing suffix or "0" becomes "01", while any other suffix stays as typed:
// "-3" is not widened to "-03".
TEST_F(AdTextsTest, NormalizeAdNumberCompletesSuffixAndLeadingZeros)
{
    struct Case
    {
        const char* removeLeadZero;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"0", "12345", "0000012345-01"},
        {"0", "12345-3", "0000012345-3"},
        {"0", "12345-0", "0000012345-01"},
        {"0", "1234567890123", "1234567890123-01"},  // 13 characters: not padded
        {"0", "-7", "0000000000-7"},
        {"1", "12345", "12345-01"},
        {"1", "12345-02", "12345-02"},
    };
    for (const Case& c : cases)
    {
        Set(CReadPrefs::PrefsAppIsRemoveLeadZero, c.removeLeadZero);
        wxString number = c.typed;
        NormalizeAdNumber(number);
        EXPECT_EQ(number, c.stored) << c.typed << " / " << c.removeLeadZero;
    }
}

TEST_F(AdTextsTest, AdFolderFollowsTheGroupsPattern)
{
    struct Case
    {
        const char* pattern;
        // How many characters at the end of the ad number turn into "x" in the group's folder, the
        // dash included: 3 makes 1234567890-01 into 1234567890xxx. A count beyond the number's
        // length, such as 20 for A1000, leaves it whole.
        const char* groupBy;
        const char* groupByAdNumber;
        const char* removeLeadZero;
        const char* adNumber;
        // Outer blanks and characters such as ":", "*" and "?" are dropped from the folder name.
        const char* customer;
        const char* path;
    } cases[] = {
        {"{Root path}\\{Order}", "0", "0", "1", "A1000-01", "Bakery", "S:\\Ads\\A1000-01\\"},
        {"{Root path}\\{Customer}\\{Order}", "0", "0", "1", "A1000-01", " Bak:er*y? ", "S:\\Ads\\Bakery\\A1000-01\\"},
        // Not one of the three patterns: order group and order, no customer.
        {"{Root path}\\{Order Group}\\{Order}", "2", "0", "1", "1234567890-01", "Bakery",
         "S:\\Ads\\1234567890-xx\\1234567890-01\\"},
        {"{Root path}\\{Order Group}\\{Order}\\{Customer}", "3", "0", "1", "1234567890-01", "Bakery",
         "S:\\Ads\\1234567890xxx\\1234567890-01\\Bakery\\"},
        {"{Root path}\\{Order Group}\\{Order}", "20", "0", "1", "A1000", "", "S:\\Ads\\A1000\\A1000\\"},
        // Grouping by ad number drops the suffix; without a "-" nothing is left.
        {"{Root path}\\{Order}", "0", "1", "1", "A1000-01", "", "S:\\Ads\\A1000\\"},
        {"{Root path}\\{Order}", "0", "1", "1", "A1000", "", "S:\\Ads\\\\"},
        // A group's setting that is no whole number is its default (group by
        // one digit, keep the suffix), not the number it begins with.
        {"{Root path}\\{Order Group}\\{Order}", "2x", "0", "1", "1234567890-01", "", "S:\\Ads\\1234567890-0x\\1234567890-01\\"},
        {"{Root path}\\{Order Group}\\{Order}", "1e3", "0", "1", "1234567890-01", "", "S:\\Ads\\1234567890-0x\\1234567890-01\\"},
        {"{Root path}\\{Order}", "0", "1x", "1", "A1000-01", "", "S:\\Ads\\A1000-01\\"},
        // Leading zeros kept: padded to 13 characters.
        {"{Root path}\\{Order}", "0", "0", "0", "12345-01", "", "S:\\Ads\\0000012345-01\\"},
    };
    Set(CReadPrefs::RootPath, "S:\\Ads");
    for (const Case& c : cases)
    {
        Set(CReadPrefs::AdFolderStruct, c.pattern);
        Set(CReadPrefs::GroupBy, c.groupBy);
        Set(CReadPrefs::GroupByAdNumber, c.groupByAdNumber);
        Set(CReadPrefs::PrefsAppIsRemoveLeadZero, c.removeLeadZero);
        // The last argument picks the root: false takes RootPath, true the archive path used
        // below.
        EXPECT_EQ(BuildAdFolderPath(c.adNumber, c.customer, 1, false), c.path) << c.pattern << " " << c.adNumber;
    }
    Set(CReadPrefs::PrefsAdFolderArchivePath, "\\\\archive\\ads\\");
    Set(CReadPrefs::AdFolderStruct, "{Root path}\\{Order}");
    // A1 has no dash, so grouping by ad number would leave its folder name empty.
    Set(CReadPrefs::GroupByAdNumber, "0");
    // The last table case left this at "0", which would pad A1 with zeros.
    Set(CReadPrefs::PrefsAppIsRemoveLeadZero, "1");
    EXPECT_EQ(BuildAdFolderPath("A1", "", 1, true), "\\\\archive\\ads\\\\A1\\");  // a second "\" kept
}

TEST_F(AdTextsTest, JobFolderIsCreatedLevelByLevel)
{
    TempDir share;
    CPathMap::SetTable({{"S:\\", share.Path()}});
    Set(CReadPrefs::RootPath, "S:\\Jobs");
    Set(CReadPrefs::AdFolderStruct, "{Root path}\\{Order Group}\\{Order}\\{Customer}");
    Set(CReadPrefs::GroupBy, "2");
    Set(CReadPrefs::GroupByAdNumber, "0");
    Set(CReadPrefs::PrefsAppIsRemoveLeadZero, "1");
    // The "/" in the customer's name is removed, so it does not open a further folder level.
    const wxString path = BuildJobFolderPath("A1000-01", "Harbour/Bakery");
    EXPECT_EQ(path, "S:\\Jobs\\A1000-xx\\A1000-01\\HarbourBakery\\");
    // The test creates none of these levels itself, not even Jobs under the root.
    EXPECT_TRUE(wxDirExists(share.Path() + "/Jobs/A1000-xx/A1000-01/HarbourBakery"));
}

TEST_F(AdTextsTest, NumberTexts)
{
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.346, 2), 2.35);
    // A half rounds up, where rounding to even would give 0.
    EXPECT_DOUBLE_EQ(RoundToDecimals(0.5, 0), 1);

    struct Case
    {
        const char* decimalPos;
        const char* text;
        // Above 0, the text is cut this many places after its separator without rounding:
        // "12,3456" with 2 gives "12,34". At 0, the DecimalPos setting gives the places and the
        // value is rounded, so "2.5" becomes "3". A text without a separator keeps its first n
        // characters.
        int n;
        const char* result;
    } cases[] = {
        {"0", "12,3456", 2, "12,34"}, {"0", "0.125", 0, "0"},     {"0", "2.5", 0, "3"},
        {"0", ",5.25", 1, ",5.2"},    {"2", "3.14159", 0, "3.14"}, {"0", "1234", 2, "12"},
    };
    for (const Case& c : cases)
    {
        Set(CReadPrefs::DecimalPos, c.decimalPos);
        EXPECT_EQ(TruncateToDecimalPos(c.text, c.n), c.result) << c.text << " / " << c.n;
    }

    Set(CReadPrefs::DecimalPos, "2");
    EXPECT_EQ(FormatFileSizeKb(12.3456), "12.35 KB");

    Set(CReadPrefs::DepthUnits, "Inches");
    // Pixels are converted at 96 to the inch: 100 / 96 is 1.04 and 50 / 96 is 0.52.
    EXPECT_EQ(FormatComponentSizeText("jpg", "100", "50"), "1.04 x 0.52 Inches");
    Set(CReadPrefs::DepthUnits, "Points");
    // The pdf size is already in points, so only the decimals are added.
    EXPECT_EQ(FormatComponentSizeText("pdf", "612", "792"), "612.00 x 792.00 Points");

    // The value is searched in the second list and the entry at the same index of the first is
    // returned; no match gives an empty text.
    EXPECT_EQ(FindParallelValue({"one", "two"}, {"1", "2"}, "2"), "two");
    EXPECT_EQ(FindParallelValue({"one", "two"}, {"1", "2"}, "3"), "");
}

TEST_F(AdTextsTest, DayOffsetCountsCalendarDays)
{
    wxDateTime now(31, wxDateTime::Dec, 2025, 23, 30);
    // Capturing by reference lets the later assignment to now move the clock without replacing it
    // again.
    CClock::Replace([&now] { return now; });
    EXPECT_EQ(FormatDayOffsetFromToday(wxDateTime(31, wxDateTime::Dec, 2025, 1, 0)), "+0");
    EXPECT_EQ(FormatDayOffsetFromToday(wxDateTime(30, wxDateTime::Dec, 2025, 23, 59)), "-1");
    // Only half an hour ahead of 23:30, yet a day on, because dates are compared and not spans of
    // 24 hours.
    EXPECT_EQ(FormatDayOffsetFromToday(wxDateTime(1, wxDateTime::Jan, 2026)), "+1");
    now = wxDateTime(1, wxDateTime::Mar, 2024, 8, 0);
    EXPECT_EQ(FormatDayOffsetFromToday(wxDateTime(1, wxDateTime::Feb, 2024)), "-29");  // a leap year
    EXPECT_EQ(FormatDayOffsetFromToday(wxDateTime(1, wxDateTime::Mar, 2023)), "-366");
}

TEST_F(AdTextsTest, AJobFolderIsNeverMadeThroughALink)
{
    const struct
    {
        const char* what;
        const char* adNumber;  // "<user>" stands for the user's folder's name
        // Prepares the share before the path is built. A failed ASSERT inside leaves only this
        // function, and the loop still goes on to the build.
        std::function<void(const TempDir& share, const UsersOwnFiles& mine)> plant;
    } cases[] = {
        {"a level that is a link", "A1000-01",
         [](const TempDir& share, const UsersOwnFiles& mine) {
             ASSERT_EQ(::symlink(mine.Path().fn_str(), share.File("Jobs").fn_str()), 0);
         }},
        {"the folder itself a link leading nowhere", "A1000-01",
         [](const TempDir& share, const UsersOwnFiles& mine) {
             // The parent levels are real folders, so only the last level is a link.
             ASSERT_TRUE(wxFileName::Mkdir(share.File("Jobs/A1000-xx"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
             ASSERT_EQ(::symlink(mine.File("new").fn_str(), share.File("Jobs/A1000-xx/A1000-01").fn_str()), 0);
         }},
        {"an ad number that climbs out", "..\\..\\<user>\\made", [](const TempDir&, const UsersOwnFiles&) {}},
    };
    Set(CReadPrefs::RootPath, "S:\\Jobs");
    Set(CReadPrefs::AdFolderStruct, "{Root path}\\{Order Group}\\{Order}");
    Set(CReadPrefs::GroupBy, "2");
    Set(CReadPrefs::GroupByAdNumber, "0");
    Set(CReadPrefs::PrefsAppIsRemoveLeadZero, "1");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir share;
        const UsersOwnFiles mine;
        // Each case has its own share, so the drive has to be mapped anew.
        CPathMap::SetTable({{"S:\\", share.Path()}});
        c.plant(share, mine);
        wxString adNumber = c.adNumber;
        adNumber.Replace("<user>", mine.Name());
        bool created = true;
        BuildJobFolderPath(adNumber, "Bakery", &created);
        CPathMap::SetTable({});
        mine.ExpectUntouched(share.Path());
    }
}
