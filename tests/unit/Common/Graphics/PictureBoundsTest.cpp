#include "Common/Graphics/PictureBounds.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Graphics/CImageChecks.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Graphics/EpsPreview.h"
#include "platform/SystemPaths.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DosEpsFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::string Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string Le16(uint32_t v)
{
    return {char(v), char(v >> 8)};
}
std::string Le32(uint32_t v)
{
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}
std::string Png(uint32_t w, uint32_t h)
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x00\x00\x00\x00", 5);
}
std::string Jpeg(uint32_t w, uint32_t h)
{
    // A comment segment before the frame header, as cameras write.
    return std::string("\xFF\xD8\xFF\xFE\x00\x04hi\xFF\xC2\x00\x0B\x08", 13) + char(h >> 8) + char(h) + char(w >> 8) +
           char(w) + std::string("\x01\x01\x11\x00", 4);
}
// A GIF whose frames are each w x h, with an extension block before each.
std::string Gif(uint32_t w, uint32_t h, int frames)
{
    std::string gif = "GIF89a" + Le16(w) + Le16(h) + std::string("\x00\x00\x00", 3);
    for (int i = 0; i < frames; ++i)
        gif += std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8) + "\x2C" + Le16(0) + Le16(0) + Le16(w) + Le16(h) +
               std::string("\x00\x02\x02\x44\x01\x00", 6);
    return gif + ";";
}
std::string TiffLe(uint32_t w, uint32_t h)
{
    return std::string("II*\0", 4) + Le32(8) + Le16(2) + Le16(256) + Le16(3) + Le32(1) + Le32(w) + Le16(257) +
           Le16(4) + Le32(1) + Le32(h) + Le32(0);
}
// A TIFF directory of (tag, LONG value) entries, in the order given.
std::string TiffTags(const std::vector<std::pair<uint32_t, uint32_t>>& tags)
{
    std::string tiff = std::string("II*\0", 4) + Le32(8) + Le16(uint32_t(tags.size()));
    for (const auto& tag : tags)
        tiff += Le16(tag.first) + Le16(4) + Le32(1) + Le32(tag.second);
    return tiff + Le32(0);
}
std::string Bmp(int32_t w, int32_t h)
{
    return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(uint32_t(w)) + Le32(uint32_t(h)) + Le16(1) + Le16(24);
}
// An icon whose one entry says 16 x 16 and holds a PNG of w x h.
std::string IcoWithPng(uint32_t w, uint32_t h)
{
    return std::string("\0\0\1\0", 4) + Le16(1) + std::string("\x10\x10\x00\x00", 4) + Le16(1) + Le16(32) +
           Le32(33) + Le32(22) + Png(w, h);
}
std::string Replaced(std::string bytes, size_t at, const std::string& with)
{
    return bytes.replace(at, with.size(), with);
}
}  // namespace

