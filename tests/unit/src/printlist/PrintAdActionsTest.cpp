// The print list's side of the production actions: the follow-up of a
// stored resize, the reminders, the pickup number edit, the collectors and
// the header-drag decision.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Session/CUser.h"
#include "Common/Session/LoginState.h"
#include "src/actions/CActionManager.h"
#include "src/actions/ChangeStatusSeam.h"
#include "src/actions/ResizeCalc.h"
#include "src/dblayer/ExistingAdNumbers.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/PrintAdActions.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakePrintAdListView.h"

#include <wx/utils.h>

namespace
{
// Scripts what the user would answer and records what the rows ask of the view, so the tests can
// drive the reminder, resize and pickup actions without a window.
class ActionView : public FakePrintAdListView
{
public:
    // The result is true only while overrule is "0". A test that sets it to "1" makes the view
    // refuse, whatever the other output holds.
    bool GetReminderSettings(int32_t, wxString& o, wxString& p) override
    {
        o = overrule;
        p = "7";
        return overrule == "0";
    }
    void RepaintRow(int32_t row) override { repainted.push_back(row); }
    void RunResizeDialog(const ResizeDialogArgs& a) override
    {
        // Joins row, ad id, width, depth, ad type and columns into one string to compare. %g
        // prints whole sizes without decimals, so 2880.0 by 4320.0 reads "2880/4320".
        resizeDialogs.push_back(wxString::Format("%d/%s/%g/%g/%s/%d", a.row, a.adId, a.width, a.depth, a.adTypeId,
                                                 a.columns));
    }
    std::vector<wxString> resizeDialogs;
    wxString AskPickupNumber() override
    {
        // With no scripted answer left the dialog acts as if nothing was typed, and that call is
        // not counted in asked.
        if (answers.empty())
            return wxString();
        const wxString next = answers.front();
        // Each answer is used once, from the front, so a second question in the same action gets
        // the next one.
        answers.erase(answers.begin());
        ++asked;
        return next;
    }
    wxString overrule = "0";
    std::vector<int> repainted;
    std::vector<wxString> answers;
    int asked = 0;
};

// Loads three rows for each test: ad A1 in row 0, preprint P2 in row 1 and ad A3 in row 2.
// Service, prompts, history list and view are fakes that the tests script first and inspect
// afterwards.
class PrintAdActionsTest : public PrintListTest
{
protected:
    void SetUp() override
    {
        PrintListTest::SetUp();
        // User 11 comes back in the rights query of GrantRights and in the AssignedTo updates, so
        // the three must agree.
        LoggedInUserId = 11;
        ReplaceWorkStationHost("ws-01");
        // Statuses are sent by id but shown by name: 6 goes to the procedure as "6" and to the
        // Status cell as "approved".
        m_reference->statuses = {{5, "Ready"}, {6, "approved"}};
        // These ids are what the change-status procedure gets as values[4], which lets a test tell
        // a resize (41) from a gutter entry (42).
        ProdActionIds.Set("Resize Ad", "41");
        ProdActionIds.Set("Gutter Size Used", "42");
        std::vector<CPrintAdSearch> rows = {Ad("A1"), Preprint("P2"), Ad("A3")};
        // The ids 101 and 103 for ads and 3001 for the preprint show in the expected SQL, so a
        // statement aimed at the wrong row or table fails the comparison.
        rows[0].m_nAdId = 101;
        rows[0].m_strOrderNumber = "O-1";
        rows[0].m_nStatusId = 5;
        rows[1].m_nAdId = 3001;
        rows[1].m_strOrderNumber = "O-2";
        rows[2].m_nAdId = 103;
        rows[2].m_strOrderNumber = "O-3";
        Load(rows);
        Rows().SetView(&m_view);
        m_service->FailUnknown(0);
        // An empty result means that no user holds a lock on the order, so locks do not stop the
        // actions under test.
        for (const char* order : {"O-1", "O-2", "O-3"})
            m_service->Answer(LockSql(order), ResultXml({}));
        // Ads are asked for with ISDIGITALAD = 1 and the preprint with 0. The results are empty
        // until a test gives its own answer for the same statement.
        for (const char* changes : {"101 AND ISDIGITALAD = 1", "103 AND ISDIGITALAD = 1", "3001 AND ISDIGITALAD = 0"})
            m_service->Answer(std::string("SELECT HASHADCHANGES as COL From KV_ADCHANGES where AOADINFOID = ") + changes,
                              ResultXml({}));
        // CActionManager gets only the raw pointer; the fixture owns the host and takes the
        // pointer back in TearDown before the host is destroyed.
        m_hostOwner = std::make_unique<CPrintActionHost>(Rows());
        CActionManager::SetListHost(m_hostOwner.get());
        // The runner is reached through a reference and shared by the whole program, so the old
        // one is kept here and put back in TearDown. The replacement captures this and must not
        // outlive the fixture.
        m_previousRunner = ChangeStatusDialogRunner();
        ChangeStatusDialogRunner() = [this](const ChangeStatusRequest& r) {
            // Title, status name and action are joined, so one string comparison covers everything
            // the change-status dialog was asked to show.
            statusDialogs.push_back(r.title + "/" + r.statusName + "/" + r.action);
        };
    }
    // Takes every pointer and callback into this fixture out of the shared objects before its
    // members are destroyed; the base fixture is torn down last.
    void TearDown() override
    {
        ChangeStatusDialogRunner() = m_previousRunner;
        CActionManager::SetListHost(nullptr);
        CActionManager::Reset();
        CUser::Reset();
        // The rows are reached through a static accessor and m_view dies with the fixture, so the
        // view has to be detached here.
        Rows().SetView(nullptr);
        ReplaceWorkStationHost("");
        PrintListTest::TearDown();
    }
    /// What the Resize Ad dialog of row `row` was opened with.
    static ResizeDialogArgs ResizeOf(int32_t row)
    {
        ResizeDialogArgs args;
        args.row = row;
        args.adId = wxString::Format("%d", Rows().GetRow(row).m_nAdId);
        args.adNumber = Rows().GetAdNumber(row);
        args.preprint = Rows().IsPreprint(row);
        // The old size is fixed at 6840 by 4320 and not taken from the row. ApplyResize reports it
        // as "Old size" in the history comment.
        args.width = 6840;
        args.depth = 4320;
        return args;
    }
    // The fake service finds an answer by the statement's text, so this has to match the code's
    // own query to the last space.
    static std::string LockSql(const std::string& order)
    {
        return "Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = '" +
               order + "')";
    }
    static void GroupSetting(CProdGroupPrefs::Entry key, const wxString& value)
    {
        // The value is stored in the first group's settings and then loaded again, because the
        // reload is what carries it into CReadPrefs. Loops can therefore change a setting between
        // cases.
        ProdGroupSettingsList[0].Set(key, value);
        CReadPrefs::Instance()->LoadGroupSettings(0);
    }
    // Makes the given function ids the user's only rights. A later call replaces the list instead
    // of adding to it: {"9"} followed by {"8"} leaves only 8.
    void GrantRights(const std::vector<const char*>& rights)
    {
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        for (const char* right : rights)
            rows.push_back({{"COL", right}});
        m_service->Answer(
            "SELECT FunctionID as COL FROM UsrProgFunction2ACL WHERE FunctionGrpID = 83 AND AccessListID IN (SELECT "
            "UsrAccessList.ID FROM UsrAccessList, UsrAccessListUser WHERE UsrAccessList.ID = "
            "UsrAccessListUser.AccessListID AND UsrAccessListUser.UserID = 11 UNION SELECT UsrAccessList.ID FROM "
            "UsrAccessList, UsrAccessListGrp, UsrGroupUsers WHERE UsrAccessList.ID = UsrAccessListGrp.AccessListID "
            "AND UsrAccessListGrp.GroupID = UsrGroupUsers.GroupID AND UsrGroupUsers.UserID = 11)",
            ResultXml(rows));
        // The user object is dropped and created again so that the rights are taken from the new
        // answer and not from the earlier object.
        CUser::Reset();
        CUser::Instance("11");
    }
    // Returns copies of the statements that contain the text, in the order sent. Statements from
    // earlier steps count too unless ClearSent ran before.
    std::vector<std::string> SentLike(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const std::string& sql : m_service->Sent())
            if (sql.find(part) != std::string::npos)
                found.push_back(sql);
        return found;
    }

