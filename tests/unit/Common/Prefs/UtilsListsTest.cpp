#include "Common/Prefs/CUtilsLists.h"
#include "tests/unit/Common/Prefs/PrefsFixture.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/TempDir.h"

#include <wx/regex.h>
#include <wx/stdpaths.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/wxcrt.h>

#include <clocale>

TEST(SmallTextFunctions, TruncateDecimalsCutsWithoutRounding)
{
    const struct
    {
        const char* text;
        int n;
        const char* result;
    } cases[] = {
        {"12.3456", 2, "12.34"},   {"12,3456", 2, "12,34"},  {"12.5", 0, "13"},    {"0.4999", 0, "0"},
        {"6.2500", 4, "6.2500"},   {"6.2", 4, "6.2"},        {",5.25", 1, ",5.2"}, {"1234", 2, "1234"},
        {"-2.7", 0, "4294967294"}, {"4294967296.2", 0, "0"},
        // What is no whole number is not rounded to the number it begins with.
        {"abc", 0, "abc"},         {"12.5x", 0, "12.5x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateDecimals(c.text, c.n), c.result) << c.text << " / " << c.n;
}

TEST(SmallTextFunctions, ParseUnsignedTakesTheLongestLeadingNumber)
{
    const struct
    {
        const char* text;
        uint32_t value;
    } cases[] = {{"", 0},         {"+7", 7},  {"12345-01", 12345}, {"A123", 0},         {"-1", 4294967295u},
                 {"-", 0},        {"42abc", 42}, {"4294967295", 4294967295u}, {"99999999999", 4294967295u},
                 {" 5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseUnsigned(c.text), c.value) << "'" << c.text << "'";
}

TEST(SmallTextFunctions, IntegerListsFromAndAgainstTexts)
{
    const struct
    {
        const char* text;
        std::vector<int32_t> appended;
    } splits[] = {{"3,,5,", {3, 0, 5}}, {"", {}}, {",5", {0, 5}}, {"1,3,5", {1, 3, 5}}, {" 7x,-2", {-2}},
                  {"1e3, 8 ,12 34,+4,99999999999", {8, 4}}};
    for (const auto& s : splits)
    {
        std::vector<int32_t> list = {99};
        SplitCommaList(s.text, list);
        std::vector<int32_t> expected = {99};
        expected.insert(expected.end(), s.appended.begin(), s.appended.end());
        EXPECT_EQ(list, expected) << s.text;
    }
}

TEST(SmallTextFunctions, FindByNameFromEndSearchesFromBothEnds)
{
    const auto column = [](const char* header, bool shown, int32_t width) {
        return CListColumn(header, shown, width, 1);
    };
    // Two records named "Status": the last one is compared first.
    const std::vector<CListColumn> stored = {column("Status", false, 10), column("Ad Number", true, 120),
                                             column("Customer", true, 30), column("Status", true, 55)};
    CListColumn wanted = column("Status", true, -1);
    EXPECT_TRUE(FindByNameFromEnd(wanted, stored));
    EXPECT_TRUE(wanted.m_shown);
    EXPECT_EQ(wanted.m_width, 55);

    // The first record comes before the second-to-last.
    const std::vector<CListColumn> twice = {column("Zone", false, 11), column("Order", true, 1),
                                            column("Zone", true, 22), column("Edition", true, 2)};
    CListColumn zone = column("Zone", true, -1);
    EXPECT_TRUE(FindByNameFromEnd(zone, twice));
    EXPECT_EQ(zone.m_width, 11);

    const std::vector<CListColumn> odd = {column("A", true, 1), column("Middle", false, 77), column("C", true, 3)};
    CListColumn middle = column("Middle", true, -1);
    EXPECT_TRUE(FindByNameFromEnd(middle, odd));
    EXPECT_FALSE(middle.m_shown);
    EXPECT_EQ(middle.m_width, 77);

    CListColumn other = column("status", true, -1); // exact comparison
    EXPECT_FALSE(FindByNameFromEnd(other, stored));
    EXPECT_EQ(other.m_width, -1);
    EXPECT_FALSE(FindByNameFromEnd(other, {}));
}

TEST_F(PrefsTest, ComponentSizeTextInTheUsersUnit)
{
    std::setlocale(LC_NUMERIC, "C");
    const struct
    {
        const char* unit;
        const char* decimals;
        const char* type;
        const char* width;
        const char* height;
        const char* text;
    } cases[] = {
        {"Inches", "2", "jpg", "600", "300", "6.25 x 3.13 Inches"},
        {"Inches", "0", "jpg", "600", "300", "6 x 3 Inches"},
        {"Points", "1", "eps", "72.25", "36", "72.3 x 36.0 Points"},   // points stay points
        {"Points", "1", "tif", "96", "48", "72.0 x 36.0 Points"},      // pixels become points
        {"Millimeters", "1", "pdf", "72", "36", "25.4 x 12.7 Millimeters"},
        {"Twips", "0", "jpg", "2", "1", "30 x 15 Twips"},              // twips stay twips
        {"Furlongs", "0", "eps", "2", "1", "40 x 20 Furlongs"},        // unknown unit: twips
        {"Centimeters", "2", "EPS", "96", "0", "2.54 x 0.00 Centimeters"}, // the type compares exactly
        // A PDF's page box as the file writes it: A4.
        {"Millimeters", "1", "pdf", "595.28", "841.89", "210.0 x 297.0 Millimeters"},
        // A stored size that is no number is not shown as the number it
        // begins with, nor as 0: no size is shown.
        {"Inches", "2", "jpg", "600px", "300", ""},
        {"Inches", "2", "jpg", "600", "3,5", ""},
        {"Points", "1", "eps", "1e999", "36", ""},
        {"Points", "1", "pdf", "72", "", ""},
    };
    CReadPrefs& prefs = Prefs();
    // The sizes are read as files and the program write them, whatever the
    // user's language: the full stop.
    TempDir locales;
    for (bool comma : {false, true})
    {
        if (comma)
            ASSERT_TRUE(UseDecimalCommaLocale(locales.Path())) << "no decimal-comma locale could be set up";
        for (const auto& c : cases)
        {
            prefs.SetText(CReadPrefs::DepthUnits, c.unit);
            prefs.SetText(CReadPrefs::DecimalPos, c.decimals);
            EXPECT_EQ(FormatComponentSizeText(c.type, c.width, c.height), c.text)
                << c.unit << " " << c.type << (comma ? " decimal comma" : "");
        }
        EXPECT_EQ(TruncateDecimals("12.5", 0), "13") << (comma ? "decimal comma" : "");
    }
    std::setlocale(LC_ALL, "C");
}

TEST(SmallTextFunctions, VersionTextCarriesTheBuildDate)
{
    const wxString text = BuildVersionText();
    wxRegEx form("^2\\.10\\.6 1\\.([0-9]{2})([0-9]{2})([0-9]{2})$");
    ASSERT_TRUE(form.Matches(text)) << text;
    const wxDateTime built(static_cast<wxDateTime::wxDateTime_t>(wxAtoi(form.GetMatch(text, 3))),
                           static_cast<wxDateTime::Month>(wxAtoi(form.GetMatch(text, 2)) - 1),
                           2000 + wxAtoi(form.GetMatch(text, 1)));
    ASSERT_TRUE(built.IsValid()) << text;
    EXPECT_LE(built, wxDateTime::Today());
    EXPECT_GT(built, wxDateTime::Today() - wxDateSpan::Year());
    EXPECT_TRUE(EmptyText().empty());
}

TEST(SmallTextFunctions, FlashScriptIsLookedForInTheDataFolder)
{
    TempDir prefix;
    wxStandardPaths& paths = wxStandardPaths::Get();
    const wxString previous = paths.GetInstallPrefix();
    paths.SetInstallPrefix(prefix.Path());
    EXPECT_FALSE(JsflScriptExists());
    const wxString folder = paths.GetDataDir() + "/JSFL";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFileBytes(folder + "/Kestrovan.jsfl", "// script"));
    EXPECT_TRUE(JsflScriptExists());
    paths.SetInstallPrefix(previous);
}
