// Priority, production method, order and ad locks, gutter sizes and bleed
// margins against the test service, in both dialects.
#include "Common/Base/SessionState.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/StartupLoaders.h"
#include "src/actions/AddComments.h"
#include "src/actions/AdLockStatus.h"
#include "src/actions/BleedMargins.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/actions/ResizeCalc.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/ExistingAdNumbers.h"
#include "src/actions/GutterSizes.h"
#include "src/actions/CActionManager.h"
#include "src/printlist/PrintAdActions.h"
#include "Common/Session/CUser.h"
#include "src/printlist/CPrintAdController.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/SendOnce.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/RecordedRowNotices.h"
#include "tests/support/FakePrintAdListView.h"
#include "tests/support/LateLanding.h"
#include "tests/support/OtherWriteWhileHeld.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>

namespace
{
class ActionsServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        LoadUsers();
        ReplaceWorkStationHost("ws-07");
    }
    void TearDown() override
    {
        CPrintAdController::Instance()->SetView(nullptr);
        CPrintAdController::Reset();
        ReplaceWorkStationHost("");
        DbServiceFixture::TearDown();
    }
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
    TestServiceProcess::Rows History(const std::string& procedure)
    {
        return m_service.RunSql("SELECT OBJECTKIND, OBJECTID, USERID, WORKSTATION, COMMENTS FROM KV_HISTORY WHERE "
                                "PROCEDURENAME = '" + procedure + "' ORDER BY ID");
    }
    static CPrintAdSearch Row(const char* number, int32_t id, const char* order, bool preprint)
    {
        CPrintAdSearch row(preprint ? 1 : 0);
        row.m_strAdNumber = number;
        row.m_nAdId = id;
        row.m_strOrderNumber = order;
        row.m_bPreprint = preprint;
        return row;
    }
    /// The lock key of W4002's unit 4120, which John holds.
    static CAdLockKey W4002Key()
    {
        CAdLockKey key;
        key.objectId = "4002";
        key.kind = 2;
        key.unit = "4120";
        return key;
    }
    /// A1001 as the print list's one row, selected.
    void ListA1001()
    {
        m_lists->printRows.push_back({{{1, "A1001"}, {27, "1"}, {30, "1001"}}, false});
        m_lists->selected = {0};
    }
    ScopedFakeAdLists m_lists;
};
}  // namespace

TEST_P(ActionsServiceTest, PriorityOfAnAdAndAPreprint)
{
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    rows.TakeRows({Row("A1000", 1000, "O-500", false), Row("PP3000", 3000, "O-502", true)});
    view.selected = {0, 1};
    view.chosenPriority = 9;
    view.chosenComment = "rush";
    rows.AssignPriority();
    EXPECT_EQ(One("SELECT PRIORITY FROM KV_DIGITALADINFO WHERE ADINFOID = 1000"), "9");
    EXPECT_EQ(One("SELECT PRIORITY FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000"), "9");
    EXPECT_EQ(History("PDU_KV_UPDATEPRINTADPRIORITY"),
              (TestServiceProcess::Rows{{"0", "1000", "1", "ws-07", "rush"}, {"1", "3000", "1", "ws-07", "rush"}}));
    EXPECT_EQ(view.cells, (std::vector<wxString>{"0 Priority=9", "1 Priority=9"}));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ActionsServiceTest, APriorityTheServiceRefusesIsTold)
{
    // The second ad is gone from the database: the service answers with its error report.
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    rows.TakeRows({Row("A1000", 1000, "O-500", false), Row("A9999", 9999, "O-599", false)});
    view.selected = {0, 1};
    view.chosenPriority = 9;
    rows.AssignPriority();
    EXPECT_TRUE(view.cells.empty());
    EXPECT_EQ(rows.GetPriority(0), 0);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Unable to Update Comments in Database");
}