// Each format's header gives the size its reader would allocate: the bombs
// (a side past 30,000, a sum past the pixels a picture may have, a size
// hidden where the reader takes it) are refused, their modest kin are not.
TEST(PictureBoundsTest, HeadersTellTheSizeEveryReaderWouldTake)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        PictureFormat format;
        uint64_t width, height;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"png", Png(640, 480), PictureFormat::Png, 640, 480, true},
        {"png side", Png(30001, 1), PictureFormat::Png, 30001, 1, false},
        {"png pixels", Png(20000, 20000), PictureFormat::Png, 20000, 20000, false},
        // Its reader's own buffer beside the picture doubles what it takes at the peak.
        {"png peak", Png(14000, 14000), PictureFormat::Png, 14000, 14000, false},
        {"jpeg", Jpeg(800, 600), PictureFormat::Jpeg, 800, 600, true},
        {"jpeg pixels", Jpeg(65000, 65000), PictureFormat::Jpeg, 65000, 65000, false},
        {"gif one frame", Gif(10000, 10000, 1), PictureFormat::Gif, 10000, 10000, true},
        {"gif frames", Gif(10000, 10000, 3), PictureFormat::Gif, 10000, 10000, false},
        {"tiff", TiffLe(1000, 2000), PictureFormat::Tiff, 1000, 2000, true},
        {"tiff side", TiffLe(40000, 10), PictureFormat::Tiff, 40000, 10, false},
        {"tiff tiles", TiffTags({{256, 16}, {257, 16}, {322, 16384}, {323, 16384}}), PictureFormat::Tiff, 16384,
         16384, false},
        {"tiff small tiles", TiffTags({{256, 100}, {257, 100}, {322, 256}, {323, 256}}), PictureFormat::Tiff, 256, 256,
         true},
        {"tiff width twice", TiffTags({{256, 40000}, {256, 10}, {257, 10}}), PictureFormat::Tiff, 40000, 10, false},
        {"bmp upside down", Bmp(300, -200), PictureFormat::Bmp, 300, 200, true},
        {"bmp pixels", Bmp(20000, -20000), PictureFormat::Bmp, 20000, 20000, false},
        {"icon with a large png", IcoWithPng(40000, 40000), PictureFormat::Ico, 40000, 40000, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PictureSize size;
        ASSERT_TRUE(ReadPictureSize(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), size));
        EXPECT_EQ(size.format, c.format);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
        EXPECT_EQ(size.Allowed(), c.allowed);
    }
    for (const std::string& unknown : {std::string("%!PS\n"), Png(1, 1).substr(0, 20), Jpeg(1, 1).substr(0, 12)})
    {
        PictureSize size;
        EXPECT_FALSE(ReadPictureSize(reinterpret_cast<const unsigned char*>(unknown.data()), unknown.size(), size));
    }
    EXPECT_EQ(PictureTooLargeText(40000, 10, 400000),
              "The picture is 40000 x 10 pixels (400000 in all), more than a picture may have (30000 pixels a side, "
              "100663296 in all).");
}

// A PNG whose chunks do not run to IEND, or a JPEG whose scan has no end
// marker, is cut short; the whole ones, and formats left to their readers,
// are not.
TEST(PictureBoundsTest, APictureCutShortIsToldFromItsStructure)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const char* type, const std::string& data) {
        for (int i = 3; i >= 0; --i)
            png += char((data.size() >> (8 * i)) & 0xff);
        png += std::string(type, 4) + data + std::string(4, '\0');
    };
    chunk("IHDR", Be32(1) + Be32(1) + std::string("\x08\x02\0\0\0", 5));
    chunk("IDAT", std::string(100, '\2'));
    const std::string pngHead = png;
    chunk("IEND", "");
    const std::string frame("\xff\xc0\x00\x0b\x08\x00\x02\x00\x02\x01\x01\x11\x00", 13);
    const std::string scanHeader("\xff\xda\x00\x03\x01", 5);
    std::string jpeg = std::string("\xff\xd8\xff\xdb\x00\x04\x01\x02", 8) + frame + scanHeader;
    jpeg += std::string("\x12\xff\x00\x34\xff\xd0\x56", 7);
    const std::string comment("\xff\xfe\x00\x06\xff\xd9\xff\xda", 8);
    const struct
    {
        const char* name;
        std::string bytes;
        PictureFormat format;
        bool complete;
    } cases[] = {
        {"whole png", png, PictureFormat::Png, true},
        {"png without IEND", pngHead, PictureFormat::Png, false},
        {"png cut in a chunk", png.substr(0, 60), PictureFormat::Png, false},
        {"whole jpeg", jpeg + "\xff\xd9", PictureFormat::Jpeg, true},
        {"jpeg with data after its end", jpeg + "\xff\xd9" + std::string(10, 'x'), PictureFormat::Jpeg, true},
        {"jpeg cut in its scan", jpeg, PictureFormat::Jpeg, false},
        {"jpeg cut in a segment", jpeg.substr(0, 6), PictureFormat::Jpeg, false},
        {"jpeg with no frame header", std::string("\xff\xd8", 2) + jpeg.substr(8 + frame.size()) + "\xff\xd9",
         PictureFormat::Jpeg, false},
        {"jpeg frame of no width", Replaced(jpeg, 15, std::string(2, '\0')) + "\xff\xd9", PictureFormat::Jpeg, false},
        // Between scans, segments are passed by their lengths: what they hold
        // is no end marker, and one cut short is no whole picture.
        {"jpeg of two scans, a comment between", jpeg + comment + scanHeader + "\x9a\xff\xd9", PictureFormat::Jpeg,
         true},
        {"jpeg cut after a comment holding an end marker", jpeg + comment, PictureFormat::Jpeg, false},
        {"jpeg cut in a segment between scans", jpeg + comment.substr(0, 5), PictureFormat::Jpeg, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureDataComplete(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.format),
                  c.complete)
            << c.name;
}

