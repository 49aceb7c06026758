#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "Common/Db/DbSession.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// The ten answers of a rights object, in the order of the function numbers
// 1, 3, 4, 6, 8, 9, 10, 11, 12, 13, as "1" and "0".
std::string Answers(const CUser& user)
{
    const bool answers[] = {user.CanEditCustomer(), user.CanModifyStatus(), user.CanRestartAd(),
                            user.CanResizeAd(),     user.CanModifyAd(),     user.HasRight9(),
                            user.CanApproveAd(),    user.CanLaunch(),       user.CanSetAnyStatus(),
                            user.CanCreateFinalOutput()};
    std::string out;
    for (bool a : answers)
        out += a ? '1' : '0';
    return out;
}

class UserRightsTest : public ::testing::Test
{
protected:
    void SetUp() override { CSystemPaths::ReplaceUserConfigFolder(m_config.Path()); }
    void TearDown() override
    {
        CorvexDbVersion = 0;
        CUser::Reset();
        CReadPrefs::Reset();
        CSystemPaths::ReplaceUserConfigFolder("");
    }
    TempDir m_config;
};
}

TEST_F(UserRightsTest, EachCheckTestsItsFunctionNumberAndList)
{
    struct Case { const char* name; std::vector<wxString> rights, own; int version; const char* answers; };
    const Case cases[] = {
        {"nothing granted", {}, {}, 240, "0000000000"},
        {"every right, 12 and 13 directly", {"1", "3", "4", "6", "8", "9", "10", "11"}, {"12", "13"}, 240,
         "1111111111"},
        {"8 only (through a group)", {"8"}, {}, 240, "0000100000"},
        {"10 is not 1", {"10"}, {}, 240, "0000001000"},
        {"12 and 13 through a group count only as own rights", {"12", "13"}, {}, 233, "0000000000"},
        {"before version 233 every user may set any status", {"12"}, {}, 232, "0000000011"},
        {"an unknown version counts as old", {}, {}, 0, "0000000011"},
        {"duplicates and other texts", {"11", "11", "x", " 9"}, {"12", "12 "}, 233, "0000000110"},
    };
    for (const Case& c : cases)
    {
        CorvexDbVersion = c.version;
        const CUser user("42", c.rights, c.own, false);
        EXPECT_EQ(Answers(user), c.answers) << c.name;
    }
}

TEST_F(UserRightsTest, InternetAdsNeedTheUserFlagAndTheCurrentSwitch)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    ASSERT_NE(prefs, nullptr);
    const CUser allowed("42", {}, {}, true);
    const CUser refused("43", {}, {}, false);

    prefs->SetText(CReadPrefs::PrefsEnableInternetAd, "0");
    EXPECT_FALSE(allowed.CanAccessInternetAds());
    prefs->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
    EXPECT_TRUE(allowed.CanAccessInternetAds());
    EXPECT_FALSE(refused.CanAccessInternetAds());
}
