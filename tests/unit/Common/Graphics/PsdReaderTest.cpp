/*
 * Feeds small Photoshop documents, built in memory, to CPSDDevice, ConvertPsdToJpeg and
 * GetPsdColorContent and compares return codes, pixels, damage flags and messages with fixed
 * expectations. The fixture writes the bytes to a scratch file, loads that file and keeps the
 * resulting picture and damage flag in members the tests read afterwards. Tables of cases start
 * from a valid document and overwrite bytes at known offsets, so they depend on the section order
 * PsdTestFile::Bytes() writes. A return code of 0 does not promise a picture, so code and picture
 * are checked separately.
 */
#include "Common/Log/CLogWriter.h"
#include "Common/Graphics/CPSDDevice.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"
#include "tests/unit/Common/Graphics/PsdTestFile.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

namespace
{
// Two folders are kept apart: m_dir takes the documents a test writes, m_temp stands as the
// program's temporary folder. A JPEG found in m_temp was therefore put there by the conversion and
// not by the test.
class PsdReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { CSystemPaths::ReplaceTempFolder(m_temp.Path()); }
    // Runs before the members are destroyed, so the program stops using m_temp while that folder
    // still exists.
    void TearDown() override { CSystemPaths::ReplaceTempFolder(""); }

    // With the default name a second call overwrites the document of the first. The write is
    // checked with EXPECT_TRUE because the ASSERT macros return without a value and do not compile
    // in a function that returns one.
    wxString Write(const std::string& bytes, const wxString& name = "doc.psd")
    {
        const wxString path = m_dir.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    // Loads the bytes; the picture (if any) is left in m_bitmap.
    int Load(const std::string& bytes)
    {
        // The device lives only as long as this call, so the picture is detached and the flag
        // copied before it goes. Both members are overwritten by each load, which keeps a failed
        // load from showing the picture of the one before.
        CPSDDevice device;
        const int rc = device.Load(Write(bytes));
        m_bitmap = device.DetachBitmap();
        m_damaged = device.Damaged();
        return rc;
    }
    // Rows run from the top without padding, three bytes a pixel in the order red, green, blue. In
    // a picture 3 wide, pixel (1, 1) starts at (1 * 3 + 1) * 3 = 12. The caller must have checked
    // m_bitmap and keep x and y inside the picture.
    std::vector<int> Pixel(int x, int y) const
    {
        const unsigned char* p = &m_bitmap->rgb[size_t((y * m_bitmap->width + x) * 3)];
        return {p[0], p[1], p[2]};
    }

    TempDir m_dir;
    TempDir m_temp;
    std::unique_ptr<CPsdBitmap> m_bitmap;
    bool m_damaged = false;
};

// The number of values sets the number of channels, so {10, 20, 30, 99} makes an RGB document with
// a fourth channel. The planes are sized for the default 2 x 2 pixels; a test that changes width
// or height afterwards has to build them again.
PsdTestFile Flat(int mode, int depth, std::vector<uint16_t> values)
{
    PsdTestFile f;
    f.mode = mode;
    f.depth = depth;
    f.planes = PsdTestFile::Flat(values, f.width * f.height);
    return f;
}

// The table is planar: 256 reds, then 256 greens, then 256 blues, so the parts of entry 5 lie at
// 5, 261 and 517. The other entries stay black, which makes a wrong index or an interleaved
// reading visible.
std::string Palette()
{
    std::string p(768, '\0');
    p[5] = char(200);       // red of entry 5
    p[256 + 5] = char(100); // green
    p[512 + 5] = char(50);  // blue
    return p;
}

// High byte first, as the document stores its numbers: 300 becomes the bytes 01 2C.
std::string Be16(int v)
{
    std::string s;
    PsdTestFile::Put(s, uint32_t(v), 2);
    return s;
}
}