TEST_P(ActionsServiceTest, MethodOfAnAdAndAPreprintOnALockedOrder)
{
    LoadProdMethods();
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    rows.TakeRows({Row("PP3000", 3000, "O-502", true), Row("A1000", 1000, "O-500", false)});
    view.selected = {0, 1};
    view.chosenMethod = "Outsourced";
    view.chosenComment = "studio";

    // The preprint's order is open in the booking application: refused...
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
    rows.ChangeProdMethod();
    EXPECT_TRUE(view.dialogs.empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Ad is Locked. You can't do selected operation.");

    // ... or, with the setting, asked about by its holder's name.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "1");
    m_prompt->Clear();
    m_prompt->Answer(wxYES);
    m_service.ClearLog();
    rows.ChangeProdMethod();
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_NE(m_prompt->Shown()[0].message.Find("(John Q Doe)"), wxNOT_FOUND);
    EXPECT_EQ(One("SELECT PRODMETHODID FROM AOADINFO WHERE ID = 1000"), "2");
    EXPECT_EQ(One("SELECT PRODMETHODID FROM AOPREPRINTINFO WHERE ID = 3000"), "2");
    // Two updates, the print ad's first, whatever the list order.
    std::vector<std::string> updates;
    for (const auto& request : m_service.RequestLog())
    {
        EXPECT_EQ(request.outcome, "ok") << request.text;  // the audit's catalogue look-ups included
        if (request.text.find("PRODMETHODID =") != std::string::npos)
            updates.push_back(request.text);
    }
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_NE(updates[0].find("AOADINFO"), std::string::npos);
    EXPECT_NE(updates[1].find("AOPREPRINTINFO"), std::string::npos);
    EXPECT_EQ(History("PDU_KV_CHANGESTATUS"),
              (TestServiceProcess::Rows{{"0", "1000", "1", "ws-07", "studio"}, {"1", "3000", "1", "ws-07", "studio"}}));
    EXPECT_EQ(view.cells, (std::vector<wxString>{"1 Prod Method=Outsourced", "0 Prod Method=Outsourced"}));
}

TEST_P(ActionsServiceTest, ForceCheckinTakesTheLockOver)
{
    // John has ad A1001 and internet campaign W4002 open; Ada takes both over.
    m_lists->printRows.push_back({{{1, "A1001"}, {27, "1"}, {30, "1001"}}, false});
    m_lists->printRows.push_back({{{1, "A1000"}, {27, "1"}, {30, "1000"}}, false});
    const std::string lockOf = "SELECT USERID, REASON FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = ";

    // The lock as the details dialog shows it.
    CAdLock shown, taken;
    ASSERT_TRUE(ReadAdLock(PrintAdLockKey("1001", false), shown));
    ASSERT_TRUE(shown.IsSet());

    // Several rows selected: the list names no ad.
    EXPECT_FALSE(ForceCheckin(AdReference(), shown, taken));
    EXPECT_EQ(m_service.RunSql(lockOf + "1001"), (TestServiceProcess::Rows{{"2", "Ad is Opened"}}));

    m_lists->selected = {0};
    RecordedRowNotices notices;
    EXPECT_TRUE(ForceCheckin(PrintAdOf(*m_lists, 0), shown, taken));
    EXPECT_EQ(taken.userId, 1);
    EXPECT_EQ(m_service.RunSql(lockOf + "1001"), (TestServiceProcess::Rows{{"1", "Ad is Opened"}}));
    EXPECT_EQ(History("PDU_KV_CHANGESTATUS"),
              (TestServiceProcess::Rows{{"0", "1001", "1", "ws-07", "Forced Checkin by user : Ada Admin"}}));
    const std::vector<CPrintRowNotice> lockedBy = notices.TakeFor("A1001");
    ASSERT_FALSE(lockedBy.empty());
    EXPECT_EQ(lockedBy.back().lockedById, std::optional<int32_t>(1));

    const CAdLockKey internet = W4002Key();
    ASSERT_TRUE(ReadAdLock(internet, shown));
    EXPECT_FALSE(ForceCheckin(InternetAd(-1, 4002, 4120), shown, taken));  // no row: not an ad of the list
    EXPECT_TRUE(ForceCheckin(InternetAd(0, 4002, 4120), shown, taken));
    EXPECT_EQ(m_service.RunSql("SELECT USERID, CAMPAIGNUNITID FROM KV_LOCKOBJECT WHERE OBJECTID = 4002"),
              (TestServiceProcess::Rows{{"1", "4120"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_CHANGEINTERNETSTATUS' AND "
                  "COMMENTS = 'Forced Checkin by user : Ada Admin'"),
              "1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ActionsServiceTest, ACommandsOrAnEndingsLockIsTakenOverOnlyOnceAbandoned)
{
    // John's client took these locks for a command or an ending and was
    // heard of no more. The ad's row of the print list names A1001.
    ListA1001();
    const CAdLockKey internet = W4002Key();
    const struct
    {
        const char* reason;
        CAdLockKey key;
        AdReference ad;
    } cases[] = {
        {"Restart Ad", PrintAdLockKey("1001", false), PrintAdOf(*m_lists, 0)},
        {"Create Final Output", internet, InternetAd(0, 4002, 4120)},
    };
    const std::string lockOf = "SELECT USERID, REASON FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = ";
    std::vector<CAdLock> shown;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = " + c.key.objectId.ToStdString());
        LoggedInUserId = 2;
        CAdLock held;
        ASSERT_EQ(TakeAdLock(c.key, c.reason, held), AdLockResult::Locked);
        LoggedInUserId = 1;
        shown.push_back(held);

        // Young, it may still be at work: the user is told what it is and
        // from when it can be forced, and nothing is touched.
        EXPECT_FALSE(IsAbandonedAdLock(held));
        EXPECT_FALSE(AdLockActionsFor(held.reason, IsAbandonedAdLock(held), true, c.ad.IsInternet()).forceCheckin);
        m_prompt->Clear();
        CAdLock taken;
        EXPECT_FALSE(ForceCheckin(c.ad, held, taken));
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        const wxString notice = m_prompt->Shown()[0].message;
        EXPECT_EQ(notice, AdLockNoticeText(held));
        EXPECT_NE(notice.Find(c.reason), wxNOT_FOUND);
        EXPECT_NE(notice.Find(AdLockAbandonedFrom(held)), wxNOT_FOUND);
        EXPECT_EQ(m_service.RunSql(lockOf + c.key.objectId.ToStdString()),
                  (TestServiceProcess::Rows{{"2", c.reason}}));
    }

    // Twelve time-outs on, nobody is at work on the ad: the lock shown, and
    // only that one, is taken over.
    ASSERT_TRUE(m_service.AdvanceClock(12 * 600));
    for (size_t n = 0; n < shown.size(); ++n)
    {
        const auto& c = cases[n];
        SCOPED_TRACE(c.reason);
        EXPECT_TRUE(IsAbandonedAdLock(shown[n]));
        EXPECT_TRUE(AdLockActionsFor(shown[n].reason, IsAbandonedAdLock(shown[n]), true, c.ad.IsInternet())
                        .forceCheckin);
        CAdLock stale = shown[n], taken;
        stale.lockTime = "2020-01-01 00:00:00";  // an older lock of the same holder, gone
        EXPECT_FALSE(ForceCheckin(c.ad, stale, taken));
        EXPECT_EQ(m_service.RunSql(lockOf + c.key.objectId.ToStdString()),
                  (TestServiceProcess::Rows{{"2", c.reason}}));
        m_prompt->Clear();
        EXPECT_TRUE(ForceCheckin(c.ad, shown[n], taken));
        EXPECT_EQ(taken.userId, 1);
        EXPECT_EQ(m_service.RunSql(lockOf + c.key.objectId.ToStdString()),
                  (TestServiceProcess::Rows{{"1", "Ad is Opened"}}));
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

namespace
{
// The user's Cancel of a take-over once the holder's session end went out:
// every later call of the work is refused.
class CancelledAfterSessionEnd : public IWsCallWait
{
public:
    explicit CancelledAfterSessionEnd(TestServiceProcess& service) : m_service(service) {}
    bool MayCall() override
    {
        if (!m_cancelled)
            for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
                m_cancelled = m_cancelled || request.text == "PDU_KV_UPDATESESSIONANDUNLOCK";
        return !m_cancelled;
    }
    bool Waiting(std::chrono::milliseconds) override { return true; }
    void WaitOver() override {}

private:
    TestServiceProcess& m_service;
    bool m_cancelled = false;
};
}  // namespace

TEST_P(ActionsServiceTest, APrintTakeOverTheUserGaveUpIsNoDatabaseError)
{
    // Ada takes John's A1001 over and cancels the wait: before anything went
    // out, or once the end of John's session went in (its answer lost). No
    // box blames the database; John's lock stays, or went with his session.
    m_lists->printRows.push_back({{{1, "A1001"}, {27, "1"}, {30, "1001"}}, false});
    m_lists->selected = {0};
    const std::string lockOf = "SELECT USERID, REASON FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1001";
    for (const bool endWentIn : {false, true})
    {
        SCOPED_TRACE(endWentIn ? "end went in" : "nothing went out");
        CAdLock shown, taken;
        ASSERT_TRUE(ReadAdLock(PrintAdLockKey("1001", false), shown));
        bool forced = true;
        if (endWentIn)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1));
            CancelledAfterSessionEnd cancelled(m_service);
            const ScopedCallWait watched(&cancelled);
            forced = ForceCheckin(PrintAdOf(*m_lists, 0), shown, taken);
        }
        else
        {
            CancelledDuringCall cancelled(0);
            const ScopedCallWait watched(&cancelled);
            forced = ForceCheckin(PrintAdOf(*m_lists, 0), shown, taken);
        }
        EXPECT_FALSE(forced);
        EXPECT_FALSE(taken.IsSet());
        const TestServiceProcess::Rows left = endWentIn ? TestServiceProcess::Rows() : TestServiceProcess::Rows{{"2", "Ad is Opened"}};
        EXPECT_EQ(m_service.RunSql(lockOf), left);
        EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown()[0].message;
    }
}

TEST_P(ActionsServiceTest, ATakeOverTheUserGaveUpIsToldAsItStands)
{
    // Ada takes John's lock over and ends the wait at some step; each later
    // call of the work is refused, save what settles a lost answer.
    ListA1001();
    const CAdLockKey internet = W4002Key();
    const TestServiceProcess::Rows johns{{"2", "Ad is Opened"}};
    const wxString releaseNotKnown = "whether the holder's lock of the ad was removed is not known";
    const struct
    {
        const char* name;
        bool print;
        int callsBeforeCancel;
        int lostWrites;
        const char* lostHolding;  ///< the writes whose answers are lost
        TestServiceProcess::Rows left;
        wxString box;  ///< a part of the one box; empty: none
    } cases[] = {
        // Nothing was marked: John's lock is as it was, and nothing is not known.
        {"print, before the mark left", true, 1, 0, "", johns, ""},
        // The end never left: the mark is taken back, not left for John's
        // lock to be removed as abandoned.
        {"print, before the end left", true, 3, 0, "", johns, ""},
        // Taken back without an answer: whether John's lock is his again is
        // not known (it is), which no session's end tells.
        {"print, the mark's taking back lost", true, 3, 2, "SET REASON = 'Ad is Opened'", johns,
         "whether the lock of ad A1001 was given back to its holder is not known"},
        // The release's answers were lost: John's lock may be gone (it is),
        // which no database error tells.
        // (The lock's read before the release is the first call.)
        {"internet, the release's answers lost", false, 2, 2, "", {}, releaseNotKnown},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CAdLockKey key = c.print ? PrintAdLockKey("1001", false) : internet;
        const std::string lockOf =
            "SELECT USERID, REASON FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = " + key.objectId.ToStdString();
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = " + key.objectId.ToStdString());
        LoggedInUserId = 2;
        CAdLock shown, taken;
        ASSERT_EQ(TakeAdLock(key, "Ad is Opened", shown), AdLockResult::Locked);
        LoggedInUserId = 1;
        m_prompt->Clear();
        if (c.lostWrites > 0)
            ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate,
                                              c.lostWrites, 0, c.lostHolding));
        bool forced = true;
        {
            CancelledDuringCall cancelled(c.callsBeforeCancel);
            const ScopedCallWait watched(&cancelled);
            forced = ForceCheckin(c.print ? PrintAdOf(*m_lists, 0) : InternetAd(0, 4002, 4120), shown, taken);
        }
        m_service.ClearFaults();
        EXPECT_FALSE(forced);
        EXPECT_EQ(m_service.RunSql(lockOf), c.left);
        if (c.box.empty())
        {
            EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown()[0].message;
            continue;
        }
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_NE(m_prompt->Shown()[0].message.Find(c.box), wxNOT_FOUND) << m_prompt->Shown()[0].message;
        EXPECT_TRUE(m_prompt->Shown()[0].message.StartsWith("You ended the wait")) << m_prompt->Shown()[0].message;
    }
}

namespace
{
// The user's Cancel of a take-over once a call whose text holds `text` went
// in: every later call of the work is refused.
class CancelledAfterCall : public IWsCallWait
{
public:
    CancelledAfterCall(TestServiceProcess& service, std::string text) : m_service(service), m_text(std::move(text)) {}
    bool MayCall() override
    {
        if (!m_cancelled)
            for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
                m_cancelled = m_cancelled || request.text.find(m_text) != std::string::npos;
        return !m_cancelled;
    }
    bool Waiting(std::chrono::milliseconds) override { return true; }
    void WaitOver() override {}

private:
    TestServiceProcess& m_service;
    std::string m_text;
    bool m_cancelled = false;
};
}  // namespace

TEST_P(ActionsServiceTest, AForcedCheckinIsRecordedOnceTheHoldersLockIsGone)
{
    // Ada takes John's lock over and ends the wait once his lock is gone, or
    // once the record of it began: the history records the forced check-in
    // all the same, and the ad is left free.
    ListA1001();
    const struct
    {
        const char* name;
        bool print;
        const char* cancelAfter;  ///< the call after which the wait ends
    } cases[] = {
        {"print, once the holder's session ended", true, "PDU_KV_UPDATESESSIONANDUNLOCK"},
        {"print, once the record's history was read", true, "MAX(ID)"},
        {"internet, once the holder's lock was removed", false, "DELETE FROM KV_LockObject"},
        {"internet, once the record's history was read", false, "MAX(ID)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CAdLockKey key = c.print ? PrintAdLockKey("1001", false) : W4002Key();
        const std::string id = key.objectId.ToStdString();
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = " + id);
        const std::string records = std::string("SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = '") +
                                    (c.print ? "PDU_KV_CHANGESTATUS" : "PDU_KV_CHANGEINTERNETSTATUS") +
                                    "' AND COMMENTS = 'Forced Checkin by user : Ada Admin'";
        const long before = std::stol(One(records));
        LoggedInUserId = 2;
        CAdLock shown, taken;
        ASSERT_EQ(TakeAdLock(key, "Ad is Opened", shown), AdLockResult::Locked);
        LoggedInUserId = 1;
        m_prompt->Clear();
        m_service.ClearLog();
        bool forced = false;
        {
            CancelledAfterCall cancelled(m_service, c.cancelAfter);
            const ScopedCallWait watched(&cancelled);
            forced = ForceCheckin(c.print ? PrintAdOf(*m_lists, 0) : InternetAd(0, 4002, 4120), shown, taken);
        }
        EXPECT_FALSE(forced);
        EXPECT_EQ(m_service.RunSql("SELECT USERID FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = " + id),
                  TestServiceProcess::Rows());
        EXPECT_EQ(std::stol(One(records)), before + 1);
        EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown()[0].message;
    }
}

// John closes the ad between the lock Ada was shown and her take-over: no
// check-in was forced, so none is recorded in the history, print or
// internet, and the ad is hers.
TEST_P(ActionsServiceTest, ATakeOverOfALockItsHolderGaveBackRecordsNoForcedCheckin)
{
    ListA1001();
    for (const bool print : {true, false})
    {
        SCOPED_TRACE(print ? "print" : "internet");
        const CAdLockKey key = print ? PrintAdLockKey("1001", false) : W4002Key();
        const std::string id = key.objectId.ToStdString();
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = " + id);
        const std::string records = std::string("SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = '") +
                                    (print ? "PDU_KV_CHANGESTATUS" : "PDU_KV_CHANGEINTERNETSTATUS") +
                                    "' AND COMMENTS = 'Forced Checkin by user : Ada Admin'";
        const std::string before = One(records);
        LoggedInUserId = 2;
        CAdLock shown, taken;
        ASSERT_EQ(TakeAdLock(key, "Ad is Opened", shown), AdLockResult::Locked);
        ASSERT_TRUE(ReleaseAdLock(key, shown));
        LoggedInUserId = 1;
        m_prompt->Clear();
        EXPECT_TRUE(ForceCheckin(print ? PrintAdOf(*m_lists, 0) : InternetAd(0, 4002, 4120), shown, taken));
        EXPECT_EQ(m_service.RunSql("SELECT USERID FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = " + id),
                  (TestServiceProcess::Rows{{"1"}}));
        EXPECT_EQ(One(records), before);
        EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown()[0].message;
    }
}

TEST_P(ActionsServiceTest, AnInternetTakeOverWhoseReleaseFailsSaysSo)
{
    // John's lock of W4002 can't be deleted: the service refuses both tries.
    const CAdLockKey internet = W4002Key();
    CAdLock shown, taken;
    ASSERT_TRUE(ReadAdLock(internet, shown));
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault, 2));
    EXPECT_FALSE(ForceCheckin(InternetAd(0, 4002, 4120), shown, taken));
    EXPECT_FALSE(taken.IsSet());
    EXPECT_EQ(m_service.RunSql("SELECT USERID FROM KV_LOCKOBJECT WHERE OBJECTID = 4002 AND CAMPAIGNUNITID = 4120"),
              (TestServiceProcess::Rows{{"2"}}));
    // The database failed, not the user's take-over: no "opened by other user".
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown().back().message, "Operation could not be completed due to database error");
    for (const auto& box : m_prompt->Shown())
        EXPECT_EQ(box.message.Find("opened by other user"), wxNOT_FOUND);
}

