// Ad locks end to end against the test service, in both dialects.
#include "Common/Base/SessionState.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "Common/Db/UserDirectory.h"
#include "src/customers/CustomerLock.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/layoutapps/OpenDocLists.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/RecordedRowNotices.h"

#include "webservice/WsOperations.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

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

TEST_P(AdLocksServiceTest, LockOnceThenReleaseOnlyThatLock)
{
    CAdLock mine, holder;
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
    EXPECT_EQ(Locks("1000"), (TestServiceProcess::Rows{{"1", "0", "Ad is Opened", "0", "1"}}));
    EXPECT_EQ(mine.userId, 1);
    EXPECT_EQ(mine.reason, "Ad is Opened");
    std::vector<CPrintRowNotice> notices = m_notices.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].adNumber, "A1000");
    EXPECT_FALSE(notices[0].preprint);
    EXPECT_EQ(notices[0].lockedById, std::optional<int32_t>(1));
    EXPECT_FALSE(notices[0].statusId);

    // Another user's start finds the lock, and whose it is. (A lock is named
    // by its holder and its time to the second.)
    CAdLock again;
    LoggedInUserId = 3;
    EXPECT_EQ(LockAdForEditing("A1000", "1000", false, again, &holder), AdLockResult::AlreadyLocked);
    LoggedInUserId = 1;
    EXPECT_TRUE(holder.SameLock(mine));
    EXPECT_EQ(Locks("1000").size(), 1u);
    EXPECT_EQ(LockInternetAdForEditing(4002, 4120, again), AdLockResult::AlreadyLocked);  // John has it open

    CAdLock preprint;
    ASSERT_EQ(LockAdForEditing("PP3000", "3000", true, preprint), AdLockResult::Locked);
    EXPECT_EQ(Locks("3000"), (TestServiceProcess::Rows{{"1", "1", "Ad is Opened", "0", "1"}}));

    // A release names its lock: another's (here John's of A1001) stays.
    const CAdLockKey ad = PrintAdLockKey("1000", false);
    CAdLock johns;
    ASSERT_TRUE(ReadAdLock(PrintAdLockKey("1001", false), johns));
    EXPECT_EQ(johns.userId, 2);
    EXPECT_TRUE(ReleaseAdLock(ad, johns));
    EXPECT_EQ(Locks("1000").size(), 1u);
    m_notices.Take();
    UnlockAdRow("A1000", false, ad, mine);
    EXPECT_TRUE(Locks("1000").empty());
    notices = m_notices.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].lockedById, std::optional<int32_t>(0));
    UnlockAdRow("PP3000", true, PrintAdLockKey("3000", true), preprint);
    EXPECT_TRUE(Locks("3000").empty());
    EXPECT_EQ(Locks("1001").size(), 1u);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(AdLocksServiceTest, InternetLockHoldsItsUnitOnly)
{
    // Unit 4110 held by someone else, then by the user himself: unit 4111 of
    // the same campaign stays free either way.
    for (int32_t holder : {2, 1})
    {
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 4001");
        CAdLock taken;
        LoggedInUserId = holder;
        ASSERT_EQ(LockInternetAdForEditing(4001, 4110, taken), AdLockResult::Locked) << holder;
        LoggedInUserId = 1;
        EXPECT_EQ(LockInternetAdForEditing(4002, 4120, taken), AdLockResult::AlreadyLocked) << holder;
        ASSERT_EQ(LockInternetAdForEditing(4001, 4111, taken), AdLockResult::Locked) << holder;
        EXPECT_EQ(Locks("4001"), (TestServiceProcess::Rows{{std::to_string(holder), "2", "Ad is Opened", "4110", "1"},
                                                           {"1", "2", "Ad is Opened", "4111", "1"}}))
            << holder;
        LoggedInUserId = 3;
        EXPECT_EQ(LockInternetAdForEditing(4001, 4111, taken), AdLockResult::AlreadyLocked) << holder;
        LoggedInUserId = 1;
    }
}

