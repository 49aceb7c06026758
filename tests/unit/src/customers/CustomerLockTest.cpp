#include "Common/Base/SessionState.h"
#include "src/customers/CustomerLock.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
const std::string kOthers = "Select count(1) from LOCKOBJECT where objecttype =1 and objectid = 160";
const std::string kClock = "Select SYSDATE as COL from dual";
const std::string kInsert =
    "Insert into LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME) select 1, 160, 7, TO_DATE('2026-03-01 "
    "10:00:00', 'yyyy-mm-dd hh24:mi:ss') FROM DUAL where NOT EXISTS (select 1 from LOCKOBJECT where objecttype = 1 "
    "and objectid = 160) and SYSDATE < TO_DATE('2026-03-01 10:10:00', "
    "'yyyy-mm-dd hh24:mi:ss')";
const std::string kRows = "Select USERID as COL1, TO_CHAR(LOCKTIME, 'yyyy-mm-dd hh24:mi:ss') as COL2 from LOCKOBJECT "
                          "where objecttype = 1 and objectid = 160";
const std::string kRelease = "Delete from LOCKOBJECT WHERE objecttype = 1 and objectid = 160 AND USERID = 7 AND "
                             "TO_CHAR(LOCKTIME, 'yyyy-mm-dd hh24:mi:ss') = '2026-03-01 10:00:00'";
const char* const kLocked = "The Customer you are trying to open is Locked.";
const char* const kWebservice = "Problem with Webservice, Please contact your network administrator";

std::string Count(const char* n)
{
    return ResultXml({{{"COUNT_1_", n}}});
}

class CustomerLockTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        LoggedInUserId = 7;
        IsOracleDialect = true;
    }
    void Fresh()
    {
        // Each case a client of its own: nothing an earlier case gave up is
        // swept at this one's lock read.
        const bool oracle = IsOracleDialect;
        ResetSessionState();
        LoggedInUserId = 7;
        IsOracleDialect = oracle;
        m_service = std::make_shared<FakeWsBackend>();
        IWsBackend::Replace(m_service);
        m_service->FailUnknown(28);
        m_service->Answer(kClock, ResultXml({{{"COL", "2026-03-01T10:00:00.000+01:00"}}}));
        m_service->AnswerWrite(kRelease, 0, true);
        m_prompt->Clear();
    }
    size_t SentCount(const std::string& sql) const
    {
        const std::vector<std::string> sent = m_service->Sent();
        return static_cast<size_t>(std::count(sent.begin(), sent.end(), sql));
    }
};
}  // namespace

TEST_F(CustomerLockTest, TakingTheLockIsSettledByWhatTheTableHolds)
{
    const std::string ours = ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}}});
    const std::string withLeftover = ResultXml(
        {{{"COL1", "7"}, {"COL2", "2026-02-01 09:00:00"}}, {{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}}});
    const std::string another = ResultXml({{{"COL1", "3"}, {"COL2", "2026-03-01 10:00:00"}}});
    // The same user's lock from another workstation, taken two seconds before.
    const std::string sameUserElsewhere = ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 09:59:58"}}});
    const std::string none = ResultXml({});
    struct Case
    {
        const char* what;
        const char* others;  // null: the count fails
        int insertStatus;    // 28: its answer is lost
        const char* rows;    // the table read back; null: the read fails
        bool taken;
        const char* box;     // null: none
        size_t releases;
    } cases[] = {
        {"free", "0", 0, ours.c_str(), true, nullptr, 0},
        {"a row of another user", "1", 0, nullptr, false, kLocked, 0},
        {"the count fails: nothing inserted", nullptr, 0, nullptr, false, kWebservice, 0},
        // Any row locks, the user's own too (the booking application keeps
        // its locks under the same user id).
        {"the user's own leftover row", "1", 0, nullptr, false, kLocked, 0},
        {"the user's own row written in between", "0", 0, withLeftover.c_str(), false, kLocked, 1},
        {"the insert's answer lost, the row in", "0", 28, ours.c_str(), true, nullptr, 0},
        {"the insert's answer lost, no row", "0", 28, none.c_str(), false, kWebservice, 0},
        {"another user inserted in between", "0", 0, another.c_str(), false, kLocked, 0},
        // Only the row with this insert's own time is this lock's.
        {"the same user's other workstation inserted in between", "0", 0, sameUserElsewhere.c_str(), false, kLocked, 0},
        {"the insert's answer lost, the same user's other workstation's row in", "0", 28, sameUserElsewhere.c_str(),
         false, kLocked, 0},
        {"the read-back fails twice: whatever went in is released", "0", 28, nullptr, false, kWebservice, 1},
    };
    for (const Case& c : cases)
    {
        Fresh();
        if (c.others)
            m_service->Answer(kOthers, Count(c.others));
        m_service->AnswerWrite(kInsert, c.insertStatus, true);
        if (c.rows)
            m_service->Answer(kRows, c.rows);
        EXPECT_EQ(LockCustomer("160", true), c.taken) << c.what;
        EXPECT_EQ(SentCount(kInsert), c.others && std::string(c.others) == "0" ? 1u : 0u) << c.what;
        const std::vector<wxString> boxes = Boxes();
        EXPECT_EQ(boxes.empty(), c.box == nullptr) << c.what;
        if (c.box && !boxes.empty())
        {
            EXPECT_EQ(boxes.front(), c.box) << c.what;
        }
        EXPECT_EQ(SentCount(kRelease), c.releases) << c.what;
        if (c.taken)
        {
            // Releasing deletes the row taken, by its time, and no other.
            EXPECT_TRUE(LockCustomer("160", false)) << c.what;
            EXPECT_EQ(SentCount(kRelease), 1u) << c.what;
        }
    }
}

