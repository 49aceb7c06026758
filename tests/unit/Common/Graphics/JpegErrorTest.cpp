#include "Common/Graphics/CJpegCodec.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"

#include <gtest/gtest.h>

namespace
{
int g_messages = 0;
void CountMessage(j_common_ptr) { ++g_messages; }
}

TEST(JpegErrorExit, ReturnsToTheCallersRecoveryPoint)
{
    jpeg_decompress_struct cinfo;
    KvJpegErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = CountMessage;
    g_messages = 0;
    static const unsigned char notJpeg[] = "this is not a JPEG file at all";
    volatile int recovered = 0;
    if (setjmp(err.setjmpBuffer))
    {
        recovered = 1;
    }
    else
    {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, notJpeg, sizeof notJpeg);
        jpeg_read_header(&cinfo, TRUE);
    }
    jpeg_destroy_decompress(&cinfo);
    EXPECT_EQ(recovered, 1);
    EXPECT_EQ(g_messages, 1);
}

// The whole picture's decoding holds the library to the memory it is given,
// whatever the file asks: a progressive file keeps every coefficient of the
// picture (two bytes each), a baseline one a few rows.
TEST(JpegDecodeWhole, TheLibraryStaysWithinItsMemory)
{
    TempDir dir;
    for (const bool progressive : {false, true})
    {
        SCOPED_TRACE(progressive);
        const std::string path = std::string(dir.File("cmyk.jpg").fn_str());
        ASSERT_TRUE(WriteTestJpeg(path, 1200, 1000, JCS_CMYK, {0, 255, 255, 255}, 90, progressive));
        const std::string bytes = ReadFileBytes(path);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        std::vector<unsigned char> rgb;
        const auto into = [&](int w, int h) {
            rgb.assign(size_t(w) * size_t(h) * 3, 0);
            return rgb.data();
        };
        // 1200 x 1000 x 4 inks x 2 bytes: 9.6 MB of coefficients.
        EXPECT_EQ(DecodeJpegWhole(data, bytes.size(), 4 << 20, into),
                  progressive ? JpegDecoded::OverMemory : JpegDecoded::Whole);
        EXPECT_EQ(DecodeJpegWhole(data, bytes.size(), 16 << 20, into), JpegDecoded::Whole);
        ASSERT_EQ(rgb.size(), 1200u * 1000u * 3u);
        EXPECT_EQ(rgb[0], 0);
    }
}
