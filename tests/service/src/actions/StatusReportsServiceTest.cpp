// Status changes and the plug-ins' status and comment reports against the
// test service, in both dialects: the database, the list row and the group
// whose settings decide.
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Session/LoginState.h"
#include "Common/Session/StartupLoaders.h"
#include "src/actions/CActionManager.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/AdLocks.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "platform/PathMap.h"
#include "src/printlist/PluginReports.h"
#include "tests/service/Common/Session/SettingsServiceFixture.h"
#include "tests/support/LateLanding.h"
#include "tests/support/OtherWriteWhileHeld.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/NetworkBackend.h"
#include "tests/support/RecordedRowNotices.h"
#include "tests/support/TempDir.h"
#include "webservice/WsOperations.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace
{
class StatusReportsServiceTest : public SettingsServiceTest
{
protected:
    void SetUp() override
    {
        SettingsServiceTest::SetUp();
        // Both groups change statuses automatically; Classified keeps its proofs.
        for (int group : {1, 2})
            for (const auto& setting : {std::make_pair("PrefsIsAutoChangeStatusCheck", "1"),
                                        std::make_pair("PrefsIsOpenAdCheck", "1")})
                GroupSetting(group, setting.first, setting.second);
        GroupSetting(2, "PrefsProofStatus", "3");  // settings name statuses by id
        LoadUsers();
        LoadProdStatuses();
        LoadProdActions();
        UseGroupsOfUser(1);
        LoadProdGroupSettings();
        CReadPrefs::Instance()->SelectProdGroup(1);
        ReplaceWorkStationHost("ws-07");
        // A1000 is listed and selected with the History page shown.
        m_lists->printRows = {{{{1, "A1000"}, {27, "1"}, {30, "1000"}}, false}};
        m_lists->statusIds[0] = 1;
        m_lists->selected = {0};
        m_lists->historyShown = true;
    }
    void TearDown() override
    {
        ReplaceWorkStationHost("");
        InDesignOpenDocs.Clear();
        CActionManager::Reset();
        SettingsServiceTest::TearDown();
    }
    void GroupSetting(int group, const std::string& name, const std::string& value)
    {
        m_service.RunSql("INSERT INTO SHAPPSETTINGS (PROGRAMID, VARNAME, VARVALUE) VALUES (161, '" + name + "', '" +
                         value + "')");
        m_service.RunSql("INSERT INTO KV_PRODGROUPSHAPPSETTINGS (PRODUCTIONGROUPID, SHAPPSETTINGID) SELECT " +
                         std::to_string(group) + ", MAX(ID) FROM SHAPPSETTINGS");
    }
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
    static std::unique_ptr<CChangeStatusRequest> Report(const char* order, const char* action, const char* status)
    {
        auto request = std::make_unique<CChangeStatusRequest>(CHANGESTATUS_REQUEST);
        request->m_order = order;
        request->m_action = action;
        request->m_prodStatus = status;
        request->m_prodComments = "from the plug-in";
        return request;
    }

    ScopedFakeAdLists m_lists;
    RecordedRowNotices m_notices;
};

/// What the notices changed of a row: its status cells and History entries, in order.
struct RowNoticeSummary
{
    std::vector<wxString> statusCells;
    std::vector<int32_t> statusIds;
    size_t insertedHistory = 0;
    size_t appendedHistory = 0;
};

RowNoticeSummary Summary(const std::vector<CPrintRowNotice>& notices)
{
    RowNoticeSummary summary;
    for (const CPrintRowNotice& notice : notices)
    {
        if (notice.statusId)
        {
            summary.statusCells.push_back(notice.statusName);
            summary.statusIds.push_back(*notice.statusId);
        }
        summary.insertedHistory += notice.historyEntry ? 1 : 0;
        summary.appendedHistory += notice.latestHistoryId ? 1 : 0;
    }
    return summary;
}
}  // namespace

