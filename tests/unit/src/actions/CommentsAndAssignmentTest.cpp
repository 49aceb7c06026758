// Comments and assignments of print and internet ads over fake result lists
// and a fake service: what each write sends, what a failure leaves, how the
// rows and the History page learn of it.
#include "Common/Base/SessionState.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/Db/WebserviceErrors.h"
#include "src/actions/AdLockStatus.h"
#include "src/actions/AddComments.h"
#include "src/actions/AssignedTo.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/actions/StatusChanges.h"
#include "src/search/SearchState.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/StoredStatuses.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/StatusTestTables.h"
#include "webservice/CWsCallContext.h"

#include <functional>

namespace
{
using Values = std::vector<std::string>;

// Sets the login and the three name parts and leaves the rest of the row at its defaults. An empty
// middle name is legal, and the cell text must then show one space between first and last name,
// not two.
CUsrUsersRow AssignableUser(const char* login, const char* first, const char* middle, const char* last)
{
    CUsrUsersRow row;
    row.loginName = login;
    row.firstName = first;
    row.middleName = middle;
    row.lastName = last;
    return row;
}

// Runs the write functions against the fake service and three fake print rows, then reads back
// what was sent and shown. The service's record of calls grows through a whole test, so a loop
// over cases has to count from where its pass began, or clear the box record first.
class CommentsAndAssignmentTest : public DbTestFixture
{
protected:
    // The base fixture is set up first; the tables, action id and rows are laid on top of it.
    // Tests rely on the row order, because they name ads by row index.
    void SetUp() override
    {
        DbTestFixture::SetUp();
        FillStatusTables();
        // This id comes back as the fourth value of the assignment calls, where a test expects
        // "43".
        ProdActionIds.Set("Change Assigned To", "43");
        // A1 (ad 100), P1 (preprint 300), A2 (ad 101).
        m_lists->printRows = {{{{1, "A1"}, {30, "100"}}, false},
                              {{{1, "P1"}, {30, "300"}}, true},
                              {{{1, "A2"}, {30, "101"}}, false}};
    }
    // Undoes SetUp in reverse: the status tables are emptied before the base fixture goes down.
    void TearDown() override
    {
        ClearStatusTables();
        DbTestFixture::TearDown();
    }
    // Copies the values of the named procedure's calls in the order they were sent. The result
    // covers the test so far, not just the latest action.
    std::vector<Values> Calls(const std::string& procedure) const
    {
        std::vector<Values> values;
        for (const CProcedureCall& call : m_service->Procedures())
            if (call.procedureName == procedure)
                values.push_back(call.values);
        return values;
    }
    // Gives the texts of the boxes shown since the prompt was last cleared, in order. Comparing
    // the whole list checks the number of boxes as well as their wording.
    std::vector<wxString> Messages()
    {
        std::vector<wxString> messages;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            messages.push_back(shown.message);
        return messages;
    }
    /// Ids and kind of each call (values 1 and 7 of both procedures).
    /// The print list's references of its rows `rows`.
    std::vector<AdReference> Ads(const std::vector<int>& rows)
    {
        // The order of the row numbers is kept, so {1, 0} hands over the preprint ahead of the ad
        // and can show that the write sorts the kinds itself.
        std::vector<AdReference> ads;
        for (int row : rows)
            ads.push_back(PrintAdOf(*m_lists, row));
        return ads;
    }
    // Cuts a call down to its id list and its kind, "0" for print ads and "1" for preprints.
    // Because of at(), a call with fewer than seven values throws instead of being read past its
    // end.
    std::vector<Values> IdsAndKinds(const std::string& procedure) const
    {
        std::vector<Values> sent;
        for (const Values& v : Calls(procedure))
            sent.push_back({v.at(0), v.at(6)});
        return sent;
    }

    // As a member it exists before SetUp fills it and is still there during TearDown. Each test
    // gets its own, since gtest builds a new fixture for each.
    ScopedFakeAdLists m_lists;
};

/// The service out of reach for the writes named (procedures, or statements
/// by their start): no byte of their requests leaves.
class OutOfReach : public FakeWsBackend
{
public:
    // Beginnings of the procedure names or statements to hold back; while the list is empty,
    // everything goes on to the fake service. A test may change it between cases.
    std::vector<std::string> names;

