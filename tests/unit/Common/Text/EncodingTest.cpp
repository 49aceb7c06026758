#include "Common/Text/CUtils.h"
#include "Common/Files/ShareFiles.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <wx/base64.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::string Hex(const unsigned char* p, size_t n)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i)
    {
        if (i)
            s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::vector<unsigned char> Utf16Le(std::initializer_list<uint16_t> units)
{
    std::vector<unsigned char> bytes;
    for (uint16_t u : units)
    {
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    return bytes;
}
}

TEST(FileCrc32, MatchesTheStandardCheckValueAndLargeFiles)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("check.txt"), "123456789"));
    EXPECT_EQ(ComputeFileCrc32(dir.File("check.txt")), 0xCBF43926u);

    // Several read blocks and a partial last one; zlib is the reference.
    std::string big(25037, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 7919u) >> 3);
    ASSERT_TRUE(WriteFileBytes(dir.File("big.bin"), big));
    const uLong expected = crc32(0L, reinterpret_cast<const Bytef*>(big.data()), static_cast<uInt>(big.size()));
    EXPECT_EQ(ComputeFileCrc32(dir.File("big.bin")), static_cast<uint32_t>(expected));

    // A share path is no name here: a share's file comes as the name of the
    // file held open for it, or as a copy of the program's own.
    CPathMap::SetTable({{"S:\\Comp", dir.Path()}});
    EXPECT_EQ(ComputeFileCrc32("S:\\Comp\\check.txt"), std::nullopt);
    EXPECT_EQ(ComputeFileCrc32(CShareFileReader("S:\\Comp\\check.txt").Name()), 0xCBF43926u);
    CPathMap::SetTable({});
}

// An empty file has the checksum 0; a file that could not be read (a
// folder, which opens and then fails to read, one gone, no name) has none.
TEST(FileCrc32, AnEmptyFileIsZeroAndAnUnreadableOneHasNone)
{
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("empty"), ""));
    EXPECT_EQ(ComputeFileCrc32(dir.File("empty")), std::optional<uint32_t>(0u));
    EXPECT_EQ(ComputeFileCrc32(dir.File("missing")), std::nullopt);
    EXPECT_EQ(ComputeFileCrc32(dir.Path()), std::nullopt);
    EXPECT_EQ(ComputeFileCrc32(""), std::nullopt);
}

TEST(Base64, DecodesTheRfc4648Vectors)
{
    struct Case { const char* text; const char* bytes; };
    const Case cases[] = {
        {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"}, {"+/+/", "\xfb\xff\xbf"},
    };
    for (const Case& c : cases)
    {
        unsigned char* out = nullptr;
        const size_t n = Base64Decode(c.text, &out);
        ASSERT_NE(out, nullptr) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.bytes) << c.text;
        EXPECT_EQ(out[n], 0) << "zero byte after the data of " << c.text;
        std::free(out);
    }
}

TEST(Base64, EveryLengthAndByteComesBack)
{
    // Lengths 1 to 299 end in each kind of last group; the bytes run through
    // all 256 values.
    std::string bytes;
    for (int k = 0; k < 300; ++k)
    {
        bytes += static_cast<char>(k * 37 + k / 7);
        unsigned char* out = nullptr;
        const size_t n = Base64Decode(wxBase64Encode(bytes.data(), bytes.size()).c_str().AsChar(), &out);
        ASSERT_NE(out, nullptr) << k;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), bytes) << k;
        EXPECT_EQ(out[n], 0) << k;
        std::free(out);
        EXPECT_EQ(Base64DecodeBytes(wxBase64Encode(bytes.data(), bytes.size()).c_str().AsChar()),
                  std::vector<unsigned char>(bytes.begin(), bytes.end()))
            << k;
    }
    EXPECT_TRUE(Base64DecodeBytes("Zm9").empty());
}

TEST(Base64, NothingToDecodeGivesZeroAndNoBuffer)
{
    for (const char* text : {"", "=", "==", "Zm9", "Zg"})
    {
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        EXPECT_EQ(Base64Decode(text, &out), 0u) << '"' << text << '"';
        EXPECT_EQ(out, nullptr) << '"' << text << '"';
    }
}

