// Comments, Mark As Read, the comment history, assignments with their
// status re-read and the station-action counts against the test service,
// in both dialects.
#include "Common/Session/LoginState.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Session/StartupLoaders.h"
#include "src/actions/AddComments.h"
#include "src/actions/AssignedTo.h"
#include "src/dblayer/NamedSelects.h"
#include "src/dialogmodels/CommentMarks.h"
#include "src/printlist/CommentDoubleClick.h"
#include "src/printlist/FinalOutputCheck.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/OtherWriteWhileHeld.h"

namespace
{
// Drives the client's comment, mark-as-read, assignment and count code against a running test
// service and checks the outcome from two sides: the rows stored, read straight from the tables
// through RunSql, and the boxes the user would have seen, collected by m_prompt. SetUp fills a
// fake list with three print rows, and PrintAdOf turns a row index into the ad handed to a writer.
// The same fake also stands in as the History page, so entries announced to that page can be
// inspected. The page and the host name outlive a single test, so TearDown puts both back.
class CommentsServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        LoadUsers();
        LoadProdActions();
        LoadProdStatuses();
        // This name ends up in the WORKSTATION column of KV_HISTORY, where the tests compare it.
        ReplaceWorkStationHost("ws-07");
        // A1000 (ad 1000), PP3000 (preprint 3000), 0000011000-01 (ad 1500).
        m_lists->printRows = {{{{1, "A1000"}, {30, "1000"}}, false},
                              {{{1, "PP3000"}, {30, "3000"}}, true},
                              {{{1, "0000011000-01"}, {30, "1500"}}, false}};
        // The swap returns the page installed before; it is kept so that TearDown can put it back
        // and later tests do not reach this test's list.
        m_previousHistory = SetHistoryPage(m_lists);
    }
    void TearDown() override
    {
        SetHistoryPage(m_previousHistory);
        ReplaceWorkStationHost("");
        DbServiceFixture::TearDown();
    }
    // The at() calls throw when the query gives no row, so a missing record fails the test instead
    // of passing for an empty value. A null column reads as "".
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
    // Sorted by ID, so the expected rows must stand in the order the entries were written. The
    // procedure name goes into the SQL unescaped; pass plain literals.
    TestServiceProcess::Rows History(const std::string& procedure)
    {
        return m_service.RunSql("SELECT OBJECTKIND, OBJECTID, WORKSTATION, COMMENTS FROM KV_HISTORY WHERE "
                                "PROCEDURENAME = '" + procedure + "' ORDER BY ID");
    }

    std::shared_ptr<FakeAdLists> m_lists = std::make_shared<FakeAdLists>();
    std::shared_ptr<IHistoryPage> m_previousHistory;
};
}  // namespace

