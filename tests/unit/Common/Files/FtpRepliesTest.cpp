// What the job jackets' download reads of an FTP server's replies: numbers
// are read whole or not at all, never wrapped past their range.
#include "Common/Files/FtpReplies.h"

#include <gtest/gtest.h>

TEST(FtpReplies, NumbersAreReadWholeOrRefused)
{
    const std::pair<const char*, int> codes[] = {
        {"226 Transfer complete", 226}, {"150-Opening", 150}, {"226", 226}, {"22", -1}, {"2x6 no", -1}, {"", -1},
        {"-26 no", -1}, {"2131048576", -1}, {"226Transfer complete", -1},
    };
    for (const auto& [line, code] : codes)
        EXPECT_EQ(FtpReplyCode(line), code) << line;

    const std::pair<const char*, int> ports[] = {
        {"227 Entering Passive Mode (127,0,0,1,195,80)", 195 * 256 + 80},
        {"227 =127,0,0,1,0,21", 21},
        {"227 Entering Passive Mode (127,0,0,1,256,80)", -1},
        {"227 Entering Passive Mode (127,0,0,1,4294967491,80)", -1},
        {"227 Entering Passive Mode (127,0,0,1,99999999999999999999,80)", -1},
        {"227 Entering Passive Mode (127,0,0,1,195)", -1},
        {"227 Entering Passive Mode (127,0,0,1,-1,80)", -1},
        {"227 Entering Passive Mode (127,0,0,1,195.5,80)", -1},
        {"227 Entering Passive Mode (127,0,0,1,195,80x)", -1},
        {"227", -1},
    };
    for (const auto& [reply, port] : ports)
    {
        uint16_t read = 0;
        EXPECT_EQ(FtpPassivePort(reply, read), port >= 0) << reply;
        if (port >= 0)
        {
            EXPECT_EQ(read, port) << reply;
        }
    }

    const std::pair<const char*, long long> sizes[] = {
        {"213 1048576", 1048576},
        {"213 9223372036854775807", 9223372036854775807LL},
        {"213 9223372036854775808", -1},
        {"213 -5", -1},
        {"213 1048576 ", 1048576},
        {"213 ", -1},
        {"213", -1},
        // A number is read whole or not at all.
        {"213 1e6", -1},
        {"213 12 34", -1},
        {"2131048576", -1},
        {"213 0x10", -1},
        {"213 +5", -1},
        {"213 12.5", -1},
        {"550 12", -1},
    };
    for (const auto& [reply, size] : sizes)
        EXPECT_EQ(FtpReplySize(reply), size) << reply;

    EXPECT_EQ(FtpListingLines("a.zip\r\nb.zip\n\rc.zip\rd.zip"),
              (std::vector<std::string>{"a.zip", "b.zip", "c.zip", "d.zip"}));
}
