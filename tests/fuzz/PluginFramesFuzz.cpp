// The frames a plug-in's socket carries: calls and replies read one after
// another until the stream ends or breaks, each the bytes it was read from.
#include "platform/PluginConnector.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A socket whose peer sent `bytes` and closed; -1 when none could be made.
int SentAndClosed(const std::string& bytes)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return -1;
    const int buffer = 1 << 20;
    ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    ::setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    const bool sent = PluginFrame::WriteAll(ends[1], bytes);
    ::close(ends[1]);
    if (!sent)
    {
        ::close(ends[0]);
        return -1;
    }
    return ends[0];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What one socket buffer holds: the reader's bounds are its own.
    const std::string text = FuzzText(data, std::min<size_t>(size, 128 * 1024));
    if (const int fd = SentAndClosed(text); fd >= 0)
    {
        size_t at = 0;
        int32_t kind = 0;
        std::string xml;
        while (PluginFrame::ReadCall(fd, kind, xml))
        {
            const std::string frame = PluginFrame::EncodeCall(kind, xml);
            if (text.compare(at, frame.size(), frame) != 0)
                __builtin_trap();
            at += frame.size();
        }
        ::close(fd);
    }
    if (const int fd = SentAndClosed(text); fd >= 0)
    {
        size_t at = 0;
        int32_t status = 0, result = 0;
        while (PluginFrame::ReadReply(fd, status, result))
        {
            const std::string reply = PluginFrame::EncodeReply(status, result);
            if (text.compare(at, reply.size(), reply) != 0)
                __builtin_trap();
            at += reply.size();
        }
        ::close(fd);
    }
    return 0;
}