TEST_P(ActionsServiceTest, AbortPreflightHandsTheLockToTheUser)
{
    m_lists->printRows.push_back({{{1, "0000011002"}, {27, "1"}, {30, "1502"}}, false});
    m_lists->printRows.push_back({{{1, "A999"}, {27, "1"}, {30, "999"}}, false});
    m_lists->historyShown = true;
    const std::string lockOf = "SELECT USERID, REASON FROM KV_LOCKOBJECT WHERE OBJECTID = 1502";
    EXPECT_EQ(m_service.RunSql(lockOf), (TestServiceProcess::Rows{{"3", "Preflight"}}));

    // Without right 9 the user is told; with several rows nothing happens.
    CAdRowChanges changes;
    EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), CAdLock(), false, changes), AbortPreflightOutcome::NotDone);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "User doesn't have sufficient Privileges to Abort Preflight");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Privilege Error");
    EXPECT_EQ(AbortPreflightOfSelected(AdReference(), CAdLock(), true, changes), AbortPreflightOutcome::NotDone);
    EXPECT_EQ(m_service.RunSql(lockOf), (TestServiceProcess::Rows{{"3", "Preflight"}}));

    EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), CAdLock(), true, changes), AbortPreflightOutcome::Aborted);
    ApplyPrintRowChanges(*m_lists, changes);
    EXPECT_EQ(m_service.RunSql(lockOf), (TestServiceProcess::Rows{{"1", "Ad is Opened"}}));
    const TestServiceProcess::Rows history = History("PDU_KV_ABORTPREFLIGHT");
    EXPECT_EQ(history, (TestServiceProcess::Rows{{"0", "1502", "1", "ws-07", "Preflight Aborted by : Ada Admin"}}));
    ASSERT_EQ(m_lists->cells.size(), 1u);
    EXPECT_EQ(m_lists->cells[0].header, "Locked By");
    EXPECT_EQ(m_lists->cells[0].text, "Ada Admin");
    ASSERT_EQ(m_lists->appendedHistory.size(), 1u);
    // The History page reads the entry back by the answered id: the ad's own entry, not the service's log's.
    const TestServiceProcess::Rows entry =
        m_service.RunSql("SELECT ID, ACTION, REASON FROM AOADHISTORY WHERE ADINFOID = 1502 ORDER BY ID DESC LIMIT 1");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0][1], "Abort Preflight");
    EXPECT_EQ(entry[0][2], "Preflight Aborted by : Ada Admin");
    EXPECT_EQ(m_lists->appendedHistory[0], wxString(entry[0][0] + "/0/1502"));

    // No preflight left to end (the dialog showed one that is gone now):
    // nothing is ended or recorded, the lock stays as it is; it stands in
    // the user's name, whose abort handed it (elsewhere too: the same row),
    // so it is his open document and not to be opened again: he is told.
    // Free, the caller goes on to take the ad as it finds it, without a box.
    changes.clear();
    m_prompt->Clear();
    EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), CAdLock(), true, changes), AbortPreflightOutcome::Failed);
    EXPECT_TRUE(changes.empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "The Ad you are trying to open is locked,\n because it's opened by other user.");
    EXPECT_EQ(m_service.RunSql(lockOf), (TestServiceProcess::Rows{{"1", "Ad is Opened"}}));
    EXPECT_EQ(History("PDU_KV_ABORTPREFLIGHT").size(), 1u);
    ASSERT_TRUE(m_service.RunScript("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1502"));
    m_prompt->Clear();
    EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), CAdLock(), true, changes), AbortPreflightOutcome::Aborted);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_EQ(History("PDU_KV_ABORTPREFLIGHT").size(), 1u);
    EXPECT_EQ(m_lists->appendedHistory.size(), 1u);

    // An ad the service does not know: the abort failed, the caller stops.
    changes.clear();
    EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 1), CAdLock(), true, changes), AbortPreflightOutcome::Failed);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(m_lists->cells.size(), 1u);
}