namespace
{
/// The general rule every decode must agree with: data up to the first "=",
/// whole groups only, characters outside the alphabet skipped.
std::vector<unsigned char> GeneralBase64(const std::string& text)
{
    const size_t n = std::min(text.find('='), text.size());
    size_t pad = 0;
    if (n < text.size())
        pad = n + 1 < text.size() && text[n + 1] == '=' ? 2 : 1;
    const size_t groups = (n + pad) / 4;
    if (groups == 0)
        return {};
    const size_t size = groups * 3 - pad;
    std::vector<unsigned char> out(size + 4);
    const size_t decoded =
        wxBase64Decode(out.data(), out.size(), text.data(), groups * 4, wxBase64DecodeMode_Relaxed);
    if (decoded == wxCONV_FAILED)
        return {};
    out.resize(std::min(decoded, size));
    return out;
}

/// Only the alphabet, then at most two "=", in whole groups.
bool IsPlainBase64(const std::string& text)
{
    const size_t data = text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    const size_t pads = data == std::string::npos ? 0 : text.size() - data;
    return !text.empty() && text.size() % 4 == 0 && pads <= 2 && text.find_first_not_of('=', data) == std::string::npos;
}
}  // namespace

TEST(Base64, AnyTextDecodesAsTheGeneralRuleSays)
{
    // Encoded texts of every length up to 40 characters, each spoiled at every
    // place with characters outside the alphabet, padding in the wrong place,
    // or cut short: the fast decodes must never answer otherwise.
    std::vector<std::string> texts;
    std::string bytes;
    for (int k = 0; k < 28; ++k)
    {
        bytes += static_cast<char>(k * 91 + 5);
        const std::string good(wxBase64Encode(bytes.data(), bytes.size()).c_str().AsChar());
        texts.push_back(good);
        texts.push_back(good + "=");
        texts.push_back(good + "AB==xyz");
        for (size_t at = 0; at < good.size(); ++at)
        {
            texts.push_back(good.substr(0, at));
            for (char bad : {'=', ' ', '\n', '*', '-', '\x80', '\xff'})
            {
                std::string spoiled = good;
                spoiled[at] = bad;
                texts.push_back(spoiled);
            }
        }
    }
    // Every byte value at every place of a text of three blocks of sixteen.
    const std::string ad = "Harbour Bakery: 4 col x 80 mm, cyan!";
    const std::string blocks(wxBase64Encode(ad.data(), ad.size()).c_str().AsChar());
    ASSERT_EQ(blocks.size(), 48u);
    for (size_t at = 0; at < blocks.size(); ++at)
        for (int value = 1; value < 256; ++value)
        {
            std::string spoiled = blocks;
            spoiled[at] = static_cast<char>(value);
            texts.push_back(spoiled);
        }
    for (const char* odd : {"", "=", "==", "===", "====", "A===", "AA==", "AAA=", "AA=A", "Zg==Zg=="})
        texts.push_back(odd);
    for (const std::string& text : texts)
    {
        const std::vector<unsigned char> expected = GeneralBase64(text);
        EXPECT_EQ(Base64DecodeBytes(text.c_str()), expected) << '"' << text << '"';
        unsigned char* out = nullptr;
        const size_t n = Base64Decode(text.c_str(), &out);
        EXPECT_EQ(std::vector<unsigned char>(out, out + n), expected) << '"' << text << '"';
        std::free(out);
        std::vector<unsigned char> plain{1, 2};
        const bool well = Base64DecodeWellFormed(text.c_str(), plain);
        EXPECT_EQ(well, IsPlainBase64(text)) << '"' << text << '"';
        EXPECT_EQ(plain, well ? expected : std::vector<unsigned char>()) << '"' << text << '"';
    }
}