TEST_P(CommentsServiceTest, CommentsOnAnAdAndAPreprintKeepTheirStatus)
{
    // The preprint is handed in first, yet the ad's entry is expected first: the entries do not
    // follow the order of the list passed in.
    EXPECT_TRUE(WriteComments({PrintAdOf(*m_lists, 1), PrintAdOf(*m_lists, 0)}, "roses in red", "Comments"));
    EXPECT_EQ(History("PDU_KV_CHANGESTATUS"), (TestServiceProcess::Rows{{"0", "1000", "ws-07", "roses in red"},
                                                                        {"1", "3000", "ws-07", "roses in red"}}));
    // A comment is stored through the same procedure as a status change, so the status is checked
    // to be still 1.
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000"), "1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(CommentsServiceTest, TheNewestCommentAndMarkAsRead)
{
    const bool oracle = std::string(GetParam()) == "oracle";
    std::vector<CHistoryRow> entries;
    FetchHistoryPane(CommentHistorySql(false, "1500", oracle), entries);
    // An ASSERT, because front() on an empty vector is undefined. The entries come newest first,
    // so front() is the latest comment.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.front().comments, "Customer wants the roses in red");
    EXPECT_EQ(entries.front().workStation, "DESK-02");
    EXPECT_TRUE(entries.front().time.IsValid());
    FetchHistoryPane(CommentHistorySql(true, "3000", oracle), entries);
    EXPECT_TRUE(m_prompt->Shown().empty());

    // The preprint's fetch used the same vector, so the ad's history is fetched again before
    // front() is taken as its newest comment.
    FetchHistoryPane(CommentHistorySql(false, "1500", oracle), entries);
    EXPECT_EQ(MarkCommentRead(PrintAd(2, "0000011000-01", "1500", false),
                              NewestCommentCopy(CommentHistorySql(false, "1500", oracle), entries.front())),
              MarkAsReadOutcome::Written);
    // Marking as read sets the marker to 0 and keeps the row; a deleted row would make One throw.
    EXPECT_EQ(One("SELECT COMMENTHISTORYID FROM KV_ADLATESTCHANGES WHERE ADINFOID = 1500"), "0");
    // Both columns get values other than 0 and null, so that the check below shows each of them
    // being cleared.
    m_service.RunSql("INSERT INTO KV_PREPRINTADLATESTCHANGES (PREPRINTINFOID, COMMENTHISTORYID, HISTORYID) "
                     "VALUES (3000, 5, 9)");
    // An empty copy names no shown comment to hold the marker against, and the mark still goes
    // through.
    EXPECT_EQ(MarkCommentRead(PrintAd(1, "PP3000", "3000", true), CShownCopy()), MarkAsReadOutcome::Written);
    EXPECT_EQ(m_service.RunSql("SELECT COMMENTHISTORYID, HISTORYID FROM KV_PREPRINTADLATESTCHANGES WHERE "
                               "PREPRINTINFOID = 3000"),
              (TestServiceProcess::Rows{{"0", ""}}));
    // Another ad's marker is untouched: the clearing is limited to the ad that was marked.
    EXPECT_EQ(One("SELECT COMMENTHISTORYID FROM KV_ADLATESTCHANGES WHERE ADINFOID = 1507"), "2");
}

TEST_P(CommentsServiceTest, MarkAsReadKeepsTheMarkerOfACommentWrittenSinceTheWindowShowedOne)
{
    // The window shows 0000011000-01's newest comment; before the user
    // marks it read, another workstation comments on the ad.
    const wxString sql = CommentHistorySql(false, "1500", std::string(GetParam()) == "oracle");
    std::vector<CHistoryRow> entries;
    ASSERT_TRUE(FetchHistoryPane(sql, entries));
    ASSERT_FALSE(entries.empty());
    // Taken before the other workstation writes. The mark is judged by this copy, so one made
    // later would already hold the new comment and no conflict would arise.
    const CShownCopy shown = NewestCommentCopy(sql, entries.front());
    // User and host name are process-wide, so changing both lets this one process act as the
    // second workstation. Both are changed back before the mark is made.
    LoggedInUserId = 2;
    ReplaceWorkStationHost("ws-09");
    ASSERT_TRUE(WriteComments({PrintAdOf(*m_lists, 2)}, "proof the blue one", "Comments"));
    LoggedInUserId = 1;
    ReplaceWorkStationHost("ws-07");
    const std::string marker = "SELECT COMMENTHISTORYID FROM KV_ADLATESTCHANGES WHERE ADINFOID = 1500";
    const std::string newest = One(marker);
    // Were the marker already 0 here, the later check that it is unchanged would prove nothing.
    ASSERT_NE(newest, "0");

    // The comment the user never saw stays marked, and he is told.
    m_prompt->Clear();
    EXPECT_EQ(MarkCommentRead(PrintAdOf(*m_lists, 2), shown), MarkAsReadOutcome::Failed);
    EXPECT_EQ(One(marker), newest);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    // The expected text is built by ChangedElsewhereText itself, so this pins the two phrases
    // passed to it, not the wording around them.
    EXPECT_EQ(m_prompt->Shown()[0].message,
              ChangedElsewhereText("the ad's comments", "a double-click on its Comments cell"));

    // Shown that comment, the user marks it read.
    ASSERT_TRUE(FetchHistoryPane(sql, entries));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().comments, "proof the blue one");
    m_prompt->Clear();
    EXPECT_EQ(MarkCommentRead(PrintAdOf(*m_lists, 2), NewestCommentCopy(sql, entries.front())),
              MarkAsReadOutcome::Written);
    EXPECT_EQ(One(marker), "0");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// Mark As Read whose answer was lost is settled by the marker read back,
// never by a second clear: a comment another workstation adds in between
// keeps its marker, and the user is told it is not known whether his mark
// was stored.
TEST_P(CommentsServiceTest, ALostMarkAsReadIsSettledByTheMarkerNotClearedAgain)
{
    // The loop only updates marker rows, so the preprint's must exist beforehand.
    m_service.RunSql("INSERT INTO KV_PREPRINTADLATESTCHANGES (PREPRINTINFOID, COMMENTHISTORYID, HISTORYID) "
                     "VALUES (3000, 5, 9)");
    const struct
    {
        // Index into the fixture's print rows: 2 is ad 1500 and 1 is preprint 3000. The table and
        // key beside it must name the same record.
        size_t row;
        const char* table;
        const char* key;
    } kinds[] = {{2, "KV_ADLATESTCHANGES", "ADINFOID = 1500"}, {1, "KV_PREPRINTADLATESTCHANGES", "PREPRINTINFOID = 3000"}};
    for (const auto& kind : kinds)
        for (const bool otherComments : {false, true})
        {
            SCOPED_TRACE(std::string(kind.table) + (otherComments ? ", another workstation comments" : ""));
            const std::string marker =
                std::string("SELECT COMMENTHISTORYID FROM ") + kind.table + " WHERE " + kind.key;
            // Each round starts from 5 again, as the one before left 0 or 77 in the marker.
            m_service.RunSql(std::string("UPDATE ") + kind.table + " SET COMMENTHISTORYID = 5, HISTORYID = 9 WHERE " +
                             kind.key);
            m_prompt->Clear();
            // Truncate lets the write run and loses its answer, so the marker is already 0 when
            // the client has to find out what happened.
            ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                              kind.table));
            // The call after the lost answer waits until the other commented.
            if (otherComments)
            {
                // "LATESTCHANGES" is part of both table names, so one filter serves both kinds.
                ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, "LATESTCHANGES"));
            }
            // Starts at a value neither branch expects, so a mark that never ran cannot pass.
            MarkAsReadOutcome outcome = MarkAsReadOutcome::NoRow;
            const auto mark = [&] { outcome = MarkCommentRead(PrintAdOf(*m_lists, kind.row), CShownCopy()); };
            if (otherComments)
            {
                // With the other workstation the marker goes from 5 to 0 by the unanswered clear,
                // then to 77. The read back finds neither the old value nor 0, so the outcome is
                // Failed. A second clear would have left 0 and lost the other's comment.
                EXPECT_TRUE(OtherWriteWhileHeld(m_service,
                                                std::string("UPDATE ") + kind.table +
                                                    " SET COMMENTHISTORYID = 77, HISTORYID = 78 WHERE " + kind.key,
                                                mark));
            }
            else
                mark();
            ASSERT_TRUE(m_service.ClearFaults());
            EXPECT_EQ(outcome, otherComments ? MarkAsReadOutcome::Failed : MarkAsReadOutcome::Written);
            EXPECT_EQ(One(marker), otherComments ? "77" : "0");
            ASSERT_EQ(m_prompt->Shown().size(), otherComments ? 1u : 0u);
            if (otherComments)
            {
                EXPECT_NE(m_prompt->Shown()[0].message.Find("is not known"), wxNOT_FOUND);
            }
        }
}

