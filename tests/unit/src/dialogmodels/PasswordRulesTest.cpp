/*
 * Checks the rules a new password has to meet and what the user is told once it has been sent.
 * CheckPasswordRules returns the message to show, or an empty one if the password passes. The
 * seven-bit check and the trimming are tested by themselves. SetPasswordThroughService then runs
 * against a fake backend whose status and outcome each case sets beforehand, which shows when the
 * dialog is finished and that one attempt makes one call.
 */
#include "src/dialogmodels/PasswordRules.h"
#include "Common/Base/SessionState.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

TEST(PasswordRules, PolicyAndEntries)
{
    const wxString mixedLead = "*Password must be conatins atleast \n";
    struct Case
    {
        const char* first;
        const char* second;
        // With false, the policy is ignored and just the two entries are compared: "abc" passes
        // although the policy asks for 8 characters, a digit and both cases.
        bool own;
        // In order: the minimum length as text, whether a digit is needed, and whether both cases
        // are needed. A length that is not a number, such as "eight", sets no minimum.
        CPasswordPolicy policy;
        wxString message;
    };
    // Trailing spaces are dropped before the comparison but leading ones count, so "secret  "
    // equals "secret" and " secret" does not. The minimum is inclusive: with "8", seven characters
    // fail and eight pass.
    const Case cases[] = {
        {"secret  ", "secret", true, {}, ""},
        {" secret", "secret", true, {}, "*Both Password must be same."},
        {"abc", "abd", false, {"8", true, true}, "*Both Password must be same."},
        {"abc", "abc", false, {"8", true, true}, ""},
        {"abcdefg", "abcdefg", true, {"8", false, false}, "*Password must be atleast 8 characters."},
        {"abcdefgh", "abcdefgh", true, {"8", false, false}, ""},
        {"a", "a", true, {"eight", false, false}, ""},
        {"abcdef12", "abcdef12", true, {"", true, true}, mixedLead + " 1 digit,1 Uppercase and 1 Lowercase characters."},
        {"Abcdef12", "Abcdef12", true, {"", true, true}, ""},
        {"abcdef12", "abcdef12", true, {"", false, true}, mixedLead + " 1 Uppercase and 1 Lowercase characters."},
        {"Abcdef", "Abcdef", true, {"", false, true}, ""},
        {"Abcdef", "Abcdef", true, {"", true, false}, "*Password must be conatins atleast 1 digit."},
        {"abc1", "abc1", true, {"", true, false}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPasswordRules(c.first, c.second, c.own, c.policy), c.message) << c.first;
}

TEST(PasswordRules, OnlySevenBitPasswordsReachTheService)
{
    EXPECT_TRUE(IsSevenBitPassword("Plain-Text_1!"));
    // The two escaped bytes are one letter in UTF-8, and its code lies above 127.
    EXPECT_FALSE(IsSevenBitPassword(wxString::FromUTF8("Gr\xC3\xBC" "n1")));
    EXPECT_EQ(TrimTrailing(" a b \t"), " a b");
}

namespace
{
// A password set whose answer is lost may have been set: the user is told
// so in words that say what to try first, and the dialog is done; a refusal
// keeps the dialog for another try.
struct PasswordService : FakeWsBackend
{
    // Both are set by the test before a call: `status` is returned, and `outcome` goes out through
    // the reference even when the status reports a lost answer.
    int status = 0;
    int outcome = 1;
    int calls = 0;
    int ResetContactPersonPassword(const char*, const CResetPasswordCall&, int& out, CWsErrorReport*) override
    {
        ++calls;
        out = outcome;
        return status;
    }
};

class PasswordSetTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        // Done after the base set-up, so that this backend is the one in place when a test starts.
        // The fixture keeps its own pointer to change the answers and read the call count.
        IWsBackend::Replace(m_password);
        LoggedInUserId = 42;
    }
    std::shared_ptr<PasswordService> m_password = std::make_shared<PasswordService>();
};

TEST_F(PasswordSetTest, ALostAnswerSaysWhatToTryBeforeSettingItAgain)
{
    const struct
    {
        const char* name;
        int status;
        int outcome;
        // True for a lost answer as well, although a box is shown: the dialog closes because the
        // password may already be set.
        bool done;
        const char* box;  ///< empty: none
    } cases[] = {
        {"set", 0, 1, true, ""},
        {"refused", 0, 0, false, "The password could not be set. Please try again."},
        {"answer lost", 28, 1, true,
         "The service did not answer: whether the password was set is not known. Try to log in with the new "
         "password before setting it again."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        m_password->status = c.status;
        m_password->outcome = c.outcome;
        // The fake counts across the cases, so the check below compares with the count just before
        // the call.
        const int before = m_password->calls;
        EXPECT_EQ(SetPasswordThroughService("7", "Secret2026", false), c.done);
        EXPECT_EQ(m_password->calls, before + 1) << "never sent twice";
        const std::vector<wxString> boxes = Boxes();
        if (*c.box)
        {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], c.box);
        }
        else
        {
            EXPECT_TRUE(boxes.empty());
        }
    }
}
}  // namespace