TEST_P(AdLocksServiceTest, FailedLockIsReportedAsNoLock)
{
    CAdLock taken;
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault));
    EXPECT_EQ(LockAdForEditing("A1000", "1000", false, taken), AdLockResult::NotLocked);
    EXPECT_TRUE(Locks("1000").empty());
    EXPECT_TRUE(m_notices.Take().empty());  // "Locked By" only for a lock taken
    EXPECT_EQ(LockAdForEditing("A1000", "", false, taken), AdLockResult::NotLocked);  // no id
    EXPECT_EQ(LockAdForEditing("A1000", "1000 OR 1=1", false, taken), AdLockResult::NotLocked);
}

// A holder the service answers unreadably is a lock that could not be read:
// never nobody's lock, nor user 0's, whose release would change no row.
TEST_P(AdLocksServiceTest, ALockWhoseHolderCannotBeReadIsNotRead)
{
    const CAdLockKey key = PrintAdLockKey("1001", false);  // John's
    CAdLock johns;
    ASSERT_TRUE(m_service.ClearLog());
    ASSERT_TRUE(ReadAdLock(key, johns));
    ASSERT_EQ(johns.userId, 2);
    std::string lockRead;
    for (const auto& call : m_service.RequestLog())
        if (call.operation == "WS_ExecuteSelect")
            lockRead = call.text;
    ASSERT_FALSE(lockRead.empty());
    const TestServiceProcess::Rows before = Locks("1001");
    for (const char* holderText : {"", "x", "12x", "4294967298", "-2"})
    {
        SCOPED_TRACE(holderText);
        ASSERT_TRUE(m_service.AddCannedAnswer(lockRead, {"COL1", "COL2", "COL3"},
                                              {{holderText, johns.lockTime.utf8_str().data(),
                                                johns.reason.utf8_str().data()}}));
        CAdLock read;
        EXPECT_FALSE(ReadAdLock(key, read));
        // A start finds no lock it can name: none is taken, and no holder of
        // user 0 is offered to be taken over.
        CAdLock taken, holder;
        EXPECT_EQ(LockAdForEditing("A1001", "1001", false, taken, &holder), AdLockResult::NotLocked);
        EXPECT_FALSE(taken.IsSet());
        EXPECT_EQ(Locks("1001"), before);
    }
}

TEST_P(AdLocksServiceTest, ALockWhoseAnswerGotLostIsReadBack)
{
    // The insert went in; only its answer was cut off on the way back. Print
    // ads and internet ads alike.
    CAdLock taken;
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1));
    EXPECT_EQ(LockAdForEditing("A1000", "1000", false, taken), AdLockResult::Locked);
    EXPECT_EQ(Locks("1000").size(), 1u);
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1));
    EXPECT_EQ(LockInternetAdForEditing(4001, 4110, taken), AdLockResult::Locked);
    EXPECT_EQ(Locks("4001").size(), 1u);
}

TEST_P(AdLocksServiceTest, AnInsertArrivingAfterItsTimeOutTakesNoLock)
{
    // The statement as the lock sends it, arriving after its call's deadline.
    CAdLock taken;
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, taken), AdLockResult::Locked);
    std::string insert;
    for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
        if (request.text.rfind("Insert Into KV_LockObject", 0) == 0)
            insert = request.text;
    ASSERT_FALSE(insert.empty());
    m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1000");
    ASSERT_TRUE(m_service.AdvanceClock(601));
    bool updated = false;
    EXPECT_EQ(WsDoDatabaseWrite(m_service.Url().c_str(), insert, updated), 0);
    EXPECT_TRUE(Locks("1000").empty());
}