TEST_F(PsdReaderTest, EveryColourModeDrawsItsPixelRawAndRunLengthEncoded)
{
    struct Case
    {
        const char* name;
        PsdTestFile file;
        std::vector<int> rgb;
    };
    // The samples hold index 5, and resource 1046 gives a colour count of 6, just enough to
    // include that entry.
    PsdTestFile indexed = Flat(2, 8, {5});
    indexed.colourModeData = Palette();
    indexed.resources = PsdTestFile::Resource(1046, Be16(6));
    // The same palette and samples without the count resource: the picture is still made, but its
    // pixels are expected to stay white instead of taking the palette's colour.
    PsdTestFile indexedWithoutCount = indexed;
    indexedWithoutCount.resources.clear();

    // CMYK samples are stored inverted, 255 meaning no ink and 0 full ink, and 128 is the neutral
    // value of the two Lab colour channels. Full 8-bit CMYK and Lab values come out as 253 while
    // full 16-bit CMYK reaches 255; the table holds the reader to both results.
    const std::vector<Case> cases = {
        {"rgb8", Flat(3, 8, {10, 20, 30}), {10, 20, 30}},
        {"rgb16 keeps the high byte", Flat(3, 16, {0x1234, 0x5678, 0x9ABC}), {0x12, 0x56, 0x9A}},
        {"rgb8 with alpha", Flat(3, 8, {10, 20, 30, 99}), {10, 20, 30}},
        {"cmyk16 with a spot channel", Flat(4, 16, {65535, 65535, 65535, 65535, 0}), {255, 255, 255}},
        {"lab8 with alpha", Flat(9, 8, {255, 128, 128, 7}), {253, 253, 253}},
        {"grey8", Flat(1, 8, {77}), {77, 77, 77}},
        {"grey16 shows the high byte", Flat(1, 16, {0xC0FF}), {0xC0, 0xC0, 0xC0}},
        {"duotone", Flat(8, 8, {40}), {40, 40, 40}},
        {"cmyk8 without ink", Flat(4, 8, {255, 255, 255, 255}), {253, 253, 253}},
        {"cmyk8 full ink", Flat(4, 8, {0, 0, 0, 0}), {0, 0, 0}},
        {"cmyk8 cyan", Flat(4, 8, {0, 255, 255, 255}), {0, 253, 253}},
        {"cmyk16 without ink", Flat(4, 16, {65535, 65535, 65535, 65535}), {255, 255, 255}},
        {"lab8 white", Flat(9, 8, {255, 128, 128}), {253, 253, 253}},
        {"lab8 black", Flat(9, 8, {0, 128, 128}), {0, 0, 0}},
        {"indexed", indexed, {200, 100, 50}},
        {"indexed without colour count stays white", indexedWithoutCount, {255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        // Compression 0 is raw and 1 is run-length encoded. Both go through the same expectations,
        // so the two ways of reading the samples cannot drift apart unnoticed.
        for (int compression : {0, 1})
        {
            SCOPED_TRACE(std::string(c.name) + (compression ? " rle" : " raw"));
            PsdTestFile f = c.file;
            f.compression = compression;
            ASSERT_EQ(Load(f.Bytes()), 0);
            // Has to be an assertion that ends the test, since Pixel() dereferences m_bitmap.
            ASSERT_TRUE(m_bitmap);
            EXPECT_EQ(m_bitmap->width, 2);
            EXPECT_EQ(m_bitmap->height, 2);
            EXPECT_EQ(Pixel(0, 0), c.rgb);
            EXPECT_EQ(Pixel(1, 1), c.rgb);
        }
    }
}

TEST_F(PsdReaderTest, PixelsKeepTheirPlaceInRowsAndColumns)
{
    // Of 16-bit samples the high byte is drawn; an alpha channel after the
    // colours is not.
    for (int depth : {8, 16})
        for (int compression : {0, 1})
        {
            SCOPED_TRACE(std::to_string(depth) + (compression ? " rle" : " raw"));
            PsdTestFile f;
            f.width = 3;
            f.height = 2;
            f.depth = depth;
            f.compression = compression;
            // A sample's value names its channel and place: channel c holds c * 10 + k at the k-th
            // pixel, so channel 1 has 14 at the fourth. At 16 bits that becomes 0x0E55, whose high
            // byte is 14 again; a 0x55 in the picture would mean the low byte was drawn. The
            // fourth channel holds 31 to 36, which must not show up.
            for (int c = 0; c < 4; ++c)
            {
                f.planes.emplace_back();
                for (int k = 1; k <= 6; ++k)
                    f.planes.back().push_back(uint16_t(depth == 8 ? c * 10 + k : (c * 10 + k) << 8 | 0x55));
            }
            ASSERT_EQ(Load(f.Bytes()), 0);
            ASSERT_TRUE(m_bitmap);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                {
                    // The same count from 1 along the rows: x = 2, y = 1 gives k = 6 and the
                    // colour {6, 16, 26}. Swapped rows, columns or channels would each give other
                    // numbers.
                    const int k = y * 3 + x + 1;
                    EXPECT_EQ(Pixel(x, y), (std::vector<int>{k, 10 + k, 20 + k})) << x << "," << y;
                }
        }
}

TEST_F(PsdReaderTest, MultichannelIsDrawnOnlyFromRunLengthDataWithThreeChannels)
{
    // Three run-length encoded channels are drawn as cyan, magenta and yellow ink stored inverted:
    // 0 is full cyan and leaves no red, 255 is no ink and comes out as 254.
    PsdTestFile three = Flat(7, 8, {0, 255, 255});
    three.compression = 1;
    ASSERT_EQ(Load(three.Bytes()), 0);
    ASSERT_TRUE(m_bitmap);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 254, 254})); // black taken as no ink

    // With two channels the load still succeeds and leaves a picture, but a white one.
    PsdTestFile two = Flat(7, 8, {0, 0});
    two.compression = 1;
    ASSERT_EQ(Load(two.Bytes()), 0);
    ASSERT_TRUE(m_bitmap);
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{255, 255, 255}));

    // The same three channels stored raw: the load returns 0 and there is no picture at all, so a
    // caller has to test the pointer as well as the code.
    three.compression = 0;
    EXPECT_EQ(Load(three.Bytes()), 0);
    EXPECT_FALSE(m_bitmap);
}

