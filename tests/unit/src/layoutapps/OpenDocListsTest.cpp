// The open-document lists, the running-application tests and the handling of
// close reports, over a fake service, fake processes and fake result lists.
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/OpenDocLists.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/RecordedRowNotices.h"
#include "tests/support/FakeProcesses.h"

#include <thread>

class OpenDocListsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_previousProcesses = IProcesses::Replace(m_processes);
        ResetSessionState();
    }
    void TearDown() override
    {
        ResetSessionState();
        IProcesses::Replace(m_previousProcesses);
        DbTestFixture::TearDown();
    }

    static std::unique_ptr<CQxpIndnDocQuitRequest> CloseReport(const char* order, const char* revert = "false")
    {
        auto request = std::make_unique<CQxpIndnDocQuitRequest>();
        request->m_order = order;
        request->m_revert = revert;
        request->m_adIdleTime = "12";
        return request;
    }
    std::vector<std::string> ProcedureNames() const
    {
        std::vector<std::string> names;
        for (const CProcedureCall& call : m_service->Procedures())
            names.push_back(call.procedureName);
        return names;
    }

    std::shared_ptr<FakeProcesses> m_processes = std::make_shared<FakeProcesses>();
    std::shared_ptr<IProcesses> m_previousProcesses;
    ScopedFakeAdLists m_lists;
    RecordedRowNotices m_notices;
};

TEST_F(OpenDocListsTest, LookupsSearchQuarkFirst)
{
    QuarkOpenDocs.Add({"A1", ""});
    InDesignOpenDocs.Add({"A1", ""});
    InDesignOpenDocs.Add({"A2", ""});
    int application = -1;
    EXPECT_TRUE(IsAdOpenInLayoutApp("A1", application));
    EXPECT_EQ(application, kQuarkApplication);
    EXPECT_TRUE(IsAdOpenInLayoutApp("A2", application));
    EXPECT_EQ(application, kInDesignApplication);
    application = 7;
    EXPECT_FALSE(IsAdOpenInLayoutApp("a2", application));
    EXPECT_EQ(application, 7);

    EXPECT_EQ(OpenAdsInQuark({"A2", "A1", "A3"}), std::vector<wxString>({"A1"}));
    EXPECT_EQ(OpenAdsInInDesign({"A2", "A1"}), std::vector<wxString>({"A2", "A1"}));
    EXPECT_TRUE(OpenAdsInQuark({"A2"}).empty());
}

TEST_F(OpenDocListsTest, PruneClearsOnlyTheListOfAnApplicationThatStopped)
{
    m_processes->AddProcess(10, "quarkxpress.exe");  // other letter case: not QuarkXPress
    m_processes->AddProcess(11, "InDesign.exe");
    EXPECT_FALSE(IsQuarkRunning());
    EXPECT_TRUE(IsInDesignRunning());
    QuarkOpenDocs.Add({"A1", ""});
    InDesignOpenDocs.Add({"A2", ""});
    PruneOpenDocLists();
    EXPECT_TRUE(QuarkOpenDocs.IsEmpty());
    EXPECT_EQ(InDesignOpenDocs.Entries().size(), 1u);

    m_processes->FailSnapshots(true);
    PruneOpenDocLists();
    EXPECT_TRUE(InDesignOpenDocs.IsEmpty());
}

