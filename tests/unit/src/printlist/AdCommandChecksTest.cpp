// The checks of the main window's ad commands: rights, the booking lock of
// every selected order, open documents, production groups, the camera-ready
// queue.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/LoginState.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/printlist/AdCommandChecks.h"
#include "tests/support/DbTestFixture.h"

#include <algorithm>
#include <map>

namespace
{
const char* const kRefused = "Ad is Locked. You can't do selected operation.";

std::string LockSql(const wxString& order)
{
    // The fake service finds its answer by the statement's text, so this must match what the lock
    // check sends character for character.
    return "Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = '" +
           order.ToStdString() + "')";
}

/// Rows 0.. with ad numbers "A<i>", orders "O-<i>" and method "Camera".
KvPrintSelection Selection(std::vector<int> rows, bool outside = false, bool oneGroup = true)
{
    KvPrintSelection s;
    s.rows = std::move(rows);
    // The checks read the ad through numbered fields: here 1 gives the ad number, 17 the order
    // number and 26 the production method. Any other field comes back empty.
    s.text = [](int row, int field) -> wxString {
        switch (field)
        {
        case 1: return wxString::Format("A%d", row);
        case 17: return wxString::Format("O-%d", row);
        case 26: return "Camera";
        default: return wxString();
        }
    };
    // The callback asks the opposite of the parameter: outside = true makes it answer false, which
    // means that some selected ad lies outside the groups.
    s.noneOutsideGroups = [outside] { return !outside; };
    s.oneProdGroup = [oneGroup] { return oneGroup; };
    return s;
}

// Each test sets the rights, the locks and the suppress preference through the helpers below, then
// calls a check and looks at its result and at the boxes shown.
class AdCommandChecksTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_service->FailUnknown(0);
        CUsrUsersRow ann;
        ann.firstName = "Ann";
        // User 12 is the one Locks names as holder of an order, so this row gives that holder an
        // entry in the users table.
        CUsrUsersTbl::Instance()->Insert(12, ann);
    }
    void TearDown() override
    {
        // The lists of open documents and the current user are global; left filled, they would
        // change the outcome of the next test.
        QuarkOpenDocs.Clear();
        InDesignOpenDocs.Clear();
        CUser::Reset();
        DbTestFixture::TearDown();
    }
    /// The user holds exactly these rights: the rights statement is taken
    /// from a first reading, then answered.
    void Grant(const std::vector<const char*>& rights)
    {
        // The user object is kept once created, so it must be dropped both before the statement is
        // captured and again before the answered rights can be read.
        CUser::Reset();
        m_service->ClearSent();
        CUser::Instance("7");
        // The list was emptied just before, which makes its first entry the statement that reads
        // the rights.
        const std::string rightsSql = m_service->Sent().front();
        CUser::Reset();
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        for (const char* right : rights)
            rows.push_back({{"COL", right}});
        m_service->Answer(rightsSql, ResultXml(rows));
        CUser::Instance("7");
        // Boxes shown while the user was read must not be counted by the test.
        m_prompt->Clear();
    }
    /// Orders "O-<row>" of `locked` are held by user 12, the others by nobody.
    void Locks(const std::vector<int>& locked, int rows = 3)
    {
        for (int row = 0; row < rows; ++row)
        {
            // A held order is answered with one row naming user 12, a free one with an empty
            // result. Free orders are answered too, so that their statement is known to the fake.
            const bool held = std::find(locked.begin(), locked.end(), row) != locked.end();
            m_service->Answer(LockSql(wxString::Format("O-%d", row)),
                              held ? ResultXml({{{"USERID", "12"}}}) : ResultXml({}));
        }
    }
    // With "1" a locked ad leads to a question that the user may answer with Yes; with "0" it is
    // refused at once.
    static void Suppress(const char* value) { CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, value); }
};
}  // namespace

