#include "Common/Text/ResizeComments.h"

#include <gtest/gtest.h>

namespace
{
wxString Comment(const char* a, const char* b, const char* c, const char* d, const char* unit)
{
    return wxString::Format("Old size: %s x %s %s     New Size: %s x %s %s", a, b, unit, c, d, unit);
}

wxString Resized(wxString comment, const wxString& unit)
{
    GetResizeComment(comment, unit);
    return comment;
}
} // namespace

TEST(ResizeComments, TwipsConvertIntoEachUnit)
{
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(2880, "Points"), 144.0f);
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(2880, "Twips"), 2880.0f);
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(1440, "inches"), 1.0f);
    EXPECT_EQ(ConvertTwipsToUnit(720, "Millimeters"), 12.7f);
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(1440, "Centimeters"), 2.54f);
    EXPECT_FLOAT_EQ(ConvertTwipsToUnit(1440, "Picas"), 6.0f);
}

TEST(ResizeComments, UnitCodesGiveNames)
{
    const struct
    {
        const char* code;
        const char* name;
    } cases[] = {{"0", "Twips"}, {"1", "Points"},  {"2", "Millimeters"}, {"3", "Centimeters"},
                 {"4", "Inches"}, {"", "Twips"},    {"7", ""},            {"-1", ""},
                 {"2mm", ""},     {"1e0", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ResizeUnitName(c.code), c.name) << c.code;
}

TEST(ResizeComments, CommentsAreRewrittenInTheUnit)
{
    const wxString twips = Comment("1440", "2880", "2880", "4320", "twips");
    EXPECT_EQ(Resized(twips, "Inches"), Comment("1", "2", "2", "3", "Inches"));
    EXPECT_EQ(Resized(twips, "Millimeters"), Comment("25", "51", "51", "76", "Millimeters"));
    EXPECT_EQ(Resized(twips, "Twips"), Comment("1440", "2880", "2880", "4320", "Twips"));
    // No unit: converted as inches, the words go and their blanks stay.
    EXPECT_EQ(Resized(twips, ""), "Old size: 1 x 2      New Size: 2 x 3 ");
    // A reason before the parentheses is kept.
    EXPECT_EQ(Resized("Smaller page(" + twips + ")", "Inches"),
              "Smaller page(" + Comment("1", "2", "2", "3", "Inches") + ")");
}

TEST(ResizeComments, OtherCommentsKeepTheirText)
{
    EXPECT_EQ(Resized("", "Inches"), "");
    EXPECT_EQ(Resized("Moved to page 4", "Inches"), "Moved to page 4");
    EXPECT_EQ(Resized("Note: nothing to see", "Inches"), "Note: nothing to see");
    // "(" and "twips" without "x": the cut and the re-wrap only.
    EXPECT_EQ(Resized("Reason (300 twips wider)", "Inches"), "Reason (300 twips wider)");
    // A size that is no whole number is not shown as 0 or as the number it
    // begins with: the comment keeps its text, and no cut runs off it.
    const wxString damaged[] = {"x:", Comment("1440", "2880", "2880x", "4320", "twips"),
                                Comment("1440", "1e999", "2880", "4320", "twips"),
                                "Smaller page(" + Comment("1440", "2880", "2880", "43 20", "twips") + ")"};
    for (const wxString& comment : damaged)
        EXPECT_EQ(Resized(comment, "Inches"), comment);
}

TEST(ResizeComments, ResizeActionsAreNamedExactly)
{
    EXPECT_TRUE(IsResizeAction("Resize Ad"));
    EXPECT_TRUE(IsResizeAction("Size Change"));
    EXPECT_FALSE(IsResizeAction("resize ad"));
    EXPECT_FALSE(IsResizeAction("Resize Ad "));
}