TEST_P(AdLocksServiceTest, TheServersTimeTakesALockWhateverZoneItNames)
{
    // The database's clock as the service may spell it: a fraction, a zone
    // east or west of UTC, or none.
    const wxString now = ReadServerTime();
    ASSERT_EQ(now.length(), 19u);
    const std::string clock = IsOracleDialect ? "Select SYSDATE as COL from dual" : "select GETDATE() as COL";
    std::string day = now.utf8_str().data();
    day[10] = 'T';
    for (const std::string& spelt : {day + ".123+01:00", day + "-05:00", day + "Z", day})
    {
        SCOPED_TRACE(spelt);
        ASSERT_TRUE(m_service.AddCannedAnswer(clock, {"COL"}, {{spelt}}));
        CAdLock mine;
        ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
        EXPECT_EQ(mine.lockTime, now);
        UnlockAdRow("A1000", false, PrintAdLockKey("1000", false), mine);
        EXPECT_TRUE(Locks("1000").empty());
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(AdLocksServiceTest, DocumentClosedEndsSessionAndItsOwnLock)
{
    CAdLock mine;
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
    InDesignOpenDocs.Add({"A1000", "", PrintAdLockKey("1000", false), mine});
    CQxpIndnDocQuitRequest closed;
    closed.m_order = "A1000";
    closed.m_adIdleTime = "5";
    HandleDocQuitRequest(&closed);
    EXPECT_TRUE(Locks("1000").empty());
    EXPECT_TRUE(InDesignOpenDocs.IsEmpty());
    const auto history = m_service.RunSql("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1000");
    EXPECT_EQ(history[0][0], "1");

    // Taken over meanwhile: the close leaves the new holder's lock alone.
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
    InDesignOpenDocs.Add({"A1000", "", PrintAdLockKey("1000", false), mine});
    m_service.RunSql("UPDATE KV_LOCKOBJECT SET USERID = 2 WHERE OBJECTID = 1000");
    HandleDocQuitRequest(&closed);
    EXPECT_EQ(Locks("1000"), (TestServiceProcess::Rows{{"2", "0", "Ad is Opened", "0", "1"}}));
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1000")[0][0], "1");

    // Marked by another's take-over when the close comes, then given back by
    // him (he gave the take-over up): the lock of the closed document goes at
    // this client's next lock read, not in a name nobody holds it in.
    m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1000");
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
    InDesignOpenDocs.Add({"A1000", "", PrintAdLockKey("1000", false), mine});
    m_service.RunSql("UPDATE KV_LOCKOBJECT SET REASON = 'Force Checkin by 2 at WS2 since " + mine.lockTime.ToStdString() +
                     "' WHERE OBJECTID = 1000");
    HandleDocQuitRequest(&closed);
    EXPECT_EQ(Locks("1000").size(), 1u) << "the take-over's end may still come for it";
    m_service.RunSql("UPDATE KV_LOCKOBJECT SET REASON = 'Ad is Opened' WHERE OBJECTID = 1000");
    CAdLock next;
    ASSERT_EQ(LockAdForEditing("PP3000", "3000", true, next), AdLockResult::Locked);
    EXPECT_TRUE(Locks("1000").empty());
    ResetAbandonedLockInserts();
    EXPECT_TRUE(m_prompt->Shown().empty());

    // The service failed before the close's mark went out (the server's
    // clock not read): one box, and the lock of the closed document goes at
    // the next lock read once the service is back.
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
    InDesignOpenDocs.Add({"A1000", "", PrintAdLockKey("1000", false), mine});
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 1, 0,
                                      IsOracleDialect ? "SYSDATE as COL" : "GETDATE() as COL"));
    HandleDocQuitRequest(&closed);
    EXPECT_EQ(Locks("1000").size(), 1u);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    UnlockAdRow("PP3000", true, PrintAdLockKey("3000", true), next);
    ASSERT_EQ(LockAdForEditing("PP3000", "3000", true, next), AdLockResult::Locked);
    EXPECT_TRUE(Locks("1000").empty());
    ResetAbandonedLockInserts();
}

TEST_P(AdLocksServiceTest, ALockTheUserCancelledAfterItWentInIsReadBackAndReleased)
{
    CAdLock mine;
    {
        // The server's clock, then the insert, whose wait the user ends.
        CancelledDuringCall cancelled(2);
        const ScopedCallWait watched(&cancelled);
        EXPECT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::NotLocked);
    }
    EXPECT_TRUE(Locks("1000").empty()) << "the lock stays in the user's name";
    EXPECT_TRUE(m_notices.Take().empty());
    EXPECT_TRUE(m_prompt->Shown().empty());
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
}

