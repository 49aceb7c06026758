// The built-in icons: sizes, the empty and white images, and a sheet of all
// of them saved for people to look at.
#include "src/lists/ui/StatusIcons.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

namespace
{
bool EveryPixel(const wxImage& image, bool (*test)(const wxImage&, int, int))
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!test(image, x, y))
                return false;
    return true;
}
}  // namespace

TEST(StatusIcons, SizesAndPlainImages)
{
    const struct
    {
        int code, width, height;
    } sizes[] = {{0, 16, 16}, {1, 16, 16}, {2, 16, 16}, {3, 48, 48}, {4, 16, 16}, {5, 48, 48},
                 {6, 16, 16}, {7, 48, 48}, {8, 16, 16}, {9, 32, 32}, {10, 16, 16}, {12, 16, 20}};
    for (const auto& s : sizes)
    {
        const wxBitmap bitmap = GetStatusBitmap(s.code);
        ASSERT_TRUE(bitmap.IsOk()) << s.code;
        EXPECT_EQ(bitmap.GetWidth(), s.width) << s.code;
        EXPECT_EQ(bitmap.GetHeight(), s.height) << s.code;
    }
    EXPECT_FALSE(GetStatusBitmap(11).IsOk());
    EXPECT_FALSE(GetStatusBitmap(13).IsOk());

    for (int code : {2, 3})
    {
        const wxImage empty = GetStatusBitmap(code).ConvertToImage();
        ASSERT_TRUE(empty.HasAlpha());
        EXPECT_TRUE(EveryPixel(empty, [](const wxImage& i, int x, int y) { return i.GetAlpha(x, y) == 0; }));
    }
    const wxImage white = GetStatusBitmap(10).ConvertToImage();
    EXPECT_TRUE(EveryPixel(white, [](const wxImage& i, int x, int y) {
        return i.GetRed(x, y) == 255 && i.GetGreen(x, y) == 255 && i.GetBlue(x, y) == 255 &&
               (!i.HasAlpha() || i.GetAlpha(x, y) == 255);
    }));

    // The up and down markers are mirror images of each other.
    const wxImage up = GetStatusBitmap(4).ConvertToImage();
    const wxImage down = GetStatusBitmap(6).ConvertToImage().Mirror(false);
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += (up.GetAlpha(x, y) != 0) != (down.GetAlpha(x, y) != 0);
    EXPECT_EQ(differing, 0);
}

TEST(StatusIcons, SheetForPeopleToLookAt)
{
    wxBitmap sheet(13 * 52, 56);
    {
        wxMemoryDC dc(sheet);
        dc.SetBackground(wxBrush(wxColour(230, 230, 230)));
        dc.Clear();
        for (int code = 0; code <= 12; ++code)
            if (GetStatusBitmap(code).IsOk())
                dc.DrawBitmap(GetStatusBitmap(code), code * 52 + 2, 4, true);
    }
    // build/screenshots, beside the tests' own folder.
    wxFileName file(wxStandardPaths::Get().GetExecutablePath());
    file.RemoveLastDir();
    file.AppendDir("screenshots");
    file.SetFullName("status_icons.png");
    wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(sheet.SaveFile(file.GetFullPath(), wxBITMAP_TYPE_PNG));
}