TEST_P(ActionsServiceTest, AnAbortWithoutAnswerIsSettledByThisWorkstationsEntry)
{
    // The abort's answer does not come. Its entry in the ad's history, made
    // by this user from this workstation, says it ran; the lock can't: the
    // same user on another workstation gets the same one. Not found while
    // no preflight holds the ad any more, the ad is taken as it is found
    // (an abort still held finds no preflight either), but not with the
    // user's lock from his abort on another workstation: that one has the
    // ad open (so too when this abort was answered that none was left); not
    // found while the preflight still holds it, the abort may still land,
    // and the user is told so.
    m_lists->printRows.push_back({{{1, "0000011002"}, {27, "1"}, {30, "1502"}}, false});
    const struct
    {
        const char* what;
        TestServiceProcess::FaultMode fault;
        bool abortedElsewhere;
        AbortPreflightOutcome outcome;
        bool rowChanged;
        const char* told;  ///< "": no box
        bool faulted = true;
        bool lockUnreadAgain = false;  ///< the lock, read once after the abort, cannot be read again
    } cases[] = {
        {"ran, its answer lost", TestServiceProcess::FaultMode::Truncate, false, AbortPreflightOutcome::Aborted, true,
         ""},
        // A fault of the service is its answer that it did not run it: the
        // abort that never ran and whose answer is lost meets a broken answer.
        {"never ran, the same user aborted it on another workstation", TestServiceProcess::FaultMode::Http500, true,
         AbortPreflightOutcome::Failed, false,
         "The Ad you are trying to open is locked,\n because it's opened by other user."},
        {"answered that the same user's abort on another workstation came first",
         TestServiceProcess::FaultMode::SoapFault, true, AbortPreflightOutcome::Failed, false,
         "The Ad you are trying to open is locked,\n because it's opened by other user.", false},
        {"never ran, the preflight still holds the ad", TestServiceProcess::FaultMode::Http500, false,
         AbortPreflightOutcome::Failed, false,
         "The service did not answer: whether the preflight was aborted is not known. Look in the ad's history "
         "before doing it again."},
        {"refused", TestServiceProcess::FaultMode::SoapFault, false, AbortPreflightOutcome::Failed, false,
         "Operation could not be completed due to database error"},
        // The user's own lock from elsewhere, then no lock read: this abort
        // may have run, and the service's failure to answer is no refusal.
        {"never ran, the same user aborted it elsewhere, the lock not read again",
         TestServiceProcess::FaultMode::Http500, true, AbortPreflightOutcome::Failed, false,
         "The service did not answer: whether the preflight was aborted is not known. Look in the ad's history "
         "before doing it again.",
         true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_service.RunScript("UPDATE KV_LOCKOBJECT SET USERID = 3, REASON = 'Preflight' WHERE OBJECTID = 1502"));
        if (c.abortedElsewhere)
        {
            ReplaceWorkStationHost("ws-08");
            ASSERT_TRUE(AbortPreflight(1502, 0, Settle::None()).IsLanded());
            ReplaceWorkStationHost("ws-07");
        }
        const size_t boxes = m_prompt->Shown().size();
        if (c.faulted)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1));
        }
        if (c.lockUnreadAgain)
        {
            ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::SoapFault, 2, 0,
                                              "SELECT userId AS COL1", 1));
        }
        CAdRowChanges changes;
        EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), CAdLock(), true, changes), c.outcome);
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_EQ(changes.size(), c.rowChanged ? 1u : 0u);
        if (*c.told)
        {
            ASSERT_EQ(m_prompt->Shown().size(), boxes + 1);
            EXPECT_EQ(m_prompt->Shown().back().message, c.told);
        }
        else
        {
            EXPECT_EQ(m_prompt->Shown().size(), boxes);
        }
    }
}

// The abort held past the time-out runs after the user was told its outcome
// is not known, and hands the preflight's lock to him with nothing open: his
// next lock read gives it back, also when the lock could not be read after
// the abort (the lock the dialog showed is named) or the clock could not
// (its deadline counts from the next clock). The same user's abort on
// another workstation hands him the same row, that workstation's open
// document: it stays; so does the row of his next abort here, which he
// opens with. His next abort here after the late one landed finds the ad
// free, as that one's row goes back then.
TEST_P(ActionsServiceTest, ALateAbortsLockGoesBackAtTheNextLockRead)
{
    m_lists->printRows.push_back({{{1, "0000011002"}, {27, "1"}, {30, "1502"}}, false});
    const struct
    {
        const char* what;
        const char* landsFrom;  ///< the workstation whose abort lands
        bool again;             ///< through the lock dialog, as the user aborts again
        const char* locksLeft;
        std::string refused = std::string();  ///< a read after the abort refused (twice: both tries)
        bool nextRun = true;  ///< the next lock read is a new run's
        bool againAfter = false;  ///< the user aborts again here after it landed
    } cases[] = {
        {"this workstation's abort lands late", "ws-07", false, "0"},
        {"the same user's abort on another workstation", "ws-08", false, "1"},
        {"the user aborts again here and opens the ad", "ws-07", true, "1"},
        {"the lock read after the abort fails", "ws-07", false, "0", "SELECT userId AS COL1"},
        {"the clock read after the abort fails", "ws-07", false, "0",
         IsOracleDialect ? "SYSDATE as COL" : "GETDATE() as COL", false},
        {"the user aborts again here after it landed", "ws-07", false, "0", "", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_service.RunScript("UPDATE KV_LOCKOBJECT SET USERID = 3, REASON = 'Preflight' WHERE OBJECTID = 1502"));
        CAdLock shown;
        ASSERT_TRUE(ReadAdLock(PrintAdLockKey("1502", false), shown));
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Http500, 1));
        if (!c.refused.empty())
        {
            ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::SoapFault, 2, 0, c.refused));
        }
        CAdRowChanges changes;
        ASSERT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), shown, true, changes), AbortPreflightOutcome::Failed);
        ASSERT_TRUE(m_service.ClearFaults());
        ReplaceWorkStationHost(c.landsFrom);
        if (c.again)
            ASSERT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), shown, true, changes),
                      AbortPreflightOutcome::Aborted);
        else
            ASSERT_TRUE(AbortPreflight(1502, 0, Settle::None()).IsLanded());
        ReplaceWorkStationHost("ws-07");
        const std::string locks = "SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1502 AND "
                                  "USERID = " + std::to_string(LoggedInUserId.load()) + " AND REASON = 'Ad is Opened'";
        ASSERT_EQ(m_service.RunSql(locks).at(0).at(0), "1");
        if (c.againAfter)
        {
            m_prompt->Clear();
            EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), shown, true, changes),
                      AbortPreflightOutcome::Aborted);
            EXPECT_TRUE(m_prompt->Shown().empty());
        }
        // The next lock read, in a run of its own too: what this one kept, read back.
        if (c.nextRun)
            StartNextRunOfAbandonedLockInserts();
        SweepAbandonedLockInserts();
        EXPECT_EQ(m_service.RunSql(locks).at(0).at(0), c.locksLeft);
        ResetAbandonedLockInserts();
        // The next case starts from the preflight's lock again.
        ASSERT_TRUE(m_service.RunScript("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1502"));
        ASSERT_TRUE(m_service.RunScript("INSERT INTO KV_LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME, ISPREPRINT, "
                                        "REASON, CAMPAIGNUNITID) VALUES (2, 1502, 3, 2461000.25, 0, 'Preflight', 0)"));
    }
}