// A lost answer is settled by what the table holds after it: a lock taken
// or released that way shows no failure box; a release whose row is still
// there never reached the service and is sent once more (deleting that very
// row twice does no harm; leaving it locks the customer for everyone).
TEST_F(CustomerLockTest, AFirstLostAnswerIsSettledByWhatTheTableHolds)
{
    const std::string ours = ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}}});
    const std::string none = ResultXml({});
    struct Case
    {
        const char* what;
        std::set<std::string> lost;
        const std::string& rowsAfterRelease;
        bool released;
        size_t releasesSent;
    } cases[] = {
        {"the lock's read-back", {kRows}, none, true, 1},
        {"the release, its row gone", {kRelease}, none, true, 1},
        {"the release, its row still there", {kRelease}, ours, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service = std::make_shared<FirstAnswersLostBackend>(c.lost);
        IWsBackend::Replace(m_service);
        m_service->FailUnknown(28);
        m_service->Answer(kClock, ResultXml({{{"COL", "2026-03-01T10:00:00.000+01:00"}}}));
        m_service->Answer(kOthers, Count("0"));
        m_service->AnswerWrite(kInsert, 0, true);
        m_service->Answer(kRows, ours);
        m_service->AnswerWrite(kRelease, 0, true);
        m_prompt->Clear();
        ASSERT_TRUE(LockCustomer("160", true));
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
        m_service->Answer(kRows, c.rowsAfterRelease);
        EXPECT_EQ(LockCustomer("160", false), c.released);
        EXPECT_EQ(SentCount(kRelease), c.releasesSent);
        ASSERT_EQ(Boxes().size(), c.released ? 0u : 1u);
        if (!c.released)
        {
            EXPECT_NE(Boxes().front().find("whether the customer's lock was released is not known"), std::string::npos)
                << Boxes().front();
        }
    }
}

// The user ended the wait of the release: nothing more goes out (no second
// wait), and one box says the customer may still be locked.
TEST_F(CustomerLockTest, AReleaseWhoseWaitWasCancelledIsToldOnceAndNotSentAgain)
{
    class CancelledAtRelease : public FakeWsBackend
    {
    public:
        CancelPressedWait wait;
        int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
        {
            const int status = FakeWsBackend::DoDatabaseWrite(url, sql, updated);
            if (sql != kRelease)
                return status;
            wait.Press();
            return 28;
        }
    };
    auto service = std::make_shared<CancelledAtRelease>();
    m_service = service;
    IWsBackend::Replace(m_service);
    m_service->FailUnknown(28);
    m_service->Answer(kClock, ResultXml({{{"COL", "2026-03-01T10:00:00.000+01:00"}}}));
    m_service->Answer(kOthers, Count("0"));
    m_service->AnswerWrite(kInsert, 0, true);
    m_service->Answer(kRows, ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}}}));
    m_prompt->Clear();
    ASSERT_TRUE(LockCustomer("160", true));
    const size_t sentBefore = m_service->Sent().size();
    IWsCallWait* previous = ReplaceThreadCallWait(&service->wait);
    EXPECT_FALSE(LockCustomer("160", false));
    ReplaceThreadCallWait(previous);
    EXPECT_EQ(m_service->Sent().size(), sentBefore + 1) << m_service->Sent().back();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes().front().find("The wait for the web service was cancelled: the customer's lock may not be "
                                   "released."),
              std::string::npos)
        << Boxes().front();
}

// Ours and another user's row went in at once: ours is released; a release
// that gets no answer is sent again at the next lock read, not forgotten.
TEST_F(CustomerLockTest, OurRowBesideAnothersIsReleasedEvenWhenTheReleaseGetsNoAnswer)
{
    const std::string both = ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}},
                                        {{"COL1", "3"}, {"COL2", "2026-03-01 10:00:00"}}});
    for (const int releaseStatus : {0, 28})
    {
        SCOPED_TRACE(releaseStatus);
        Fresh();
        m_service->Answer(kOthers, Count("0"));
        m_service->AnswerWrite(kInsert, 0, true);
        m_service->Answer(kRows, both);
        m_service->AnswerWrite(kRelease, releaseStatus, true);
        EXPECT_FALSE(LockCustomer("160", true));
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back(), kLocked);
        const size_t released = SentCount(kRelease);
        EXPECT_GE(released, 1u);
        // The next lock read (another customer's) removes what is left.
        m_service->Answer("Select count(1) from LOCKOBJECT where objecttype =1 and objectid = 170", Count("1"));
        EXPECT_FALSE(LockCustomer("170", true));
        EXPECT_EQ(SentCount(kRelease) > released, releaseStatus != 0);
    }
}

