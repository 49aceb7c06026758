#include "Common/Text/WrapRule.h"

#include <gtest/gtest.h>

TEST(WrapRule, OnlyARunWithoutBlankLongerThanTheBoundWrapsAtCharacters)
{
    const wxString longest(wxUniChar('x'), kWordWrapLongestRun);
    const struct
    {
        wxString text;
        bool characters;
    } cases[] = {
        {wxString(), false},
        {"Logo top left, proof by noon", false},
        {longest, false},
        {longest + "x", true},
        {"see " + longest + "/" + " and " + longest, true},
        {longest + " " + longest + "\t" + longest + "\n" + longest + "\r\n" + longest, false},
        {wxString(wxUniChar(0x00E9), kWordWrapLongestRun + 1), true},  // counted in characters, not bytes
        {wxString(wxUniChar('x'), 64000), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeedsCharacterWrap(c.text), c.characters) << c.text.length() << " characters";
}