TEST_P(StatusReportsServiceTest, ReportedStatusReachesTheDatabaseAndTheRow)
{
    // Output made with the proof step skipped: the skip is recorded, then the status.
    auto output = Report("A1000", "Create Output", "Proof Sent");
    output->m_skipProof = "1";
    ChangeStatusByAdNumber(output.get());
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000"), "3");
    EXPECT_EQ(m_service.RunSql("SELECT ACTION, REASON, WORKSTATIONADDRESS FROM AOADHISTORY WHERE ADINFOID = 1000 AND "
                               "ACTION = 'Skip Proof'"),
              (TestServiceProcess::Rows{{"Skip Proof", "Warning! Proofing step skipped.", "ws-07"}}));
    EXPECT_EQ(m_service.RunSql("SELECT STATUSID, ACTIONID, COMMENTS, SHOWINHISTORY FROM KV_HISTORY WHERE PROCEDURENAME = "
                               "'PDU_KV_CHANGESTATUS' AND OBJECTID = 1000"),
              (TestServiceProcess::Rows{{"3", "34", "from the plug-in", "0"}}));
    RowNoticeSummary row = Summary(m_notices.TakeFor("A1000"));
    EXPECT_EQ(row.statusCells, std::vector<wxString>{"Proof Sent"});
    EXPECT_EQ(row.statusIds, std::vector<int32_t>{3});
    EXPECT_EQ(row.insertedHistory, 1u);  // the skip
    EXPECT_EQ(row.appendedHistory, 1u);  // the status change

    // The document is closed asking for a revert: the status goes back.
    auto closing = Report("A1000", "Closing an Ad", "Approved");
    closing->m_revert = "true";
    ChangeStatusByAdNumber(closing.get());
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000"), "1");
    row = Summary(m_notices.TakeFor("A1000"));
    EXPECT_EQ(row.statusCells, std::vector<wxString>{"New"});
    EXPECT_EQ(row.statusIds, std::vector<int32_t>{1});

    // An unlisted preprint is written too; the listed row doesn't change.
    auto preprint = Report("PP3000", "Create Output", "Approved");
    preprint->m_isPrePrint = 1;
    ChangeStatusByAdNumber(preprint.get());
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000"), "4");
    const std::vector<CPrintRowNotice> notices = m_notices.Take();
    ASSERT_FALSE(notices.empty());
    for (const CPrintRowNotice& notice : notices)
    {
        EXPECT_EQ(notice.adNumber, "PP3000");
        EXPECT_TRUE(notice.preprint);
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(StatusReportsServiceTest, AnUnlistedAdFollowsItsOwnGroup)
{
    // A1002 belongs to Classified, whose proof status it has: closing keeps it.
    // Each report is judged by its ad's group, and leaves the user's group as it was:
    // a report may arrive while a command of the user's waits on a question.
    const wxString before = CReadPrefs::Instance()->GetRootPath();
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 3 WHERE ID = 1002");
    auto closing = Report("A1002", "Closing an Ad", "Approved");
    ChangeStatusByAdNumber(closing.get());
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1002"), "3");
    EXPECT_EQ(CReadPrefs::Instance()->GetRootPath(), before);

    // The same report for A1001 (Display Ads, no proof status) is carried out.
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 3 WHERE ID = 1001");
    auto display = Report("A1001", "Closing an Ad", "Approved");
    ChangeStatusByAdNumber(display.get());
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1001"), "4");
    EXPECT_EQ(CReadPrefs::Instance()->GetRootPath(), before);
}

TEST_P(StatusReportsServiceTest, ClosingAnAdInTheFinalStatusOnlyEndsTheSession)
{
    CReadPrefs::Instance()->LoadAppSettings();
    ASSERT_EQ(CReadPrefs::Instance()->GetFinalStatus(), "Final") << "the demo's final status";
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 5 WHERE ID = 1000");
    CAdLock lock;
    ASSERT_EQ(LockAdForEditing("A1000", "1000", false, lock), AdLockResult::Locked);
    InDesignOpenDocs.Add({"A1000", "5", PrintAdLockKey("1000", false), lock});
    const auto written = [&](const char* procedure) {
        return One(std::string("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1000 AND PROCEDURENAME = '") +
                   procedure + "'");
    };
    ASSERT_EQ(written("PDU_KV_UPDATESESSIONANDUNLOCK"), "0");

    auto closing = Report("A1000", "Closing an Ad", "Approved");
    ChangeStatusByAdNumber(closing.get());
    EXPECT_FALSE(InDesignOpenDocs.Contains("A1000"));
    EXPECT_EQ(written("PDU_KV_UPDATESESSIONANDUNLOCK"), "1");
    EXPECT_EQ(written("PDU_KV_CHANGESTATUS"), "0");
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000"), "5");
    const RowNoticeSummary row = Summary(m_notices.TakeFor("A1000"));
    EXPECT_TRUE(row.statusIds.empty());
    EXPECT_EQ(row.appendedHistory, 0u);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

/// The service as the client reaches it (over the network), with another
/// workstation's final status written just before the first status
/// procedure it is sent.
class FinalSetMeanwhile : public NetworkBackend
{
public:
    /// `other` runs just before the first status write, `third` just after it.
    explicit FinalSetMeanwhile(std::function<void()> other, std::function<void()> third = nullptr)
        : m_other(std::move(other)), m_third(std::move(third))
    {
    }
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        const bool status = call.procedureName == "PDU_KV_CHANGESTATUS";
        if (m_other && status)
            std::exchange(m_other, nullptr)();
        const int result = NetworkBackend::ExecuteProcedureRequest(url, call, outputs, report);
        if (m_third && status)
            std::exchange(m_third, nullptr)();
        return result;
    }

private:
    std::function<void()> m_other;
    std::function<void()> m_third;
};

TEST_P(StatusReportsServiceTest, AClosesStatusIsRecordedAsAChangeAndAFinalSetMeanwhileStays)
{
    // The close's status is the procedure's to write: History has the
    // change (previous and new) and a later revert finds it. The final
    // status another workstation sets between the close's look and its
    // write is put back, and History tells both.
    CReadPrefs::Instance()->LoadAppSettings();
    const struct
    {
        const char* number;
        bool preprint;
        bool finalMeanwhile;
        int status;
        TestServiceProcess::Rows entries;  ///< previous and new status of each entry the close wrote
        /// A third workstation's status just after the close's write (0: none):
        /// a later decision, which the put-back does not replace.
        int third = 0;
        /// The service refuses the read of the entry's previous status: the
        /// put-back does not go on a guess, and the refused read is told nowhere.
        bool previousRefused = false;
    } cases[] = {
        {"A1000", false, false, 4, {{"1", "4"}}},
        {"A1000", false, true, 5, {{"5", "4"}, {"4", "5"}}},
        {"PP3000", true, false, 4, {{"1", "4"}}},
        {"PP3000", true, true, 5, {{"5", "4"}, {"4", "5"}}},
        {"A1000", false, true, 2, {{"5", "4"}}, 2},
        {"PP3000", true, true, 2, {{"5", "4"}}, 2},
        {"A1000", false, true, 4, {{"5", "4"}}, 0, true},
        {"PP3000", true, true, 4, {{"5", "4"}}, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number + std::string(c.finalMeanwhile ? ", final set meanwhile" : "") +
                     (c.third ? ", a third's status after the write" : "") +
                     (c.previousRefused ? ", its previous status refused" : ""));
        const std::string status = c.preprint ? "SELECT PRODSTATUSID FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000"
                                              : "SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000";
        m_service.RunSql(c.preprint ? "UPDATE KV_PREPRINTINFO SET PRODSTATUSID = 1 WHERE PREPRINTINFOID = 3000"
                                    : "UPDATE AOADINFO SET PRODSTATUSID = 1 WHERE ID = 1000");
        m_service.RunSql("DELETE FROM KV_STATUSCHANGES");
        const std::string table = c.preprint ? "KV_AOPREPRINTHISTORY" : "AOADHISTORY";
        const std::string before = One("SELECT IFNULL(MAX(ID), 0) FROM " + table);
        const std::string entries =
            c.preprint ? "SELECT PREVPRODSTATUSID, NEWPRODSTATUSID FROM KV_AOPREPRINTHISTORY WHERE PREPRINTINFOID = 3000 AND "
                         "ID > " + before + " ORDER BY ID"
                       : "SELECT K.PREVPRODSTATUSID, K.NEWPRODSTATUSID FROM AOADHISTORY H JOIN KV_AOADHISTORY K ON "
                         "K.AOADHISTORYID = H.ID WHERE H.ADINFOID = 1000 AND H.ID > " + before + " ORDER BY H.ID";
        std::function<void()> other;
        if (c.finalMeanwhile)
            other = [&] {
                m_service.RunSql(c.preprint ? "UPDATE KV_PREPRINTINFO SET PRODSTATUSID = 5 WHERE PREPRINTINFOID = 3000"
                                            : "UPDATE AOADINFO SET PRODSTATUSID = 5 WHERE ID = 1000");
            };
        std::function<void()> third;
        if (c.third)
            third = [&] {
                m_service.RunSql((c.preprint ? "UPDATE KV_PREPRINTINFO SET PRODSTATUSID = "
                                             : "UPDATE AOADINFO SET PRODSTATUSID = ") +
                                 std::to_string(c.third) +
                                 (c.preprint ? " WHERE PREPRINTINFOID = 3000" : " WHERE ID = 1000"));
            };
        const auto previous =
            IWsBackend::Replace(std::make_shared<FinalSetMeanwhile>(std::move(other), std::move(third)));
        if (c.previousRefused)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 0, 0,
                                              "SELECT PrevProdStatusId AS COL FROM"));
        }
        auto closing = Report(c.number, "Closing an Ad", "Approved");
        closing->m_isPrePrint = c.preprint ? 1 : 0;
        ChangeStatusByAdNumber(closing.get());
        IWsBackend::Replace(previous);
        ASSERT_TRUE(m_service.ClearFaults());

        EXPECT_EQ(One(status), std::to_string(c.status));
        EXPECT_EQ(m_service.RunSql(entries), c.entries);
        // The close's change is the one a revert takes back.
        EXPECT_EQ(m_service.RunSql("SELECT PREVSTATUSID, NEWSTATUSID FROM KV_STATUSCHANGES ORDER BY ID LIMIT 1"),
                  (TestServiceProcess::Rows{c.entries.front()}));
        m_notices.Take();
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

/// The service gone: no call gets an answer.
class GoneService : public IWsBackend
{
public:
    int UserLogon(const char*, const std::string&, const std::string&, int&, std::string&) override { return kGone; }
    int IsOracleDSN(const char*, bool&) override { return kGone; }
    int ExecuteSelect(const char*, const std::string&, std::string&) override { return kGone; }
    int DoDatabaseWrite(const char*, const std::string&, bool&) override { return kGone; }
    int GetPreview(const char*, const std::string&, std::string&) override { return kGone; }
    int ExecuteProcedureRequest(const char*, const CProcedureCall&, CProcOutputList&, CWsErrorReport*) override
    {
        return kGone;
    }

private:
    static const int kGone = 28;
};

TEST_P(StatusReportsServiceTest, AReportDuringAnOutageIsLoggedUnderItsCause)
{
    // Only the look-up of the ad failed: the ad is known, the log must not
    // say it is neither listed nor in the database.
    TempDir logs;
    CPathMap::SetTable({{"C:\\logs", logs.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\logs");
    const wxString logFile = LocalPathOf(CLogWriter::Get()->GetPath());
    const auto previous = IWsBackend::Replace(std::make_shared<GoneService>());
    ChangeStatusByAdNumber(Report("A1000", "Create Output", "Approved").get());
    AddCommentByAdNumber(Report("A1000", "Comments", "").get());
    IWsBackend::Replace(previous);
    const std::string log = ReadFileBytes(logFile);
    CLogWriter::Reset();
    CPathMap::SetTable({});
    EXPECT_EQ(log.find("neither listed nor in the database"), std::string::npos) << log;
    size_t told = 0;
    for (size_t at = log.find("the ad could not be looked up"); at != std::string::npos;
         at = log.find("the ad could not be looked up", at + 1))
        ++told;
    EXPECT_EQ(told, 2u) << log;
}

TEST_P(StatusReportsServiceTest, CommentsAreRecordedWithoutAStatus)
{
    for (const char* order : {"A1000", "A1002", "PP3000"})
    {
        CChangeStatusRequest comment(ADDCOMMENT_REQUEST);
        comment.m_order = order;
        comment.m_isPrePrint = order[0] == 'P';
        comment.m_prodComments = "Logo o'er the fold";
        comment.m_action = "Add Comments";
        AddCommentByAdNumber(&comment);
    }
    EXPECT_EQ(m_service.RunSql("SELECT OBJECTID, STATUSID, ACTIONID, COMMENTS FROM KV_HISTORY WHERE PROCEDURENAME = "
                               "'PDU_KV_CHANGESTATUS' ORDER BY ID"),
              (TestServiceProcess::Rows{{"1000", "", "36", "Logo o'er the fold"},
                                        {"1002", "", "36", "Logo o'er the fold"},
                                        {"3000", "", "36", "Logo o'er the fold"}}));
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1002"), "1");
    // Each ad's row is told; the History page shows it where that ad alone is
    // selected, read back as stored (the status the ad had is in it).
    const std::vector<CPrintRowNotice> told = m_notices.TakeFor("A1000");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].historyEntry);
    ASSERT_TRUE(told[0].latestHistoryId);
    EXPECT_EQ(std::to_string(*told[0].latestHistoryId), One("SELECT MAX(ID) FROM AOADHISTORY WHERE ADINFOID = 1000"));
    EXPECT_EQ(told[0].recordId, "1000");

    // The service refuses the write: the user is told. No answer comes and
    // the history does not have it: it may still land, and the user is told
    // that, not invited to send it again.
    const struct
    {
        TestServiceProcess::FaultMode fault;
        const char* told;
    } failures[] = {{TestServiceProcess::FaultMode::IsError, "Unable to Update Comments in Database"},
                    {TestServiceProcess::FaultMode::Http500,
                     "The service did not answer: whether the comment on ad A1000 was recorded is not known. Look "
                     "in the ad's history before doing it again."}};
    for (const auto& failure : failures)
    {
        m_service.InjectFault("WS_ExecuteProcedureRequest", failure.fault, 1);
        CChangeStatusRequest comment(ADDCOMMENT_REQUEST);
        comment.m_order = "A1000";
        comment.m_prodComments = "lost";
        AddCommentByAdNumber(&comment);
        ASSERT_FALSE(m_prompt->Shown().empty());
        EXPECT_EQ(m_prompt->Shown().back().message, failure.told);
    }
}

TEST_P(StatusReportsServiceTest, MarkResolvedRemovesTheChangeMarkers)
{
    // The florist's ad carries change markers, as its row shows.
    m_lists->printRows = {{{{0, "1"}, {1, "0000000982-01"}, {27, "1"}, {30, "1600"}}, false}};
    m_lists->statusIds[0] = 2;
    // A preprint numbered as the ad keeps its own markers.
    m_service.RunSql("INSERT INTO KV_ADCHANGES (AOADINFOID, ISDIGITALAD, HASHADCHANGES) VALUES (1600, 0, 1)");
    CChangeStatusModel model("Mark Resolved", CChangeStatusModel::ChoiceStatusNames());
    model.SetPrintAds({PrintAdOf(*m_lists, 0)});
    model.Prepare("In Production", "Mark Resolved", false);
    model.ChooseStatus("Approved");
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_ADCHANGES WHERE AOADINFOID = 1600 AND ISDIGITALAD = 1"), "0");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_ADCHANGES WHERE AOADINFOID = 1600 AND ISDIGITALAD = 0"), "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_ADCHANGES WHERE AOADINFOID = 3600"), "1");
    // The markers go, then the row shows the new status.
    ASSERT_EQ(model.RowChanges().size(), 2u);
    EXPECT_EQ(model.RowChanges()[0].row, 0);
    EXPECT_EQ(model.RowChanges()[0].adChanges, 0);
    EXPECT_EQ(model.RowChanges()[1].statusName, "Approved");
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1600"), "4");
    EXPECT_EQ(One("SELECT SHOWINHISTORY FROM KV_HISTORY WHERE OBJECTID = 1600"), "1");
}