TEST_F(OpenDocListsTest, CloseReportEndsTheSessionOfTheQuarkEntryFirst)
{
    m_service->AnswerProcedure("PDU_KV_UPDATESESSIONANDUNLOCK", 0, 0, {"55"});
    const std::string read = "SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 "
                             "\t\t\t\t\t\t\t\t\t\tFrom AOADINFO WHERE ADNUMBER = 'A1000'";
    m_service->Answer(read, ResultXml({{{"COL1", "1000"}, {"COL2", "2"}, {"COL3", "1"}}}));
    // The ad was opened here with the lock the table holds.
    CAdLock lock;
    lock.userId = 1;
    lock.lockTime = "2026-01-01 09:00:00";
    lock.reason = "Ad is Opened";
    m_service->SetAdLock("1000|0|0", "1|2026-01-01 09:00:00|Ad is Opened");
    QuarkOpenDocs.Add({"A1000", "", PrintAdLockKey("1000", false), lock});
    InDesignOpenDocs.Add({"A1000", ""});
    m_lists->historyShown = true;

    HandleDocQuitRequest(CloseReport("A1000").get());
    EXPECT_TRUE(QuarkOpenDocs.IsEmpty());
    EXPECT_EQ(InDesignOpenDocs.Entries().size(), 1u);
    ASSERT_EQ(m_service->Procedures().size(), 1u);
    EXPECT_EQ(m_service->Procedures()[0].values, (std::vector<std::string>{"A1000", "0", "0", "0", "12"}));
    const std::vector<CPrintRowNotice> notices = m_notices.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].adNumber, "A1000");
    EXPECT_EQ(notices[0].lockedById, std::optional<int32_t>(0));
    EXPECT_EQ(m_lists->sessionsLoaded, std::vector<int32_t>({55}));
    // The ad's group and id come from one look-up, whether the lists show it
    // or not; then the lock is marked as closing since the server's time (its
    // own time stays: it is the session's start), and read back, before the
    // procedure ends its session.
    const std::vector<std::string> sent = m_service->Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], read);
    EXPECT_EQ(sent[2].rfind("UPDATE KV_LockObject SET REASON = 'Closing since ", 0), 0u) << sent[2];
    EXPECT_EQ(sent[2].find("LockTime ="), std::string::npos) << sent[2];
    EXPECT_NE(sent[2].find(" WHERE ObjectType = 2 AND ObjectId = 1000 AND ISPREPRINT = 0 AND userId = 1 AND "),
              std::string::npos)
        << sent[2];
    EXPECT_EQ(sent[3].rfind("SELECT userId AS COL1, ", 0), 0u) << sent[3];
}

// An end the service refused can't land later: the lock goes without it,
// and the user hears the record is missing. One without an answer is never
// sent again and its marked lock stays, so that a first still on its way
// ends that lock and no later holder's; the user is told until when.
TEST_F(OpenDocListsTest, ASessionEndThatFailedLeavesTheLockAsItsAnswerSays)
{
    const struct
    {
        const char* name;
        int status;
        int isError;
        const char* lockAfter;  ///< empty: gone
        const char* box;        ///< empty: none
    } cases[] = {
        {"refused", 0, 1, "", "The editing session of ad A1000 could not be recorded; its lock was released."},
        {"no answer", 28, 0, "1|2026-01-01 09:00:00|Closing since 2026-01-01 10:00:00",
         "The service did not answer: whether the editing session of ad A1000 was ended is not known. The ad stays "
         "locked until the service ends its session; if it is still locked at 2026-01-01 12:00:00, it can be checked "
         "in by force in Ad Lock Status then."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_service->AnswerProcedure("PDU_KV_UPDATESESSIONANDUNLOCK", c.status, c.isError, {});
        m_service->SetAdLock("1000|0|0", "1|2026-01-01 09:00:00|Ad is Opened");
        CAdLock lock = *AdLockOf("1", "2026-01-01 09:00:00", "Ad is Opened");
        QuarkOpenDocs.Add({"A1000", "", PrintAdLockKey("1000", false), lock});
        m_prompt->Clear();
        const size_t before = m_service->Procedures().size();

        UpdateAdAfterDocClose("A1000", "12", false);
        EXPECT_EQ(m_service->Procedures().size(), before + 1);
        const auto locks = m_service->AdLocks();
        EXPECT_EQ(locks.count("1000|0|0") ? locks.at("1000|0|0") : std::string(), c.lockAfter);
        const auto shown = m_prompt->Shown();
        if (*c.box)
        {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].message, c.box);
        }
        else
        {
            EXPECT_TRUE(shown.empty());
        }
    }
}

