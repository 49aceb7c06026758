#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Files/ShareFiles.h"
#include "platform/PathMap.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <chrono>
#include <string>
#include <vector>
#include <zlib.h>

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

std::string Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return Be32(uint32_t(data.size())) + body + Be32(uint32_t(crc));
}

/// A grey PNG of side x side black pixels: a few hundred kilobytes that
/// decode to hundreds of megabytes.
std::string BlackPng(uint32_t side)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    std::string packed;
    std::vector<unsigned char> row(side + 1, 0), out(1 << 16);
    for (uint32_t y = 0; y < side; ++y)
    {
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        do
        {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", Be32(side) + Be32(side) + std::string("\x08\x00\x00\x00\x00", 5)) +
           PngChunk("IDAT", packed) + PngChunk("IEND", "");
}

/// A black GIF of width x 1 pixels. Its codes are three bits wide: a clear
/// code after every two pixels keeps the table from growing.
std::string BlackGifStrip(uint32_t width)
{
    auto le16 = [](uint32_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    std::vector<int> codes;
    for (uint32_t x = 0; x < width; x += 2)
    {
        codes.push_back(4);
        codes.push_back(0);
        if (x + 1 < width)
            codes.push_back(0);
    }
    codes.push_back(5);
    std::string packed;
    uint32_t bits = 0, count = 0;
    for (int code : codes)
    {
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8)
        {
            packed += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        packed += char(bits & 0xFF);
    std::string gif = "GIF89a" + le16(width) + le16(1) + std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9) +
                      "\x2C" + le16(0) + le16(0) + le16(width) + le16(1) + std::string("\x00\x02", 2);
    for (size_t at = 0; at < packed.size(); at += 255)
    {
        const std::string block = packed.substr(at, 255);
        gif += char(block.size()) + block;
    }
    return gif + std::string("\x00;", 2);
}

/// A grey 16 x 16 TIFF in one deflated tile of tile x tile black pixels:
/// its reader holds the whole tile, whatever the picture's size.
std::string TiledTiff(uint32_t tile)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    std::string packed;
    std::vector<unsigned char> row(tile, 0), out(1 << 16);
    for (uint32_t y = 0; y < tile; ++y)
    {
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == tile ? Z_FINISH : Z_NO_FLUSH;
        do
        {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    auto le16 = [](uint32_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    auto le32 = [&](uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    const std::vector<std::pair<uint16_t, uint32_t>> entries = {
        {256, 16}, {257, 16}, {258, 8}, {259, 8}, {262, 1}, {277, 1}, {322, tile}, {323, tile}, {324, 0}, {325, 0}};
    const uint32_t data = 8 + 2 + uint32_t(entries.size()) * 12 + 4;
    std::string tiff = std::string("II*\0", 4) + le32(8) + le16(uint32_t(entries.size()));
    for (const auto& entry : entries)
    {
        const uint32_t value = entry.first == 324 ? data : entry.first == 325 ? uint32_t(packed.size()) : entry.second;
        tiff += le16(entry.first) + le16(4) + le32(1) + le32(value);
    }
    return tiff + le32(0) + packed;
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
        // Refused for its size, which the caller is told (a drop on an ad
        // said the file was not on the server).
        wxString fromShare, fromFile;
        EXPECT_FALSE(LoadShareImage("S:\\huge.png", kept, &fromShare));
        EXPECT_FALSE(LoadImageFromFile(share.File("huge.png"), kept, &fromFile));
        EXPECT_EQ(fromShare, "S:\\huge.png is larger than 256 MB.");
        EXPECT_EQ(fromFile, share.File("huge.png") + " is larger than 256 MB.");
        EXPECT_EQ(kept.GetSize(), wxSize(3, 3));
    }
    CPathMap::SetTable({});
}

// Pictures whose files are small and whose pixels are not: a side past
// 30,000 in each format a reader knows, more pixels than a picture may have,
// the same inside an EPS's preview. None is decoded, from a file or from the
// share, and each is refused at once.
TEST(LoadImageFromFileTest, PixelBombsAreRefusedBeforeTheyAreDecoded)
{
    EnsureImageHandlers();
    TempDir dir;
    wxImage strip(30001, 1);
    strip.SetRGB(wxRect(0, 0, 30001, 1), 10, 200, 30);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"strip.png", Encoded(strip, wxBITMAP_TYPE_PNG)},
        {"strip.jpg", Encoded(strip, wxBITMAP_TYPE_JPEG)},
        {"strip.gif", BlackGifStrip(30001)},
        {"strip.bmp", Encoded(strip, wxBITMAP_TYPE_BMP)},
        {"strip.tif", Encoded(strip, wxBITMAP_TYPE_TIFF)},
        {"strip.eps", DosEpsWith(Encoded(strip, wxBITMAP_TYPE_TIFF))},
        {"black.png", BlackPng(14190)},
        {"tile.tif", TiledTiff(16384)},
    };
    CPathMap::SetTable({{"S:\\", dir.Path()}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_LT(c.bytes.size(), 2u * 1024 * 1024);
        ASSERT_TRUE(WriteFileBytes(dir.File(c.name), c.bytes));
        const auto start = std::chrono::steady_clock::now();
        wxImage loaded;
        wxString told;
        EXPECT_FALSE(LoadImageFromFile(dir.File(c.name), loaded, &told));
        EXPECT_TRUE(told.StartsWith("The picture is ")) << told;
        wxString toldOnTheShare;
        EXPECT_FALSE(LoadShareImage("S:\\" + wxString(c.name), loaded, &toldOnTheShare));
        EXPECT_EQ(toldOnTheShare, told);
        EXPECT_FALSE(loaded.IsOk());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    // The widest that may be still is, a small tiled picture too.
    wxImage tiled;
    ASSERT_TRUE(WriteFileBytes(dir.File("tiled.tif"), TiledTiff(256)));
    EXPECT_TRUE(LoadImageFromFile(dir.File("tiled.tif"), tiled));
    EXPECT_EQ(tiled.GetSize(), wxSize(16, 16));
    wxImage widest;
    ASSERT_TRUE(WriteFileBytes(dir.File("widest.gif"), BlackGifStrip(30000)));
    EXPECT_TRUE(LoadImageFromFile(dir.File("widest.gif"), widest));
    EXPECT_EQ(widest.GetWidth(), 30000);
    ASSERT_TRUE(WriteFileBytes(dir.File("widest.png"), Encoded(wxImage(30000, 1), wxBITMAP_TYPE_PNG)));
    EXPECT_TRUE(LoadImageFromFile(dir.File("widest.png"), widest));
    EXPECT_EQ(widest.GetWidth(), 30000);
    CPathMap::SetTable({});
}

// A GIF's reader decodes all its frames before it gives the first, the one
// shown: fifteen megabytes of one-pixel frames took a gigabyte and
// many seconds. Its first frame is shown at once, from a file and the share.
TEST(LoadImageFromFileTest, AGifOfVeryManyFramesShowsItsFirstAtOnce)
{
    EnsureImageHandlers();
    TempDir dir;
    std::string gif = BlackGifStrip(40);
    gif.pop_back();
    const std::string pixel = std::string("\x2C\0\0\0\0\1\0\1\0\0", 10) + std::string("\x02\x02\x44\x01\x00", 5);
    gif.reserve(gif.size() + 1000000 * pixel.size() + 1);
    for (int i = 0; i < 1000000; ++i)
        gif += pixel;
    gif += ';';
    ASSERT_TRUE(WriteFileBytes(dir.File("frames.gif"), gif));
    CPathMap::SetTable({{"S:\\", dir.Path()}});
    const auto start = std::chrono::steady_clock::now();
    wxImage fromFile, fromShare;
    EXPECT_TRUE(LoadImageFromFile(dir.File("frames.gif"), fromFile));
    EXPECT_TRUE(LoadShareImage("S:\\frames.gif", fromShare));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(fromFile.GetSize(), wxSize(40, 1));
    EXPECT_EQ(fromShare.GetSize(), wxSize(40, 1));
    CPathMap::SetTable({});
}

// A progressive JPEG's reader passes over the whole picture for each scan: a
// file of a few hundred kilobytes more scans took minutes. It is refused at
// once; the picture as its writer made it is shown.
TEST(LoadImageFromFileTest, AJpegOfVeryManyScansIsRefusedAtOnce)
{
    EnsureImageHandlers();
    TempDir dir;
    ASSERT_TRUE(WriteTestJpeg(std::string(dir.File("plain.jpg").fn_str()), 3000, 3000, JCS_GRAYSCALE, {128}, 95, true));
    const std::string scans = WithRepeatedScan(ReadFileBytes(dir.File("plain.jpg")), 600);
    ASSERT_FALSE(scans.empty());
    ASSERT_TRUE(WriteFileBytes(dir.File("scans.jpg"), scans));
    CPathMap::SetTable({{"S:\\", dir.Path()}});
    wxImage plain;
    EXPECT_TRUE(LoadImageFromFile(dir.File("plain.jpg"), plain));
    EXPECT_EQ(plain.GetSize(), wxSize(3000, 3000));
    const auto start = std::chrono::steady_clock::now();
    wxImage fromFile, fromShare;
    EXPECT_FALSE(LoadImageFromFile(dir.File("scans.jpg"), fromFile));
    EXPECT_FALSE(LoadShareImage("S:\\scans.jpg", fromShare));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    CPathMap::SetTable({});
}