// The user ends the wait of a session's end during its mark: the end
// itself never goes out, so nothing can land later to end the lock. It
// must not keep the ad locked until it counts as abandoned, nor be told as
// an answer the service did not give: a close's lock goes with its
// document, marked or not; a take-over's stays its holder's.
TEST_P(AdLocksServiceTest, ASessionEndTheUserCancelledAfterItsMarkLeavesNoMarkedLock)
{
    const struct
    {
        bool forced;
        int callsLet;  ///< the calls before the user's Cancel, which lands the last of them
    } cases[] = {
        {false, 2},  // the mark went in
        {true, 2},
        {false, 1},  // the mark never went out
        {false, 0},  // nor the server's clock
        {true, 0},
    };
    for (const auto& c : cases)
    {
        const bool forced = c.forced;
        SCOPED_TRACE(std::string(forced ? "take-over" : "close") + ", Cancel at call " + std::to_string(c.callsLet));
        CAdLock mine;
        ASSERT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::Locked);
        const auto sessions = [this] {
            return m_service.RunSql("SELECT COUNT(*) FROM KV_SESSIONHISTORY WHERE ADINFOID = 1000")[0][0];
        };
        const std::string before = sessions();
        AdSessionEnd end = AdSessionEnd::Ended;
        {
            // The server's clock, then the mark.
            CancelledDuringCall cancelled(c.callsLet);
            const ScopedCallWait watched(&cancelled);
            end = UnlockAndEndSession("A1000", "5", false, forced, PrintAdLockKey("1000", false), mine);
        }
        EXPECT_EQ(end, AdSessionEnd::Cancelled);
        const TestServiceProcess::Rows locks = Locks("1000");
        if (forced)
        {
            ASSERT_EQ(locks.size(), 1u);
            EXPECT_EQ(locks[0][2], "Ad is Opened");
            EXPECT_EQ(UnlockAndEndSession("A1000", "5", false, false, PrintAdLockKey("1000", false), mine),
                      AdSessionEnd::Ended);
        }
        else
        {
            EXPECT_TRUE(locks.empty()) << locks[0][2];
        }
        // Only the end sent after the take-over was given up records a session.
        EXPECT_EQ(std::stoi(sessions()) - std::stoi(before), forced ? 1 : 0);
    }
    EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown()[0].message;
}

namespace
{
using namespace std::chrono_literals;

// The user cancels the work during the lock's insert, once it went in, and
// cancels again the read-back that settles it, which the service holds.
class CancelledTwice : public IWsCallWait
{
public:
    explicit CancelledTwice(TestServiceProcess& service) : m_service(service) {}
    bool MayCall() override
    {
        if (++m_begun == 2)
            m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Hold, 1);
        return m_begun <= 2;
    }
    // The insert is waited for however slow the service is (it goes in);
    // the held read-back is cancelled.
    bool Waiting(std::chrono::milliseconds waited) override { return m_begun < 2 || waited < 300ms; }
    void WaitOver() override {}

private:
    TestServiceProcess& m_service;
    int m_begun = 0;
};
}  // namespace

TEST_P(AdLocksServiceTest, ALockWhoseSettlingTheUserCancelledTooIsToldAsMayBeLeft)
{
    CAdLock mine;
    {
        CancelledTwice cancelled(m_service);
        const ScopedCallWait watched(&cancelled);
        EXPECT_EQ(LockAdForEditing("A1000", "1000", false, mine), AdLockResult::NotLocked);
    }
    EXPECT_EQ(Locks("1000").size(), 1u);
    const std::vector<RecordedPrompt> shown = m_prompt->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].message.Contains("may remain locked in your name")) << shown[0].message;
    EXPECT_TRUE(shown[0].message.Contains("forced check-in")) << shown[0].message;
}

INSTANTIATE_TEST_SUITE_P(BothDialects, AdLocksServiceTest, ::testing::Values("oracle", "sqlserver"));