// So for a preprint: its late abort's entry is looked for in the preprint
// history, by the abort's action, and the lock it handed over goes back.
TEST_P(ActionsServiceTest, APreprintsLateAbortsLockGoesBackAtTheNextLockRead)
{
    m_lists->printRows.push_back({{{1, "PP3000"}, {27, "1"}, {30, "3000"}}, true});
    ASSERT_TRUE(m_service.RunScript("INSERT INTO KV_LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME, ISPREPRINT, "
                                    "REASON, CAMPAIGNUNITID) VALUES (2, 3000, 3, 2461000.25, 1, 'Preflight', 0)"));
    CAdLock shown;
    ASSERT_TRUE(ReadAdLock(PrintAdLockKey("3000", true), shown));
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Http500, 1));
    CAdRowChanges changes;
    ASSERT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), shown, true, changes), AbortPreflightOutcome::Failed);
    ASSERT_TRUE(m_service.ClearFaults());
    ASSERT_TRUE(AbortPreflight(3000, 1, Settle::None()).IsLanded());
    const std::string locks = "SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 3000 AND "
                              "ISPREPRINT = 1 AND USERID = " + std::to_string(LoggedInUserId.load()) +
                              " AND REASON = 'Ad is Opened'";
    ASSERT_EQ(m_service.RunSql(locks).at(0).at(0), "1");
    StartNextRunOfAbandonedLockInserts();
    SweepAbandonedLockInserts();
    EXPECT_EQ(m_service.RunSql(locks).at(0).at(0), "0");
    ResetAbandonedLockInserts();
}

// A preprint's Assign Priority and Abort Preflight entries carry their
// action's id, as its History page joins on it: a lost answer that landed
// is found by that entry, and the user hears nothing but the outcome.
TEST_P(ActionsServiceTest, APreprintsLostAnswerIsSettledByTheEntryOfItsAction)
{
    m_lists->printRows.push_back({{{1, "PP3000"}, {27, "1"}, {30, "3000"}}, true});
    m_lists->historyShown = true;
    ASSERT_TRUE(m_service.RunScript("INSERT INTO KV_LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME, ISPREPRINT, "
                                    "REASON, CAMPAIGNUNITID) VALUES (2, 3000, 3, 2461000, 1, 'Preflight', 0)"));
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    rows.TakeRows({Row("PP3000", 3000, "O-502", true)});
    view.selected = {0};
    view.chosenPriority = 7;
    const struct
    {
        const char* what;
        std::function<bool()> run;  ///< true when the write was taken as done
        const char* action;
    } cases[] = {
        {"Assign Priority",
         [&] {
             rows.AssignPriority();
             return view.cells == std::vector<wxString>{"0 Priority=7"};
         },
         "48"},
        {"Abort Preflight",
         [&] {
             CAdRowChanges changes;
             return AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), CAdLock(), true, changes) ==
                        AbortPreflightOutcome::Aborted &&
                    changes.size() == 1u && m_lists->appendedHistory.size() == 1u;
         },
         "49"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1));
        EXPECT_TRUE(c.run());
        EXPECT_TRUE(m_prompt->Shown().empty());
        EXPECT_EQ(One("SELECT ACTIONID FROM KV_AOPREPRINTHISTORY WHERE PREPRINTINFOID = 3000 ORDER BY ID DESC LIMIT 1"),
                  c.action);
    }
}