    ActionView m_view;
    std::unique_ptr<CPrintActionHost> m_hostOwner;
    // Stands in for the history list: historyRows holds entries made by the rows, appendedHistory
    // those added by the id the service returned.
    ScopedFakeAdLists m_lists;
    std::vector<wxString> statusDialogs;
    std::function<void(const ChangeStatusRequest&)> m_previousRunner;
};
}  // namespace

// Only with both settings on is the group's resize status 6 sent. The check on and automatic
// change off opens the dialog; with the check off the current status 5 is sent, whatever the
// automatic setting says.
TEST_F(PrintAdActionsTest, ResizeFollowsTheGroupsRule)
{
    // PrefsIsAutoChangeStatusCheck x PrefsIsResizeAdCheck: automatic change,
    // the change-status dialog, or the sizes only recorded.
    const struct
    {
        const char* autoChange;
        const char* resizeCheck;
        const char* newStatus;   // status id sent; "" when no change is recorded
        bool dialog;
    } cases[] = {{"1", "1", "6", false}, {"0", "1", "", true}, {"1", "0", "5", false}, {"0", "0", "5", false}};
    // Only the width changes here, from 2880 to 3600, yet both full sizes are written. The five
    // spaces before "New Size" are part of the expected text.
    const std::string comment = "Old size: 2880 x 4320 twips     New Size: 3600 x 4320 twips";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.autoChange) + c.resizeCheck);
        m_service->ClearSent();
        // The list of procedure calls runs on over the cases, so its length is kept here to cut
        // off the earlier calls below.
        const size_t before = m_service->Procedures().size();
        statusDialogs.clear();
        m_lists->historyRows.clear();
        m_view.cells.clear();
        m_lists->historyShown = true;
        GroupSetting(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, c.autoChange);
        GroupSetting(CProdGroupPrefs::PrefsIsResizeAdCheck, c.resizeCheck);
        GroupSetting(CProdGroupPrefs::PrefsResizeAdStatus, "6");
        // Replaces the empty answer from SetUp. The marker is read back during the resize, so the
        // row must show 2 afterwards in all four cases, the dialog one included.
        m_service->Answer("SELECT HASHADCHANGES as COL From KV_ADCHANGES where AOADINFOID = 101 AND ISDIGITALAD = 1",
                          ResultXml({{{"COL", "2"}}}));
        // The procedure returns 55 as the id of the new history entry, which turns up again at the
        // front of "55/0/101".
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
        // The first case leaves the row at status 6, so each case has to start again from 5.
        Rows().SetStatusId(0, 5);
        m_view.selected = {0};
        // The arguments are the row, the old width and depth, then the new width and depth. The
        // result is also true when the work is handed to the dialog.
        EXPECT_TRUE(Rows().UpdateRowAfterResize(0, 2880, 4320, 3600, 4320));
        EXPECT_EQ(Rows().GetAdChanges(0), 2);
        std::vector<CProcedureCall> calls = m_service->Procedures();
        calls.erase(calls.begin(), calls.begin() + static_cast<long>(before));
        if (c.dialog)
        {
            // Nothing is sent before the user has decided: the dialog receives status 6 by its
            // name as the proposed status, and recording is left to it.
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(statusDialogs, std::vector<wxString>{"Change Status/approved/Resize Ad"});
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        // The ids travel as a list in which each one ends with a comma, so a single ad is "101,"
        // and not "101".
        EXPECT_EQ(calls.back().values[0], "101,");
        EXPECT_EQ(calls.back().values[1], c.newStatus);
        EXPECT_EQ(calls.back().values[2], comment);
        EXPECT_EQ(calls.back().values[4], "41");
        if (std::string(c.resizeCheck) == "1")
        {
            // The dialog case has already left the loop, so a resizeCheck of "1" here means the
            // automatic change: the row's status and its cell both follow the new id.
            EXPECT_EQ(Rows().GetStatusId(0), 6);
            EXPECT_EQ(m_view.cells, std::vector<wxString>{"0 Status=approved"});
            EXPECT_EQ(m_lists->appendedHistory.back(), "55/0/101");
        }
        else
        {
            // Only recorded: the status stays, the entry is made here.
            EXPECT_EQ(Rows().GetStatusId(0), 5);
            // Status 5 was sent only because the procedure takes a status; since nothing changed,
            // no cell may be rewritten.
            EXPECT_TRUE(m_view.cells.empty());
            ASSERT_EQ(m_lists->historyRows.size(), 1u);
            EXPECT_EQ(m_lists->historyRows[0].action, "Resize Ad");
            EXPECT_EQ(m_lists->historyRows[0].comments, comment);
            EXPECT_EQ(m_lists->historyRows[0].previousStatusId, 5);
            // The two places name the machine differently: the entry made here carries the login
            // name cut to 16 characters, while the procedure gets the host name.
            EXPECT_EQ(m_lists->historyRows[0].workStation, wxGetUserId().Left(16));
            EXPECT_EQ(m_service->Procedures().back().values[3], "ws-01");
        }
    }
}