    // A named call returns before the fake's own handling, so outputs and report stay as the
    // caller passed them. Other calls get the answers set up on the fake.
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        if (Named(call.procedureName))
            return NotSent();
        return FakeWsBackend::ExecuteProcedureRequest(url, call, outputs, report);
    }
    // The same rule for plain statements, matched by the start of their SQL; updated is left
    // untouched when the statement is held back.
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
    {
        if (Named(sql))
            return NotSent();
        return FakeWsBackend::DoDatabaseWrite(url, sql, updated);
    }

private:
    // Compares beginnings exactly, case included. "UPDATE KV_AOADPRODCOMPLEXITY" therefore catches
    // that update whatever follows the table name, and a text shorter than the name does not
    // match.
    bool Named(const std::string& text) const
    {
        for (const std::string& name : names)
            if (text.compare(0, name.size(), name) == 0)
                return true;
        return false;
    }
    static int NotSent()
    {
        // The note is what sets this failure apart: other tests return the same 28 for a write
        // whose answer was lost, and there the outcome is told as not known. Without the note the
        // two could not be told apart by their code.
        WsNoteRequestNotSent();
        return 28;
    }
};
}  // namespace

// Runs selections through WriteComments and checks four things together: the calls sent, the
// result, the box shown and the ads reported as having the comment. The ads' call has to come
// before the preprints' however the rows were picked, so {1, 0, 2} sends "100,101," and then
// "300,".
TEST_F(CommentsAndAssignmentTest, CommentsGoAdsFirstAndAFailedWriteStopsThere)
{
    const wxString failed = "Unable to Update Comments in Database";
    // Used when the first of the two writes succeeded. It has to name the part that is done, since
    // repeating the whole action would record the comment twice for the ads.
    const wxString partly = "Unable to Update Comments in Database for the preprints. The comment is recorded for "
                            "the print ads: add it again to the preprints alone.";
    const struct
    {
        std::vector<int> rows;
        const char* first;   ///< the first call's history id; nullptr: as the others
        const char* answer;  ///< the procedure's history id
        bool written;
        std::vector<Values> calls;  ///< ids, kind
        wxString told;  ///< "" when all were written
        std::vector<wxString> recorded;  ///< the numbers of the ads that have the comment
    } cases[] = {
        {{0, 2}, nullptr, "55", true, {{"100,101,", "0"}}, "", {"A1", "A2"}},
        {{1}, nullptr, "56", true, {{"300,", "1"}}, "", {"P1"}},
        {{1, 0, 2}, nullptr, "57", true, {{"100,101,", "0"}, {"300,", "1"}}, "", {"A1", "A2", "P1"}},
        {{1, 0}, nullptr, "-2", true, {{"100,", "0"}, {"300,", "1"}}, "", {"A1", "P1"}},
        // A refused ad write: no preprint write, the failure said once.
        {{1, 0}, nullptr, "0", false, {{"100,", "0"}}, failed, {}},
        // The ads' write landed, the preprints' refused: the user hears
        // which part has it, so that adding it again does not double it.
        {{1, 0}, "59", "0", false, {{"100,", "0"}, {"300,", "1"}}, partly, {"A1"}},
        {{}, nullptr, "58", false, {}, failed, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rows.size() << " rows, answer " << c.answer);
        // This answer stands for all calls of the pass until the next pass replaces it. As the
        // cases show, 0 means refused, while -2 still counts as written.
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {c.answer});
        // The one-time answer is used up by the first call, and the standing one serves the next.
        // With first "59" and answer "0" the ads are written and the preprints refused.
        if (c.first)
            m_service->AnswerProcedureOnce("PDU_KV_CHANGESTATUS", 0, {c.first});
        // Calls of earlier cases are still on record, so their number is kept and cut off again
        // below.
        const size_t before = Calls("PDU_KV_CHANGESTATUS").size();
        m_prompt->Clear();
        // Filled even when the write as a whole returns false: after 59 and then 0 it holds A1
        // alone.
        std::vector<AdReference> recorded;
        EXPECT_EQ(WriteComments(Ads(c.rows), "call the florist", "Comments", &recorded), c.written);
        std::vector<Values> sent = IdsAndKinds("PDU_KV_CHANGESTATUS");
        sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
        EXPECT_EQ(sent, c.calls);
        EXPECT_EQ(Messages(), c.told.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.told});
        std::vector<wxString> numbers;
        for (const AdReference& ad : recorded)
            numbers.push_back(ad.print.Field(PrintAdField::AdNumber));
        EXPECT_EQ(numbers, c.recorded);
    }
    // The last case selects nothing and sends nothing, so this is the preprint call of the case
    // before it. Its remaining values are checked once here, not in each case.
    const Values last = Calls("PDU_KV_CHANGESTATUS").back();
    EXPECT_EQ(last.at(2), "call the florist");
    EXPECT_EQ(last.at(3), "ws-07");
    EXPECT_EQ(last.at(4), "36");
    EXPECT_EQ(last.at(7), "1");
}

