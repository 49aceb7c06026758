/*
 * Checks image fitting by painting a solid colour and probing pixels at the edges of the expected
 * content, and file type icons by registering a made-up type with a PNG from a temporary
 * directory, then looking it up by extension.
 */
#include "Common/DialogCommon/CImageUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mimetype.h>

TEST(ImageUtilsTest, LargerImagesShrinkAndAllAreCentredOnTheBox)
{
    struct Case
    {
        int iw, ih, w, h;
        int contentW, contentH, left, top;
    };
    // 2000x1000 is limited by its width: a twentieth gives 100x50, and the 50 spare rows put the
    // top at 25. 40x20 keeps its size, so left is (100 - 40) / 2 = 30.
    const std::vector<Case> cases = {
        {2000, 1000, 100, 100, 100, 50, 0, 25},
        {300, 600, 100, 100, 50, 100, 25, 0},
        {40, 20, 100, 100, 40, 20, 30, 40},
        {100, 100, 100, 100, 100, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.iw);
        wxImage image(c.iw, c.ih);
        image.SetRGB(wxRect(0, 0, c.iw, c.ih), 10, 200, 30);
        ScaleImageToFit(image, c.w, c.h);
        ASSERT_EQ(image.GetWidth(), c.w);
        ASSERT_EQ(image.GetHeight(), c.h);
        // The picture's corners are its colour, just outside them is not.
        EXPECT_EQ(image.GetGreen(c.left, c.top), 200);
        EXPECT_EQ(image.GetGreen(c.left + c.contentW - 1, c.top + c.contentH - 1), 200);
        // With no margin, the row above would be y = -1, outside the image.
        if (c.top > 0)
        {
            EXPECT_NE(image.GetGreen(c.left, c.top - 1), 200);
        }
        if (c.left > 0)
        {
            EXPECT_NE(image.GetGreen(c.left - 1, c.top), 200);
        }
    }
    wxImage invalid;
    ScaleImageToFit(invalid, 10, 10);
    EXPECT_FALSE(invalid.IsOk());
}

TEST(ImageUtilsTest, FileTypeIconComesFromTheMimeTypesManager)
{
    // Saving the PNG below needs its handler, which wxWidgets does not register by default.
    wxInitAllImageHandlers();
    TempDir data;
    wxImage icon(24, 16);
    icon.SetRGB(wxRect(0, 0, 24, 16), 1, 2, 3);
    ASSERT_TRUE(icon.SaveFile(data.File("jacket.png"), wxBITMAP_TYPE_PNG));
    // A type known to the manager with its icon, as a desktop registers it.
    wxFileTypeInfo info("application/x-kv-jacket", "", "", "Job jacket", "kvjacket", nullptr);
    info.SetIcon(data.File("jacket.png"));
    // Associate returns a wxFileType that the caller must free.
    delete wxTheMimeTypesManager->Associate(info);

    wxImage image;
    ASSERT_TRUE(GetFileTypeIcon("kvjacket", image));
    EXPECT_EQ(image.GetWidth(), 24);
    EXPECT_EQ(image.GetHeight(), 16);
    EXPECT_FALSE(GetFileTypeIcon("", image));
    EXPECT_FALSE(GetFileTypeIcon("no-such-extension-kv", image));
}