// A group that names no resize status sends "no change": the row keeps the
// status and the cell it shows, as the database keeps the status.
TEST_F(PrintAdActionsTest, AnAutomaticResizeWithoutAStatusKeepsTheRowsStatus)
{
    GroupSetting(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    GroupSetting(CProdGroupPrefs::PrefsIsResizeAdCheck, "1");
    GroupSetting(CProdGroupPrefs::PrefsResizeAdStatus, "");
    // The status is emptied in the group's settings and in the loaded preferences as well, so no
    // value from either place can be sent.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsResizeAdStatus, "");
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
    m_view.selected = {0};
    EXPECT_TRUE(Rows().UpdateRowAfterResize(0, 2880, 4320, 3600, 4320));
    ASSERT_FALSE(m_service->Procedures().empty());
    // An empty status id is sent as the text "DBNull", which stands for no change. Taking that
    // text as a new status would spoil the row, hence the checks below.
    EXPECT_EQ(m_service->Procedures().back().values[1], "DBNull");
    EXPECT_EQ(Rows().GetStatusId(0), 5);
    EXPECT_TRUE(m_view.cells.empty());
}

// Covers the preprint in row 1, where both the marker query and the procedure must be told the
// kind, and a procedure call that fails with status 28.
TEST_F(PrintAdActionsTest, ResizeOfAPreprintAsksForItsChangesAsNotDigitalAndAFailedChangeIsFalse)
{
    GroupSetting(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    GroupSetting(CProdGroupPrefs::PrefsIsResizeAdCheck, "1");
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 28, 0, {});
    m_view.selected = {1};
    // The sizes 1 to 4 are arbitrary. The failed call alone makes the result false, although the
    // marker query before it was answered.
    EXPECT_FALSE(Rows().UpdateRowAfterResize(1, 1, 2, 3, 4));
    EXPECT_EQ(SentLike("HASHADCHANGES"),
              std::vector<std::string>{
                  "SELECT HASHADCHANGES as COL From KV_ADCHANGES where AOADINFOID = 3001 AND ISDIGITALAD = 0"});
    // values[6] is "1" for a preprint, the opposite sense of ISDIGITALAD, which is 0 for the same
    // row.
    EXPECT_EQ(m_service->Procedures().back().values[6], "1");
}

// The row shows the size stored; only a resize of the user's own is
// recorded, not a size another workstation stored meanwhile.
TEST_F(PrintAdActionsTest, ApplyResizeStoresTheSizeThenRecordsIt)
{
    // With the check off a resize is only recorded, so one resize means exactly one procedure call
    // and no dialog.
    GroupSetting(CProdGroupPrefs::PrefsIsResizeAdCheck, "0");
    for (bool elsewhere : {false, true})
    {
        SCOPED_TRACE(elsewhere ? "stored elsewhere" : "this resize");
        m_view.selected = {0};
        m_view.repainted.clear();
        // Taken anew in each round, because the first round adds a call and the second must add
        // none.
        const size_t before = m_service->Procedures().size();
        ResizeOutcome size;
        // The two rounds use different widths; otherwise the second would pass on the 9180 left by
        // the first.
        size.width = elsewhere ? 7380 : 9180;
        size.depth = 4320;
        size.columns = 4;
        size.storedElsewhere = elsewhere;
        m_hostOwner->ApplyResize(ResizeOf(0), size);
        // The row takes over the stored size and columns in both rounds, since it has to show what
        // the database holds whoever stored it.
        EXPECT_EQ(Rows().GetRow(0).m_dProducedWidth, size.width);
        EXPECT_EQ(Rows().GetRow(0).m_dColumns, 4);
        EXPECT_FALSE(m_view.repainted.empty());
        ASSERT_EQ(m_service->Procedures().size(), before + (elsewhere ? 0 : 1));
        // The old size comes from the arguments the dialog was opened with, 6840 by 4320, and not
        // from the row, which already holds the new size.
        if (!elsewhere)
            EXPECT_EQ(m_service->Procedures().back().values[2],
                      "Old size: 6840 x 4320 twips     New Size: 9180 x 4320 twips");
    }
}

// The row number in the dialog's arguments may be out of date by the time the size is applied. The
// resize must then find its ad by number and kind, and must not touch the ad now in that row.
TEST_F(PrintAdActionsTest, AResizeStaysOnItsAdWhenASearchRefillsTheRows)
{
    GroupSetting(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
    GroupSetting(CProdGroupPrefs::PrefsIsResizeAdCheck, "1");
    GroupSetting(CProdGroupPrefs::PrefsResizeAdStatus, "6");
    // Taken while A1 is in row 0; the arguments keep that row number through both rounds.
    const ResizeDialogArgs a1 = ResizeOf(0);
    // These are copies, since the loads below replace the rows they were read from.
    const CPrintAdSearch ad = Rows().GetRow(0), preprint = Rows().GetRow(1), other = Rows().GetRow(2);
    ResizeOutcome size;
    size.width = 9180;
    size.depth = 4320;
    // The search ends while the dialog is open (A3 now first and selected),
    // or while the ad's change markers are read back.
    for (bool whileRead : {false, true})
    {
        SCOPED_TRACE(whileRead ? "while read" : "under the dialog");
        // In the first round A3 moves to row 0 and A1 to row 1, while the arguments still say row
        // 0. In the second, the old order is restored and the rows move only during the call.
        Load(whileRead ? std::vector<CPrintAdSearch>{ad, preprint, other}
                       : std::vector<CPrintAdSearch>{other, ad, preprint});
        // In the first round the selected row is A3, so neither the selection nor the stored row
        // number leads to the right ad.
        m_view.selected = {0};
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
        const size_t before = m_service->Procedures().size();
        // The hook runs while a statement is waiting for its answer. In the second round the
        // marker query sets off a load that moves A1 from row 0 to row 2.
        m_service->whileWaited = [&](const std::string& sql) {
            if (whileRead && sql.find("HASHADCHANGES") != std::string::npos)
                Load({other, preprint, ad});
        };
        m_hostOwner->ApplyResize(a1, size);
        // The hook refers to variables of this loop round, so it is removed before they go out of
        // scope.
        m_service->whileWaited = nullptr;
        // The second argument says whether a preprint is wanted; number and kind together identify
        // a row after it has moved.
        const int32_t a = Rows().FindRowByAdNumberAndKind("A1", false), a3 = Rows().FindRowByAdNumberAndKind("A3", false);
        EXPECT_EQ(Rows().GetStatusId(a), 6);
        EXPECT_EQ(Rows().GetStatusId(a3), other.m_nStatusId);
        EXPECT_EQ(Rows().GetRow(a3).m_dProducedWidth, other.m_dProducedWidth);
        // In the second round the search puts back the copy taken at the start, with its old
        // width, so the width is checked only in the first.
        if (!whileRead)
        {
            EXPECT_EQ(Rows().GetRow(a).m_dProducedWidth, 9180);
        }
        ASSERT_EQ(m_service->Procedures().size(), before + 1);
        // Id 101 shows that the change was recorded for A1, although row 0 holds A3 by the end of
        // both rounds.
        EXPECT_EQ(m_service->Procedures().back().values[0], "101,");
    }
}

TEST_F(PrintAdActionsTest, GutterSizeIsCommentedInTheUsersUnit)
{
    m_lists->historyShown = true;
    // The answer "-2" does not count as a failure here: the entry is still shown in the history.
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"-2"});
    // The size arrives as text in twips and the ad by its id. At 1440 twips to the inch, "1440"
    // becomes "1.00 Inches" in the comment.
    Rows().AddGutterSizeHistory("Wide", "1440", "103");
    ASSERT_EQ(m_service->Procedures().size(), 1u);
    EXPECT_EQ(m_service->Procedures()[0].values[0], "103,");
    EXPECT_EQ(m_service->Procedures()[0].values[2], "Name :Wide ,Gutter Size:1.00 Inches");
    EXPECT_EQ(m_service->Procedures()[0].values[4], "42");
    ASSERT_EQ(m_lists->historyRows.size(), 1u);
    EXPECT_EQ(m_lists->historyRows[0].action, "Gutter Size Used");
    // The procedure gets the workstation; the row made here names the login.
    EXPECT_EQ(m_service->Procedures()[0].values[3], "ws-01");
    EXPECT_EQ(m_lists->historyRows[0].workStation, wxGetUserId().Left(16));

    // Refused, or without an answer and not in the history (it may still
    // land): each told once as what it is, and no entry shown.
    const struct
    {
        // Status 0 with isError set is a refusal by the service; a status other than 0, such as
        // 28, means that no answer arrived.
        int status, isError;
        const char* told;
    } failures[] = {
        {0, 1, "Unable to Update Comments in Database"},
        {28, 0, "The service did not answer: whether the gutter size was recorded is not known. Look in the ad's "
                "history before doing it again."},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.told);
        m_prompt->Clear();
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", f.status, f.isError, {});
        Rows().AddGutterSizeHistory("Wide", "1440", "103");
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown().back().message, f.told);
        // The one row is the entry from the successful call above; neither failure may add
        // another.
        EXPECT_EQ(m_lists->historyRows.size(), 1u);
    }

    // A size the service gave that is no number is a broken answer: told so,
    // and no size is recorded in its place.
    for (const char* size : {"1440x", "", "1e999", "14 40"})
    {
        // Trailing letters, an empty text, a value too large for a double and a space between
        // digits are all rejected; reading just the leading digits would turn "14 40" into 14.
        SCOPED_TRACE(size);
        m_prompt->Clear();
        const size_t sent = m_service->Procedures().size();
        Rows().AddGutterSizeHistory("Wide", size, "103");
        // The size is checked before anything is sent, so the procedure count stays the same.
        EXPECT_EQ(m_service->Procedures().size(), sent);
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message, kWebserviceProblem);
    }
}