TEST_P(CommentsServiceTest, PrintAssignmentReadsTheStatusesBack)
{
    // The database moves to status 3 while the list still shows 1, so the row is out of date
    // before the assignment.
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 3 WHERE ID = 1000");
    m_lists->statusIds = {{0, 1}, {1, 1}};
    CAdRowChanges changes;
    EXPECT_TRUE(WritePrintAssignment({PrintAdOf(*m_lists, 0), PrintAdOf(*m_lists, 1)}, "3", "yours", changes));
    // The writer is given ads, not the list; what it read back travels in changes and reaches the
    // rows here. Row 0 goes from 1 to 3, while row 1 stays at 1.
    ApplyPrintRowChanges(*m_lists, changes);
    EXPECT_EQ(One("SELECT ASSIGNEDTO FROM AOADINFO WHERE ID = 1000"), "3");
    EXPECT_EQ(One("SELECT ASSIGNEDTO FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000"), "3");
    EXPECT_EQ(History("PDU_KV_CHANGEASSIGNTO"),
              (TestServiceProcess::Rows{{"0", "1000", "ws-07", "yours"}, {"1", "3000", "ws-07", "yours"}}));
    EXPECT_EQ(m_lists->statusIds[0], 3);
    EXPECT_EQ(m_lists->statusIds[1], 1);
    // An empty user id removes the assignment, and the column then reads as "".
    EXPECT_TRUE(WritePrintAssignment({PrintAdOf(*m_lists, 0)}, wxString(), "nobody", changes));
    EXPECT_EQ(m_service.RunSql("SELECT ASSIGNEDTO FROM AOADINFO WHERE ID = 1000").at(0).at(0), "");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(CommentsServiceTest, InternetAssignmentAndItsStatus)
{
    CAdRowChanges changes;
    EXPECT_TRUE(WriteInternetAssignment({InternetAd(0, 4000, 4100)}, {"Anna", 3}, "web", changes));
    EXPECT_EQ(One("SELECT ASSIGNEDTO FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4100"), "3");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].row, 0);
    // Compared as optionals, so a value left unset fails the check rather than being dereferenced.
    EXPECT_EQ(changes[0].assignedUserId, std::optional<int32_t>(3));
    EXPECT_EQ(changes[0].statusId, std::optional<int32_t>(1));
    // The History page reads the entry back by the answered id: the ad's own
    // "Change Assigned To" entry with the comment.
    const TestServiceProcess::Rows entry = m_service.RunSql(
        "SELECT H.ID, A.NAME, H.REASON FROM KV_INTERNETADHISTORY H JOIN AOPRODACTION A ON A.ID = H.ACTIONID WHERE "
        "H.CAMPAIGNID = 4000 AND H.CAMPAIGNUNITID = 4100 ORDER BY H.ID DESC LIMIT 1");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0][1], "Change Assigned To");
    EXPECT_EQ(entry[0][2], "web");
    ASSERT_EQ(m_lists->appendedHistory.size(), 1u);
    // The order is entry id, unit, campaign: an entry with id 57 would give "57/4100/4000".
    EXPECT_EQ(m_lists->appendedHistory[0], wxString(entry[0][0] + "/4100/4000"));
}

