#include "Common/Text/CUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

namespace
{
wxString L2S(int32_t v) { wxString s; return LongToString(s, v); }
wxString U2S(uint32_t v) { wxString s; return ULongToString(s, v); }
wxString D8(double v) { wxString s; return DoubleToString8(s, v); }
wxString D8Raw(double v) { wxString s; return DoubleToString8Raw(s, v); }
wxString D4(double v) { wxString s; return DoubleToString4(s, v); }

// Twips of 9000 shown in each unit with two decimals, as a size text does.
wxString SizeText(double twips, int unit, int decimals)
{
    return D4(RoundToDecimalsFloat(FromTwips(twips, unit), decimals));
}
}

TEST(NumberText, IntegersAtTheirLimits)
{
    EXPECT_EQ(L2S(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(L2S(0), "0");
    EXPECT_EQ(L2S(-5), "-5");
    EXPECT_EQ(U2S(std::numeric_limits<uint32_t>::max()), "4294967295");
    wxString out = "old";
    EXPECT_EQ(&LongToString(out, 7), &out);
    EXPECT_EQ(out, "7");
}

TEST(NumberText, DoublesWithAndWithoutSinglePrecision)
{
    EXPECT_EQ(D8(1234567.89), "1234567.87500000");
    EXPECT_EQ(D8Raw(1234567.89), "1234567.89000000");
    EXPECT_EQ(D4(0.5), "0.5000");
    EXPECT_EQ(D4(-2.25), "-2.2500");
    // Values too wide for a fixed buffer are written in full, never cut.
    EXPECT_EQ(D8Raw(1e22), "10000000000000000000000.00000000");
    EXPECT_EQ(D8Raw(-1e30).length(), 1u + 31u + 9u);
}

TEST(NumberText, RoundsHalfUpInSinglePrecision)
{
    struct Case { double value; int decimals; double expected; };
    const Case cases[] = {
        {1.005, 2, 1.01f}, {2.345, 2, 2.35f}, {-2.345, 2, -2.34f},
        {2.5, 0, 3.0}, {-2.5, 0, -2.0}, {0.4999, 0, 0.0}, {15.875, 2, 15.88f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToDecimalsFloat(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
}

TEST(UnitConversion, OneInchInEveryUnitBothWays)
{
    struct Case { int unit; double value; double twips; double back; };
    const Case cases[] = {
        {KV_UNIT_INCHES, 1.0, 1440, 1.0},
        {KV_UNIT_MILLIMETERS, 25.4, 1440, 25.4},
        {KV_UNIT_CENTIMETERS, 2.54, 1440, 2.54},
        {KV_UNIT_POINTS, 72, 1440, 72},
        {KV_UNIT_PICAS, 6, 1440, 6},
        {KV_UNIT_PIXELS, 96, 1440, 1440}, // pixels only ever go to twips
        {3, 1, 0, 1440},                  // unassigned code
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(ToTwips(c.unit, c.value), c.twips) << "unit " << c.unit;
        EXPECT_DOUBLE_EQ(FromTwips(1440, c.unit), c.back) << "unit " << c.unit;
    }
}

TEST(UnitConversion, SizeTextsWithTheUsersDecimals)
{
    struct Case { int unit; int decimals; const char* text; };
    const Case cases[] = {
        {KV_UNIT_INCHES, 2, "6.2500"},     {KV_UNIT_CENTIMETERS, 2, "15.8800"},
        {KV_UNIT_CENTIMETERS, 1, "15.9000"}, {KV_UNIT_MILLIMETERS, 0, "159.0000"},
        {KV_UNIT_POINTS, 3, "450.0000"},   {KV_UNIT_PICAS, 2, "37.5000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeText(9000, c.unit, c.decimals), c.text) << "unit " << c.unit;
    // 600 pixels are 6.25 inches.
    EXPECT_EQ(SizeText(ToTwips(KV_UNIT_PIXELS, 600), KV_UNIT_INCHES, 2), "6.2500");
}

// Size texts and numbers in SQL keep the full stop under a decimal-comma locale.
TEST(UnitConversion, DecimalPointIgnoresTheUsersLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    TempDir dir;
    bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (!ok && std::system(("localedef -i de_DE -f UTF-8 '" + dir.Path().utf8_string() +
                            "/de_DE.UTF-8' >/dev/null 2>&1").c_str()) == 0)
    {
        setenv("LOCPATH", dir.Path().utf8_str(), 1);
        ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        unsetenv("LOCPATH");
    }
    if (!ok)
        GTEST_SKIP() << "no de_DE.UTF-8 locale here and localedef could not make one";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(D4(0.5), "0.5000");
    EXPECT_EQ(D8Raw(1234567.89), "1234567.89000000");
    EXPECT_EQ(SizeText(9000, KV_UNIT_CENTIMETERS, 2), "15.8800");
    EXPECT_EQ(L2S(-1234567), "-1234567");
    std::setlocale(LC_NUMERIC, saved.c_str());
}