TEST_P(StatusReportsServiceTest, MarkResolvedLeavesABookingChangeMadeSinceTheRowShowedIt)
{
    // The row shows the florist's ad with one kind of change; the booking
    // adds another before the user confirms Mark Resolved.
    m_lists->printRows = {{{{0, "1"}, {1, "0000000982-01"}, {27, "1"}, {30, "1600"}}, false}};
    m_lists->statusIds[0] = 2;
    const std::string status = One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1600");
    m_service.RunSql("UPDATE KV_ADCHANGES SET HASHADCHANGES = 3 WHERE AOADINFOID = 1600");
    CChangeStatusModel model("Mark Resolved", CChangeStatusModel::ChoiceStatusNames());
    model.SetPrintAds({PrintAdOf(*m_lists, 0)});
    model.Prepare("In Production", "Mark Resolved", false);
    model.ChooseStatus("Approved");
    model.Ok();
    // Nothing is resolved: the markers and the status stay, the user is
    // told, and the row shows the changes stored.
    EXPECT_EQ(One("SELECT HASHADCHANGES FROM KV_ADCHANGES WHERE AOADINFOID = 1600"), "3");
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1600"), status);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, ChangedElsewhereText("the booking changes of this ad", "the list"));
    ASSERT_EQ(model.RowChanges().size(), 1u);
    EXPECT_EQ(model.RowChanges()[0].adChanges, 3);
}

