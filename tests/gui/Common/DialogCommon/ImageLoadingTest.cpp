#include "Common/DialogCommon/ImageLoading.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

namespace
{
/// The colour at (x, y) once `bitmap` is drawn on white the plain way (no
/// mask flag), as a list cell or a custom control draws it.
wxColour OnWhite(const wxBitmap& bitmap, int x, int y)
{
    wxBitmap canvas(bitmap.GetWidth(), bitmap.GetHeight(), 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(bitmap, 0, 0);
    }
    const wxImage image = canvas.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
}  // namespace

// A GIF's transparent corner stays transparent however the picture is drawn
// or scaled, even when no reader was registered before the first load.
TEST(ImageLoadingTest, TransparentGifStaysTransparent)
{
    wxImage::CleanUpHandlers();
    const wxBitmap bitmap = LoadProgramBitmap("TRASH_EN.gif");
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(OnWhite(bitmap, 0, 0), *wxWHITE);
    // The trash can itself is drawn: the picture is not blank.
    EXPECT_NE(OnWhite(bitmap, bitmap.GetWidth() / 2, bitmap.GetHeight() / 2), *wxWHITE);

    const wxBitmap scaled(bitmap.ConvertToImage().Rescale(16, 16, wxIMAGE_QUALITY_HIGH));
    EXPECT_EQ(OnWhite(scaled, 0, 0), *wxWHITE);
}

TEST(ImageLoadingTest, MissingPictureIsBlankOfTheAskedSizeOrInvalid)
{
    for (const wxString name : {"no-such-picture.gif", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadProgramImage(name).IsOk());
        EXPECT_FALSE(LoadProgramBitmap(name).IsOk());
        EXPECT_FALSE(LoadProgramIcon(name).IsOk());
        const wxBitmap blank = LoadProgramBitmap(name, 24);
        ASSERT_TRUE(blank.IsOk());
        EXPECT_EQ(blank.GetSize(), wxSize(24, 24));
        EXPECT_EQ(OnWhite(blank, 12, 12), *wxWHITE);
    }
}

TEST(ImageLoadingTest, JpegAndIconLoadByName)
{
    EXPECT_TRUE(LoadProgramImage("about.jpg").IsOk());
    EXPECT_TRUE(LoadProgramIcon("kestrova.ico").IsOk());
}