// Whatever the workstation is called (an apostrophe, letters beyond ASCII,
// longer than the 16 characters stored), a lost answer that landed is found
// as its entry, with the name as the procedure stored it: whole as free
// text (a comment), in seven bits as an identifier (an abort). The comment
// here carries no action (none is loaded): its entry is found too.
TEST_P(ActionsServiceTest, ALostAnswerIsFoundWhateverTheWorkstationIsCalled)
{
    m_lists->printRows.push_back({{{1, "0000011002"}, {27, "1"}, {30, "1502"}}, false});
    for (const wxString& host : {wxString("ws-07"), wxString("o'brien-desk"), wxString::FromUTF8("st\xc3\xa4tion-gro\xc3\x9f"),
                                 wxString("production-desk-a.newsroom.example")})
    {
        SCOPED_TRACE(host.utf8_str().data());
        ReplaceWorkStationHost(host);
        m_prompt->Clear();
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1));
        EXPECT_TRUE(WriteComments({PrintAdOf(*m_lists, 0)}, "proof sent", "Comments"));
        ASSERT_TRUE(m_service.RunScript("UPDATE KV_LOCKOBJECT SET USERID = 3, REASON = 'Preflight' WHERE OBJECTID = 1502"));
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1));
        CAdRowChanges changes;
        EXPECT_EQ(AbortPreflightOfSelected(PrintAdOf(*m_lists, 0), CAdLock(), true, changes), AbortPreflightOutcome::Aborted);
        EXPECT_EQ(changes.size(), 1u);
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_P(ActionsServiceTest, GutterSizesAndPageTypeMargins)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::DepthUnits, "Inches");
    CGutterSizeList gutters;
    gutters.Load();
    ASSERT_EQ(gutters.Rows().size(), 2u);
    EXPECT_EQ(gutters.Rows()[0].name, "Narrow");
    EXPECT_EQ(gutters.SizeText(0), "0.10000000 Inches");
    EXPECT_EQ(gutters.SizeText(1), "0.20000000 Inches");

    // Ad A1000 has page type 1 (centimetres): bleed-ad margins 0.25 cm, page margins 0.5 cm.
    LoadPageTypes(0, true);
    const std::array<wxString, 12> texts = BleedMarginTexts(LookUpBleedMargins("1000", false).value(), "Millimeters");
    EXPECT_EQ(texts[0], "2.500");
    EXPECT_EQ(texts[4], "5.000");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ActionsServiceTest, ComplexityOfAdsAndPreprints)
{
    // A1001 has no complexity row yet: it gets one, then both are updated.
    const std::vector<ComplexityRow> rows = {{0, "1000", "A1000", "Medium", false},
                                             {1, "1001", "A1001", "", false},
                                             {2, "3000", "PP3000", "Simple", true}};
    EXPECT_TRUE(UpdatePrintComplexity(rows, "3"));
    EXPECT_EQ(One("SELECT GROUP_CONCAT(ADINFOID || ':' || COMPLEXITYID) FROM (SELECT * FROM KV_AOADPRODCOMPLEXITY "
                  "ORDER BY ADINFOID)"),
              "1000:3,1001:3");
    EXPECT_EQ(One("SELECT COMPLEXITYID FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000"), "3");
    // Clearing keeps the preprint's row, with its status and assignment.
    std::vector<ComplexityRow> withComplexity = rows;
    for (ComplexityRow& r : withComplexity)
        r.complexity = "Complex";
    EXPECT_TRUE(ClearPrintComplexity(withComplexity));
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_AOADPRODCOMPLEXITY"), "0");
    EXPECT_EQ(One("SELECT COALESCE(COMPLEXITYID, 'none') || '/' || PRODSTATUSID FROM KV_PREPRINTINFO WHERE "
                  "PREPRINTINFOID = 3000"),
              "none/1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ActionsServiceTest, AComplexitysRecordIsSettledAndToldOnce)
{
    // The complexity is stored; its "Assign Complexity" entries (preprints,
    // then ads) meet the service's error report or lose their answer. A lost
    // answer that landed is found in the history; one box tells what became
    // of each kind's record (a failed one does not keep the other from
    // going), and nothing is sent again.
    ASSERT_TRUE(LoadProdActions());
    const std::vector<ComplexityRow> rows = {{0, "1000", "A1000", "Medium", false},
                                             {2, "3000", "PP3000", "Simple", true}};
    const struct
    {
        const char* name;
        std::optional<TestServiceProcess::FaultMode> fault;
        int faults;  ///< how many records meet it
        bool recorded;
        int entries;  ///< the ad's and the preprint's new entries together
        const char* told;
    } cases[] = {
        {"answered", std::nullopt, 0, true, 2, ""},
        {"the preprints' answer lost", TestServiceProcess::FaultMode::Truncate, 1, true, 2, ""},
        {"the preprints' entry refused", TestServiceProcess::FaultMode::IsError, 1, false, 1,
         "The complexity was changed, but the change could not be recorded in the preprints' history; the ads' "
         "history has it."},
        {"both entries refused", TestServiceProcess::FaultMode::IsError, 2, false, 0,
         "The complexity was changed, but the change could not be recorded."},
        // Never run and no answer: not in the history, it may still land.
        {"the preprints' entry unanswered", TestServiceProcess::FaultMode::Http500, 1, false, 1,
         "The service did not answer: whether the complexity was recorded in the preprints' history (the ads' "
         "history has it) is not known. Look in the ad's history before doing it again."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        const std::string before = "(SELECT COUNT(*) FROM AOADHISTORY WHERE ADINFOID = 1000 AND ACTION = 'Assign "
                                   "Complexity') + (SELECT COUNT(*) FROM KV_AOPREPRINTHISTORY WHERE PREPRINTINFOID = "
                                   "3000 AND ACTIONID = 40)";
        const int had = std::stoi(One("SELECT " + before));
        if (c.fault)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", *c.fault, c.faults));
        }
        EXPECT_EQ(RecordComplexityAction(rows, "to the studio"), c.recorded);
        m_service.ClearFaults();
        EXPECT_EQ(std::stoi(One("SELECT " + before)) - had, c.entries);
        if (*c.told)
        {
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message, c.told);
        }
        else
        {
            EXPECT_TRUE(m_prompt->Shown().empty());
        }
    }
    // The row the History page shows holds the workstation the entry holds.
    m_lists->historyShown = true;
    ShowComplexityHistoryRow("to the studio");
    m_lists->historyShown = false;
    ASSERT_EQ(m_lists->historyRows.size(), 1u);
    EXPECT_EQ(m_lists->historyRows[0].workStation,
              One("SELECT WORKSTATIONADDRESS FROM AOADHISTORY WHERE ID = (SELECT MAX(ID) FROM AOADHISTORY WHERE ADINFOID = 1000 "
                  "AND ACTION = 'Assign Complexity')"));
    EXPECT_EQ(m_lists->historyRows[0].comments, "to the studio");
}

TEST_P(ActionsServiceTest, PickupLookupAndSizeWrite)
{
    wxString number = "0000011000";
    uint8_t preprint = 9;
    EXPECT_TRUE(FetchExistingAdNumbers(number, preprint, kExistingAdsThenPreprints));
    EXPECT_EQ(number, "0000011000-01");
    EXPECT_EQ(preprint, 0);
    wxString unknown = "A1000";  // looked up as "A1000-01" only
    EXPECT_FALSE(FetchExistingAdNumbers(unknown, preprint, kExistingAdsThenPreprints));
    EXPECT_EQ(unknown, "A1000");
    EXPECT_TRUE(SendStatementOnce("Update AOADINFO set PickUpNumber ='O''K' where id IN(1000,1002)"));
    EXPECT_EQ(One("SELECT PICKUPNUMBER FROM AOADINFO WHERE ID = 1002"), "O'K");

    ResizeContext inches;
    inches.decimals = 2;
    inches.widthUnitType = true;
    const ResizeOutcome size = ComputeResizeOk({"1", "4", "3", 4860, 4320, 2, "1000"}, inches);
    ASSERT_TRUE(SendStatementOnce(size.sql));
    EXPECT_EQ(One("SELECT CAST(PRODADWIDTH AS INTEGER) || 'x' || CAST(PRODADDEPTH AS INTEGER) FROM AOADCONTENT WHERE ADINFOID = 1000"), "5760x4320");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A new pickup number lands on the selected print ad and preprint alike,
// and the print ad's change marker is read again for its row.
TEST_P(ActionsServiceTest, APickupNumberLandsOnAnAdAndAPreprint)
{
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    CPrintActionHost host(rows);
    CActionManager::SetListHost(&host);
    CUser::Instance("1");
    ASSERT_TRUE(m_service.RunScript("DELETE FROM LOCKOBJECT; "
                                    "INSERT INTO KV_ADCHANGES (ID, AOADINFOID, ISDIGITALAD, HASHADCHANGES) VALUES (90, 1000, 1, 1)"));
    rows.TakeRows({Row("PP3000", 3000, "O-502", true), Row("A1000", 1000, "O-500", false)});
    view.selected = {0, 1};
    view.pickupNumber = "0000011000";
    CActionManager::Instance()->EditPickupNumber();
    CActionManager::SetListHost(nullptr);
    EXPECT_EQ(One("SELECT PICKUPNUMBER FROM AOADINFO WHERE ID = 1000"), "0000011000");
    EXPECT_EQ(One("SELECT PICKUPNUMBER FROM AOPREPRINTINFO WHERE ID = 3000"), "0000011000");
    EXPECT_EQ(rows.GetRow(1).m_strPickupNumber, "0000011000");
    EXPECT_EQ(rows.GetAdChanges(1), 1);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A pickup number whose write lost its answer is settled by the numbers read
// back, never by a second write: a number another workstation set in
// between stays, the row keeps what it showed, and the user is told it is
// not known whether his was stored.
TEST_P(ActionsServiceTest, ALostPickupNumberIsNotSentAgainOverAnothers)
{
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    CPrintActionHost host(rows);
    CActionManager::SetListHost(&host);
    CUser::Instance("1");
    ASSERT_TRUE(m_service.RunScript("DELETE FROM LOCKOBJECT"));
    const struct
    {
        int row;
        const char* update;
        const char* key;
        const char* table;
        int id;
    } kinds[] = {{1, "Update AOADINFO", "id IN", "AOADINFO", 1000}, {0, "Update AOPREPRINTINFO", "ID IN", "AOPREPRINTINFO", 3000}};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.table);
        rows.TakeRows({Row("PP3000", 3000, "O-502", true), Row("A1000", 1000, "O-500", false)});
        view.selected = {kind.row};
        view.pickupNumber = "0000011000";
        m_prompt->Clear();
        const std::string stored =
            std::string("SELECT PICKUPNUMBER FROM ") + kind.table + " WHERE ID = " + std::to_string(kind.id);
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                          kind.update));
        ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, kind.key));
        EXPECT_TRUE(OtherWriteWhileHeld(m_service,
                                        std::string("UPDATE ") + kind.table +
                                            " SET PICKUPNUMBER = '0000099999' WHERE ID = " + std::to_string(kind.id),
                                        [] { CActionManager::Instance()->EditPickupNumber(); }));
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_EQ(One(stored), "0000099999");
        EXPECT_NE(rows.GetRow(kind.row).m_strPickupNumber, "0000011000");
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_NE(m_prompt->Shown()[0].message.Find("is not known"), wxNOT_FOUND) << m_prompt->Shown()[0].message;
    }
    CActionManager::SetListHost(nullptr);
}

