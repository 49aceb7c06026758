// What a machine wrote changes case by A-Z and a-z alone: every letter of
// both ends ("Z" and "z" too: a ".ZIP" archive is a ".zip" one), nothing
// beside them, nothing outside ASCII.
#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

TEST(AsciiCase, EveryLetterFromAToZChangesAndNothingElse)
{
    const wxString upper = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[";
    const wxString lower = "@abcdefghijklmnopqrstuvwxyz[";
    EXPECT_EQ(AsciiLower(upper), lower);
    EXPECT_EQ(AsciiUpper("`abcdefghijklmnopqrstuvwxyz{"), "`ABCDEFGHIJKLMNOPQRSTUVWXYZ{");
    EXPECT_EQ(AsciiLower(".ZIP"), ".zip");
    EXPECT_EQ(AsciiUpper(".zip"), ".ZIP");
    // Letters outside ASCII keep their case, whatever the locale would do.
    const wxString others = wxString::FromUTF8("\xC3\x9C\xC3\xBC\xC4\xB0\xC4\xB1");
    EXPECT_EQ(AsciiLower(others), others);
    EXPECT_EQ(AsciiUpper(others), others);
    EXPECT_TRUE(AsciiSameNoCase("Archive.ZIP", "archive.zip"));
    EXPECT_FALSE(AsciiSameNoCase("archive.zip", "archive.zi"));
    EXPECT_FALSE(AsciiSameNoCase("[", "{"));
}