TEST_F(AdCommandChecksTest, ModifyStatusAndAssignComplexityByRightLockAndSelection)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> rights;
        std::vector<int> selected;
        std::vector<int> locked;
        const char* suppress;
        // These are queued in order, one for each question expected. In the row with wxYES and
        // wxNO three ads are locked, but the second answer ends the check, so the third ad is not
        // asked about and two boxes were shown.
        std::vector<int> answers;
        bool outside;
        // One selected row gives OneRow and several give Selection, while None means that the
        // dialog must not open.
        KvDialogMode mode;
        size_t boxes;
    };
    const Case cases[] = {
        {"no right", {}, {0}, {}, "1", {}, false, KvDialogMode::None, 1},
        {"one free row", {"3"}, {0}, {}, "1", {}, false, KvDialogMode::OneRow, 0},
        {"three locked rows ask three times", {"3"}, {0, 1, 2}, {0, 1, 2}, "1", {wxYES, wxYES, wxYES}, false,
         KvDialogMode::Selection, 3},
        {"No to the second question ends it", {"3"}, {0, 1, 2}, {0, 1, 2}, "1", {wxYES, wxNO}, false,
         KvDialogMode::None, 2},
        {"a lock without the question is refused", {"3"}, {0, 1}, {1}, "0", {}, false, KvDialogMode::None, 1},
        {"an ad outside the groups", {"3"}, {0, 1}, {}, "1", {}, true, KvDialogMode::None, 0},
        {"nothing selected", {"3"}, {}, {}, "1", {}, false, KvDialogMode::None, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Grant(c.rights);
        Locks(c.locked);
        Suppress(c.suppress);
        // Boxes and answers of the previous case must be gone before the new answers are queued,
        // or the count below would be wrong.
        m_prompt->Clear();
        for (int answer : c.answers)
            m_prompt->Answer(answer);
        EXPECT_EQ(CheckModifyStatus(Selection(c.selected, c.outside)), c.mode);
        EXPECT_EQ(m_prompt->Shown().size(), c.boxes);
        if (c.rights.empty())
        {
            EXPECT_EQ(Boxes(), std::vector<wxString>{"User doesn't have sufficient Privileges to Modify Status"});
        }
    }
    // Assign Complexity asks its right (8) apart, then the same locks.
    Grant({"3"});
    // Right 3 was enough for Modify Status above, but does not open Assign Complexity.
    m_prompt->Clear();
    EXPECT_FALSE(CheckComplexityRight());
    EXPECT_EQ(m_prompt->Shown().at(0).caption, "Assign Complexity Error");
    Grant({"8"});
    EXPECT_TRUE(CheckComplexityRight());
    // Just row 1 is held: rows 0 and 2 pass, while rows 0 and 1 are refused because one held order
    // stops the whole selection.
    Locks({1});
    Suppress("0");
    EXPECT_EQ(CheckAssignComplexity(Selection({0, 2})), KvDialogMode::Selection);
    EXPECT_EQ(CheckAssignComplexity(Selection({0, 1})), KvDialogMode::None);
}

TEST_F(AdCommandChecksTest, ModifyAssignedToRefusesAnOpenDocumentBeforeAnyLockQuestion)
{
    Grant({"8"});
    // The order is held as well and a question about it would be allowed, so the single box
    // expected below proves that the open document is checked first.
    Locks({0});
    Suppress("1");
    InDesignOpenDocs.Add({"A0", ""});
    EXPECT_EQ(CheckModifyAssignedTo(Selection({0})), KvDialogMode::None);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Ad document is already opened in Adobe InDesign. Ad can't be assigned");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "File Error");

    // Different production groups end it silently, before the right.
    m_prompt->Clear();
    InDesignOpenDocs.Clear();
    // Without any right, a missing box shows that the group check came before the right; the
    // second call, within one group, then gets the box about the right.
    Grant({});
    EXPECT_EQ(CheckModifyAssignedTo(Selection({0, 1}, false, false)), KvDialogMode::None);
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_EQ(CheckModifyAssignedTo(Selection({0, 1})), KvDialogMode::None);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"User doesn't have sufficient Privileges to Modify AssignedTo"});
}