TEST_F(PsdReaderTest, ResourceBlocksEndAtTheirPaddedSizeWhateverTheirDecoderRead)
{
    PsdTestFile f = Flat(3, 8, {1, 2, 3});
    // Resolution 300 ppi with four bytes more than its fields, an unknown
    // block of odd size, then the colour count.
    std::string resolution = Be16(300) + std::string("\0\0\0\1", 4) + Be16(1) + Be16(300) +
                             std::string("\0\0\0\1", 4) + Be16(1) + "XXXX";
    // The colour count comes last on purpose of the check: it is found only if the reader steps
    // over the four spare bytes of the resolution block and over the pad byte after "abc".
    // Advancing by what a decoder consumed, or by the unpadded size 3, would land it off the next
    // "8BIM".
    f.resources = PsdTestFile::Resource(1005, resolution) + PsdTestFile::Resource(4000, "abc") +
                  PsdTestFile::Resource(1046, Be16(42));
    // Load() of the fixture is not used here because the device itself is needed for
    // GetColourCount().
    CPSDDevice device;
    ASSERT_EQ(device.Load(Write(f.Bytes())), 0);
    EXPECT_EQ(device.GetColourCount(), 42);
    auto bitmap = device.DetachBitmap();
    ASSERT_TRUE(bitmap);
    // 300 pixels per inch divided by 0.0254 metres per inch is 11811.02, kept as a whole number.
    EXPECT_EQ(bitmap->xPixelsPerMetre, 11811);
    EXPECT_EQ(bitmap->yPixelsPerMetre, 11811);
}