TEST(Utf16ToUtf8, SurrogatesAndAFullOutput)
{
    struct Case { std::vector<unsigned char> src; size_t room; std::string hex; };
    const Case cases[] = {
        {Utf16Le({0xD83D, 0xDE00}), 16, "F0 9F 98 80"},
        {Utf16Le({0xD83D, 0x0041}), 16, "ED A0 BD 41"},  // lone high surrogate
        {Utf16Le({0x0041, 0xD83D}), 16, "41"},           // trailing high surrogate
        {Utf16Le({0xDC00, 0x0042}), 16, "ED B0 80 42"},  // lone low surrogate
        {Utf16Le({0x00E9, 0x20AC}), 2, "C3 A9"},         // no room for the euro sign
        {Utf16Le({0x00E9, 0x20AC}), 5, "C3 A9 E2 82 AC"},
        {{0x41, 0x00, 0x42}, 16, "41"},                  // odd byte count
    };
    for (const Case& c : cases)
    {
        unsigned char out[16] = {};
        const size_t n = ConvertUtf16ToUtf8(c.src.data(), c.src.size(), out, c.room, false);
        EXPECT_EQ(Hex(out, n), c.hex);
    }
    const unsigned char bigEndian[] = {0x20, 0xAC};
    unsigned char out[4];
    EXPECT_EQ(Hex(out, ConvertUtf16ToUtf8(bigEndian, 2, out, 4, true)), "E2 82 AC");
}

TEST(Utf8ToUtf16, StopsAtIllFormedOrCutSequences)
{
    struct Case { std::vector<unsigned char> src; std::vector<uint16_t> units; };
    const Case cases[] = {
        {{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, {0x41, 0xE9, 0x20AC}},
        {{0x41, 0xF0, 0x9F, 0x98, 0x80}, {0x41, 0xD83D, 0xDE00}},
        {{0x41, 0xC0, 0x80, 0x42}, {0x41}},
        {{0x41, 0xED, 0xA0, 0x80, 0x42}, {0x41}},
        {{0x41, 0xF5, 0x80, 0x80, 0x80}, {0x41}},
        {{0x41, 0xE2, 0x82}, {0x41}},
        {{0x80, 0x41}, {}},
    };
    for (const Case& c : cases)
    {
        uint16_t out[8] = {};
        const size_t n = ConvertUtf8ToUtf16(c.src.data(), c.src.size(), out, sizeof out);
        EXPECT_EQ(std::vector<uint16_t>(out, out + n), c.units);
    }
    // A pair that does not fit is not split.
    const unsigned char smile[] = {0x41, 0xF0, 0x9F, 0x98, 0x80};
    uint16_t out[2];
    EXPECT_EQ(ConvertUtf8ToUtf16(smile, sizeof smile, out, sizeof out), 1u);
}

TEST(Utf8Sequence, UnicodeWellFormednessRules)
{
    struct Case { std::vector<unsigned char> bytes; bool legal; };
    const Case cases[] = {
        {{0x7F}, true},  {{0x80}, false}, {{0xC2, 0x80}, true}, {{0xC1, 0xBF}, false},
        {{0xE0, 0xA0, 0x80}, true}, {{0xE0, 0x9F, 0x80}, false}, {{0xED, 0x9F, 0xBF}, true},
        {{0xED, 0xA0, 0x80}, false}, {{0xF0, 0x90, 0x80, 0x80}, true}, {{0xF0, 0x8F, 0x80, 0x80}, false},
        {{0xF4, 0x8F, 0xBF, 0xBF}, true}, {{0xF4, 0x90, 0x80, 0x80}, false}, {{0xF5, 0x80, 0x80, 0x80}, false},
        {{0xC3, 0x41}, false}, {{0xF8, 0x88, 0x80, 0x80, 0x80}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLegalUtf8Sequence(c.bytes.data(), static_cast<int>(c.bytes.size())), c.legal)
            << Hex(c.bytes.data(), c.bytes.size());
}

TEST(TempDirUtf8, TheTempFolderWithItsSeparator)
{
    TempDir dir;
    const wxString folder = dir.Path() + wxString::FromUTF8("/t\xc3\xa9mp");
    CSystemPaths::ReplaceTempFolder(folder);
    char buffer[1024] = {};
    EXPECT_EQ(GetTempDirUtf8(buffer, sizeof buffer), buffer);
    EXPECT_EQ(std::string(buffer), folder.utf8_string() + "/");
    char small[4] = {};
    EXPECT_EQ(GetTempDirUtf8(small, sizeof small), nullptr);
    EXPECT_EQ(GetTempDirUtf8(nullptr, 1024), nullptr);
    CSystemPaths::ReplaceTempFolder("");

    std::string narrow = "old";
    EXPECT_EQ(AssignUtf8Text(wxString::FromUTF8("M\xc3\xbcller \xe2\x82\xac"), narrow), "M\xc3\xbcller \xe2\x82\xac");
}