// A reminder whose answer was lost may have been queued: it is told as not
// known, once, and not sent again (the customer would get two).
TEST_F(PrintAdActionsTest, SendReminderAnswers)
{
    // "1" and "-2" have messages of their own, "0" is silent, and with isError set the service's
    // own text is shown unchanged. The lost answer is the case with status 28.
    const struct
    {
        const char* answer;
        const char* message;  // "" when none
        int status = 0;
        int isError = 0;
    } cases[] = {{"1", "Manually Send Reminder is successfully queued."},
                 {"-2", "Reminder is disabled for this Ad.\nyou can not send Reminder Manually."},
                 {"0", ""},
                 {"", "The service did not answer: whether the reminder was queued is not known. Look in the "
                      "reminder queue before doing it again.", 28},
                 {"", "no such ad", 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        m_prompt->Clear();
        // An empty answer is passed as no output value at all, not as one empty value.
        m_service->AnswerProcedure("PU_KV_REMINDERQUEUE", c.status, c.isError,
                                   *c.answer ? std::vector<std::string>{c.answer} : std::vector<std::string>{},
                                   c.isError ? "no such ad" : "");
        m_view.selected = {0};
        const size_t before = m_service->Procedures().size();
        // true sends a reminder by hand; false, used by the toggle tests, switches the setting.
        Rows().RunReminderCommand(true);
        // Exactly one more call for every answer, the lost one included, shows that nothing is
        // sent twice.
        ASSERT_EQ(m_service->Procedures().size(), before + 1);
        EXPECT_EQ(m_service->Procedures().back().values, std::vector<std::string>{"A1"});
        if (*c.message)
        {
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message, c.message);
        }
        else
            EXPECT_TRUE(m_prompt->Shown().empty());
    }
    // Two rows, or a group whose reminders are overruled: nothing.
    const size_t calls = m_service->Procedures().size();
    // A reminder is for one ad at a time, so two selected rows end the command before the
    // procedure is called.
    m_view.selected = {0, 2};
    Rows().RunReminderCommand(true);
    m_view.selected = {0};
    // From here GetReminderSettings returns false, which stops the command although one row is
    // selected again.
    m_view.overrule = "1";
    Rows().RunReminderCommand(true);
    Rows().RunReminderCommand(false);
    EXPECT_EQ(m_service->Procedures().size(), calls);
}

