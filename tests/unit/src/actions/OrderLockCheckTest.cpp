// The booking-order lock check every ad command runs first, for one order
// and over several rows.
#include "tests/support/DbTestFixture.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/actions/OrderLockCheck.h"

#include <algorithm>

namespace
{
// Compared in full with the box shown, so a change of wording, even of the final full stop, fails
// these tests.
const char* const kRefused = "Ad is Locked. You can't do selected operation.";

// The fake service's answers and failures are keyed by this text, and Asked() looks for it too. It
// has to match the statement the check sends character for character: if the two drift apart, the
// expectations that an order was not asked about would pass without proving anything.
std::string LockSql(const std::string& order)
{
    return "Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = '" + order +
           "')";
}

// Null gives a result without rows, while "0" gives a row whose user id is 0. The check has to let
// both through, but they reach it as different answers.
std::string Holder(const char* userId)
{
    return userId ? ResultXml({{{"USERID", userId}}}) : ResultXml({});
}

class OrderLockCheckTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        CUsrUsersRow ann;
        ann.firstName = "Ann";
        ann.middleName = "B";
        ann.lastName = "Lee";
        // Id 12 is the only user added here. A lock held by 12 therefore reads "(Ann B Lee)" in
        // the question, while one held by 99 finds no name and reads "()".
        CUsrUsersTbl::Instance()->Insert(12, ann);
    }
    static void Suppress(const wxString& value)
    {
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, value);
    }
    // Searches everything recorded since the last ClearSent(), so a test that runs the check in
    // several rounds clears the record in between.
    bool Asked(const std::string& order) const
    {
        const std::vector<std::string> sent = m_service->Sent();
        return std::find(sent.begin(), sent.end(), LockSql(order)) != sent.end();
    }
};
}  // namespace

TEST_F(OrderLockCheckTest, OneOrder)
{
    const wxString question = "The order is open in Quillery by (Ann B Lee) and will be saved to the database, "
                              "potentially overwriting changes you are doing in this session. Do you want to continue?";
    struct Case
    {
        const char* name;
        const char* holder;    ///< the lock row's user id; null: no row
        const char* setting;   ///< PrefsAppIsSuppressAdLock
        int answer;            ///< to a question; 0: none expected
        bool goesOn;
        wxString box;          ///< the one box shown; empty: none
    };
    // Two rules meet here: a holder id of 0 or below counts as no lock, and only the exact setting
    // "1" turns the refusal into a question. "1 " and "true" still refuse.
    const Case cases[] = {
        {"no lock row", nullptr, "1", 0, true, ""},
        {"user id 0", "0", "", 0, true, ""},
        {"negative user id", "-4", "1", 0, true, ""},
        {"locked, setting off", "12", "0", 0, false, kRefused},
        {"locked, setting with a blank", "12", "1 ", 0, false, kRefused},
        {"locked, setting true", "12", "true", 0, false, kRefused},
        {"locked, asked, Yes", "12", "1", wxYES, true, question},
        {"locked, asked, No", "12", "1", wxNO, false, question},
        {"owner not among the users", "99", "1", wxYES, true,
         "The order is open in Quillery by () and will be saved to the database, potentially overwriting changes "
         "you are doing in this session. Do you want to continue?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Boxes left from the case before would spoil the count of exactly one below.
        m_prompt->Clear();
        Suppress(c.setting);
        m_service->Answer(LockSql("O-500"), Holder(c.holder));
        if (c.answer)
            m_prompt->Answer(c.answer);
        EXPECT_EQ(OrderLockCheck("O-500"), c.goesOn);
        const std::vector<RecordedPrompt> shown = m_prompt->Shown();
        if (c.box.empty())
        {
            EXPECT_TRUE(shown.empty());
            // With no box shown there is no shown[0] for the checks below to read.
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].message, c.box);
        EXPECT_EQ(shown[0].caption, "Operation Error");
        EXPECT_TRUE(shown[0].style & wxICON_INFORMATION);
        // A question carries Yes/No buttons and stays on top; a refusal has neither. A nonzero
        // answer in the case marks which of the two is expected.
        EXPECT_EQ((shown[0].style & wxYES_NO) != 0, c.answer != 0);
        EXPECT_EQ((shown[0].style & kPromptStayOnTop) != 0, c.answer != 0);
    }
}

TEST_F(OrderLockCheckTest, AFailedLookUpStopsTheCommandWithOneBox)
{
    // Whatever the setting, an unread lock is not a free order; over several
    // orders the failed one stops the checking there.
    for (const char* setting : {"", "1"})
    {
        SCOPED_TRACE(setting);
        m_prompt->Clear();
        m_service->ClearSent();
        Suppress(setting);
        m_service->Answer(LockSql("O-1"), Holder(nullptr));
        m_service->Fail(LockSql("O-500"));
        // O-3 would be free if asked, so only the failure at O-500 can keep its look-up from being
        // sent.
        m_service->Answer(LockSql("O-3"), Holder(nullptr));
        EXPECT_FALSE(OrderLockCheck("O-500"));
        EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
        m_prompt->Clear();
        EXPECT_FALSE(OrderLockCheck(std::vector<wxString>{"O-1", "O-500", "O-3"}));
        EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
        EXPECT_FALSE(Asked("O-3"));
    }
}

TEST_F(OrderLockCheckTest, SeveralRowsStopAtTheFirstLock)
{
    m_service->Answer(LockSql("O-1"), Holder(nullptr));
    m_service->Answer(LockSql("O-2"), Holder("12"));
    m_service->Answer(LockSql("O-3"), Holder("12"));
    const std::vector<wxString> orders = {"O-1", "O-2", "O-3"};

    // Yes to the first locked order ends the checking.
    Suppress("1");
    // O-3 is locked as well, so going on after this Yes would bring a second question and break
    // the count of one box.
    m_prompt->Answer(wxYES);
    EXPECT_TRUE(OrderLockCheck(orders));
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_TRUE(Asked("O-2"));
    EXPECT_FALSE(Asked("O-3"));

    // A refusal stops the command there.
    m_prompt->Clear();
    // The answers set at the top serve this round too; only the record of sent statements starts
    // afresh.
    m_service->ClearSent();
    Suppress("");
    EXPECT_FALSE(OrderLockCheck(orders));
    EXPECT_EQ(Boxes(), std::vector<wxString>{kRefused});
    EXPECT_FALSE(Asked("O-3"));

    // No order locked: no box.
    m_prompt->Clear();
    // The setting is still empty here, so a lock would be refused. A repeated free order and an
    // empty list both let the command go on.
    EXPECT_TRUE(OrderLockCheck(std::vector<wxString>{"O-1", "O-1"}));
    EXPECT_TRUE(OrderLockCheck(std::vector<wxString>{}));
    EXPECT_TRUE(m_prompt->Shown().empty());
}