// Mark Resolved whose delete of the markers lost its answer is settled by
// the markers read back, never by a second delete: a change the booking
// made in between stays, and the user is told it is not known whether the
// changes were cleared.
TEST_P(StatusReportsServiceTest, ALostMarkResolvedDeleteKeepsABookingChangeMadeInBetween)
{
    m_lists->printRows = {{{{0, "1"}, {1, "0000000982-01"}, {27, "1"}, {30, "1600"}}, false}};
    m_lists->statusIds[0] = 2;
    CChangeStatusModel model("Mark Resolved", CChangeStatusModel::ChoiceStatusNames());
    model.SetPrintAds({PrintAdOf(*m_lists, 0)});
    model.Prepare("In Production", "Mark Resolved", false);
    model.ChooseStatus("Approved");
    // The delete runs and its answer is lost; the call after it waits until
    // the booking marked a new change.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                      "KV_ADCHANGES"));
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, "KV_ADCHANGES", 1));
    EXPECT_TRUE(OtherWriteWhileHeld(m_service,
                                    "INSERT INTO KV_ADCHANGES (AOADINFOID, ISDIGITALAD, HASHADCHANGES) VALUES "
                                    "(1600, 1, 2)",
                                    [&] { model.Ok(); }));
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_EQ(One("SELECT HASHADCHANGES FROM KV_ADCHANGES WHERE AOADINFOID = 1600"), "2");
    for (const CAdRowChange& change : model.RowChanges())
        EXPECT_NE(change.adChanges, 0) << "the row shows no change the booking made";
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_NE(m_prompt->Shown()[0].message.Find("is not known"), wxNOT_FOUND) << m_prompt->Shown()[0].message;
}

