#include "src/shell/FrameGeometry.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
const std::vector<KvScreenRect> kOneScreen{{0, 0, 1280, 1024}};
// A laptop with a second screen to its right.
const std::vector<KvScreenRect> kTwoScreens{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};

struct GeometryCase
{
    const char* what;
    KvFrameGeometry saved;
    std::vector<KvScreenRect> screens;
    KvFrameGeometry expected;
};

const KvFrameGeometry kDefault{-1, -1, -1, -1, true};

TEST(FrameGeometry, FitsTheSavedGeometryToTheScreens)
{
    const GeometryCase cases[] = {
        {"fits as saved", {10, 20, 800, 600, false}, kOneScreen, {10, 20, 800, 600, false}},
        {"too wide", {0, 0, 3000, 600, false}, kOneScreen, {0, 0, 1280, 600, false}},
        {"too high", {0, 0, 800, 5000, true}, kOneScreen, {0, 0, 800, 1024, true}},
        {"ends left of the screen", {-900, 10, 800, 600, false}, kOneScreen, kDefault},
        {"ends just on the left edge", {-799, 10, 800, 600, false}, kOneScreen, {-799, 10, 800, 600, false}},
        {"ends above the screen", {10, -700, 800, 600, false}, kOneScreen, kDefault},
        {"nothing saved yet", {0, 0, 0, 0, false}, kOneScreen, kDefault},
        {"default geometry", kDefault, kOneScreen, kDefault},
        {"on a screen since removed", {1500, 100, 800, 600, false}, kOneScreen, kDefault},
        {"below every screen", {100, 1100, 800, 600, false}, kOneScreen, kDefault},
        {"on the second screen", {1500, 100, 800, 600, false}, kTwoScreens, {1500, 100, 800, 600, false}},
        {"as wide as both screens", {0, 0, 4000, 900, false}, kTwoScreens, {0, 0, 3200, 900, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const KvFrameGeometry got = ClampFrameGeometry(c.saved, c.screens);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_EQ(got.maximized, c.expected.maximized);
    }
}

class FrameGeometryPrefs : public ::testing::Test
{
protected:
    void SetUp() override { CSystemPaths::ReplaceUserConfigFolder(m_config.Path()); }
    void TearDown() override
    {
        CReadPrefs::Reset();
        CSystemPaths::ReplaceUserConfigFolder("");
    }
    TempDir m_config;
};

TEST_F(FrameGeometryPrefs, StoresTheFittedGeometryBack)
{
    CReadPrefs& prefs = *CReadPrefs::Instance();
    StoreFrameGeometry(prefs, KvFrameGeometry{40, 30, 3000, 700, false});
    const KvFrameGeometry got = FitSavedFrameGeometry(prefs, kOneScreen);
    EXPECT_EQ(got.width, 1280);
    EXPECT_EQ(prefs.GetFrameWidth(), 1280);
    EXPECT_EQ(prefs.GetFrameXCoordinate(), 40);
    EXPECT_EQ(prefs.Text(CReadPrefs::IsMaximizedWindow), "0");

    StoreFrameGeometry(prefs, KvFrameGeometry{-2000, 30, 800, 700, false});
    FitSavedFrameGeometry(prefs, kOneScreen);
    EXPECT_EQ(prefs.Text(CReadPrefs::FrameXCoordinate), "-1");
    EXPECT_EQ(prefs.Text(CReadPrefs::FrameYCoordinate), "-1");
    EXPECT_EQ(prefs.Text(CReadPrefs::FrameWidth), "-1");
    EXPECT_EQ(prefs.Text(CReadPrefs::FrameHeight), "-1");
    EXPECT_EQ(prefs.Text(CReadPrefs::IsMaximizedWindow), "1");
}
}  // namespace
