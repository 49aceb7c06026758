// Ad locks end to end against the test service, in both dialects.
#include "Common/Base/SessionState.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "Common/Db/UserDirectory.h"
#include "src/dblayer/AdLocks.h"
#include "src/layoutapps/OpenDocLists.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/RecordedRowNotices.h"

#include <thread>

class AdLocksServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        LoadUsers();
    }
    void TearDown() override
    {
        ResetSessionState();
        DbServiceFixture::TearDown();
    }
    TestServiceProcess::Rows Locks(const std::string& objectId)
    {
        return m_service.RunSql("SELECT USERID, ISPREPRINT, REASON, CAMPAIGNUNITID, LOCKTIME IS NOT NULL FROM "
                                "KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = " + objectId);
    }
    RecordedRowNotices m_notices;
};

TEST_P(AdLocksServiceTest, LockOnceThenUnlock)
{
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false), AdLockResult::Locked);
    EXPECT_EQ(Locks("1000"), (TestServiceProcess::Rows{{"1", "0", "Ad is Opened", "0", "1"}}));
    std::vector<CPrintRowNotice> notices = m_notices.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].adNumber, "A1000");
    EXPECT_FALSE(notices[0].preprint);
    EXPECT_EQ(notices[0].lockedBy, wxString("Ada Admin"));
    EXPECT_FALSE(notices[0].statusId);

    EXPECT_EQ(LockAdForEditing("A1000", "1000", false), AdLockResult::AlreadyLocked);
    EXPECT_EQ(Locks("1000").size(), 1u);
    EXPECT_EQ(LockInternetAdForEditing(4002, 4120), AdLockResult::AlreadyLocked);  // John has it open

    ASSERT_EQ(LockAdForEditing("PP3000", "3000", true), AdLockResult::Locked);
    EXPECT_EQ(Locks("3000"), (TestServiceProcess::Rows{{"1", "1", "Ad is Opened", "0", "1"}}));

    EXPECT_FALSE(UnlockAdRow("A1000", false, true));  // skipped
    EXPECT_EQ(Locks("1000").size(), 1u);
    EXPECT_FALSE(UnlockAdRow("A1000' OR '1'='1", false, false));
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_LOCKOBJECT")[0][0], "5");
    m_notices.Take();
    EXPECT_TRUE(UnlockAdRow("A1000", false, false));
    EXPECT_TRUE(Locks("1000").empty());
    notices = m_notices.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].adNumber, "A1000");
    EXPECT_EQ(notices[0].lockedBy, wxString());
    EXPECT_TRUE(UnlockAdRow("PP3000", true, false));
    EXPECT_TRUE(Locks("3000").empty());
    notices = m_notices.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].preprint);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(AdLocksServiceTest, InternetLockHoldsItsUnitOnly)
{
    // Unit 4110 held by someone else, then by the user himself: unit 4111 of
    // the same campaign stays free either way.
    for (int32_t holder : {2, 1})
    {
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 4001");
        ASSERT_EQ(InsertAdLock("4001", 2, "4110", holder), AdLockResult::Locked) << holder;
        EXPECT_EQ(LockInternetAdForEditing(4002, 4120), AdLockResult::AlreadyLocked) << holder;
        ASSERT_EQ(LockInternetAdForEditing(4001, 4111), AdLockResult::Locked) << holder;
        EXPECT_EQ(Locks("4001"), (TestServiceProcess::Rows{{std::to_string(holder), "2", "Ad is Opened", "4110", "1"},
                                                           {"1", "2", "Ad is Opened", "4111", "1"}}))
            << holder;
        EXPECT_EQ(LockInternetAdForEditing(4001, 4111), AdLockResult::AlreadyLocked) << holder;
    }
}

TEST_P(AdLocksServiceTest, FailedLockIsReportedAsNoLock)
{
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault));
    EXPECT_EQ(LockAdForEditing("A1000", "1000", false), AdLockResult::NotLocked);
    EXPECT_TRUE(Locks("1000").empty());
    EXPECT_TRUE(m_notices.Take().empty());  // "Locked By" only for a lock taken
    EXPECT_EQ(LockAdForEditing("A1000", "", false), AdLockResult::NotLocked);  // no id
    EXPECT_EQ(LockAdForEditing("A1000", "1000 OR 1=1", false), AdLockResult::NotLocked);
}

TEST_P(AdLocksServiceTest, TwoUsersStartingOneAdAtOnceGetOneLock)
{
    // Both look for a lock while neither has written one yet.
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Delay, 2, 0.5));
    AdLockResult results[2];
    std::thread first([&] { results[0] = InsertAdLock("1000", 0, "0", 1); });
    std::thread second([&] { results[1] = InsertAdLock("1000", 0, "0", 2); });
    first.join();
    second.join();

    const auto rows = m_service.RunSql("SELECT USERID FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1000");
    ASSERT_EQ(rows.size(), 1u);
    const int winner = rows[0][0] == "1" ? 0 : 1;
    EXPECT_EQ(results[winner], AdLockResult::Locked);
    EXPECT_EQ(results[1 - winner], AdLockResult::AlreadyLocked);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(AdLocksServiceTest, DocumentClosedEndsSessionAndLock)
{
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false), AdLockResult::Locked);
    InDesignOpenDocs.Add({"A1000", ""});
    CQxpIndnDocQuitRequest closed;
    closed.m_order = "A1000";
    closed.m_adIdleTime = "5";
    HandleDocQuitRequest(&closed);
    EXPECT_TRUE(Locks("1000").empty());
    EXPECT_TRUE(InDesignOpenDocs.IsEmpty());
    const auto history = m_service.RunSql("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1000");
    EXPECT_EQ(history[0][0], "1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(BothDialects, AdLocksServiceTest, ::testing::Values("oracle", "sqlserver"));