// ---- A lock insert whose client gave up before the server ran it ----------------------
// The user ends the wait (or the service fails the call) before the insert
// ran; the read-back finds no row and the user hears no lock is taken. The
// insert is still on its way and lands within its deadline: a lock in the
// name of a client that gave up. The client removes it at its next lock
// read once the deadline has passed, whichever lock (ad or customer) it
// takes then; before that, a row that landed goes and the client keeps
// watching.
TEST_P(AdLocksServiceTest, ALockInsertLandingAfterItsClientGaveUpIsRemovedAtTheNextLockRead)
{
    const struct
    {
        const char* name;
        const char* insertStart;
        std::function<bool()> lockLost;   // the lock whose insert got no answer
        std::function<void()> nextLock;   // the client's next lock, taken and released
        std::string rows;                 // the lost lock's rows
    } cases[] = {
        {"the ad's lock", "Insert Into KV_LockObject",
         [] {
             CAdLock taken;
             return LockAdForEditing("A1000", "1000", false, taken) == AdLockResult::Locked;
         },
         [] {
             CAdLock taken;
             ASSERT_EQ(LockAdForEditing("PP3000", "3000", true, taken), AdLockResult::Locked);
             ReleaseAdLock(PrintAdLockKey("3000", true), taken);
         },
         "SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1000"},
        {"the customer's lock", "Insert into LOCKOBJECT", [] { return LockCustomer("160", true); },
         [] {
             ASSERT_TRUE(LockCustomer("100", true));
             LockCustomer("100", false);
         },
         "SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto rows = [&] { return m_service.RunSql(c.rows).at(0).at(0); };
        ASSERT_TRUE(m_service.ClearLog());
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Http500, 1, 0,
                                          c.insertStart));
        EXPECT_FALSE(c.lockLost());
        EXPECT_EQ("0", rows());
        std::string insert;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            if (request.text.rfind(c.insertStart, 0) == 0)
                insert = request.text;
        ASSERT_FALSE(insert.empty());

        // A lock read before the insert arrives removes nothing and forgets nothing.
        ASSERT_TRUE(m_service.AdvanceClock(30));
        c.nextLock();
        EXPECT_EQ(1u, AbandonedLockInsertCount());
        // The insert arrives within its deadline.
        ASSERT_TRUE(m_service.AdvanceClock(30));
        bool updated = false;
        EXPECT_EQ(WsDoDatabaseWrite(m_service.Url().c_str(), insert, updated), 0);
        ASSERT_EQ("1", rows()) << "the insert no longer lands: the case shows nothing";
        // Past the deadline, the client's next lock read removes it for good,
        // in a run of its own too (what this one kept, read back).
        ASSERT_TRUE(m_service.AdvanceClock(600));
        StartNextRunOfAbandonedLockInserts();
        c.nextLock();
        EXPECT_EQ("0", rows()) << "a lock stays in the name of a client that gave up";
        EXPECT_EQ(0u, AbandonedLockInsertCount());
        m_prompt->Clear();
    }
}

// The program quits before the deadline: the quit's delete runs before the
// insert lands. The next run of the user against this service removes it.
TEST_P(AdLocksServiceTest, ALockInsertLandingAfterTheQuitIsRemovedByTheNextRun)
{
    const std::string rows = "SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1000";
    ASSERT_TRUE(m_service.ClearLog());
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Http500, 1, 0,
                                      "Insert Into KV_LockObject"));
    CAdLock taken;
    EXPECT_NE(LockAdForEditing("A1000", "1000", false, taken), AdLockResult::Locked);
    std::string insert;
    for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
        if (request.text.rfind("Insert Into KV_LockObject", 0) == 0)
            insert = request.text;
    ASSERT_FALSE(insert.empty());
    // The quit's sweep, then the insert lands; a run later, past the deadline.
    ASSERT_TRUE(m_service.AdvanceClock(30));
    SweepAbandonedLockInserts();
    bool updated = false;
    EXPECT_EQ(WsDoDatabaseWrite(m_service.Url().c_str(), insert, updated), 0);
    ASSERT_EQ("1", m_service.RunSql(rows).at(0).at(0)) << "the insert no longer lands: the case shows nothing";
    StartNextRunOfAbandonedLockInserts();
    ASSERT_TRUE(m_service.AdvanceClock(600));
    ASSERT_EQ(LockAdForEditing("PP3000", "3000", true, taken), AdLockResult::Locked);
    ReleaseAdLock(PrintAdLockKey("3000", true), taken);
    EXPECT_EQ("0", m_service.RunSql(rows).at(0).at(0)) << "a lock stays in the name of a client that quit";
    EXPECT_EQ(0u, AbandonedLockInsertCount());
    // Settled: nothing is left for a run after that.
    StartNextRunOfAbandonedLockInserts();
    EXPECT_EQ(0u, AbandonedLockInsertCount());
    SweepAbandonedLockInserts();
    EXPECT_EQ(0u, AbandonedLockInsertCount());
    m_prompt->Clear();
}