// A Mark Resolved whose delete of the markers was held past its time-out
// lands after the booking marked another change: the delete holds the
// marker the row showed, so landing late it keeps the booking's.
TEST_P(StatusReportsServiceTest, AMarkResolvedDeleteThatLandsLateKeepsABookingChangeMadeSince)
{
    m_lists->printRows = {{{{0, "1"}, {1, "0000000982-01"}, {27, "1"}, {30, "1600"}}, false}};
    m_lists->statusIds[0] = 2;
    const std::string marker = "SELECT HASHADCHANGES FROM KV_ADCHANGES WHERE AOADINFOID = 1600 AND ISDIGITALAD = 1";
    ASSERT_EQ(One(marker), "1");
    CChangeStatusModel model("Mark Resolved", CChangeStatusModel::ChoiceStatusNames());
    model.SetPrintAds({PrintAdOf(*m_lists, 0)});
    model.Prepare("In Production", "Mark Resolved", false);
    model.ChooseStatus("Approved");
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Http500, 1, 0,
                                      "KV_ADCHANGES"));
    model.Ok();
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_EQ(One(marker), "1");
    ASSERT_TRUE(m_service.RunScript("UPDATE KV_ADCHANGES SET HASHADCHANGES = 3 WHERE AOADINFOID = 1600 AND "
                                    "ISDIGITALAD = 1"));
    ASSERT_TRUE(LandLate(m_service, "KV_ADCHANGES"));
    EXPECT_EQ(One(marker), "3");
}

