#include "tests/service/Common/Session/SettingsServiceFixture.h"

TEST_P(SettingsServiceTest, RightsAreReadOnceForTheLoggedInUser)
{
    CorvexDbVersion = 240;
    // msmith (3) holds the artists' rights only through a user group; a
    // second internet-access row makes the count 2, which grants nothing.
    m_service.RunSql("INSERT INTO KV_USER_AD_ACCESS (USERID, ACCESSINTERNETAD) VALUES (3, 1), (3, 1)");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");

    CUser* artist = CUser::Instance("3");
    ASSERT_NE(artist, nullptr);
    EXPECT_TRUE(artist->CanLaunch());
    EXPECT_TRUE(artist->CanModifyAd());
    EXPECT_TRUE(artist->CanEditCustomer());  // function 1 of group 83, not that of group 12
    EXPECT_FALSE(artist->CanSetAnyStatus());
    EXPECT_FALSE(artist->CanCreateFinalOutput());
    EXPECT_FALSE(artist->CanAccessInternetAds());
    EXPECT_EQ(CUser::Instance("1"), artist);  // later calls keep the first user
    EXPECT_TRUE(m_prompt->Shown().empty());

    CUser::Reset();
    const CUser* admin = CUser::Instance("1");
    EXPECT_TRUE(admin->CanSetAnyStatus());
    EXPECT_TRUE(admin->CanCreateFinalOutput());
    EXPECT_TRUE(admin->CanAccessInternetAds());
}

TEST_P(SettingsServiceTest, RightsOfAUserWhoseQueriesFailAreNotGranted)
{
    // No rights object from a failed read: the next ask reads again.
    m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500);
    EXPECT_EQ(CUser::Instance("1"), nullptr);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    m_service.ClearFaults();
    const CUser* user = CUser::Instance("1");
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->CanLaunch());
}

INSTANTIATE_TEST_SUITE_P(BothDialects, SettingsServiceTest, ::testing::Values("oracle", "sqlserver"));