// The service goes away with the session's end and stays gone: whether it
// ended is not known, and the user gets one box for it, not the failure box
// of the read-back as well.
TEST_F(OpenDocListsTest, ASessionEndInAnOutageIsOneBox)
{
    struct GoneWithTheEnd : FakeWsBackend
    {
        bool gone = false;
        int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
        {
            return gone ? 28 : FakeWsBackend::ExecuteSelect(url, sql, xml);
        }
        int ExecuteProcedureRequest(const char*, const CProcedureCall&, CProcOutputList&, CWsErrorReport*) override
        {
            gone = true;
            return 28;
        }
    };
    auto service = std::make_shared<GoneWithTheEnd>();
    const auto previous = IWsBackend::Replace(service);
    service->SetAdLock("1000|0|0", "1|2026-01-01 09:00:00|Ad is Opened");
    QuarkOpenDocs.Add({"A1000", "", PrintAdLockKey("1000", false), *AdLockOf("1", "2026-01-01 09:00:00", "Ad is Opened")});

    UpdateAdAfterDocClose("A1000", "12", false);
    IWsBackend::Replace(previous);
    EXPECT_EQ(service->AdLocks().at("1000|0|0"), "1|2026-01-01 09:00:00|Closing since 2026-01-01 10:00:00");
    const std::vector<wxString> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << boxes.front();
    EXPECT_TRUE(boxes[0].StartsWith("The service did not answer: whether the editing session of ad A1000 ")) << boxes[0];
}

// The revert of a closed document's status: told once when refused (the
// service's words), and a lost answer settled by the ad's status, never by
// a second revert, which would take one more change back.
TEST_F(OpenDocListsTest, ARevertIsToldOnceAndALostAnswerIsSettledByTheStatus)
{
    const std::string row = "SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 "
                            "\t\t\t\t\t\t\t\t\t\tFrom AOADINFO WHERE ADNUMBER = 'A1000'";
    const struct
    {
        const char* what;
        int status;
        int32_t historyId;
        const char* refusal;
        const char* statusNow;
        int32_t shownStatus;  ///< -1: no notice
        const char* told;     ///< "": nothing
    } cases[] = {
        {"reverted", 0, 8, "", "5", 3, ""},
        {"refused", 0, -1, "Nothing to revert", "5", -1, "Nothing to revert"},
        {"answer lost, the status went back", 28, 8, "", "4", 4, ""},
        {"answer lost, the status as written", 28, 8, "", "5", -1,
         "The service did not answer: whether the status of ad A1000 was put back is not known. Look in the ad's "
         "history before doing it again."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_notices.Take();
        RecordStatusWrittenHere("1000", false, 5);
        m_service->revertStatus = c.status;
        m_service->revertResult.historyId = c.historyId;
        m_service->revertResult.statusId = 3;
        m_service->revertResult.errorDescription = c.refusal;
        m_service->Answer(row, ResultXml({{{"COL1", "1000"}, {"COL2", c.statusNow}, {"COL3", "1"}}}));
        m_service->lastRevert = CRevertStatusCall();
        UpdateStatusInList("A1000", "1000", "5", false);
        EXPECT_EQ(m_service->lastRevert.adInfoId, 1000);
        const std::vector<CPrintRowNotice> notices = m_notices.Take();
        if (c.shownStatus < 0)
            EXPECT_TRUE(notices.empty());
        else
        {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].statusId.value_or(-1), c.shownStatus);
        }
        EXPECT_EQ(Boxes(), *c.told ? std::vector<wxString>{c.told} : std::vector<wxString>{});
    }
}