// Both workstations list A1000 as "New", the florist's preprint as
// "Approved" and the florist's first unit as "Approved"; the other sets new
// statuses of the ad and the unit. This one's Change Status, made from its
// rows, writes nothing over them: it is told, the statuses stay the other's
// and the rows show them; the preprint, as shown, takes the change.
TEST_P(StatusReportsServiceTest, AStatusChangeFromAStaleRowKeepsTheOtherWorkstationsStatus)
{
    AdReference unit;
    unit.kind = kAdRefInternet;
    unit.id = 4600;
    unit.row = 0;
    unit.adNumber = "0000000982-01-4607";
    unit.internet.campaignId = 4600;
    unit.internet.campaignUnitId = 4607;
    unit.internet.statusId = 4;
    const int32_t action = GetProdActionId("Change Status");
    LoggedInUserId = 2;
    int32_t historyId = 0;
    ASSERT_TRUE(ChangeAdStatusSettled(historyId, "1000,", 4, "theirs", action, 0, 1).IsLanded());
    ASSERT_TRUE(WriteInternetStatus({unit}, 2, "theirs", action, false, historyId).IsLanded());
    LoggedInUserId = 1;
    const std::string entries = One("SELECT COUNT(*) FROM KV_HISTORY");
    const char* const told = "Another workstation changed the status of this ad since it was shown, so nothing was "
                             "written; the list now shows what is stored.";

    m_lists->printRows.push_back({{{1, "0000000983-01"}, {27, "1"}, {30, "3600"}}, true});
    m_lists->statusIds[1] = 4;
    CChangeStatusModel print("Change Status", CChangeStatusModel::ChoiceStatusNames());
    print.SetPrintAds({PrintAdOf(*m_lists, 0), PrintAdOf(*m_lists, 1)});
    print.Prepare(wxString(), "Change Status", false);
    print.ChooseStatus("Proof Sent");
    EXPECT_TRUE(print.Ok());
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000"), "4");
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3600"), "3");
    std::map<int, int32_t> shown;
    for (const CAdRowChange& change : print.RowChanges())
        if (change.statusId)
            shown[change.row] = *change.statusId;
    EXPECT_EQ(shown, (std::map<int, int32_t>{{0, 4}, {1, 3}}));

    CChangeStatusModel internet("Change Status", CChangeStatusModel::ChoiceStatusNames());
    internet.SetInternetAds({unit});
    internet.Prepare("Approved", "Change Status", true);
    internet.ChooseStatus("Proof Sent");
    EXPECT_TRUE(internet.Ok());
    EXPECT_FALSE(internet.IsInternetWritten());
    EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4607"), "2");
    ASSERT_EQ(internet.RowChanges().size(), 1u);
    EXPECT_EQ(internet.RowChanges()[0].statusId, 2);

    ASSERT_EQ(m_prompt->Shown().size(), 2u);
    EXPECT_EQ(m_prompt->Shown()[0].message, told);
    EXPECT_EQ(m_prompt->Shown()[1].message, told);
    // The preprint's change alone went in.
    EXPECT_EQ(std::stoi(One("SELECT COUNT(*) FROM KV_HISTORY")), std::stoi(entries) + 1);
}

