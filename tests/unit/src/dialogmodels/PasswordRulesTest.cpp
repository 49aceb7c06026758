#include "src/dialogmodels/PasswordRules.h"

#include <gtest/gtest.h>

TEST(PasswordRules, PolicyAndEntries)
{
    const wxString mixedLead = "*Password must be conatins atleast \n";
    struct Case
    {
        const char* first;
        const char* second;
        bool own;
        CPasswordPolicy policy;
        wxString message;
    };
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
    EXPECT_FALSE(IsSevenBitPassword(wxString::FromUTF8("Gr\xC3\xBC" "n1")));
    EXPECT_EQ(TrimTrailing(" a b \t"), " a b");
}