// A close reported while a box is open waits for it to close. A status the
// user gives the ad meanwhile (in that box: Change Status) came after the
// close: it is not what the close takes back. One given before it is.
TEST_F(OpenDocListsTest, ACloseThatWaitedForABoxTakesBackNoStatusTheUserGaveMeanwhile)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SetText(CReadPrefs::PrefsIsOpenAdCheck, "1");
    prefs->SetText(CReadPrefs::PrefsIsAutoChangeStatusCheck, "1");
    m_service->Answer("SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 "
                      "\t\t\t\t\t\t\t\t\t\tFrom AOADINFO WHERE ADNUMBER = 'A1000'",
                      ResultXml({{{"COL1", "1000"}, {"COL2", "7"}, {"COL3", "1"}}}));
    m_service->revertResult.historyId = 8;
    m_service->revertResult.statusId = 5;
    bool boxOpen = true;
    CCallbackHandlers handlers = CCallbackHandlers::Defaults();
    handlers.nothingElseRuns = [&boxOpen] { return !boxOpen; };
    InstallCallbackHandlers(handlers);

    RecordStatusWrittenHere("1000", false, 5);
    ASSERT_TRUE(PostToCallbackHandler(CloseReport("A1000", "true")));
    CallbackMailbox().Drain();
    ASSERT_TRUE(ReportsHeldForLater());
    RecordStatusWrittenHere("1000", false, 7);
    boxOpen = false;
    RunReportsHeldForLater();
    EXPECT_EQ(m_service->lastRevert.adInfoId, 0) << "the user's status was taken back";
    EXPECT_TRUE(m_notices.Take().empty());

    ASSERT_TRUE(PostToCallbackHandler(CloseReport("A1000", "true")));
    CallbackMailbox().Drain();
    RunReportsHeldForLater();
    InstallCallbackHandlers(CCallbackHandlers::Defaults());
    EXPECT_EQ(m_service->lastRevert.adInfoId, 1000);
}

TEST_F(OpenDocListsTest, CloseReportOfAnAdInNoListNeitherUnlocksNorEndsTheSession)
{
    const std::string read = "SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 "
                             "\t\t\t\t\t\t\t\t\t\tFrom AOADINFO WHERE ADNUMBER = 'A1001'";
    m_service->Answer(read, ResultXml({{{"COL1", "1001"}, {"COL2", "2"}, {"COL3", "1"}}}));
    HandleDocQuitRequest(CloseReport("A1001", "true").get());
    EXPECT_EQ(m_service->Sent(), std::vector<std::string>({read}));
    EXPECT_TRUE(m_service->Procedures().empty());
    HandleDocQuitRequest(nullptr);
}

TEST_F(OpenDocListsTest, CloseReportWhoseOrderIsNoAdNumberIsRefused)
{
    QuarkOpenDocs.Add({"A1' OR '1'='1", ""});
    HandleDocQuitRequest(CloseReport("A1' OR '1'='1").get());
    EXPECT_TRUE(m_service->Sent().empty());
    EXPECT_TRUE(m_service->Procedures().empty());
    EXPECT_EQ(QuarkOpenDocs.Entries().size(), 1u);
}

TEST_F(OpenDocListsTest, QuitRequestClearsTheNamedList)
{
    QuarkOpenDocs.Add({"A1", ""});
    InDesignOpenDocs.Add({"A2", ""});
    CQxpIndnQuitRequest quit;
    quit.m_qxpIndn = 1;
    HandleQuitRequest(&quit);
    EXPECT_TRUE(InDesignOpenDocs.IsEmpty());
    EXPECT_FALSE(QuarkOpenDocs.IsEmpty());
}

TEST_F(OpenDocListsTest, ListsAndQueueTakeConcurrentUse)
{
    // Plug-in threads add, report closes and queue requests while the UI
    // thread reads: nothing is lost or counted twice.
    const int perThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
            {
                const wxString number = wxString::Format("T%d-%d", t, i);
                InDesignOpenDocs.Add({number, ""});
                PluginRequestQueue.Push(std::make_unique<CRefreshRequest>());
                int application = -1;
                IsAdOpenInLayoutApp(number, application);
                if (i % 2 == 0)
                    InDesignOpenDocs.EraseFirst(number);
            }
        });
    size_t taken = 0;
    while (taken < 4u * perThread)
        taken += PluginRequestQueue.TakeAll().size();
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(InDesignOpenDocs.Entries().size(), 4u * perThread / 2);
    EXPECT_TRUE(PluginRequestQueue.IsEmpty());
}