// A progressive JPEG's reader passes over every pixel once for each scan:
// the number of scans a picture may have falls as its size grows. A head of
// 9000 x 9000 pixels takes five scans, as its writers make, but not forty,
// which its reader would take minutes over.
TEST(PictureBoundsTest, TheScansAJpegMayHaveFallAsItsPixelsGrow)
{
    const std::string frame("\xff\xc2\x00\x0b\x08\x23\x28\x23\x28\x01\x01\x11\x00", 13);
    const std::string scan("\xff\xda\x00\x03\x01\x12", 6);
    const auto withScans = [&](int scans) {
        std::string jpeg = std::string("\xff\xd8", 2) + frame;
        for (int i = 0; i < scans; ++i)
            jpeg += scan;
        return jpeg + "\xff\xd9";
    };
    PictureSize size;
    const std::string head = withScans(1);
    ASSERT_TRUE(ReadPictureSize(reinterpret_cast<const unsigned char*>(head.data()), head.size(), size));
    ASSERT_EQ(size.width, 9000u);
    ASSERT_EQ(size.height, 9000u);
    ASSERT_TRUE(size.Allowed());
    for (const auto& c : {std::make_pair(5, true), std::make_pair(39, true), std::make_pair(40, false)})
    {
        const std::string jpeg = withScans(c.first);
        EXPECT_EQ(PictureDataComplete(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(),
                                      PictureFormat::Jpeg),
                  c.second)
            << c.first << " scans";
    }
}

namespace
{
// A 2 x 2 GIF whose one frame's data is whole, then its trailer.
std::string WholeGif()
{
    return Gif(2, 2, 1);
}
// A 2 x 2 BMP of 24 bits: its headers, then two rows of 8 bytes.
std::string WholeBmp()
{
    return Bmp(2, 2) + std::string(24, '\0') + std::string(16, '\x7f');
}
// A 2 x 2 TIFF whose one strip of 4 bytes follows its directory.
std::string WholeTiff()
{
    return TiffTags({{256, 2}, {257, 2}, {273, 62}, {279, 4}}) + "\1\2\3\4";
}
}  // namespace

// A GIF, BMP or TIFF cut short or with a damaged header is no picture,
// though its reader would finish it in garbage; the whole ones are, in
// memory and as files. A file that cannot be read is none.
TEST(PictureBoundsTest, GifBmpAndTiffAreJudgedByTheirStructure)
{
    const std::string gif = WholeGif(), bmp = WholeBmp(), tiff = WholeTiff();
    const struct
    {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"whole gif", gif, true},
        {"gif without its trailer after a whole frame", gif.substr(0, gif.size() - 1), true},
        {"gif cut in its frame", gif.substr(0, gif.size() - 4), false},
        {"gif cut in its frame's descriptor", gif.substr(0, 25), false},
        {"gif with a block of no kind", Replaced(gif, 21, "\x99"), false},
        {"gif frame of no width", Replaced(gif, 26, std::string(2, '\0')), false},
        {"gif with no frame", gif.substr(0, 13) + ";", false},
        {"whole bmp", bmp, true},
        {"bmp cut in its rows", bmp.substr(0, bmp.size() - 3), false},
        {"bmp cut in its header", bmp.substr(0, 30), false},
        {"bmp header of no known size", Replaced(bmp, 14, Le32(41)), false},
        {"bmp of 7 bits a pixel", Replaced(bmp, 28, Le16(7)), false},
        {"bmp rows before its headers end", Replaced(bmp, 10, Le32(20)), false},
        {"whole tiff", tiff, true},
        {"tiff cut in its strip", tiff.substr(0, tiff.size() - 1), false},
        {"tiff cut in its directory", tiff.substr(0, 30), false},
        {"tiff directory past its end (written last, then cut)", Replaced(tiff, 4, Le32(4000)), false},
        {"tiff directory inside its header", Replaced(tiff, 4, Le32(2)), false},
        {"tiff without strips", TiffTags({{256, 2}, {257, 2}}), false},
        {"tiff of no width", Replaced(tiff, 18, Le32(0)), false},
        {"tiff strip longer than the file", TiffTags({{256, 2}, {257, 2}, {273, 62}, {279, 40}}) + "\1\2\3\4",
         false},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(PictureDataComplete(bytes, c.bytes.size(), SniffPictureFormat(bytes, c.bytes.size())), c.whole);
        ASSERT_TRUE(WriteFileBytes(dir.File("picture"), c.bytes));
        EXPECT_EQ(PictureFileWhole(dir.File("picture")), c.whole);
    }
    EXPECT_FALSE(PictureFileWhole(dir.Path())) << "a folder";
    EXPECT_FALSE(PictureFileWhole(dir.File("gone")));
    ASSERT_TRUE(WriteFileBytes(dir.File("zeros.jpg"), std::string(4096, '\0')));
    EXPECT_FALSE(PictureFileWhole(dir.File("zeros.jpg"))) << "no picture at all";
}

