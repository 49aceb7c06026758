// A web body's codings are undone the same whatever pieces the network cut
// it into: every coding read here, whole, cut short, followed by bytes that
// are no part of it, or coded twice, fed in pieces of every size.
#include "Common/Files/WebBodyDecoder.h"
#include "tests/support/Deflated.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Decoded
{
    bool fed = true;
    bool whole = false;
    std::string file;
    bool operator==(const Decoded& other) const
    {
        return fed == other.fed && whole == other.whole && file == other.file;
    }
};

// The body fed in pieces of `piece` bytes (0: one piece).
Decoded Decode(const std::string& codings, const std::string& body, size_t piece, uint64_t most = UINT64_MAX)
{
    CBodyDecoder decoder(most);
    Decoded out;
    if (!decoder.Start(codings))
    {
        out.fed = false;
        return out;
    }
    const size_t step = piece ? piece : body.size() + 1;
    for (size_t at = 0; at < body.size() && out.fed; at += step)
        out.fed = decoder.Feed(body.data() + at, std::min(step, body.size() - at), [&](const char* bytes, size_t n) {
            out.file.append(bytes, n);
            return true;
        });
    out.whole = decoder.Whole();
    return out;
}
}  // namespace

TEST(WebBodyDecoderTest, ABodyDecodesTheSameInPiecesOfEverySize)
{
    std::string art = "%PDF-1.4 artwork\n";
    for (int i = 0; i < 40; ++i)
        art += "line " + std::to_string(i * 7919 % 1000) + " of the artwork\n";
    const std::string gzip = Deflated(art, 15 + 16), zlib = Deflated(art, 15), raw = Deflated(art, -15);
    const std::string cut = gzip.substr(0, gzip.size() / 2);
    struct Case
    {
        const char* name;
        std::string codings;
        std::string body;
        Decoded expected;
    } cases[] = {
        {"not coded", "", art, {true, true, art}},
        {"identity", "identity", art, {true, true, art}},
        {"gzip", "gzip", gzip, {true, true, art}},
        {"x-gzip in capitals", " X-GZIP ", gzip, {true, true, art}},
        {"deflate with its zlib header", "deflate", zlib, {true, true, art}},
        {"raw deflate", "deflate", raw, {true, true, art}},
        {"two gzip members", "gzip", gzip + gzip, {true, true, art + art}},
        {"a member and bytes that begin none", "gzip", gzip + "trailing junk", {true, true, art}},
        {"deflate and bytes after its end", "deflate", zlib + "\x1f\x8b junk", {true, true, art}},
        {"gzip cut short", "gzip", cut, {true, false, ""}},
        {"gzip coded twice", "gzip, gzip", Deflated(gzip, 15 + 16), {true, true, art}},
        {"deflate then gzip", "deflate,gzip", Deflated(raw, 15 + 16), {true, true, art}},
        {"gzip then raw deflate", "gzip, deflate", Deflated(gzip, -15), {true, true, art}},
        {"not gzip at all", "gzip", art, {false, false, ""}},
        {"a coding not read here", "br", art, {false, false, ""}},
        {"too many codings", "gzip, gzip, gzip, gzip, gzip", gzip, {false, false, ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Decoded whole = Decode(c.codings, c.body, 0);
        EXPECT_EQ(whole.fed, c.expected.fed);
        EXPECT_EQ(whole.whole, c.expected.whole);
        // A stream cut short gives what it holds, and is not whole.
        if (c.expected.whole)
        {
            EXPECT_TRUE(whole.file == c.expected.file) << whole.file.size() << " bytes";
        }
        for (size_t piece = 1; piece <= c.body.size(); ++piece)
            ASSERT_TRUE(Decode(c.codings, c.body, piece) == whole) << "in pieces of " << piece;
    }
}

// Each coding's output is held to the bound, so a stream coded twice cannot
// make the outer one unbounded either.
TEST(WebBodyDecoderTest, EachCodingIsHeldToTheBound)
{
    const std::string zeros(1 << 20, '\0');
    const std::string twice = Deflated(Deflated(zeros, 15 + 16), 15 + 16);
    for (const size_t piece : {size_t(0), size_t(7)})
    {
        CBodyDecoder decoder(4096);
        ASSERT_TRUE(decoder.Start("gzip, gzip"));
        bool fed = true;
        const size_t step = piece ? piece : twice.size();
        uint64_t got = 0;
        for (size_t at = 0; at < twice.size() && fed; at += step)
            fed = decoder.Feed(twice.data() + at, std::min(step, twice.size() - at), [&](const char*, size_t n) {
                got += n;
                return true;
            });
        EXPECT_FALSE(fed);
        EXPECT_TRUE(decoder.TooLarge());
        EXPECT_LE(got, 4096u);
    }
}
