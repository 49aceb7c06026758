// A web answer's body decoder and the file name a web address gives. The
// first byte picks the codings, the second the size of the pieces the rest
// is fed in: the file decoded must not depend on the pieces.
#include "Common/Files/WebBodyDecoder.h"
#include "Common/Files/WebDownload.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <string>

namespace
{
struct Decoded
{
    bool fed = true;
    bool whole = false;
    std::string file;
};

Decoded Decode(const char* codings, const std::string& body, size_t piece)
{
    // A bound well past any input a fuzzer makes, and low enough for a bomb.
    CBodyDecoder decoder(4 << 20);
    Decoded out;
    out.fed = decoder.Start(codings);
    for (size_t at = 0; out.fed && at < body.size(); at += piece)
        out.fed = decoder.Feed(body.data() + at, std::min(piece, body.size() - at), [&](const char* bytes, size_t n) {
            out.file.append(bytes, n);
            return true;
        });
    out.whole = decoder.Whole();
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    WebAddressFileName(wxString::FromUTF8(text.data(), text.size()));
    if (size < 2)
        return 0;
    static const char* const kCodings[] = {"gzip", "deflate", "gzip, gzip", "deflate, gzip", "identity", "x-gzip"};
    const char* codings = kCodings[data[0] % (sizeof kCodings / sizeof *kCodings)];
    const size_t piece = size_t(data[1]) + 1;
    const std::string body = text.substr(2);
    const Decoded whole = Decode(codings, body, body.size() + 1);
    const Decoded pieces = Decode(codings, body, piece);
    if (whole.fed != pieces.fed || (whole.fed && (whole.whole != pieces.whole || whole.file != pieces.file)))
        __builtin_trap();
    return 0;
}
