// The preferences dialog's small rules: check marks from stored texts, the
// group-by sample, the digit filter and the corrections OK makes.
#include "src/prefs/PrefsRules.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace PrefsRules;

// One row per stored text holds the answers of all three readers, so a text on which they differ
// shows up in one place. The text "2" tells them apart: FlagValue and UnlessZero give true,
// ExactlyOne gives false.
TEST(PrefsRules, StoredTextsBecomeCheckMarks)
{
    struct Case
    {
        const char* text;
        bool flagValue;
        bool unlessZero;
        bool exactlyOne;
    } cases[] = {
        {"", false, true, false},    {"0", false, false, false}, {"1", true, true, true},
        {"2", true, true, false},    {"00", false, true, false}, {" 3x", false, true, false},
        {"-1", true, true, false},   {"abc", false, true, false},
    };
    for (const Case& c : cases)
    {
        // A text that is not wholly a number counts as off here, so " 3x" gives false although it
        // holds a 3, while "-1" gives true.
        EXPECT_EQ(FlagValue(c.text), c.flagValue) << c.text;
        // Of these texts just "0" itself turns this one off; "", "00" and "abc" give true.
        EXPECT_EQ(UnlessZero(c.text), c.unlessZero) << c.text;
        EXPECT_EQ(ExactlyOne(c.text), c.exactlyOne) << c.text;
    }
}

TEST(PrefsRules, GroupBySampleKeepsThirteenOrTenPositions)
{
    // The second argument is an index from 0, one less than the number shown in the list: index 2
    // gives three X, filled up with ten zeros to thirteen positions, and index 8 under "Order
    // Number" gives one zero and nine X, ten in all.
    EXPECT_EQ(GroupBySample(0, 2), "(...0000000000XXX)");  // "Ad Number", "3"
    EXPECT_EQ(GroupBySample(1, 8), "(...0XXXXXXXXX)");     // "Order Number", "9"
    EXPECT_EQ(GroupBySample(0, 0), "(...000000000000X)");
    EXPECT_EQ(GroupBySample(1, 0), "(...000000000X)");
}

TEST(PrefsRules, DigitFilterRemovesWhatTheKeyFilterLetThrough)
{
    struct Case
    {
        const char* text;
        long caret;
        bool changed;
        const wchar_t* filtered;
        // The caret moves back by one place for the character removed before it: in "1e5" with the
        // caret at 2 it ends at 1, between the two digits.
        long newCaret;
    } cases[] = {
        {"1e", 2, true, L"1", 1},           // "e" passed the key filter
        {"1e5", 2, true, L"15", 1},
        {"E12e", 1, true, L"12", 0},
        {"15", 2, false, L"", 0},           // digits stay
        {"1e", 0, false, L"", 0},           // nothing before the caret
    };
    for (const Case& c : cases)
    {
        wxString out;
        // The start value is none the filter should give, so a caret left unset in a changed row
        // fails the comparison below.
        long caret = -7;
        ASSERT_EQ(FilterDigitText(c.text, c.caret, out, caret), c.changed) << c.text;
        if (c.changed)
        {
            EXPECT_EQ(out, wxString(c.filtered)) << c.text;
            EXPECT_EQ(caret, c.newCaret) << c.text;
        }
    }
    // A character above code 300 passes the keys and goes again at once,
    // every occurrence of it.
    const wxString wide = wxString("1") + wxUniChar(0x3A9) + "2" + wxUniChar(0x3A9);
    // The caret stands behind the first wide character, yet the one at the end of the text must go
    // too.
    wxString out;
    long caret = 0;
    ASSERT_TRUE(FilterDigitText(wide, 2, out, caret));
    EXPECT_EQ(out, "12");
    EXPECT_EQ(caret, 1);

    EXPECT_TRUE(DigitKeyAllowed('7'));
    EXPECT_TRUE(DigitKeyAllowed('e'));
    EXPECT_TRUE(DigitKeyAllowed(8));      // Backspace
    EXPECT_TRUE(DigitKeyAllowed(0x3A9));  // above 300: unchecked
    EXPECT_FALSE(DigitKeyAllowed('-'));
    EXPECT_FALSE(DigitKeyAllowed('.'));
    EXPECT_FALSE(DigitKeyAllowed('a'));
    EXPECT_FALSE(DigitKeyAllowed(0xE9));  // below 300 and no digit
}

TEST(PrefsRules, CorrectionsOnOk)
{
    for (const char* text : {"", "0", "-5", "abc"})
        EXPECT_EQ(CorrectedMaxResults(text), "100") << text;
    EXPECT_EQ(CorrectedMaxResults("250"), "250");

    // The version is the index plus 2, even for -1, which gives 1. The largest index has to come
    // back unchanged, since adding 2 to it would overflow.
    EXPECT_EQ(InDesignVersionNumber(0), 2);  // "CS2"
    EXPECT_EQ(InDesignVersionNumber(7), 9);  // "CC 2014"
    EXPECT_EQ(InDesignVersionNumber(-1), 1);
    EXPECT_EQ(InDesignVersionNumber(INT32_MAX), INT32_MAX);  // a stored index kept as it was
    // Indexes 0 to 3 give 6 to 9; an index outside that range falls back to 6.
    EXPECT_EQ(QuarkVersionNumber(0), 6);
    EXPECT_EQ(QuarkVersionNumber(3), 9);
    EXPECT_EQ(QuarkVersionNumber(4), 6);
    EXPECT_EQ(QuarkVersionNumber(-1), 6);
}

TEST(PrefsRules, PagesAndTheGroupChoice)
{
    // The position in the array is the page number; page 9 stands for a page beyond the last one
    // and gives -1.
    const int expected[] = {1, 1, 1, 0, 0, 0, 1, 1, 0, -1};
    for (int page = 0; page < 10; ++page)
        EXPECT_EQ(GroupChoiceStateForPage(page), expected[page]) << page;

    EXPECT_EQ(StoredPageToRestore("4", 9), 4);
    EXPECT_EQ(StoredPageToRestore("8", 9), 8);
    EXPECT_EQ(StoredPageToRestore("8", 8), -1) << "without right 9 there is no page 8";
    // A larger second argument does not make page 9 valid: 8 stays the highest page that is
    // restored.
    EXPECT_EQ(StoredPageToRestore("9", 12), -1);
    EXPECT_EQ(StoredPageToRestore("", 9), -1);
}