TEST_F(PsdReaderTest, FailureCodes)
{
    // The edits below rely on the header's layout: signature at 0, version at 4, reserved bytes
    // from 6, channel count at 12, height at 14, width at 18, depth at 22, mode at 24. The header
    // is 26 bytes long and the length of the colour data follows it.
    const std::string good = Flat(3, 8, {1, 2, 3}).Bytes();
    auto withCompression = [&](int c) {
        PsdTestFile f = Flat(3, 8, {1, 2, 3});
        f.compression = c;
        return f.Bytes();
    };
    std::string badSignature = good;
    badSignature[0] = 'X';
    std::string version2 = good;
    version2[5] = 2;
    std::string reserved = good;
    reserved[8] = 1;
    PsdTestFile resourcesShort = Flat(3, 8, {1, 2, 3});
    resourcesShort.resources = PsdTestFile::Resource(1046, Be16(1));
    std::string resourcesMismatch = resourcesShort.Bytes();
    // With no colour data, bytes 26 to 29 hold a zero length and bytes 30 to 33 the length of the
    // resources, so this is its lowest byte. The one block takes 12 bytes of header and 2 of data;
    // the section now claims 16 instead of 14.
    resourcesMismatch[26 + 4 + 3] += 2; // section length two bytes too long
    std::string hugeColourData = good;
    hugeColourData.replace(26, 4, "\x7f\xff\xff\xff");
    PsdTestFile oversize = Flat(3, 8, {1, 2, 3});
    oversize.compression = 1;
    std::string oversizeBytes = oversize.Bytes();
    // Height and width lie side by side and are replaced in one go. The explicit length of 8 is
    // needed because the field contains zero bytes, at which a plain C string would end.
    oversizeBytes.replace(14, 8, std::string("\0\0\x75\x30\0\0\x75\x30", 8)); // 30000 x 30000
    PsdTestFile deep = Flat(1, 32, {1});
    PsdTestFile deepRle = Flat(1, 32, {1});
    deepRle.compression = 1;
    PsdTestFile bitmapMode = Flat(0, 8, {1});
    PsdTestFile rgbRle = Flat(3, 8, {1, 2, 3});
    rgbRle.compression = 1;
    // Its image data still describes 2 x 2 pixels; just the size in the header grows, so the
    // reader meets a large picture with hardly any data behind it.
    std::string rleClaimingMuch = rgbRle.Bytes();
    std::string morePixelsThanAPicture = rleClaimingMuch;
    rleClaimingMuch.replace(14, 8, std::string("\0\0\x27\x10\0\0\x27\x10", 8)); // 10000 x 10000
    morePixelsThanAPicture.replace(14, 8, std::string("\0\0\x3e\x80\0\0\x3e\x80", 8)); // 16000 x 16000
    // A header field outside what the format has.
    const auto header = [&](size_t at, int bytes, uint32_t value) {
        // Works on a copy of good, so the cases do not affect one another. For example header(18,
        // 4, 0xFFFFFFFF) sets the width's four bytes to ones, which is -1 when read as a signed
        // number.
        std::string field;
        PsdTestFile::Put(field, value, bytes);
        return std::string(good).replace(at, size_t(bytes), field);
    };

    // The code alone does not tell whether a document is damaged: -9 comes with true for a depth
    // of 12 and with false for 32 bits, and 0 comes with true for cut data and with false for
    // bitmap mode. Both values are therefore part of a case.
    struct Case
    {
        const char* name;
        std::string bytes;
        int code;
        bool damaged;
    };
    // The cuts follow from the size of good: its raw samples take 2 x 2 x 3 = 12 bytes after a
    // 2-byte compression field. Taking off 14 removes the whole image section, taking off 3 leaves
    // 9 of the 12 samples.
    const std::vector<Case> cases = {
        {"empty file", "", -2, true},
        {"not a document", "\x89PNG\r\n\x1a\n0000000000000000000000", -2, true},
        {"bad signature", badSignature, -2, true},
        {"version 2", version2, -2, true},
        {"reserved byte set", reserved, -2, true},
        {"colour data longer than the file", hugeColourData, -3, true},
        {"resources not adding up", resourcesMismatch, -4, true},
        {"no channels", header(12, 2, 0), -6, true},
        {"57 channels", header(12, 2, 57), -6, true},
        {"no rows", header(14, 4, 0), -6, true},
        {"a negative width", header(18, 4, 0xFFFFFFFF), -6, true},
        {"depth 0", header(22, 2, 0), -9, true},
        {"depth 12", header(22, 2, 12), -9, true},
        {"oversize picture", oversizeBytes, -6, false},
        {"32-bit raw", deep.Bytes(), -9, false},
        {"32-bit run-length", deepRle.Bytes(), -9, false},
        {"zip", withCompression(2), -10, false},
        {"zip with prediction", withCompression(3), -11, false},
        {"unknown compression", withCompression(7), -12, false},
        {"cut before the image data", good.substr(0, good.size() - 14), 0, true},
        {"cut inside the image data", good.substr(0, good.size() - 3), 0, true},
        {"bitmap mode is not read", bitmapMode.Bytes(), 0, false},
        {"run-length data far shorter than the picture", rleClaimingMuch, 0, true},
        {"more pixels than the viewer takes", morePixelsThanAPicture, -6, false},
        {"run-length data cut short", rgbRle.Bytes().substr(0, rgbRle.Bytes().size() - 3), 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), c.code);
        // Holds for the cases with code 0 too: the load is not reported as failed, yet it leaves
        // no picture.
        EXPECT_FALSE(m_bitmap);
        EXPECT_EQ(m_damaged, c.damaged);
    }
    // Load() of the fixture writes its file first, so a missing file has to be tried on a device
    // directly. It has a code of its own, -1, unlike an empty file's -2.
    CPSDDevice device;
    EXPECT_EQ(device.Load(m_dir.File("missing.psd")), -1);
}