// An internet Assign To whose answer was lost is settled by its own entry:
// one that landed is done; one that never ran is not known, even where the
// unit already has the assignee (another workstation set the same).
TEST_P(CommentsServiceTest, ALostInternetAssignmentIsSettledByItsOwnEntry)
{
    // Gives the client the action id from AOPRODACTION, the table that an entry's ACTIONID refers
    // to.
    ProdActionIds.Set("Change Assigned To", One("SELECT ID FROM AOPRODACTION WHERE NAME = 'Change Assigned To'"));
    const struct
    {
        const char* what;
        TestServiceProcess::FaultMode fault;
        bool written;
    } cases[] = {
        {"ran, its answer lost", TestServiceProcess::FaultMode::Truncate, true},
        {"never ran, the unit assigned the same by another", TestServiceProcess::FaultMode::Http500, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        // The unit has assignee 3 before either call, so the column cannot tell whether the call
        // ran. Nothing is reset between the cases: in the second, the first one's "web" entry for
        // the same unit is already in the history and must not be taken for the new call's.
        ASSERT_TRUE(m_service.RunScript("UPDATE KV_INTERNETADINFO SET ASSIGNEDTO = 3 WHERE CAMPAIGNUNITID = 4100"));
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1));
        CAdRowChanges changes;
        EXPECT_EQ(WriteInternetAssignment({InternetAd(0, 4000, 4100)}, {"Anna", 3}, "web", changes), c.written);
        if (c.written)
        {
            EXPECT_TRUE(m_prompt->Shown().empty());
        }
        else
        {
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message, "The service did not answer: whether the ads were assigned is "
                                                    "not known. Look in the ad's history before doing it again.");
        }
    }
}

TEST_P(CommentsServiceTest, StationActionCounts)
{
    wxString count;
    ASSERT_TRUE(RunScalarQuery(StationActionCountSql(false, "A1000"), count));
    EXPECT_EQ(count, "0");
    // Only the stored status changes between the two counts, so the step from 0 to 1 comes from it
    // alone.
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 3 WHERE ID = 1000");
    ASSERT_TRUE(RunScalarQuery(StationActionCountSql(false, "A1000"), count));
    EXPECT_EQ(count, "1");
    ASSERT_TRUE(RunScalarQuery(StationActionCountSql(true, "PP3000"), count));
    EXPECT_EQ(count, "0");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(CommentsServiceTest, AssignableUsersOfAGroupWithAndWithoutMiddleNames)
{
    const std::vector<AssignChoice> users = LoadAssignableUsers("1");
    ASSERT_EQ(users.size(), 3u);
    // A missing middle name leaves two blanks, in both dialects.
    size_t withoutMiddleName = 0;
    for (const AssignChoice& user : users)
    {
        // In SQL Server, joining a null with + gives null, so one missing name part could blank
        // the whole text; this check would catch that.
        EXPECT_FALSE(user.text.Strip(wxString::both).empty()) << user.userId;
        // First name, blank, nothing, blank, last name: the two blanks meet only where the middle
        // part is empty.
        withoutMiddleName += user.text.Contains("  ") ? 1 : 0;
    }
    // Without at least one such user, the loop would never have met the missing-name case.
    EXPECT_GE(withoutMiddleName, 1u);
}

// The tests above compare the parameter with "oracle" and treat anything else as the other
// dialect, so a misspelt value would go unnoticed there.
INSTANTIATE_TEST_SUITE_P(BothDialects, CommentsServiceTest, ::testing::Values("oracle", "sqlserver"));
