// The commands on internet ads against the local test service, in both SQL
// dialects: priority, complexity, the status rule with and without a restart
// change the rows and write the internet history; the editing-lock holder
// and the booking application's order lock are found.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/IInternetAdListView.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/FakeInternetAdListView.h"

namespace
{
// The priority dialog answers 9 with a comment that needs escaping.
struct InetServiceView : FakeInternetAdListView
{
    InetServiceView()
    {
        chosenPriority = 9;
        chosenComment = "rush & soon";
    }
};

class InternetCommandsServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        Rows().CopyRows({Unit("W4001", 4001, 4110, "O-510", 1), Unit("W4002", 4002, 4120, "O-511", 2),
                         Unit("W4000", 4000, 4100, "O-500", 1)});
        Rows().SetView(&m_view);
    }
    void TearDown() override
    {
        Rows().SetView(nullptr);
        CInternetAdController::Reset();
        CUser::Reset();
        DbServiceFixture::TearDown();
    }
    static CInternetAdSearch Unit(const char* campaign, int32_t campaignId, int32_t unit, const char* order,
                                  int32_t group)
    {
        CInternetAdSearch row(2);
        row.m_strAdNumber = campaign;
        row.m_nCampaignId = campaignId;
        row.m_nCampaignUnitId = unit;
        row.m_strOrderNumber = order;
        row.m_nProdGroupId = group;
        row.m_nStatusId = 3;
        return row;
    }
    static CInternetAdController& Rows() { return *CInternetAdController::Instance(); }
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
    std::string HistoryCount(int unit)
    {
        return One("SELECT COUNT(*) FROM KV_INTERNETADHISTORY WHERE CAMPAIGNUNITID = " + std::to_string(unit));
    }

    InetServiceView m_view;
};
}  // namespace

TEST_P(InternetCommandsServiceTest, PriorityAndComplexityChangeTheRows)
{
    m_view.selected = {0, 1};
    EXPECT_TRUE(Rows().AssignPriority());
    EXPECT_EQ(One("SELECT PRIORITY FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "9");
    EXPECT_EQ(One("SELECT PRIORITY FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4120"), "9");
    EXPECT_EQ(Rows().Model().GetPriority(1), 9);

    const std::string before = HistoryCount(4110);
    const std::vector<InternetComplexityRow> units = {{0, "4001", 4110}};
    EXPECT_TRUE(UpdateInternetComplexity(units, 2));
    EXPECT_EQ(One("SELECT COMPLEXITYID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "2");
    EXPECT_TRUE(RecordInternetComplexityAction(units, "harder"));
    EXPECT_EQ(std::stoi(HistoryCount(4110)), std::stoi(before) + 1);
    EXPECT_TRUE(UpdateInternetComplexity(units, -1));
    EXPECT_EQ(One("SELECT COMPLEXITYID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "-1");
}

TEST_P(InternetCommandsServiceTest, StatusRuleRecordsWithoutChangingAStatusItDoesNotSet)
{
    const std::string before = HistoryCount(4110);
    // The demo groups leave the rule off: the action is recorded, the status stays.
    EXPECT_TRUE(Rows().ApplyOpenRestartStatus(0, false));
    EXPECT_EQ(std::stoi(HistoryCount(4110)), std::stoi(before) + 1);
    EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "3");
    EXPECT_EQ(Rows().GetStatusId(0), 3);
    EXPECT_TRUE(Rows().ApplyOpenRestartStatus(0, true));
    EXPECT_GE(std::stoi(HistoryCount(4110)), std::stoi(before) + 2);
}

TEST_P(InternetCommandsServiceTest, LockHolderAndBookingLock)
{
    wxString name, phone, time, user, reason;
    EXPECT_TRUE(Rows().GetInternetAdLockHolder(1, name, phone, time, user, reason));
    EXPECT_EQ(name, "John Q Doe");
    EXPECT_EQ(user, "2");
    EXPECT_EQ(reason, "Ad is Opened");
    EXPECT_FALSE(time.empty());
    name.clear();
    EXPECT_FALSE(Rows().GetInternetAdLockHolder(2, name, phone, time, user, reason));
    EXPECT_EQ(name, "");

    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
    EXPECT_TRUE(Rows().BookingCheck({0}));
    EXPECT_FALSE(Rows().BookingCheck({0, 1}));
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown().back().message, "Ad is Locked. You can't do selected operation.");
}

INSTANTIATE_TEST_SUITE_P(BothDialects, InternetCommandsServiceTest, ::testing::Values("oracle", "sqlserver"));