TEST_F(PrintAdActionsTest, ToggleReminderAsksAndWritesTheOtherValue)
{
    // The spaces around the equals sign are part of the statement's text, by which the fake
    // service finds its answer.
    const std::string read =
        "SELECT REMINDEROVERRULE FROM KV_REMINDERQUEUE WHERE AOADINFOID = (SELECT ID FROM AOADINFO WHERE ADNUMBER=  "
        "'A1')";
    // The stored "1" means that reminders are disabled, so Yes writes "0", and the other way
    // round. A value such as "2", or no row at all, brings neither a question nor a write.
    const struct
    {
        const char* current;
        const char* question;  // "" when none is asked
        int answer;
        const char* written;   // "" when nothing is written
    } cases[] = {{"1", "Reminder is disabled for for this Ad.\nAre you sure you want to enable it?", wxYES, "0"},
                 {"0", "Reminder is enabled for this Ad.\nAre you sure you want to disable it?", wxYES, "1"},
                 {"0", "Reminder is enabled for this Ad.\nAre you sure you want to disable it?", wxNO, ""},
                 {"2", "", 0, ""},
                 {"", "", 0, ""}};
    // The service changes the row it names.
    m_service->AnswerWritesStartingWith("UPDATE KV_REMINDERQUEUE");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.current);
        m_prompt->Clear();
        m_service->ClearSent();
        // An empty current value stands for an ad without a row in the reminder queue.
        m_service->Answer(read, *c.current ? ResultXml({{{"COL", c.current}}}) : ResultXml({}));
        // An answer is queued only where a question is expected; 0 marks the cases without one.
        if (c.answer)
            m_prompt->Answer(c.answer);
        m_view.selected = {0};
        Rows().RunReminderCommand(false);
        if (*c.question)
        {
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message, c.question);
            EXPECT_EQ(m_prompt->Shown()[0].caption, "Reminder Service Error");
        }
        else
            EXPECT_TRUE(m_prompt->Shown().empty());
        const std::vector<std::string> writes = SentLike("UPDATE KV_REMINDERQUEUE");
        // The update repeats the value that was shown in its WHERE part, so it changes the row
        // only while the setting is still the one the user was asked about.
        if (*c.written)
            EXPECT_EQ(writes, std::vector<std::string>{"UPDATE KV_REMINDERQUEUE SET REMINDEROVERRULE=" +
                                                       std::string(c.written) +
                                                       "  WHERE AOADINFOID = (SELECT ID FROM AOADINFO WHERE ADNUMBER=  "
                                                       "'A1') AND REMINDEROVERRULE = " + c.current});
        else
            EXPECT_TRUE(writes.empty());
    }
}

// Another workstation switches the reminder while the question is open: Yes
// turns nothing back; the user is told and asked again from what is stored.
TEST_F(PrintAdActionsTest, ToggleReminderWritesNothingOverASwitchMadeWhileAsked)
{
    const std::string read =
        "SELECT REMINDEROVERRULE FROM KV_REMINDERQUEUE WHERE AOADINFOID = (SELECT ID FROM AOADINFO WHERE ADNUMBER=  "
        "'A1')";
    m_service->Answer(read, ResultXml({{{"COL", "0"}}}));
    m_service->AnswerWritesStartingWith("UPDATE KV_REMINDERQUEUE");
    // The stored value changes from 0 to 1 while the first question is open, so the user says Yes
    // to a setting that is no longer there.
    m_prompt->WhileOpen([&] { m_service->Answer(read, ResultXml({{{"COL", "1"}}})); });
    // Yes belongs to the first question and No to the one asked again, which leaves the other
    // workstation's value in place.
    m_prompt->Answer(wxYES);
    m_prompt->Answer(wxNO);
    m_view.selected = {0};
    Rows().RunReminderCommand(false);
    // The setting is read again after Yes. It is now 1 and not the 0 that was shown, so not even
    // the guarded update goes out.
    EXPECT_TRUE(SentLike("UPDATE KV_REMINDERQUEUE").empty());
    std::vector<wxString> boxes;
    for (const RecordedPrompt& shown : m_prompt->Shown())
        boxes.push_back(shown.message);
    // The order matters: the question on the old value, the notice, then the opposite question
    // built from the value now stored.
    EXPECT_EQ(boxes, (std::vector<wxString>{
                         "Reminder is enabled for this Ad.\nAre you sure you want to disable it?",
                         "Another workstation changed the reminder setting of this Ad since it was shown, so nothing "
                         "was written; the question that follows now shows what is stored.",
                         "Reminder is disabled for for this Ad.\nAre you sure you want to enable it?"}));
}