TEST_F(PsdReaderTest, ConvertWritesAJpegOfTheDocumentsSizeIntoTheTemporaryFolder)
{
    PsdTestFile f = Flat(4, 8, {0, 255, 255, 255});
    f.width = 40;
    f.height = 24;
    // Flat() made planes of 4 samples; after the change of size PsdTestFile reads 40 * 24 of them
    // in each channel, so they are built anew.
    f.planes = PsdTestFile::Flat({0, 255, 255, 255}, 40 * 24);
    f.compression = 1;
    wxString jpeg;
    ASSERT_TRUE(ConvertPsdToJpeg(Write(f.Bytes()), jpeg));
    EXPECT_EQ(wxFileName(jpeg).GetPath(), m_temp.Path());
    EXPECT_TRUE(wxFileName(jpeg).GetFullName().StartsWith("CL"));
    // Decoding the file proves more than its presence, since the conversion leaves a file under
    // the temporary name when it fails as well.
    const JpegInfo info = ReadTestJpeg(jpeg.ToStdString());
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 24);
    EXPECT_EQ(info.components, 3);
    // Full cyan gives red 0 and green 253, as in the table of colour modes. JPEG is lossy, hence
    // the tolerance of 4.
    EXPECT_NEAR(info.pixels[0], 0, 4);
    EXPECT_NEAR(info.pixels[1], 253, 4);
}