// The ads' write landed, the preprints' got no answer that the history
// settles (the service gone, or the history unread): it may still land, so
// one box says it is not known and which part has the comment.
TEST_F(CommentsAndAssignmentTest, APreprintWriteWithoutAnswerAfterTheAdsLandedIsToldInOneBox)
{
    // The history read has no answer set up in this test, so it fails too and cannot settle
    // whether the write landed.
    m_service->FailUnknown(28);
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 28, 0, {});
    // Serves the ads' call, which goes first; the preprints' call then meets the standing failure
    // 28.
    m_service->AnswerProcedureOnce("PDU_KV_CHANGESTATUS", 0, {"59"});
    std::vector<AdReference> recorded;
    EXPECT_FALSE(WriteComments(Ads({1, 0}), "call the florist", "Comments", &recorded));
    EXPECT_EQ(IdsAndKinds("PDU_KV_CHANGESTATUS"), (std::vector<Values>{{"100,", "0"}, {"300,", "1"}}));
    // The result is false, yet the ad whose write was answered is reported, and the preprint in
    // doubt is not.
    ASSERT_EQ(1u, recorded.size());
    EXPECT_EQ(Messages(), (std::vector<wxString>{"The service did not answer: whether the comment was recorded for "
                                                 "the preprints (the print ads have it) is not known. Look in the "
                                                 "ad's history before doing it again."}));
}

// The write's answer lost, then the history that would settle it unread:
// one box, that its outcome is not known, and not the failure box besides.
TEST_F(CommentsAndAssignmentTest, AWriteWhoseAnswerAndReadBackAreLostIsToldInOneBox)
{
    // The highest history id can be read, but the other history reads are left to the failure set
    // next, so the lost answer cannot be made up for.
    m_service->Answer("SELECT MAX(ID) AS COL FROM AOADHISTORY", ResultXml({{{"COL", "5"}}}));
    m_service->FailUnknown(28);
    const struct
    {
        const char* procedure;
        std::function<void()> run;
        const char* told;
    } cases[] = {
        {"PDU_KV_CHANGESTATUS", [&] { WriteComments(Ads({0}), "call the florist", "Comments"); },
         "The service did not answer: whether the comment was recorded is not known. Look in the ad's history before "
         "doing it again."},
        {"PDU_KV_CHANGEASSIGNTO",
         [&] {
             // The row changes are needed for the call but not looked at; this test is about the
             // box alone.
             CAdRowChanges changes;
             WritePrintAssignment(Ads({0}), wxString(), "c", changes);
         },
         "The service did not answer: whether the ads were assigned is not known. Look in the ad's history before "
         "doing it again."},
        {"PDU_KV_INTERNETASSIGNTEDTO",
         [&] {
             CAdRowChanges changes;
             WriteInternetAssignment({InternetAd(0, 4000, 4100)}, {"Anna", 3}, "web", changes);
         },
         "The service did not answer: whether the ads were assigned is not known. Look in the ad's history before "
         "doing it again."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.procedure);
        // Without this the box of the case before would be counted with this one, and the
        // comparison with a single text would fail.
        m_prompt->Clear();
        m_service->AnswerProcedure(c.procedure, 28, 0, {});
        c.run();
        EXPECT_EQ(Messages(), std::vector<wxString>{c.told});
    }
}