// A switch the service did not make is told; one whose answer was lost is
// settled by the setting read back, never sent again (another workstation
// may switch it in between), and told as not known while the setting read
// is not the one asked for.
TEST_F(PrintAdActionsTest, ToggleReminderTellsASwitchNotMade)
{
    const std::string read =
        "SELECT REMINDEROVERRULE FROM KV_REMINDERQUEUE WHERE AOADINFOID = (SELECT ID FROM AOADINFO WHERE ADNUMBER=  "
        "'A1')";
    // Turns 0 into 1, that is, disables the reminder, and only while the stored value is still 0.
    const std::string write =
        "UPDATE KV_REMINDERQUEUE SET REMINDEROVERRULE=1  WHERE AOADINFOID = (SELECT ID FROM AOADINFO WHERE ADNUMBER=  "
        "'A1') AND REMINDEROVERRULE = 0";
    const struct
    {
        const char* what;
        int status;
        bool updated;
        size_t sent;
        const char* told;  // "": nothing after the question
    } cases[] = {
        {"not updated", 0, false, 1, "The reminder setting of this Ad could not be changed."},
        {"lost, the setting read back as before", 28, false, 1,
         "The service did not answer: whether the reminder setting was changed is not known. Look in the ad's "
         "reminder setting before doing it again."},
    };
    // This read is answered with 0 throughout. After the lost write the read-back therefore still
    // differs from the 1 asked for, so the outcome is told as not known.
    m_service->Answer(read, ResultXml({{{"COL", "0"}}}));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_service->ClearSent();
        m_service->AnswerWrite(write, c.status, c.updated);
        m_prompt->Answer(wxYES);
        m_view.selected = {0};
        Rows().RunReminderCommand(false);
        // One update in both cases: neither a row left unchanged nor a lost answer leads to a
        // second try.
        EXPECT_EQ(SentLike("UPDATE KV_REMINDERQUEUE").size(), c.sent);
        // The first box is the question and the second tells the outcome.
        ASSERT_EQ(m_prompt->Shown().size(), 2u);
        EXPECT_EQ(m_prompt->Shown()[1].message, c.told);
    }
}

TEST_F(PrintAdActionsTest, CollectorsAppendInListOrder)
{
    // Only this row is given joint rows, so A3 alone is added by CollectJointParents.
    Rows().GetRow(2).m_nJointRowsShown = 2;
    // The entry already there must survive: the collectors add to the caller's list and do not
    // clear it.
    std::vector<wxString> numbers = {"kept"};
    // Row 2 comes before row 0 on purpose. The numbers follow the order in which the view gives
    // the selection, so A3 stands before A1.
    m_view.selected = {2, 0};
    Rows().CollectSelectedAdNumbers(numbers);
    Rows().CollectSelectedOrderNumbers(numbers);
    Rows().CollectJointParents(numbers);
    EXPECT_EQ(numbers, (std::vector<wxString>{"kept", "A3", "A1", "O-3", "O-1", "A3"}));
}

TEST_F(PrintAdActionsTest, HeaderDragDecisions)
{
    // A drag without a valid start or end, or onto itself, does nothing. Moving column 0 or 1 is
    // undone with a redraw, and dropping another column on them is just undone. The case 1 to 0
    // shows that the source column decides first.
    const struct
    {
        int from, to;
        ColumnMoveAction action;
    } cases[] = {{-1, 3, ColumnMoveAction::Nothing},      {4, -1, ColumnMoveAction::Nothing},
                 {4, 4, ColumnMoveAction::Nothing},       {0, 5, ColumnMoveAction::UndoAndRedraw},
                 {1, 0, ColumnMoveAction::UndoAndRedraw}, {5, 1, ColumnMoveAction::Undo},
                 {5, 0, ColumnMoveAction::Undo},          {2, 6, ColumnMoveAction::Move}};
    for (const auto& c : cases)
        EXPECT_EQ(DecideColumnMove(c.from, c.to), c.action) << c.from << "->" << c.to;
}