namespace
{
// The window's wait as the user sees it: what it says it waits on, and a
// Cancel pressed the first time it is asked.
class CancelAtOnce : public IWsCallWait
{
public:
    bool MayCall() override { return !cancelled; }
    bool Waiting(std::chrono::milliseconds) override
    {
        subject = wxString::FromUTF8(CWaitSubject::Current().c_str());
        cancelled = true;
        return false;
    }
    void WaitOver() override {}
    wxString subject;
    bool cancelled = false;
};
}  // namespace

// A file of a gigabyte walked, scanned or read on the window's thread shows
// the file it reads and ends at the user's Cancel, told as cancelled, not as
// a damaged file or one without what was looked for; a preview cut out of
// an EPS leaves no file.
TEST(PictureBoundsFileTest, ALongWalkShowsItsFileAndEndsAtCancel)
{
    TempDir dir;
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    struct Restore
    {
        ~Restore() { CSystemPaths::ReplaceTempFolder(""); }
    } restore;
    const auto sparse = [&dir](const char* name, const std::string& head, off_t size = off_t(1) << 30) {
        const wxString path = dir.File(name);
        EXPECT_TRUE(WriteFileBytes(path, head));
        EXPECT_EQ(::truncate(path.fn_str(), size), 0);
        return path;
    };
    // A scan that never meets its end-of-image marker is read to the end.
    const wxString jpeg =
        sparse("big.jpg", Jpeg(100, 100) + std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10));
    const wxString eps = sparse("big.eps", "%!PS-Adobe-3.0 EPSF-3.0\n");
    // Its TIFF preview of 64 MB lies in the file's hole.
    const wxString dosEps =
        sparse("preview.eps", DosEpsFile("%!PS-Adobe-3.0 EPSF-3.0\n", "II*", int64_t(64) << 20));
    // Small enough to be read whole by the colour scan.
    const wxString pdf = sparse("big.pdf", "%PDF-1.4\n", off_t(48) << 20);
    const struct
    {
        const char* road;
        const char* says;
        wxString path;
        std::function<bool()> run;
    } roads[] = {
        {"picture walk", "Checking", jpeg, [&] { return PictureFileWhole(jpeg); }},
        {"bounding box", "Checking", eps,
         [&] {
             double h = 0, w = 0;
             return ReadEpsBoundingBox(eps, h, w);
         }},
        {"colour scan", "Checking", eps, [&] { return GetEpsColorContent(eps) != -2; }},
        {"picture header", "Reading", jpeg,
         [&] {
             PictureSize size;
             return ReadPictureFileSize(jpeg, uint64_t(16) << 20, size);
         }},
        {"EPS preview", "Reading", dosEps,
         [&] {
             wxString tiff;
             return ExtractEpsTiffPreview(dosEps, tiff);
         }},
        {"PDF scan", "Reading", pdf, [&] { return GetPdfColorContent(pdf) != -2; }},
    };
    for (const auto& road : roads)
    {
        CancelAtOnce wait;
        const ScopedCallWait installed(&wait);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(road.run()) << road.road;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << road.road;
        EXPECT_TRUE(ShareCancelled()) << road.road;
        EXPECT_EQ(wait.subject, wxString(road.says) + " " + road.path + "...") << road.road;
        EXPECT_EQ(temp.Entries(), std::vector<wxString>{}) << road.road;
    }
}
