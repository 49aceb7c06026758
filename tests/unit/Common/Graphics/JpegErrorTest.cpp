#include "Common/Graphics/CJpegCodec.h"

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