// The user ends the wait while the service holds a status change: the box
// says the user ended it before the answer came, not that the service did
// not answer; once the service stored the change (while the box was read)
// the row is read again and shows it.
TEST_P(StatusReportsServiceTest, ACancelledStatusChangeIsToldAsTheUsersAndTheRowIsReadAgain)
{
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Hold, 1, 0,
                                      "PDU_KV_CHANGESTATUS"));
    m_prompt->WhileOpen([&] {
        EXPECT_TRUE(m_service.ReleaseHeld());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000") != "3" &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    CChangeStatusModel model("Change Status", CChangeStatusModel::ChoiceStatusNames());
    model.SetPrintAds({PrintAdOf(*m_lists, 0)});
    model.Prepare("New", "Change Status", false);
    model.ChooseStatus("Proof Sent");
    CancellingWait cancel(std::chrono::milliseconds(300));
    {
        const ScopedCallWait watched(&cancel);
        EXPECT_TRUE(model.Ok());
    }
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message,
              "You ended the wait before the service answered: whether the status was changed is not known. Look in "
              "the ad's history before doing it again.");
    ASSERT_EQ(model.RowChanges().size(), 1u);
    EXPECT_EQ(model.RowChanges()[0].statusId, 3);
    EXPECT_EQ(model.RowChanges()[0].statusName, "Proof Sent");
}

INSTANTIATE_TEST_SUITE_P(BothDialects, StatusReportsServiceTest, ::testing::Values("oracle", "sqlserver"));
