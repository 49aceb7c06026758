#include "Common/Graphics/CImageChecks.h"
#include "Common/Graphics/CJpegCodec.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Graphics/PictureBounds.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TiffTestFiles.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <png.h>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace
{
class ImageChecksTest : public ::testing::Test
{
protected:
    void SetUp() override { CSystemPaths::ReplaceTempFolder(m_temp.Path()); }
    void TearDown() override { CSystemPaths::ReplaceTempFolder(""); }

    wxString Path(const wxString& name) const { return m_dir.File(name); }
    wxString Write(const wxString& name, const std::string& bytes)
    {
        EXPECT_TRUE(WriteFileBytes(Path(name), bytes));
        return Path(name);
    }
    wxString Jpeg(const wxString& name, J_COLOR_SPACE space, const std::vector<unsigned char>& sample,
                  int width = 16, int height = 8)
    {
        EXPECT_TRUE(WriteTestJpeg(Path(name).ToStdString(), width, height, space, sample));
        return Path(name);
    }
    wxString Tiff(const wxString& name, int photometric, int samples)
    {
        EXPECT_TRUE(WriteTestTiff(std::string(Path(name).fn_str()), photometric, samples));
        return Path(name);
    }
    wxString Png(const wxString& name, int colourType)
    {
        FILE* f = std::fopen(Path(name).fn_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, 4, 4, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_color palette[1] = {{1, 2, 3}};
        if (colourType == PNG_COLOR_TYPE_PALETTE)
            png_set_PLTE(png, info, palette, 1);
        png_write_info(png, info);
        std::vector<unsigned char> row(4 * 4, 0);
        for (int y = 0; y < 4; ++y)
            png_write_row(png, row.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return Path(name);
    }
    TempDir m_dir;
    TempDir m_temp;
};
}

TEST_F(ImageChecksTest, RasterAndTextFilesByExtension)
{
    const std::string rgbJpeg = ReadFileBytes(Jpeg("rgb.jpg", JCS_RGB, {200, 10, 10}));
    const std::string notTiff = "this is not a tiff";
    struct Case
    {
        wxString path;
        int code;
    };
    const std::vector<Case> cases = {
        {Jpeg("rgb.jpg", JCS_RGB, {200, 10, 10}), 3},
        {Jpeg("ycc.JPEG", JCS_YCbCr, {90, 100, 120}), 3},
        {Jpeg("grey.jpg", JCS_GRAYSCALE, {90}), 2},
        {Jpeg("cmyk.jpg", JCS_CMYK, {10, 20, 30, 40}), 4},
        {Write("header-cut.jpg", rgbJpeg.substr(0, 100)), -2},
        {Write("garbage.jpg", notTiff), -2},
        {Tiff("scan.TIFF", PHOTOMETRIC_SEPARATED, 4), 4},
        {Tiff("rgb.tif", PHOTOMETRIC_RGB, 3), 3},
        {Tiff("grey.tif", PHOTOMETRIC_MINISBLACK, 1), 2},
        {Tiff("inverted.tif", PHOTOMETRIC_MINISWHITE, 1), 2},
        {Tiff("palette.tif", PHOTOMETRIC_PALETTE, 1), -2},
        {Write("a.tif", notTiff), 0},
        {Write("cut.tif", ReadFileBytes(Tiff("whole.tif", PHOTOMETRIC_RGB, 3)).substr(0, 12)), 0},
        {Png("grey.png", PNG_COLOR_TYPE_GRAY), 2},
        {Png("grey-alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA), 2},
        {Png("rgb.png", PNG_COLOR_TYPE_RGB), 3},
        {Png("palette.png", PNG_COLOR_TYPE_PALETTE), 3},
        {Png("rgba.png", PNG_COLOR_TYPE_RGB_ALPHA), 3},
        {Write("short.png", ReadFileBytes(Png("whole.png", PNG_COLOR_TYPE_GRAY)).substr(0, 40)), -2},
        {Write("notes.txt", "hello"), 5},
        {Write("notes.TEXT", "hello"), 5},
        {Write("photo.bmp", "BM"), -2},
        {Write("noextension", "x"), -2},
        {Path("missing.jpg"), -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileColorContent(c.path), c.code) << c.path;
}

TEST_F(ImageChecksTest, CraftedTiffDirectoryIsRefusedWithoutAHugeAllocation)
{
    // Little-endian TIFF whose only tag claims four billion strip offsets.
    std::string t("II*\0\x08\0\0\0", 8);
    t += std::string("\x01\0", 2);                                     // one entry
    t += std::string("\x11\x01\x04\0\xff\xff\xff\xff\x1a\0\0\0", 12); // StripOffsets, LONG
    t += std::string(4, '\0');
    EXPECT_EQ(GetFileColorContent(Write("crafted.tif", t)), 0);
}

TEST_F(ImageChecksTest, CmykJpegBecomesAnRgbCopyOfTheSameSize)
{
    // Inverted inks as Adobe writes them: c = m = 255 - ink; k = 255 no black.
    wxString target;
    ASSERT_TRUE(ConvertCmykJpegToRgb(Jpeg("cmyk.jpg", JCS_CMYK, {200, 100, 50, 255}, 24, 10), target));
    EXPECT_EQ(wxFileName(target).GetPath(), m_temp.Path());
    EXPECT_TRUE(wxFileName(target).GetFullName().StartsWith("CL"));
    const JpegInfo info = ReadTestJpeg(target.ToStdString());
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.width, 24);
    EXPECT_EQ(info.height, 10);
    EXPECT_EQ(info.components, 3);
    EXPECT_NEAR(info.pixels[0], 200, 3);
    EXPECT_NEAR(info.pixels[1], 100, 3);
    EXPECT_NEAR(info.pixels[2], 50, 3);
    EXPECT_EQ(GetJpegColorContent(target), 3);
}

TEST_F(ImageChecksTest, OnlyWholeCmykJpegsConvertAndTheTemporaryNameStays)
{
    const std::string cmyk = ReadFileBytes(Jpeg("big.jpg", JCS_CMYK, {1, 2, 3, 4}, 256, 256));
    // The same data under frame headers that claim 12000 and 60000 pixels square.
    const size_t frame = cmyk.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    std::string larger = cmyk, oversize = cmyk;
    larger.replace(frame + 5, 4, "\x2e\xe0\x2e\xe0");
    oversize.replace(frame + 5, 4, "\xea\x60\xea\x60");
    struct Case
    {
        const char* name;
        wxString source;
    };
    const std::vector<Case> cases = {
        {"rgb", Jpeg("rgb.jpg", JCS_RGB, {1, 2, 3})},
        {"grey", Jpeg("grey.jpg", JCS_GRAYSCALE, {1})},
        {"cut inside the picture", Write("cut.jpg", cmyk.substr(0, cmyk.size() / 2))},
        {"cut inside the header", Write("head.jpg", cmyk.substr(0, 30))},
        {"claims more picture than it holds", Write("larger.jpg", larger)},
        {"claims a huge picture", Write("huge.jpg", oversize)},
        {"missing", Path("missing.jpg")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString target;
        EXPECT_FALSE(ConvertCmykJpegToRgb(c.source, target));
        EXPECT_TRUE(wxFileName::FileExists(target));
    }
}

// A CMYK JPEG its viewer would refuse is refused before it is converted, in
// the viewer's words.
TEST_F(ImageChecksTest, ACmykJpegTooLargeToShowIsNotConverted)
{
    std::string cmyk = ReadFileBytes(Jpeg("big.jpg", JCS_CMYK, {1, 2, 3, 4}, 64, 64));
    const size_t frame = cmyk.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    cmyk.replace(frame + 5, 4, std::string("\x40\x00\x40\x00", 4)); // 16384 x 16384
    wxString target, told;
    EXPECT_FALSE(ConvertCmykJpegToRgb(Write("huge.jpg", cmyk), target, &told));
    EXPECT_EQ(told, PictureTooLargeText(16384, 16384, uint64_t(16384) * 16384));
}

// Each scan of a progressive JPEG is its reader's pass over the whole
// picture, and may take a few bytes: a file of a thousand more scans is
// refused at once; the same picture as its writer made it converts.
TEST_F(ImageChecksTest, AJpegOfVeryManyScansIsNotConverted)
{
    ASSERT_TRUE(WriteTestJpeg(Path("plain.jpg").ToStdString(), 1000, 1000, JCS_CMYK, {1, 2, 3, 4}, 95, true));
    const std::string plain = ReadFileBytes(Path("plain.jpg"));
    const std::string scans = WithRepeatedScan(plain, int(kMaxJpegScans));
    ASSERT_FALSE(scans.empty());
    ASSERT_LT(scans.size(), 100000u) << "a small file";
    wxString target;
    EXPECT_TRUE(ConvertCmykJpegToRgb(Path("plain.jpg"), target));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ConvertCmykJpegToRgb(Write("scans.jpg", scans), target));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    for (const std::string& bytes : {plain, scans})
        EXPECT_EQ(PictureDataComplete(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                      PictureFormat::Jpeg),
                  bytes == plain);
}

TEST_F(ImageChecksTest, EpsColourFromItsComments)
{
    const std::string head = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n";
    const std::string filler = "%" + std::string(1100, 'x') + "\n";
    struct Case
    {
        const char* name;
        std::string text;
        int code;
    };
    const std::vector<Case> cases = {
        {"cmyk custom colour", head + "%%CMYKCustomColor: 0 0 0 1 (Spot)\n%%RGBProcessColor: 1 0 0\n", 4},
        {"rgb process colour", head + "%%RGBProcessColor: 1 0 0 (Red)\n", 3},
        {"image data mode 4 decides first", head + "%ImageData: 500 300 8 4 0 1 1 \"beginimage\"\n%%LanguageLevel: 1\n", 4},
        {"image data mode 1", head + "%ImageData: 500 300 8 1 0 1 1 \"beginimage\"\n", 2},
        {"image data mode 2", head + "%ImageData: 500 300 8 2\n%%LanguageLevel: 1\n", -2},
        {"image data mode that only begins with 4", head + "%ImageData: 500 300 8 4x 0\n%%LanguageLevel: 1\n", -2},
        {"image data mode 4 followed by a NUL", head + "%ImageData: 500 300 8 4" + std::string(1, '\0') + "x 0\n", -2},
        {"a NUL in the line before the mode", head + "%ImageData: 500 3" + std::string(1, '\0') + "0 8 4 0\n", 4},
        {"short image data goes on", head + "%ImageData: 500 300\n%%LanguageLevel: 1\n", 3},
        {"process colours", head + "%%DocumentProcessColors: Cyan Magenta Yellow Black\n", 4},
        {"process black", head + "%%DocumentProcessColors: Black\n", 2},
        {"process none named", head + "%%DocumentProcessColors: \n", 3},
        {"atend with trailer", head + "%%DocumentProcessColors: (atend)\n" + filler + "%%Trailer\n%%DocumentProcessColors: Black\n", 2},
        {"atend in a short file", head + "%%DocumentProcessColors: (atend)\n%%LanguageLevel: 1\n", 3},
        {"atend twice", head + "%%DocumentProcessColors: (atend)\n" + filler + "%%DocumentProcessColors: (atend)\n%%LanguageLevel: 2\n", -2},
        {"language level 1", head + "%%LanguageLevel: 1\n", 3},
        {"language level 2", head + "%%LanguageLevel: 2\n", -2},
        {"no comments", head, -2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetEpsColorContent(Write("a.eps", c.text)), c.code);
    }
    EXPECT_EQ(GetEpsColorContent(Path("missing.eps")), -2);

    // A file larger than any scan reads whole still tells its colours from
    // its header and its trailer; the gigabyte between is never read.
    const auto sparse = [&](const char* name, const std::string& start, const std::string& end) {
        const std::string path(Path(name).fn_str());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        const off_t size = off_t(kMaxScanBytes) + 4096;
        EXPECT_EQ(::pwrite(fd, start.data(), start.size(), 0), ssize_t(start.size()));
        EXPECT_EQ(::pwrite(fd, end.data(), end.size(), size - off_t(end.size())), ssize_t(end.size()));
        ::close(fd);
        return Path(name);
    };
    EXPECT_EQ(GetEpsColorContent(sparse("cmyk.eps", head + "%%CMYKProcessColor: 0 0 0 1 (K)\n", "%%EOF\n")), 4);
    EXPECT_EQ(GetEpsColorContent(sparse("atend.eps", head + "%%DocumentProcessColors: (atend)\n",
                                        "%%Trailer\n%%DocumentProcessColors: Black\n%%EOF\n")),
              2);
    EXPECT_EQ(GetEpsColorContent(sparse("level.eps", head + "%%LanguageLevel: 1\n", "%%EOF\n")), 3);
}