// After a crash the user's own row stays and keeps the customer locked for
// good: a row this workstation recorded is offered for removal (by its user
// and time), and nothing else is: another user's row, the same user's row of
// another workstation, a row this run holds.
TEST_F(CustomerLockTest, OnlyThisWorkstationsLeftoverLockIsOfferedForRemoval)
{
    const std::string ours = ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}}});
    const std::string another = ResultXml({{{"COL1", "3"}, {"COL2", "2026-03-01 10:00:00"}}});
    const std::string elsewhere = ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 09:59:58"}}});
    const std::string oursAndAnother = ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}},
                                                  {{"COL1", "3"}, {"COL2", "2026-03-01 10:00:01"}}});
    struct Case
    {
        const char* what;
        bool crashed;      // the run that took the lock ended without its release
        const char* rows;  // what the table holds at the next open
        int answer;        // the user's answer to the question, when asked
        bool offered;
        bool taken;
    } cases[] = {
        {"this workstation's leftover, removed", true, ours.c_str(), wxYES, true, true},
        {"this workstation's leftover, kept", true, ours.c_str(), wxNO, true, false},
        {"another user's lock", true, another.c_str(), wxYES, false, false},
        {"the same user's lock of another workstation", true, elsewhere.c_str(), wxYES, false, false},
        {"a leftover beside another user's lock", true, oursAndAnother.c_str(), wxYES, false, false},
        {"the lock this run holds", false, ours.c_str(), wxYES, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The lock is taken and recorded by this workstation.
        Fresh();
        m_service->Answer(kOthers, Count("0"));
        m_service->AnswerWrite(kInsert, 0, true);
        m_service->Answer(kRows, ours);
        ASSERT_TRUE(LockCustomer("160", true));
        if (c.crashed)
            Fresh();  // the next run: its row and its record are left
        else
            m_prompt->Clear();
        m_service->Answer(kOthers, Count("1"));
        m_service->Answer(kRows, c.rows);
        m_prompt->Answer(c.answer);
        // Once the leftover is gone the customer is free.
        m_prompt->WhileOpen([&] { m_service->Answer(kOthers, Count("0")); });
        if (c.taken)
            m_service->Answer(kRows, ours);
        const size_t inserts = SentCount(kInsert);
        EXPECT_EQ(LockCustomer("160", true), c.taken);
        m_prompt->WhileOpen(nullptr);
        const std::vector<RecordedPrompt> shown = m_prompt->Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ((shown.front().style & wxYES_NO) != 0, c.offered) << shown.front().message;
        if (!c.offered)
        {
            EXPECT_EQ(shown.front().message, kLocked);
        }
        EXPECT_EQ(SentCount(kRelease), c.offered && c.answer == wxYES ? 1u : 0u);
        EXPECT_EQ(SentCount(kInsert) - inserts, c.taken ? 1u : 0u);
        // The next case starts with nothing recorded: a lock taken and
        // released with the same time forgets it.
        Fresh();
        m_service->Answer(kOthers, Count("0"));
        m_service->AnswerWrite(kInsert, 0, true);
        m_service->Answer(kRows, ours);
        ASSERT_TRUE(LockCustomer("160", true));
        EXPECT_TRUE(LockCustomer("160", false));
    }
}

TEST_F(CustomerLockTest, SqlServerStampsWithGetDateAndNeedsNoDual)
{
    IsOracleDialect = false;
    Fresh();
    m_service->Answer("select GETDATE() as COL", ResultXml({{{"COL", "2026-03-01T10:00:00"}}}));
    m_service->Answer(kOthers, Count("0"));
    const std::string insert =
        "Insert into LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME) select 1, 160, 7, CONVERT(datetime, "
        "'2026-03-01 10:00:00', 120) where NOT EXISTS (select 1 from LOCKOBJECT where objecttype = 1 and objectid = "
        "160) and GETDATE() < CONVERT(datetime, '2026-03-01 10:10:00', 120)";
    m_service->AnswerWrite(insert, 0, true);
    m_service->Answer("Select USERID as COL1, Convert(varchar(20), LOCKTIME, 120) as COL2 from LOCKOBJECT where "
                      "objecttype = 1 and objectid = 160",
                      ResultXml({{{"COL1", "7"}, {"COL2", "2026-03-01 10:00:00"}}}));
    EXPECT_TRUE(LockCustomer("160", true));
    EXPECT_EQ(SentCount(insert), 1u);
}

TEST_F(CustomerLockTest, AnAccountThatIsNoNumberSendsNothing)
{
    for (const char* account : {"", "160 or 1=1", "abc"})
    {
        EXPECT_FALSE(LockCustomer(account, true)) << account;
        EXPECT_FALSE(LockCustomer(account, false)) << account;
    }
    EXPECT_TRUE(m_service->Sent().empty());
}