TEST_F(PsdReaderTest, ConvertFailuresKeepTheEmptyTemporaryNameAndLogOnlyAMissingPicture)
{
    CPathMap::SetTable({{"C:\\logs", m_dir.Path()}});
    // A writer left from an earlier test would still point at that test's folder, so it is dropped
    // before one is made for this folder.
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\logs");
    // GetPath() gives the Windows spelling, which the path map turns into the file the test can
    // open.
    const wxString logFile = LocalPathOf(CLogWriter::Get()->GetPath());

    PsdTestFile zip = Flat(3, 8, {1, 2, 3});
    zip.compression = 2;
    wxString jpeg;
    // A compression that is not read makes the load return an error code. The conversion fails
    // without a log entry, although the temporary name has already been handed out and its file
    // exists.
    EXPECT_FALSE(ConvertPsdToJpeg(Write(zip.Bytes(), "zip.psd"), jpeg));
    EXPECT_TRUE(wxFileName::FileExists(jpeg));
    EXPECT_EQ(ReadFileBytes(logFile), "");

    const std::string good = Flat(3, 8, {1, 2, 3}).Bytes();
    // Three samples short, the document loads with code 0 but without a picture. This is the
    // failure that is logged, and the file under the temporary name stays at 0 bytes, so its
    // existence says nothing about success.
    EXPECT_FALSE(ConvertPsdToJpeg(Write(good.substr(0, good.size() - 3), "short.psd"), jpeg));
    EXPECT_TRUE(wxFileName::FileExists(jpeg));
    EXPECT_EQ(wxFileName::GetSize(jpeg), 0u);
    const std::string log = ReadFileBytes(logFile);
    EXPECT_NE(log.find("Extracting Image is NOT OK"), std::string::npos);
    EXPECT_NE(log.find("PSD TRACE: conversion"), std::string::npos);

    // The writer goes before the mapping its path depends on.
    CLogWriter::Reset();
    CPathMap::SetTable({});
}