// Starting work on a row assigns its ad or preprint to the user where the
// group says so; a lost answer is settled by reading the assignment back.
TEST_P(ActionsServiceTest, AStartAssignsTheAdOrPreprintToTheUser)
{
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    CPrintActionHost host(rows);
    CActionManager::SetListHost(&host);
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsAutoAssignedToCheck, "1");
    const struct
    {
        int row;
        const char* assigned;
        bool lost;
    } cases[] = {
        {0, "SELECT ASSIGNEDTO FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000", false},
        {0, "SELECT ASSIGNEDTO FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000", true},
        {1, "SELECT ASSIGNEDTO FROM AOADINFO WHERE ID = 1000", false},
        {1, "SELECT ASSIGNEDTO FROM AOADINFO WHERE ID = 1000", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.assigned) + (c.lost ? ", answer lost" : ""));
        ASSERT_TRUE(m_service.RunScript("UPDATE KV_PREPRINTINFO SET ASSIGNEDTO = 2; UPDATE AOADINFO SET ASSIGNEDTO = 2"));
        rows.TakeRows({Row("PP3000", 3000, "O-502", true), Row("A1000", 1000, "O-500", false)});
        if (c.lost)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1));
        }
        EXPECT_TRUE(CActionManager::Instance()->AssignToCurrentUser(c.row).IsLanded());
        m_service.ClearFaults();
        EXPECT_EQ(One(c.assigned), "1");
        EXPECT_EQ(rows.GetRow(c.row).m_nAssignedToId, 1);
    }
    CActionManager::SetListHost(nullptr);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A lost answer of the procedure that adds an ad's complexity row is
// settled by looking for the row: the ad has one, not two.
TEST_P(ActionsServiceTest, ALostComplexityInsertIsFoundNotSentTwice)
{
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1));
    EXPECT_TRUE(UpdatePrintComplexity({{1, "1001", "A1001", "", false}}, "3"));
    m_service.ClearFaults();
    EXPECT_EQ(One("SELECT COUNT(*) || ':' || MAX(COMPLEXITYID) FROM KV_AOADPRODCOMPLEXITY WHERE ADINFOID = 1001"), "1:3");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

/// Ad 1000's size as the dialogs below open with it.
const char* const kSizeOf1000Shown =
    "UPDATE AOADCONTENT SET PRODADWIDTH = 4860, PRODADDEPTH = 4320, NUMCOLUMNS = 2 WHERE ADINFOID = 1000";

// The dialog writes the whole size, from the one it opened with: a size
// another workstation stored meanwhile stays, the user is told and the row
// is given it; a read of the size that got no answer writes nothing; after
// a write whose outcome is not known the row is given the size stored.
TEST_P(ActionsServiceTest, AResizeFromAStaleDialogKeepsTheSizeStoredSince)
{
    ResizeContext free;
    free.decimals = 2;
    free.widthUnitType = true;
    const ResizeOkInput shown{"1", "4", "3", 4860, 4320, 2, "1000"};
    const std::string size = "SELECT CAST(PRODADWIDTH AS INTEGER) || 'x' || CAST(PRODADDEPTH AS INTEGER) || 'x' || "
                             "CAST(NUMCOLUMNS AS INTEGER) FROM AOADCONTENT WHERE ADINFOID = 1000";
    const wxString changed = ChangedElsewhereText("the size of this ad", "the list");
    const struct
    {
        const char* what;
        const char* elsewhere;  ///< the other workstation's write; "": none
        const char* unanswered; ///< the SQL whose every answer is lost; "": none
        const char* left;
        bool written;
        const char* rowGets;  ///< the size the row is given as stored; "": none
    } cases[] = {
        {"stored as shown", "", "", "5760x4320x2", true, ""},
        {"another workstation resized it",
         "UPDATE AOADCONTENT SET PRODADWIDTH = 7380, NUMCOLUMNS = 3 WHERE ADINFOID = 1000", "", "7380x4320x3",
         false, "7380x4320x3"},
        {"another workstation changed only the depth, by half a twip", "UPDATE AOADCONTENT SET PRODADDEPTH = 4320.5 WHERE ADINFOID = 1000",
         "", "4860x4320x2", false, "4860x4321x2"},
        {"the size read got no answer", "", "FROM AOADCONTENT WHERE ADINFOID", "4860x4320x2", false, ""},
        {"the write ran, every answer lost: the size read back settles it", "", "UPDATE AOADCONTENT", "5760x4320x2",
         true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_service.RunScript(kSizeOf1000Shown));
        m_prompt->Clear();
        const ResizeOutcome outcome = ComputeResizeOk(shown, free);
        ASSERT_FALSE(outcome.sql.empty());
        if (*c.elsewhere)
        {
            ASSERT_TRUE(m_service.RunScript(c.elsewhere));
        }
        if (*c.unanswered)
        {
            const bool write = std::string(c.unanswered).rfind("UPDATE", 0) == 0;
            ASSERT_TRUE(m_service.InjectFault(write ? "WS_DoDatabaseWrite" : "*",
                                              write ? TestServiceProcess::FaultMode::Truncate
                                                    : TestServiceProcess::FaultMode::Http500,
                                              0, 0, c.unanswered));
        }
        ResizeOutcome storedNow;
        EXPECT_EQ(StoreResizeOutcome(outcome, shown, storedNow), c.written);
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_EQ(One(size), c.left);
        EXPECT_EQ(storedNow.storedElsewhere, *c.rowGets != '\0');
        if (*c.rowGets)
        {
            const std::string stored = std::to_string(std::lround(storedNow.width)) + "x" +
                                       std::to_string(std::lround(storedNow.depth)) + "x" +
                                       std::to_string(std::lround(storedNow.columns));
            EXPECT_EQ(stored, c.rowGets);
        }
        if (*c.elsewhere)
        {
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message, changed);
        }
        else
        {
            // The failure box once, nothing after a write that landed.
            EXPECT_EQ(m_prompt->Shown().size(), c.written ? 0u : 1u);
        }
    }
}

// A write whose answer was lost is settled by the size read back, never by
// a second send: another workstation's size stored between the lost answer
// and a second send would be undone. It is told not known, and the row is
// given the size stored.
TEST_P(ActionsServiceTest, ALostResizeAnswerIsNotSentAgainOverAnotherWorkstationsSize)
{
    ResizeContext free;
    free.decimals = 2;
    free.widthUnitType = true;
    const ResizeOkInput shown{"1", "4", "3", 4860, 4320, 2, "1000"};
    ASSERT_TRUE(m_service.RunScript(kSizeOf1000Shown));
    const ResizeOutcome outcome = ComputeResizeOk(shown, free);
    // The write runs and its answer is lost; the check's read before it
    // passes, the call after it waits until the other workstation resized.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                      "UPDATE AOADCONTENT"));
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, "AOADCONTENT", 1));
    ResizeOutcome storedNow;
    bool written = true;
    EXPECT_TRUE(OtherWriteWhileHeld(
        m_service, "UPDATE AOADCONTENT SET PRODADWIDTH = 7380, NUMCOLUMNS = 3 WHERE ADINFOID = 1000",
        [&] { written = StoreResizeOutcome(outcome, shown, storedNow); }));
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_FALSE(written);
    EXPECT_EQ(One("SELECT CAST(PRODADWIDTH AS INTEGER) || 'x' || CAST(NUMCOLUMNS AS INTEGER) FROM AOADCONTENT "
                  "WHERE ADINFOID = 1000"),
              "7380x3");
    EXPECT_TRUE(storedNow.storedElsewhere);
    EXPECT_EQ(std::lround(storedNow.width), 7380);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_NE(m_prompt->Shown()[0].message.Find("is not known"), wxNOT_FOUND) << m_prompt->Shown()[0].message;
}

