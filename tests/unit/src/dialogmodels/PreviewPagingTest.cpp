/*
 * Checks the calculations behind a paged preview, without opening a window or reading a file.
 * FitPreview scales a picture into an area and derives the sizes and button positions around it.
 * The file functions turn the first page's name into that of another page and choose by extension
 * how it is read; whether a file exists is answered by a callback, here backed by a fixed set.
 * CPreviewPager holds the current page and refuses to leave its range.
 */
#include "src/dialogmodels/PreviewPaging.h"

#include <gtest/gtest.h>

#include <set>

TEST(PreviewPagingTest, PicturesAreScaledIntoTheAreaByTheirLargerExcess)
{
    const struct
    {
        // Both sides are divided by the larger of width/areaW and height/areaH, and fractions are
        // dropped. For 1000 x 760 in 900 x 680 the ratios are 1.11 and 1.118, so the height
        // decides and the width becomes 894. With `pages` set, the client area is 25 higher than
        // the picture, as in 250 and 275, while the dialog's height stays at the picture's plus
        // 40.
        int w, h;
        bool pages;
        int shownW, shownH, dialogW, dialogH, clientW, clientH;
        int areaW = 900, areaH = 680;
    } cases[] = {
        {1800, 700, false, 900, 350, 916, 390, 900, 350},   // the width decides: divisor 2
        {1000, 1360, false, 500, 680, 516, 720, 500, 680},  // the height decides: divisor 2
        {1800, 500, true, 900, 250, 916, 290, 900, 275},
        {20, 20, false, 20, 20, 46, 60, 20, 20},            // small pictures keep their size
        {900, 680, true, 900, 680, 916, 720, 900, 705},
        // The width overflows by more pixels, the height by more in proportion.
        {1000, 760, false, 894, 680, 910, 720, 894, 680},
        // A screen smaller than the area: the picture fits the screen's room.
        {1500, 1125, false, 426, 320, 442, 360, 426, 320, 600, 320},
        {12000, 9000, true, 666, 500, 682, 540, 666, 525, 1200, 500},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%d x %d", c.w, c.h));
        const CPreviewLayout layout = FitPreview(c.w, c.h, c.pages, c.areaW, c.areaH);
        EXPECT_EQ(layout.width, c.shownW);
        EXPECT_EQ(layout.height, c.shownH);
        EXPECT_EQ(layout.dialogWidth, c.dialogW);
        EXPECT_EQ(layout.dialogHeight, c.dialogH);
        EXPECT_EQ(layout.clientWidth, c.clientW);
        EXPECT_EQ(layout.clientHeight, c.clientH);
        // Both positions follow the scaled picture and not the original, and are the same with or
        // without pages.
        EXPECT_EQ(layout.nextX, c.shownW / 2);
        EXPECT_EQ(layout.buttonY, c.shownH + 2);
    }
}

TEST(PreviewPagingTest, PageFilesAreNamedAfterTheLastCapitalP)
{
    // Everything from the last capital "P" on is replaced by "P", the page number and the
    // extension. The "P" in "Proofs" is therefore left alone, since a later one follows.
    const struct
    {
        const char* preview;
        int page;
        const char* expected;
    } cases[] = {
        {"S:\\ads\\0000000982-01_P1.pdf", 2, "S:\\ads\\0000000982-01_P2.pdf"},
        {"/srv/Proofs/0000000982-01_P1.jpg", 12, "/srv/Proofs/0000000982-01_P12.jpg"},
        // Without a capital "P" only "P", the number and the extension remain.
        {"/srv/ads/0000000982-01_p1.pdf", 3, "P3.pdf"},
        // The capital "P" of an upper-case extension is the last one.
        {"S:\\ads\\982_P1.PDF", 2, "S:\\ads\\982_P1.P2.PDF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewPageFileName(c.preview, c.page), c.expected) << c.preview;
}

TEST(PreviewPagingTest, APdfWithoutPageFilesIsRenderedFromItself)
{
    // Page 2 exists and page 3 does not. For the missing page a PDF falls back to the file it
    // started from, while an EPS still gets the name of page 3, so the caller may receive a path
    // that does not exist.
    const std::set<wxString> existing = {"/a/982_P2.pdf", "/a/982_P2.eps"};
    const auto exists = [&existing](const wxString& path) { return existing.count(path) > 0; };
    EXPECT_EQ(PreviewFileForPage("/a/982_P1.pdf", 2, exists), "/a/982_P2.pdf");
    EXPECT_EQ(PreviewFileForPage("/a/982_P1.pdf", 3, exists), "/a/982_P1.pdf");
    EXPECT_EQ(PreviewFileForPage("/a/982_P1.eps", 3, exists), "/a/982_P3.eps");
    // Only a lower-case extension counts as a PDF.
    EXPECT_EQ(PreviewFileForPage("/a/982_P1.PDF", 3, exists), "/a/982_P1.P3.PDF");
}

TEST(PreviewPagingTest, OnlyLowerCaseExtensionsChooseHowAPageIsRead)
{
    const struct
    {
        // An extension that is not recognised, or none, gives None instead of a guess.
        const char* path;
        PreviewSource source;
    } cases[] = {
        {"a_P1.pdf", PreviewSource::RenderPdf}, {"a_P1.eps", PreviewSource::RenderEps},
        {"a.jpg", PreviewSource::ReadPicture},  {"a.jpeg", PreviewSource::ReadPicture},
        {"a_P1.PDF", PreviewSource::None},      {"a.JPG", PreviewSource::None},
        {"a.tif", PreviewSource::None},         {"noextension", PreviewSource::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewSourceOf(c.path), c.source) << c.path;
}

TEST(PreviewPagingTest, ThePagerStaysBetweenOneAndTheCount)
{
    // With a single page both moves are refused, so no buttons are needed.
    CPreviewPager one(1);
    EXPECT_FALSE(one.HasButtons());
    EXPECT_FALSE(one.Next());
    EXPECT_FALSE(one.Previous());

    // The calls build on each other: two steps lead from page 1 to 3, and the third is refused.
    // Two steps back then reach page 1, which also proves that the refused Next had not moved the
    // page past 3.
    CPreviewPager three(3);
    EXPECT_TRUE(three.HasButtons());
    EXPECT_FALSE(three.CanGoBack());
    EXPECT_TRUE(three.Next());
    EXPECT_TRUE(three.Next());
    EXPECT_EQ(three.Page(), 3);
    EXPECT_FALSE(three.CanGoNext());
    EXPECT_FALSE(three.Next());
    EXPECT_TRUE(three.Previous());
    EXPECT_TRUE(three.Previous());
    EXPECT_EQ(three.Page(), 1);
    EXPECT_FALSE(three.Previous());
    EXPECT_EQ(three.Page(), 1);
}