// A document too large to draw is refused by its header, before its data is
// read, and the conversion says so as the other readers do; a picture's data
// past the reader's bound is told by its size too. Other failures say nothing.
TEST_F(PsdReaderTest, APictureTooLargeIsRefusedSayingItsSize)
{
    // A document of 2 x 2 pixels whose header declares another size.
    const auto header = [](int mode, int depth, int channels, int width, int height) {
        // Four samples a channel are written whatever size is declared, so a picture of hundreds
        // of millions of pixels costs a few bytes on disk. The size is put in afterwards, height
        // before width as the header has them.
        PsdTestFile f;
        f.mode = mode;
        f.depth = depth;
        f.planes.assign(size_t(channels), std::vector<uint16_t>(4, 0));
        std::string bytes = f.Bytes();
        std::string size;
        PsdTestFile::Put(size, uint32_t(height), 4);
        PsdTestFile::Put(size, uint32_t(width), 4);
        return bytes.replace(14, 8, size);
    };
    PsdTestFile zip = Flat(3, 8, {1, 2, 3});
    zip.compression = 2;
    // The megabytes in the messages are units of 1048576 bytes, rounded down. For 10000 x 10000 in
    // 16-bit CMYK, the four drawn channels take 800000000 bytes and the picture 300000000,
    // together 1049 MB; the fifth channel is not counted. For 9000 x 9000 it is 648000000 +
    // 243000000 bytes, or 849 MB.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* says;  // the start of the line; "" none
    } cases[] = {
        {"a side too long", header(3, 8, 3, 30001, 10), "The picture is 30001 x 10 pixels (300010 in all)"},
        {"too many pixels", header(3, 8, 3, 20000, 20000), "The picture is 20000 x 20000 pixels (400000000 in all)"},
        {"data past the bound", header(4, 16, 5, 10000, 10000),
         "The picture's data is 1049 MB, more than a picture may take (768 MB)."},
        // 648 MB of samples and the 243 MB picture drawn from them are held
        // together.
        {"samples and picture past the bound", header(4, 16, 4, 9000, 9000),
         "The picture's data is 849 MB, more than a picture may take (768 MB)."},
        {"a compression not read", zip.Bytes(), ""},
        {"cut short", Flat(3, 8, {1, 2, 3}).Bytes().substr(0, 40), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxString jpeg, tooLarge;
        bool damaged = false;
        EXPECT_FALSE(ConvertPsdToJpeg(Write(c.bytes), jpeg, &damaged, &tooLarge));
        EXPECT_TRUE(tooLarge.StartsWith(c.says)) << tooLarge;
        // StartsWith("") is true of whatever text there is, so the cases without a message need
        // this second check that nothing was said.
        EXPECT_EQ(tooLarge.empty(), !*c.says) << tooLarge;
        // The 40 bytes kept are the header, three empty sections and the compression field, with
        // no sample after them. The expectation goes by the case's name, so renaming that case
        // means changing this line too.
        EXPECT_EQ(damaged, wxString(c.what) == "cut short");
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A 12 MB document of 56 channels packs 770 MB of samples: the reader keeps
// only the three it draws, well within its bound, where holding every
// channel took twice that.
TEST_F(PsdReaderTest, ADocumentOfManyChannelsIsDrawnWithinTheBound)
{
    // The width is a multiple of 128, the longest run PackBits can express, so a row packs into 29
    // runs of 2 bytes. Unpacked, 3712 x 3700 x 56 samples are about 769 million bytes. PsdTestFile
    // would hold them as 16-bit values, twice that, so the document is put together by hand from
    // one packed row per channel.
    const int width = 29 * 128, height = 3700, channels = 56;
    std::string bytes = "8BPS";
    PsdTestFile::Put(bytes, 1, 2);
    bytes += std::string(6, '\0');
    PsdTestFile::Put(bytes, channels, 2);
    PsdTestFile::Put(bytes, height, 4);
    PsdTestFile::Put(bytes, width, 4);
    PsdTestFile::Put(bytes, 8, 2);
    PsdTestFile::Put(bytes, 3, 2);   // RGB
    bytes += std::string(12, '\0'); // no colour data, resources or layers
    PsdTestFile::Put(bytes, 1, 2);   // run-length encoded
    const int rowBytes = width / 128 * 2;
    // The packed lengths of the rows of all channels, 58 bytes apiece, come as one table ahead of
    // the data.
    for (int i = 0; i < channels * height; ++i)
        PsdTestFile::Put(bytes, rowBytes, 2);
    bytes.reserve(bytes.size() + size_t(channels) * height * rowBytes);
    for (int c = 0; c < channels; ++c)
    {
        std::string row;
        // A length byte of 129 stands for 257 - 129 = 128 repeats of the byte after it. The three
        // colour channels get 10, 20 and 30, the others 99. The braces make a string of these two
        // characters; parentheses would ask for a count and a fill character.
        for (int run = 0; run < width / 128; ++run)
            row += std::string{char(129), char(c < 3 ? 10 * (c + 1) : 99)};
        for (int y = 0; y < height; ++y)
            bytes += row;
    }
    const wxString path = Write(bytes);

    // Executed by EXPECT_EXIT in a child process, so the memory limit does not reach the other
    // tests. The exit codes tell the steps apart: 10 for setting the limit, 11 for the load, 12
    // for the picture's size, 13 for its colours.
    const auto run = [&] {
        // The cap sits the reader's bound above what the process holds now.
        unsigned long long kb = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                kb = std::strtoull(line.c_str() + 7, nullptr, 10);
        // VmSize is given in kilobytes, hence the factor 1024. Another 16 MB are added for what
        // the load needs besides samples and picture. Holding all 56 channels and the picture
        // would go past this cap, and the child would not reach exit code 0.
        const rlim_t cap = static_cast<rlim_t>(kb) * 1024 + static_cast<rlim_t>(CPSDDevice::kMaxImageBytes) +
                           (rlim_t(16) << 20);
        const rlimit limit{cap, cap};
        if (kb == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            std::_Exit(10);
        CPSDDevice device;
        if (device.Load(path) != 0)
            std::_Exit(11);
        std::unique_ptr<CPsdBitmap> bitmap = device.DetachBitmap();
        if (!bitmap || bitmap->width != width || bitmap->height != height)
            std::_Exit(12);
        // Start of the last pixel. Checking it next to the first one shows that the rows were
        // decoded to the end.
        const size_t last = bitmap->rgb.size() - 3;
        for (size_t at : {size_t(0), last})
            if (bitmap->rgb[at] != 10 || bitmap->rgb[at + 1] != 20 || bitmap->rgb[at + 2] != 30)
                std::_Exit(13);
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(PsdReaderTest, ColourContentFromTheHeader)
{
    const std::string rgb = Flat(3, 8, {1, 2, 3}).Bytes();
    std::string version2 = rgb;
    version2[5] = 2;
    struct Case
    {
        std::string bytes;
        int code;
    };
    // Grey gives 2, RGB 3, CMYK 4 and Lab 0, so the result is not a channel count. Another version
    // or another kind of file gives -2.
    const std::vector<Case> cases = {
        {Flat(1, 8, {1}).Bytes(), 2}, {rgb, 3},        {Flat(4, 8, {1, 2, 3, 4}).Bytes(), 4},
        {Flat(9, 8, {1, 2, 3}).Bytes(), 0}, {version2, -2}, {"\x89PNG\r\n\x1a\n", -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPsdColorContent(Write(c.bytes)), c.code);
    // A missing file gives the same -2 as a file that is no document, while CPSDDevice::Load()
    // tells the two apart.
    EXPECT_EQ(GetPsdColorContent(m_dir.File("missing.psd")), -2);
}

TEST_F(PsdReaderTest, DamagedDocumentsNeverCrashOrOverreach)
{
    PsdTestFile indexed = Flat(2, 8, {5});
    indexed.colourModeData = Palette();
    indexed.resources = PsdTestFile::Resource(1046, Be16(6)) + PsdTestFile::Resource(1005, std::string(16, '\1'));
    PsdTestFile cmyk16 = Flat(4, 16, {1, 2, 3, 4});
    cmyk16.compression = 1;
    PsdTestFile lab = Flat(9, 8, {1, 2, 3, 4});
    PsdTestFile rgbRle = Flat(3, 8, {7, 8, 9});
    rgbRle.compression = 1;
    // The seeds cover different decoding paths: raw and run-length data, 8 and 16 bits, a palette
    // with resources, and Lab with an extra channel. Starting from valid documents lets many edits
    // get past the signature check.
    const std::vector<std::string> seeds = {Flat(3, 8, {1, 2, 3}).Bytes(), indexed.Bytes(), cmyk16.Bytes(),
                                            lab.Bytes(), rgbRle.Bytes()};
    const std::set<int> codes = {0, -1, -2, -3, -4, -6, -9, -10, -11, -12};

    // A fixed seed makes round i the same on each run. The sequence of mt19937 is laid down by the
    // standard, and the plain remainders keep it free of the library's distributions, whose
    // results may differ between implementations.
    std::mt19937 random(20260105);
    for (int i = 0; i < 3000; ++i)
    {
        std::string bytes = seeds[random() % seeds.size()];
        const int edits = 1 + int(random() % 6);
        for (int e = 0; e < edits; ++e)
        {
            const size_t at = random() % bytes.size();
            // Two of the edits overwrite a byte, one cuts the document at that place, and one
            // inserts a byte, which shifts the sections behind it against their lengths.
            switch (random() % 4)
            {
            case 0: bytes[at] = char(random()); break;
            case 1: bytes[at] = char(0xFF); break;
            case 2: bytes.resize(at); break;
            default: bytes.insert(at, 1, char(random())); break;
            }
            // A cut at 0 leaves nothing to edit, and the next round would take a remainder by a
            // size of zero.
            if (bytes.empty())
                break;
        }
        SCOPED_TRACE(i);
        const int rc = Load(bytes);
        ASSERT_TRUE(codes.count(rc)) << rc;
        if (m_bitmap)
        {
            // The buffer must match the size reported next to it, because Pixel() and other users
            // compute offsets from the width alone. The product is formed in size_t so that a
            // large picture does not overflow int.
            ASSERT_EQ(m_bitmap->rgb.size(), size_t(m_bitmap->width) * m_bitmap->height * 3);
        }
        // Reads the document Load() has just written, which relies on the default name in Write().
        const int content = GetPsdColorContent(m_dir.File("doc.psd"));
        ASSERT_TRUE(content == -2 || content == 0 || content == 2 || content == 3 || content == 4);
    }
}