// A write that never left did not land: the outage box says so, once, and
// nothing says its outcome is not known or sends it twice.
TEST_F(CommentsAndAssignmentTest, AWriteThatNeverLeftShowsTheOutageBoxAlone)
{
    auto backend = std::make_shared<OutOfReach>();
    // From here on requests go to this backend and no longer to m_service, so the answers the
    // writes depend on have to be set on it as well.
    IWsBackend::Replace(backend);
    // Both history tables answer the query for their highest id, so the named write is what fails
    // and not a read around it.
    backend->Answer("SELECT MAX(ID) AS COL FROM AOADHISTORY", ResultXml({{{"COL", "5"}}}));
    backend->Answer("SELECT MAX(ID) AS COL FROM KV_AOPREPRINTHISTORY", ResultXml({{{"COL", "5"}}}));
    AnswerStoredStatusesAsShown(*backend, *m_lists);
    CAdLock preflight;
    preflight.userId = 3;
    preflight.reason = kPreflightLockReason;
    const struct
    {
        // The beginning of the request to hold back, handed to OutOfReach, so it must match the
        // sent text from its first character.
        const char* write;
        // Does one action and reduces its outcome to true for success, whatever the action itself
        // returns, so that one check fits all of them.
        std::function<bool()> run;
    } cases[] = {
        {"PDU_KV_CHANGESTATUS", [&] { return WriteComments(Ads({0}), "call the florist", "Comments"); }},
        {"PDU_KV_CHANGESTATUS", [&] { return WriteComments(Ads({1, 0}), "call the florist", "Comments"); }},
        {"PDU_KV_CHANGEASSIGNTO",
         [&] {
             CAdRowChanges changes;
             return WritePrintAssignment(Ads({0}), wxString(), "c", changes);
         }},
        {"PDU_KV_INTERNETASSIGNTEDTO",
         [&] {
             CAdRowChanges changes;
             return WriteInternetAssignment({InternetAd(0, 4000, 4100)}, {"Anna", 3}, "web", changes);
         }},
        {"PDU_KV_ABORTPREFLIGHT",
         [&] {
             // The outcome is an enumeration; comparing it with Aborted turns a write that never
             // left into false like the others.
             CAdRowChanges changes;
             return AbortPreflightOfSelected(Ads({0}).front(), preflight, true, changes) ==
                    AbortPreflightOutcome::Aborted;
         }},
        {"UPDATE KV_AOADPRODCOMPLEXITY",
         [&] {
             ComplexityRow row;
             row.id = "100";
             row.number = "A1";
             row.complexity = "Simple";
             return UpdatePrintComplexity({row}, "3");
         }},
        // The complexity is stored; its record in the history never left.
        {"PDU_KV_CHANGESTATUS",
         [&] {
             ComplexityRow row;
             row.id = "100";
             row.number = "A1";
             return RecordComplexityAction({row}, "simpler");
         }},
        {"PDU_KV_CHANGESTATUS",
         [&] {
             // The status is prepared as "New" and changed to "Final", so OK has a change to
             // write. Success is judged by the row changes: a failed write must leave none for the
             // list to show.
             CChangeStatusModel model("Change Status", CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
             model.SetPrintAds(Ads({0}));
             model.Prepare("New", "Change Status", false);
             model.ChooseStatus("Final");
             model.Ok();
             return !model.RowChanges().empty();
         }},
        // The status dialog's OK over an ad and a preprint: one box for both.
        {"PDU_KV_CHANGESTATUS",
         [&] {
             // Rows 0 and 1 are an ad and a preprint, so two kinds are at stake, but the outage
             // must still be told once.
             CChangeStatusModel model("Change Status", CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
             model.SetPrintAds(Ads({0, 1}));
             model.Prepare("New", "Change Status", false);
             model.ChooseStatus("Final");
             return model.Ok() && !model.RowChanges().empty();
         }},
        {"Pi_Aoadhistory",
         [&] {
             CChangeStatusModel model("Resize Ad", CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
             return model.WriteHistoryRows(Ads({0}), true);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.write);
        // Replaces the list, so just the one write of this case is held back.
        backend->names = {c.write};
        backend->ClearSent();
        m_prompt->Clear();
        // Lives for one pass and ends with it, so an error noted in one case does not carry over
        // to the next.
        const CWebserviceErrorScope piece;
        EXPECT_FALSE(c.run());
        // A single outage text is the whole list: a second box, or one saying that the outcome is
        // not known, would fail here.
        EXPECT_EQ(Messages(), std::vector<wxString>{kWebserviceProblem});
    }
}

// An empty comment returns false without a call or a box. A stored one is added to the History
// page if that page is shown and a single ad was written.
TEST_F(CommentsAndAssignmentTest, AnEmptyCommentWritesNothingAndTheStoredEntryGoesOnTopOfTheHistory)
{
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"60"});
    EXPECT_FALSE(WriteComments(Ads({0}), wxString(), "Comments"));
    EXPECT_TRUE(Calls("PDU_KV_CHANGESTATUS").empty());
    EXPECT_TRUE(m_prompt->Shown().empty());

    // The hidden page comes first and the shown one last, so the entry checked after the loop is
    // from the shown pass.
    for (const bool shown : {false, true})
    {
        m_lists->historyShown = shown;
        m_lists->appendedHistory.clear();
        EXPECT_TRUE(WriteComments(Ads({2}), "new proof", "Comments"));
        EXPECT_EQ(m_lists->appendedHistory.size(), shown ? 1u : 0u);
        // Two ads add no entry, so the count stays what the single-ad write before it left: 0 when
        // hidden, 1 when shown.
        EXPECT_TRUE(WriteComments(Ads({0, 2}), "new proof", "Comments"));
        EXPECT_EQ(m_lists->appendedHistory.size(), shown ? 1u : 0u);
    }
    // Begins with 60, the history id the procedure answered, and ends with 101, the id of the ad
    // in row 2.
    EXPECT_EQ(m_lists->appendedHistory.front(), "60/0/101");
    EXPECT_TRUE(m_lists->insertedHistory.empty());
}

TEST_F(CommentsAndAssignmentTest, CommentBytesCountTheLocalCodePage)
{
    const wxString e(L"\u00e9");  // one byte in Windows-1252
    const wxString euro(L"\u20ac");
    EXPECT_EQ(CommentBytes(wxString('a', 255)), 255u);
    // 254 letters and one accented letter make 255 bytes here; in UTF-8 the accented letter alone
    // would take two and give 256.
    EXPECT_EQ(CommentBytes(wxString('a', 254) + e), 255u);
    // The euro sign is one byte in Windows-1252, so the sum is 256 and not the 258 of UTF-8.
    EXPECT_EQ(CommentBytes(wxString('a', 255) + euro), 256u);
    // A lone space is enough for OK, so the text is not trimmed before the check; the empty text
    // is refused.
    EXPECT_TRUE(IsAddCommentOkEnabled(" "));
    EXPECT_FALSE(IsAddCommentOkEnabled(wxString()));
}

// The cell an assignment writes is the one the list fills from the
// database (login name, " - ", full name), whatever the choice's entry
// reads; the next opening preselects that user by it.
TEST_F(CommentsAndAssignmentTest, PreselectionAndCellTexts)
{
    CUsrUsersTbl::Instance()->Insert(12, AssignableUser("aberg", "Anna", "", "Berg"));
    CUsrUsersTbl::Instance()->Insert(13, AssignableUser("cdoe", "Carl", "M", "Doe"));
    // The position in this list is what the preselection returns. Entry 0 is the blank choice for
    // nobody, with id -1, and the ids 12 and 13 lead to the user rows inserted above.
    const std::vector<AssignChoice> entries = {{" ", -1}, {"Anna  Berg", 12}, {"Carl M Doe", 13}};
    // Built from the user row found by id 12, not from the entry's own text, so the entry's two
    // spaces become one.
    EXPECT_EQ(AssignedToCellText(entries[1]), "aberg - Anna Berg");
    EXPECT_EQ(AssignedToCellText(entries[2]), "cdoe - Carl M Doe");
    EXPECT_EQ(AssignedToCellText(entries[0]), " ");
    // A cell has to begin with the login name to be found. The blank cell gives -1 as well, not
    // entry 0, although their texts are the same.
    const struct
    {
        const char* cell;
        int preselected;
    } cases[] = {
        {"aberg - Anna Berg", 1},
        {"cdoe - Carl M Doe", 2},
        {"Anna  Berg - Anna Berg", -1},
        {"zed - Zed Zed", -1},
        {" ", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssignedToPreselection(entries, c.cell), c.preselected) << c.cell;

    // A condition on AssignedTo or UserId counts as a filter by user, also after a lower-case
    // "where"; one on the status does not. ShowPrintAssignment depends on this to choose between
    // changing rows and searching again.
    EXPECT_TRUE(IsSearchFilteredByUser("WHERE 1<>0 AND  A.AssignedTo IN (3)"));
    EXPECT_TRUE(IsSearchFilteredByUser("where x = 1 AND C.UserId = 3"));
    EXPECT_FALSE(IsSearchFilteredByUser("WHERE 1<>0 AND A.ProdStatusId IN (3)"));
}

TEST_F(CommentsAndAssignmentTest, PrintAssignmentWritesAdsThenPreprintsAndReadsTheStatusesBack)
{
    m_service->AnswerProcedure("PDU_KV_CHANGEASSIGNTO", 0, 0, {"70"});
    // The ids follow the selection {2, 1, 0} with the preprint taken out, so the query must ask
    // for 101 before 100 to meet this answer.
    m_service->Answer("Select Id As COL1,(select name from AoAdProdstatus where Id = AoAdInfo.ProdStatusId) AS COL2 "
                      "from AoAdInfo where AoAdInfo.Id In(101,100)",
                      ResultXml({{{"COL1", "101"}, {"COL2", "Final"}}, {{"COL1", "100"}, {"COL2", ""}}}));
    m_service->Answer("Select PreprintInfoId AS COL1,(select name from AoAdProdstatus where Id = "
                      "KV_PreprintInfo.ProdStatusId) AS COL2 from KV_PreprintInfo where PreprintInfoId In(300)",
                      ResultXml({{{"COL1", "300"}, {"COL2", "Proof Sent"}}}));
    // All three rows start at status 1, so a row that was left alone can be told from one that was
    // changed.
    m_lists->statusIds = {{0, 1}, {1, 1}, {2, 1}};
    CAdRowChanges changes;
    EXPECT_TRUE(WritePrintAssignment(Ads({2, 1, 0}), "12", "yours now", changes));
    // The write just collects the changes; the list shows them once they are applied. "Final"
    // becomes status 5 in row 2 and "Proof Sent" status 3 in row 1.
    ApplyPrintRowChanges(*m_lists, changes);
    EXPECT_EQ(Calls("PDU_KV_CHANGEASSIGNTO"),
              (std::vector<Values>{{"101,100,", "yours now", "ws-07", "43", "7", "12", "0"},
                                   {"300,", "yours now", "ws-07", "43", "7", "12", "1"}}));
    // Paired by id; an empty name leaves ad 100 as it was.
    EXPECT_EQ(m_lists->statusIds, (std::map<int, int32_t>{{0, 1}, {1, 3}, {2, 5}}));
    // Three ads were assigned but two cells written, because the empty status name of ad 100 gives
    // its row no new text.
    ASSERT_EQ(m_lists->cells.size(), 2u);
    EXPECT_EQ(m_lists->cells[0].row, 2);
    EXPECT_EQ(m_lists->cells[0].text, "Final");
    EXPECT_EQ(m_lists->cells[1].text, "Proof Sent");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A refused write is told in one box and adds nothing to the history. A successful one adds an
// entry when it covers a single row and the page is shown, so one preprint answered 71 adds one
// and two ads answered 72 add none.
TEST_F(CommentsAndAssignmentTest, AFailedPrintAssignmentStopsAndTheHistoryNeedsOneRowAndItsPage)
{
    const struct
    {
        std::vector<int> rows;
        const char* answer;
        bool historyShown;
        bool written;
        size_t calls;
        size_t history;
    } cases[] = {
        {{1, 0}, "0", true, false, 1, 0},   // the ads fail: no preprint write
        {{1}, "-1", true, false, 1, 0},
        {{1}, "71", true, true, 1, 1},
        {{1}, "71", false, true, 1, 0},
        {{0, 2}, "72", true, true, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rows.size() << " rows, answer " << c.answer);
        m_service->AnswerProcedure("PDU_KV_CHANGEASSIGNTO", 0, 0, {c.answer});
        const size_t before = Calls("PDU_KV_CHANGEASSIGNTO").size();
        m_prompt->Clear();
        m_lists->appendedHistory.clear();
        m_lists->historyShown = c.historyShown;
        CAdRowChanges changes;
        EXPECT_EQ(WritePrintAssignment(Ads(c.rows), wxString(), "c", changes), c.written);
        // Counting from before shows that a refused ad write is the only call: the preprint of
        // selection {1, 0} is not tried.
        EXPECT_EQ(Calls("PDU_KV_CHANGEASSIGNTO").size() - before, c.calls);
        EXPECT_EQ(m_lists->appendedHistory.size(), c.history);
        EXPECT_EQ(Messages(), c.written ? std::vector<wxString>{}
                                        : std::vector<wxString>{"Unable to Update Comments in Database"});
    }
    // The empty user id passed in the loop must reach the procedure as "DBNull", not as an empty
    // value.
    EXPECT_EQ(Calls("PDU_KV_CHANGEASSIGNTO").back().at(5), "DBNull");
}

TEST_F(CommentsAndAssignmentTest, AdsWrittenBeforeAFailedPreprintWriteStayWrittenAndShown)
{
    // The ads go in, the preprints are refused: the ads are what the list shows.
    m_service->AnswerProcedureOnce("PDU_KV_CHANGEASSIGNTO", 0, {"70"});
    // One-time answers are used in the order they were set: 70 goes to the ads' call and 0 to the
    // preprints'.
    m_service->AnswerProcedureOnce("PDU_KV_CHANGEASSIGNTO", 0, {"0"});
    m_service->Answer("Select Id As COL1,(select name from AoAdProdstatus where Id = AoAdInfo.ProdStatusId) AS COL2 "
                      "from AoAdInfo where AoAdInfo.Id In(100)",
                      ResultXml({{{"COL1", "100"}, {"COL2", "Final"}}}));
    CAdRowChanges changes;
    std::vector<AdReference> written;
    // False means that not everything was written, not that nothing was. The caller still has to
    // apply the changes and can learn from the last argument which ads went in.
    EXPECT_FALSE(WritePrintAssignment(Ads({0, 1}), "12", "c", changes, &written));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FALSE(written[0].print.preprint);
    ApplyPrintRowChanges(*m_lists, changes);
    EXPECT_EQ(m_lists->statusIds[0], 5);
    EXPECT_EQ(Messages(), std::vector<wxString>{"Unable to Update Comments in Database"});
}

// The rows hold the new user (nobody: none, as the database then does) and
// their cells read as the list fills them from the database.
TEST_F(CommentsAndAssignmentTest, ShownAssignmentReadsAsTheListsOwnCellOrRunsAUserFilteredSearchAgain)
{
    CUsrUsersTbl::Instance()->Insert(12, AssignableUser("aberg", "Anna", "", "Berg"));
    // "row ad (p: preprint)/stored user/cell" of each row the list changes:
    // the list finds the row again by the ad's number and kind.
    const auto assigned = [this](const PrintAssignmentShown& shown) {
        // Emptied first, so that cell i belongs to change i of this call and not to an earlier
        // one.
        m_lists->cells.clear();
        ApplyPrintRowChanges(*m_lists, shown.changes);
        std::vector<wxString> rows;
        for (size_t i = 0; i < shown.changes.size(); ++i)
        {
            const CAdRowChange& change = shown.changes[i];
            // A change without a user prints -1, which keeps it apart from the stored 0 for
            // nobody; a change that wrote no cell prints "?".
            rows.push_back(wxString::Format("%d %s%s/%d/", change.row, change.adNumber, change.preprint ? "(p)" : "",
                                            change.assignedUserId.value_or(-1)) +
                           (i < m_lists->cells.size() ? m_lists->cells[i].text : wxString("?")));
        }
        return rows;
    };
    std::vector<wxString> shown = assigned(ShowPrintAssignment(Ads({0, 2}), {"Anna  Berg", 12}));
    // The choice's id -1 is not what the row keeps: the change carries user 0 and the cell becomes
    // a blank.
    const PrintAssignmentShown nobody = ShowPrintAssignment(Ads({1}), {" ", -1});
    EXPECT_FALSE(nobody.rerunSearchKeepingSelection);
    for (const wxString& row : assigned(nobody))
        shown.push_back(row);
    EXPECT_EQ(shown, (std::vector<wxString>{"0 A1/12/aberg - Anna Berg", "2 A2/12/aberg - Anna Berg", "1 P1(p)/0/ "}));

    // The kept search now filters by assigned user, so a new assignment can decide whether a row
    // still belongs in the result.
    CSearchState::Instance().KeepPrintSearch(0, " WHERE 1<>0 AND  A.AssignedTo IN (12)", wxString());
    const PrintAssignmentShown rerun = ShowPrintAssignment(Ads({2, 0}), {" ", -1});
    EXPECT_TRUE(rerun.rerunSearchKeepingSelection);
    // The search brings fresh rows, so no changes are handed over besides it.
    EXPECT_TRUE(rerun.changes.empty());
}

TEST_F(CommentsAndAssignmentTest, InternetStatusesArePairedByUnitAndNeverReadPastTheAnswer)
{
    // The result follows the order of the row units and has one status for each, or -1 where none
    // was found. In the first case unit 4100 stands second in the answer and takes "3", and 4101
    // stands first and takes "5", giving {3, 5}. The third case has two units but one status, so
    // 4101 must get -1 and not a read past the end.
    const struct
    {
        std::vector<uint32_t> rowUnits;
        std::vector<wxString> units, statuses;
        std::vector<int32_t> paired;
    } cases[] = {
        {{4100, 4101}, {"4101", "4100"}, {"5", "3"}, {3, 5}},
        {{4100, 4101}, {"4101"}, {"5"}, {-1, 5}},
        {{4100, 4101}, {"4100", "4101"}, {"2"}, {2, -1}},
        {{4100}, {}, {}, {-1}},
        {{4100}, {"4100"}, {"x"}, {-1}},
        {{4100}, {"4100"}, {"4294967301"}, {-1}},  // past the range: not status 5
    };
    for (const auto& c : cases)
        EXPECT_EQ(PairStatusesByUnit(c.rowUnits, c.units, c.statuses), c.paired);
}

TEST_F(CommentsAndAssignmentTest, InternetAssignmentWritesBothListsAndShowsTheNewRows)
{
    m_service->AnswerProcedure("PDU_KV_INTERNETASSIGNTEDTO", 0, 0, {"80"});
    // Both rows belong to campaign 4000, and the query names it once for each row; the text must
    // match exactly for the answer to be found.
    m_service->Answer("select CAMPAIGNUNITID AS COL1, STATUSID AS COL2 from KV_INTERNETADINFO where CAMPAIGNID in "
                      "(4000,4000) AND CAMPAIGNUNITID in (4100,4101)",
                      ResultXml({{{"COL1", "4101"}, {"COL2", "5"}}}));
    CAdRowChanges changes;
    EXPECT_TRUE(WriteInternetAssignment({InternetAd(0, 4000, 4100), InternetAd(1, 4000, 4101)}, {" ", -1}, "nobody",
                                        changes));
    // Both rows change because both were assigned, even though the status of just one could be
    // read back.
    ASSERT_EQ(changes.size(), 2u);
    for (size_t i = 0; i < changes.size(); ++i)
    {
        EXPECT_EQ(changes[i].row, static_cast<int>(i));
        EXPECT_EQ(changes[i].assignedUserId, std::optional<int32_t>(0));  // nobody
    }
    // Only unit 4101 came back.
    EXPECT_FALSE(changes[0].statusId);
    // Status 5 goes to the second row by its unit, although it stands first in the answer.
    EXPECT_EQ(changes[1].statusId, std::optional<int32_t>(5));
    EXPECT_TRUE(m_lists->appendedHistory.empty());
}