// A resize held on its way past its time-out lands after another
// workstation resized the ad: its statement holds the size the dialog
// started from, so landing late it changes nothing.
TEST_P(ActionsServiceTest, AResizeThatLandsLateAfterAnotherWorkstationsChangesNothing)
{
    ResizeContext free;
    free.decimals = 2;
    free.widthUnitType = true;
    const ResizeOkInput shown{"1", "4", "3", 4860, 4320, 2, "1000"};
    ASSERT_TRUE(m_service.RunScript(kSizeOf1000Shown));
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Http500, 1, 0,
                                      "UPDATE AOADCONTENT"));
    ResizeOutcome storedNow;
    EXPECT_FALSE(StoreResizeOutcome(ComputeResizeOk(shown, free), shown, storedNow));
    ASSERT_TRUE(m_service.ClearFaults());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_NE(m_prompt->Shown()[0].message.Find("is not known"), wxNOT_FOUND) << m_prompt->Shown()[0].message;
    ASSERT_TRUE(m_service.RunScript("UPDATE AOADCONTENT SET PRODADWIDTH = 7380, NUMCOLUMNS = 3 WHERE ADINFOID = 1000"));
    ASSERT_TRUE(LandLate(m_service, "UPDATE AOADCONTENT"));
    EXPECT_EQ(One("SELECT CAST(PRODADWIDTH AS INTEGER) || 'x' || CAST(PRODADDEPTH AS INTEGER) || 'x' || "
                  "CAST(NUMCOLUMNS AS INTEGER) FROM AOADCONTENT WHERE ADINFOID = 1000"),
              "7380x4320x3");
}

// A database that keeps sizes in 4-byte reals gives a landed size back as
// such a real holds it: a resize whose answer was lost is landed by it, not
// told "not known".
TEST_P(ActionsServiceTest, ALostResizeIsSettledAtThePrecisionOfTheSizeColumn)
{
    ResizeContext free;
    free.decimals = 2;
    free.widthUnitType = true;
    const ResizeOkInput shown{"1", "4.01", "3", 4860, 4320, 2, "1000"};
    ASSERT_TRUE(m_service.RunScript(kSizeOf1000Shown));
    const ResizeOutcome outcome = ComputeResizeOk(shown, free);
    ASSERT_NEAR(outcome.width, 5774.4, 1e-9);
    // The write runs and its answer is lost; before the size is read back
    // the column has kept the width as a 4-byte real.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                      "UPDATE AOADCONTENT"));
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, "AOADCONTENT", 1));
    ResizeOutcome storedNow;
    bool written = false;
    EXPECT_TRUE(OtherWriteWhileHeld(
        m_service, "UPDATE AOADCONTENT SET PRODADWIDTH = 5774.39990234375 WHERE ADINFOID = 1000",
        [&] { written = StoreResizeOutcome(outcome, shown, storedNow); }));
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_TRUE(written);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// The list shows an ad's first version's size: a later version of another
// size stored by the booking is no change another workstation made.
TEST_P(ActionsServiceTest, AResizeComparesTheSizeOfTheVersionTheListShows)
{
    ResizeContext free;
    free.decimals = 2;
    free.widthUnitType = true;
    const ResizeOkInput shown{"1", "4", "3", 4860, 4320, 2, "1000"};
    ASSERT_TRUE(m_service.RunScript(kSizeOf1000Shown));
    ASSERT_TRUE(m_service.RunScript("INSERT INTO AOADCONTENT (ID, ADINFOID, VERSIONNUM, NUMCOLUMNS, PRODADWIDTH, "
                                    "PRODADDEPTH) VALUES (91000, 1000, 2, 1, 2340, 1440)"));
    ResizeOutcome storedNow;
    EXPECT_TRUE(StoreResizeOutcome(ComputeResizeOk(shown, free), shown, storedNow));
    EXPECT_EQ(One("SELECT CAST(PRODADWIDTH AS INTEGER) FROM AOADCONTENT WHERE ADINFOID = 1000 AND VERSIONNUM = 1"),
              "5760");
    EXPECT_TRUE(m_prompt->Shown().empty());
    ASSERT_TRUE(m_service.RunScript("DELETE FROM AOADCONTENT WHERE ID = 91000"));
}

// A new size is stored in the ad's content in each of its shapes: width and
// depth alone, or columns of the grid with both.
TEST_P(ActionsServiceTest, ANewSizeIsStoredByWidthOrByColumns)
{
    ResizeContext free;
    free.decimals = 2;
    free.widthUnitType = true;
    ResizeContext grid;
    grid.decimals = 2;
    grid.columnWidth = 1.5f;
    grid.gutterWidth = 0.25f;
    grid.unitCode = 1;
    const struct
    {
        const char* name;
        ResizeOkInput input;
        const ResizeContext& context;
    } cases[] = {
        {"by width", {"2", "4", "3", 4860, 4320, 2, "1000"}, free},
        {"by columns", {"3", "", "2", 4860, 4320, 2, "1000"}, grid},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_service.RunScript(kSizeOf1000Shown));
        const ResizeOutcome size = ComputeResizeOk(c.input, c.context);
        ASSERT_FALSE(size.sql.empty());
        ResizeOutcome storedNow;
        ASSERT_TRUE(StoreResizeOutcome(size, c.input, storedNow));
        const auto stored = m_service.RunSql("SELECT NUMCOLUMNS, PRODADWIDTH, PRODADDEPTH FROM AOADCONTENT WHERE ADINFOID = 1000");
        ASSERT_EQ(stored.size(), 1u);
        const long columns = c.context.Mode() == ResizeMode::ColumnDefinition ? std::lround(size.columns) : 2;
        EXPECT_EQ(std::stol(stored[0][0]), columns);
        // Read as the service writes them, whatever the user's language.
        double width = 0, depth = 0;
        ASSERT_TRUE(wxString(stored[0][1]).ToCDouble(&width));
        ASSERT_TRUE(wxString(stored[0][2]).ToCDouble(&depth));
        EXPECT_NEAR(width, size.width, 1e-6);  // written with eight decimals
        EXPECT_NEAR(depth, size.depth, 1e-6);
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

/// The most items of any IN list in `sql` (Oracle takes 1000 at most).
size_t LongestInList(const std::string& sql)
{
    std::string upper = sql;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t longest = 0;
    for (size_t at = upper.find(" IN"); at != std::string::npos; at = upper.find(" IN", at + 3))
    {
        size_t open = upper.find_first_not_of(' ', at + 3);
        if (open == std::string::npos || upper[open] != '(')
            continue;
        size_t items = 1, depth = 0;
        bool quoted = false;
        for (size_t i = open + 1; i < upper.size(); ++i)
        {
            const char c = upper[i];
            if (c == '\'')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == '(')
                ++depth;
            else if (c == ')' && depth-- == 0)
                break;
            else if (c == ',' && depth == 0)
                ++items;
        }
        longest = std::max(longest, items);
    }
    return longest;
}

// A selection of more than 1000 ads gets its method in one write that
// Oracle takes, with the same outcome as a small one.
TEST_P(ActionsServiceTest, TheMethodOfMoreThanAThousandSelectedAdsIsOneWrite)
{
    LoadProdMethods();
    ASSERT_TRUE(m_service.RunScript("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
                                    "INSERT INTO AOADINFO (ID, ADNUMBER) SELECT 500000 + I, 'M' || I FROM N"));
    wxString ids = "1000,";
    for (int i = 1; i <= 1000; ++i)
        ids << 500000 + i << ",";
    m_service.ClearLog();
    CPrintAdController::ProdMethodRecords recorded;
    ASSERT_TRUE(CPrintAdController::Instance()->UpdateProdMethod(false, ids, 2, -1, "many", recorded));
    EXPECT_EQ(One("SELECT COUNT(*) FROM AOADINFO WHERE PRODMETHODID = 2 AND (ID = 1000 OR ID > 500000)"), "1001");
    EXPECT_TRUE(recorded.history.IsLanded());
    size_t updates = 0;
    for (const auto& request : m_service.RequestLog())
    {
        EXPECT_EQ(request.outcome, "ok") << request.text.substr(0, 200);
        EXPECT_LE(LongestInList(request.text), GetParam() == std::string("oracle") ? 1000u : 1002u)
            << request.text.substr(0, 200);
        if (request.text.find("SET PRODMETHODID") != std::string::npos)
            ++updates;
    }
    EXPECT_EQ(updates, 1u);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(BothDialects, ActionsServiceTest, ::testing::Values("oracle", "sqlserver"));