// A typed number is looked up with its "-01" ending and in a zero-padded form before it is written
// to the selected rows. The cases cover no input, too long, unknown, the ad's own number, a
// preprint's number and a quote.
TEST_F(PrintAdActionsTest, EditPickupNumberAnswers)
{
    const std::string adLookup = "SELECT ADNUMBER as COL FROM AOADINFO WHERE  ADNUMBER IN ('^1')";
    const std::string preprintLookup = "SELECT PREPRINTNUMBER as COL FROM AOPREPRINTINFO WHERE  PREPRINTNUMBER IN ('^1')";
    // Works on its own copy of the template. The value brings the inner quotes along, so one
    // replacement fills both entries of the IN list: 'B7-01' and '00000000B7-01'.
    auto fill = [](std::string sql, const std::string& value) { return sql.replace(sql.find("^1"), 2, value); };
    m_service->Answer(fill(adLookup, "B7-01','00000000B7-01"), ResultXml({{{"COL", "B7-01"}}}));
    m_service->Answer(fill(adLookup, "A3-01','00000000A3-01"), ResultXml({{{"COL", "A3-01"}}}));
    // The quote is doubled for SQL but counts as one character in the padding: seven zeros and the
    // six characters of O'K-01 make 13.
    m_service->Answer(fill(adLookup, "O''K-01','0000000O''K-01"), ResultXml({{{"COL", "O'K-01"}}}));
    m_service->Answer(fill(preprintLookup, "P9-01','00000000P9-01"), ResultXml({{{"COL", "P9-01"}}}));
    // P9 is unknown among the ads and known among the preprints, so finding it takes both
    // look-ups; Z1 is in neither.
    for (const char* unknown : {"Z1-01','00000000Z1-01", "P9-01','00000000P9-01"})
        m_service->Answer(fill(adLookup, unknown), ResultXml({}));
    m_service->Answer(fill(preprintLookup, "Z1-01','00000000Z1-01"), ResultXml({}));
    const struct
    {
        std::vector<int> selected;
        std::vector<wxString> answers;  // typed in turn; the try-again question is answered No
        int asked;
        // Ads and preprints are in different tables, so a mixed selection needs two updates, the
        // ads first. Each names its rows by id.
        std::vector<std::string> writes;
        std::vector<int32_t> orderInfoShown;  // the one ad shown reads its new pickup number
    } cases[] = {
        {{0}, {""}, 1, {}, {}},
        // 25 characters: no look-up, the question, No.
        {{0}, {wxString('X', 25)}, 1, {}, {}},
        // Unknown, try again (Yes), then found only with "-01": written as typed.
        {{0, 1, 2},
         {"Z1", "B7"},
         2,
         {"Update AOADINFO set PickUpNumber ='B7' where id IN(101,103)",
          "Update AOPREPRINTINFO set PickUpNumber ='B7' where ID IN(3001)"},
         {}},
        // An ad never picks itself up.
        {{0, 2}, {"A3-01"}, 1, {"Update AOADINFO set PickUpNumber ='A3-01' where id IN(101)"}, {}},
        {{1}, {"P9"}, 1, {"Update AOPREPRINTINFO set PickUpNumber ='P9' where ID IN(3001)"}, {}},
        {{0}, {"O'K"}, 1, {"Update AOADINFO set PickUpNumber ='O''K' where id IN(101)"}, {0}},
    };
    // Right 9 is what editing a pickup number needs; the end of the test shows that 8 does not do
    // instead.
    GrantRights({"9"});
    // The row gets the full number "A3-01", so that typing it names one of the selected ads. That
    // ad, id 103, is then left out of the update.
    Rows().GetRow(2).m_strAdNumber = "A3-01";
    // Writes are answered before the loop, so each expected update counts as done and the rows may
    // take over the number.
    for (const auto& c : cases)
        for (const std::string& write : c.writes)
            m_service->AnswerWrite(write, 0, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answers.front());
        m_service->ClearSent();
        m_prompt->Clear();
        m_view.cells.clear();
        m_view.selected = c.selected;
        m_view.answers = c.answers;
        m_view.asked = 0;
        m_view.orderInfoShown.clear();
        // A case with two typed numbers needs Yes to reach the second; a case with one ends at No.
        m_prompt->Answer(c.answers.size() > 1 ? wxYES : wxNO);
        CActionManager::Instance()->EditPickupNumber();
        EXPECT_EQ(m_view.asked, c.asked);
        // The text matches updates of both tables, so an extra or misdirected write also fails the
        // comparison.
        EXPECT_EQ(SentLike("PickUpNumber"), c.writes);
        EXPECT_EQ(m_view.orderInfoShown, c.orderInfoShown);
        // Longer than 24 characters is refused on length alone, before any look-up.
        if (c.answers.front().length() > 24)
        {
            EXPECT_TRUE(SentLike("SELECT ADNUMBER").empty());
            EXPECT_EQ(m_prompt->Shown().back().message, "Invalid Pickup Number, do you want to try again ?");
        }
    }
    // The row keeps the number as typed, with a single quote; the doubled one is for the SQL text
    // only.
    EXPECT_EQ(Rows().GetRow(0).m_strPickupNumber, "O'K");

    GrantRights({"8"});
    m_view.answers = {"B7"};
    m_prompt->Clear();
    CActionManager::Instance()->EditPickupNumber();
    EXPECT_EQ(m_prompt->Shown().back().message, "User don't have sufficient Privileges to Edit Pickup Number");
    // The scripted answer is still there, so the rights are checked before the user is asked for a
    // number.
    EXPECT_EQ(m_view.answers.size(), 1u);
}

TEST_F(PrintAdActionsTest, AnEditedPickupNumberStaysOnItsAdWhenASearchRefillsTheRows)
{
    GrantRights({"9"});
    // Copies, so the hook below can load the same ads in another order.
    const CPrintAdSearch a1 = Rows().GetRow(0), p2 = Rows().GetRow(1), a3 = Rows().GetRow(2);
    m_service->Answer("SELECT ADNUMBER as COL FROM AOADINFO WHERE  ADNUMBER IN ('B7-01','00000000B7-01')",
                      ResultXml({{{"COL", "B7-01"}}}));
    m_service->AnswerWrite("Update AOADINFO set PickUpNumber ='B7' where id IN(101)", 0, true);
    m_view.selected = {0};
    m_view.answers = {"B7"};
    m_service->whileWaited = [&](const std::string& sql) {
        // Matches only statements that begin with the ad look-up. The load then moves A1 from row
        // 0 to row 1 while the edit is still waiting for its answer.
        if (sql.rfind("SELECT ADNUMBER", 0) == 0)
            Load({a3, a1, p2});
    };
    CActionManager::Instance()->EditPickupNumber();
    m_service->whileWaited = nullptr;
    // The update names the ad by its id 101, which does not depend on its place in the list.
    EXPECT_EQ(SentLike("PickUpNumber"), std::vector<std::string>{"Update AOADINFO set PickUpNumber ='B7' where id IN(101)"});
    EXPECT_EQ(Rows().GetRow(Rows().FindRowByAdNumberAndKind("A1", false)).m_strPickupNumber, "B7");
    EXPECT_EQ(Rows().GetRow(Rows().FindRowByAdNumberAndKind("A3", false)).m_strPickupNumber, a3.m_strPickupNumber);
    // The cell is written in row 1, where A1 is now; row 0, where the edit began, holds A3.
    EXPECT_EQ(m_view.cells, std::vector<wxString>{"1 PickUp Number=B7"});
}