TEST_F(AdCommandChecksTest, RestartEproofAndReminderPickTheirOneRow)
{
    Grant({"4", "10"});
    Locks({});
    // Row 0 is the one with content, so row 1 can stand for an ad that has nothing to delete.
    const auto content = [](int row) { return row == 0; };
    m_prompt->Answer(wxYES);
    EXPECT_EQ(CheckRestartAd(Selection({0}), content), 0);
    EXPECT_EQ(m_prompt->Shown().back().message, "Are you sure you want to delete all previous Ad Contents");
    m_prompt->Answer(wxNO);
    EXPECT_EQ(CheckRestartAd(Selection({0}), content), -1);
    m_prompt->Clear();
    EXPECT_EQ(CheckRestartAd(Selection({1}), content), -1);  // no content: silent
    EXPECT_EQ(CheckRestartAd(Selection({0, 1}), content), -1);
    EXPECT_TRUE(m_prompt->Shown().empty());

    EXPECT_TRUE(CheckEproofRight());
    // The result is the row number itself, not its place in the selection: selecting row 1 alone
    // gives 1, and -1 means no row.
    EXPECT_EQ(CheckEmailAsEproof(Selection({1})), 1);
    EXPECT_EQ(CheckEmailAsEproof(Selection({0, 1})), -1);
    EXPECT_EQ(CheckEmailAsEproof(Selection({1}, true)), -1);

    const std::map<int, wxString> overrules = {{0, "0"}, {1, "1"}};
    // Row 0 carries the overrule "0" and is accepted, row 1 carries "1" and is turned down; the
    // period is handed back through the last parameter.
    const auto settings = [&](int row, wxString& overrule, wxString& period) {
        overrule = overrules.at(row);
        period = "3";
    };
    wxString period;
    EXPECT_EQ(CheckReminder(Selection({0}), true, settings, period), 0);
    EXPECT_EQ(period, "3");
    EXPECT_EQ(CheckReminder(Selection({1}), false, settings, period), -1);
    EXPECT_EQ(CheckReminder(Selection({0, 1}), false, settings, period), -1);
}

TEST_F(AdCommandChecksTest, CameraReadyQueuesOnlyAMatchingAdAndSaysSoOnlyOnSuccess)
{
    // The method's id 5 and its name must agree with the "Camera" that Selection gives in field
    // 26, otherwise the check ends with the mismatch box.
    CAoProdMethodTbl::Instance()->Insert(5, "Camera");
    CameraReadyProdMethodId = 5;
    Locks({});
    const std::string idSql = "Select ID from AOADINFO where AdNumber='A0' AND PRODMETHODID=5";
    m_service->Answer(idSql, ResultXml({{{"ID", "77"}}}));

    // The queue procedure fails first. The test then makes sure that the success text is not among
    // the boxes, whatever else was shown.
    m_service->AnswerProcedure("PI_KV_CAMERAREADYQUEUE", 28, 0, {});
    EXPECT_FALSE(EmailAsCameraReady(Selection({0})));
    for (const wxString& box : Boxes())
        EXPECT_NE(box, "CameraReady Mail is Successfully queued.");

    m_prompt->Clear();
    m_service->AnswerProcedure("PI_KV_CAMERAREADYQUEUE", 0, 0, {});
    EXPECT_TRUE(EmailAsCameraReady(Selection({0})));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"CameraReady Mail is Successfully queued."});
    ASSERT_FALSE(m_service->Procedures().empty());

    // Two rows: nothing after the lock checks; another method: the mismatch.
    m_prompt->Clear();
    EXPECT_FALSE(EmailAsCameraReady(Selection({0, 1})));
    EXPECT_TRUE(m_prompt->Shown().empty());
    // The ad's method has id 5 in the table, so 6 as the camera-ready id makes the two differ.
    CameraReadyProdMethodId = 6;
    EXPECT_FALSE(EmailAsCameraReady(Selection({0})));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"CameraReady Production Method mismatch. "});
    // The id is a global that outlives the test, so it must not stay at 6.
    CameraReadyProdMethodId = -2;
}

TEST_F(AdCommandChecksTest, CameraReadyQuotesTheAdNumber)
{
    CAoProdMethodTbl::Instance()->Insert(5, "Camera");
    CameraReadyProdMethodId = 5;
    KvPrintSelection s = Selection({0});
    // Field 1 now holds a number with an apostrophe; the other two fields keep values that let the
    // check go on to the id statement.
    s.text = [](int, int field) -> wxString { return field == 26 ? "Camera" : field == 1 ? "A'0" : "O-0"; };
    Locks({}, 1);
    m_service->FailUnknown(0);
    // The result does not matter here, since the id statement has no answer set; the test looks at
    // the text that was sent.
    EmailAsCameraReady(s);
    const std::vector<std::string> sent = m_service->Sent();
    // Inside an SQL text an apostrophe is written twice, so A'0 must arrive as 'A''0'. A single
    // one would end the text early and break the statement.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Select ID from AOADINFO where AdNumber='A''0' AND PRODMETHODID=5"),
              sent.end());
    CameraReadyProdMethodId = -2;
}
