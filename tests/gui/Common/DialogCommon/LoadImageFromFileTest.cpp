#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Files/ShareFiles.h"
#include "platform/PathMap.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <string>

namespace
{
std::string Encoded(const wxImage& image, wxBitmapType type)
{
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

/// A DOS EPS whose TIFF preview is `tiff`.
std::string DosEpsWith(const std::string& tiff)
{
    const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n";
    std::string header(30, '\0');
    const unsigned char magic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<char>(magic[i]);
    auto put = [&header](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(4, 30);
    put(8, static_cast<uint32_t>(postscript.size()));
    put(20, static_cast<uint32_t>(30 + postscript.size()));
    put(24, static_cast<uint32_t>(tiff.size()));
    return header + postscript + tiff;
}
}  // namespace

// The fallback of the preview windows: any picture a reader knows, and the
// TIFF preview of an EPS that Ghostscript could not render.
TEST(LoadImageFromFileTest, PicturesAndTheTiffPreviewOfAnEpsLoad)
{
    EnsureImageHandlers();
    TempDir dir;
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 10, 200, 30);
    ASSERT_TRUE(WriteFileBytes(dir.File("logo.eps"), DosEpsWith(Encoded(picture, wxBITMAP_TYPE_TIFF))));
    ASSERT_TRUE(WriteFileBytes(dir.File("logo.jpg"), Encoded(picture, wxBITMAP_TYPE_JPEG)));

    for (const char* name : {"logo.eps", "logo.jpg"})
    {
        SCOPED_TRACE(name);
        wxImage loaded;
        ASSERT_TRUE(LoadImageFromFile(dir.File(name), loaded));
        EXPECT_EQ(loaded.GetSize(), wxSize(40, 30));
    }

    // A preview section past the end, a plain PostScript file and a missing
    // file give no picture and leave the caller's alone.
    std::string cut = DosEpsWith(Encoded(picture, wxBITMAP_TYPE_TIFF));
    cut.resize(cut.size() - 10);
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.eps"), cut));
    ASSERT_TRUE(WriteFileBytes(dir.File("plain.eps"), "%!PS-Adobe-3.0 EPSF-3.0\nshowpage\n"));
    for (const char* name : {"cut.eps", "plain.eps", "missing.jpg"})
    {
        SCOPED_TRACE(name);
        wxImage kept(3, 3);
        EXPECT_FALSE(LoadImageFromFile(dir.File(name), kept));
        EXPECT_EQ(kept.GetSize(), wxSize(3, 3));
    }
}

// A share's picture is decoded from what was opened, an EPS's TIFF preview
// too; one larger than a pane shows is not read at all.
TEST(LoadImageFromFileTest, ASharePictureIsBoundedAndAnEpsGivesItsPreview)
{
    EnsureImageHandlers();
    TempDir share;
    CPathMap::SetTable({{"S:\\", share.Path()}});
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 10, 200, 30);
    ASSERT_TRUE(WriteFileBytes(share.File("logo.eps"), DosEpsWith(Encoded(picture, wxBITMAP_TYPE_TIFF))));
    ASSERT_TRUE(WriteFileBytes(share.File("logo.png"), Encoded(picture, wxBITMAP_TYPE_PNG)));
    for (const char* name : {"S:\\logo.eps", "S:\\logo.png"})
    {
        wxImage loaded;
        EXPECT_TRUE(LoadShareImage(name, loaded)) << name;
        EXPECT_EQ(loaded.GetSize(), wxSize(40, 30)) << name;
    }
    {
        const SparseFile huge(std::string(share.File("huge.png").fn_str()), kSharePictureBound + 1,
                              Encoded(picture, wxBITMAP_TYPE_PNG));
        wxImage kept(3, 3);
        EXPECT_FALSE(LoadShareImage("S:\\huge.png", kept));
        EXPECT_FALSE(LoadImageFromFile(share.File("huge.png"), kept));
        EXPECT_EQ(kept.GetSize(), wxSize(3, 3));
    }
    CPathMap::SetTable({});
}