TEST_F(PrintAdActionsTest, AssignToCurrentUserOnStart)
{
    // A preprint is updated by its id and an ad by its number, each in its own table.
    for (const char* write : {"UPDATE KV_PREPRINTINFO SET AssignedTo = 11 Where PREPRINTINFOID = '3001'",
                              "UPDATE AoAdInfo SET AssignedTo = 11 Where AdNumber = 'A1'"})
        m_service->AnswerWrite(write, 0, true);
    // The group setting off: nothing written.
    EXPECT_TRUE(CActionManager::Instance()->AssignToCurrentUser(0).IsLanded());
    // Having nothing to write counts as landed, so a group without this setting is not told of a
    // failure.
    EXPECT_TRUE(SentLike("AssignedTo").empty());
    GroupSetting(CProdGroupPrefs::PrefsIsAutoAssignedToCheck, "1");
    EXPECT_TRUE(CActionManager::Instance()->AssignToCurrentUser(1).IsLanded());
    EXPECT_TRUE(CActionManager::Instance()->AssignToCurrentUser(0).IsLanded());
    EXPECT_EQ(SentLike("AssignedTo"),
              (std::vector<std::string>{"UPDATE KV_PREPRINTINFO SET AssignedTo = 11 Where PREPRINTINFOID = '3001'",
                                        "UPDATE AoAdInfo SET AssignedTo = 11 Where AdNumber = 'A1'"}));
    // The database gets the user's id 11, while the cell shows the login and full name.
    EXPECT_EQ(m_view.cells, (std::vector<wxString>{"1 Assigned To=jdoe - John Doe", "0 Assigned To=jdoe - John Doe"}));
    // The service answers but changes no row, and that must not pass as landed.
    m_service->AnswerWrite("UPDATE AoAdInfo SET AssignedTo = 11 Where AdNumber = 'A3'", 0, false);
    EXPECT_FALSE(CActionManager::Instance()->AssignToCurrentUser(2).IsLanded());
}

TEST_F(PrintAdActionsTest, MarkResolvedAndResizeAdCheckBeforeTheirDialogs)
{
    m_view.selected = {0};
    Rows().GetRow(0).m_dProducedWidth = 2880;
    Rows().GetRow(0).m_dProducedDepth = 4320;
    Rows().GetRow(0).m_nAdTypeId = 2;
    // The dialog takes whole columns: 3.7 arrives as 3, the last part of "0/101/2880/4320/2/3".
    Rows().GetRow(0).m_dColumns = 3.7;
    // Rights 6 and 8 together allow both actions; the end of the test takes them away.
    GrantRights({"6", "8"});
    CActionManager& actions = *CActionManager::Instance();
    // Action names are matched in full, so "Resolve" opens nothing.
    actions.RunAction("Resolve");
    EXPECT_TRUE(statusDialogs.empty());
    actions.RunAction("Mark Resolved");
    // The dialog starts with the row's current status, id 5, by its name "Ready".
    EXPECT_EQ(statusDialogs, std::vector<wxString>{"Mark Resolved/Ready/Mark Resolved"});
    actions.ResizeAd();
    EXPECT_EQ(m_view.resizeDialogs, std::vector<wxString>{"0/101/2880/4320/2/3"});

    // A double truck whose page type could not be read: its gutter is not
    // known, so no dialog opens on a gutter of 0; the failure box says why.
    Rows().GetRow(0).m_bDoubleTruck = true;
    // The page type is read only for a double truck, so the resize above never needed this
    // statement.
    m_service->Fail("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 101 ");
    m_prompt->Clear();
    actions.ResizeAd();
    EXPECT_EQ(m_view.resizeDialogs.size(), 1u);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, kWebserviceProblem);
    // Each obstacle is removed before the next is set, so every refusal below has a single cause.
    Rows().GetRow(0).m_bDoubleTruck = false;

    // A production size the search could not read is no size of 0 to
    // resize from.
    Rows().GetRow(0).m_bProducedWidthUnread = true;
    m_prompt->Clear();
    actions.ResizeAd();
    EXPECT_EQ(m_view.resizeDialogs.size(), 1u);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message,
              "The production size of ad A1 could not be read from the search's answer, so Resize Ad is not done. "
              "Search again, or ask your administrator to check the ad's size.");
    Rows().GetRow(0).m_bProducedWidthUnread = false;

    // An ad open in InDesign is not resized.
    InDesignOpenDocs.Add({"A1", ""});
    actions.ResizeAd();
    // The list of open documents is shared, so it is emptied at once and before the checks; a
    // failing ASSERT would leave the test early and keep A1 marked as open.
    InDesignOpenDocs.Clear();
    EXPECT_EQ(m_view.resizeDialogs.size(), 1u);
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown().back().message, "Ad document is already opened in Adobe InDesign. Ad can't be resized");
    EXPECT_EQ(m_prompt->Shown().back().caption, "File Error");

    // Without the rights neither dialog opens.
    GrantRights({"9"});
    // Both counts stay at one, the dialogs opened at the start.
    actions.RunAction("Mark Resolved");
    actions.ResizeAd();
    EXPECT_EQ(statusDialogs.size(), 1u);
    EXPECT_EQ(m_view.resizeDialogs.size(), 1u);
    EXPECT_EQ(m_prompt->Shown().back().message, "User doesn't have sufficient Privileges to Resize Ad");
}

TEST(ExistingAdNumbersTest, Candidates)
{
    // No ending, "-" and "-0" are all completed to "-01", while "-02" and the "-1" of "Q-982-1"
    // are kept. The second form is filled with zeros to 13 characters: "A100-01" has seven and
    // gets six. A number that already has 13 gets an empty second form.
    const struct
    {
        const char* typed;
        const char* candidate;
        const char* padded;
    } cases[] = {{"A100", "A100-01", "000000A100-01"},
                 {"A100-0", "A100-01", "000000A100-01"},
                 {"A100-", "A100-01", "000000A100-01"},
                 {"A100-02", "A100-02", "000000A100-02"},
                 {"Q-982-1", "Q-982-1", "000000Q-982-1"},
                 {"1234567890-01", "1234567890-01", ""}};
    for (const auto& c : cases)
    {
        wxString candidate, padded;
        ExistingNumberCandidates(c.typed, candidate, padded);
        EXPECT_EQ(candidate, c.candidate) << c.typed;
        EXPECT_EQ(padded, c.padded) << c.typed;
    }
}
