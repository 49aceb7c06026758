/*
 * Builds small DOS EPS files in memory, writes them to a temporary folder and checks what
 * ExtractEpsTiffPreview gives back. DosEps describes its preview truthfully unless a test passes
 * another offset or length, so a bad header needs only one or two changed arguments.
 */
#include "Common/Graphics/EpsPreview.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cstdint>
#include <string>

namespace
{
// Overwrites four bytes in place, lowest first (30 becomes 1E 00 00 00); the string must already
// reach at + 4, as it is not grown.
void PutLittleEndian(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

/// A DOS EPS: the 30-byte header, the PostScript, then `preview`; the header
/// names the preview at `offset` with `length` (by default where it lies).
std::string DosEps(const std::string& preview, int64_t offset = -1, int64_t length = -1)
{
    const std::string postscript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n";
    std::string bytes(30, '\0');
    bytes[0] = static_cast<char>(0xC5);
    bytes[1] = static_cast<char>(0xD0);
    bytes[2] = static_cast<char>(0xD3);
    bytes[3] = static_cast<char>(0xC6);
    PutLittleEndian(bytes, 4, 30);
    PutLittleEndian(bytes, 8, static_cast<uint32_t>(postscript.size()));
    const size_t at = 30 + postscript.size();
    // A negative argument means the true value; the 64-bit parameters let 0xFFFFFFF0 stay positive
    // and reach the header unchanged.
    PutLittleEndian(bytes, 20, static_cast<uint32_t>(offset < 0 ? at : offset));
    PutLittleEndian(bytes, 24, static_cast<uint32_t>(length < 0 ? preview.size() : length));
    return bytes + postscript + preview;
}
}  // namespace

TEST(EpsPreviewTest, TheTiffSectionIsWrittenToATemporaryFile)
{
    TempDir dir;
    // The explicit length keeps the bytes after the NUL, which would otherwise end the literal at
    // "II*".
    const std::string tiff("II*\0tiff-bytes\xFF\x01", 16);
    ASSERT_TRUE(WriteFileBytes(dir.File("a.eps"), DosEps(tiff)));
    wxString path;
    ASSERT_TRUE(ExtractEpsTiffPreview(dir.File("a.eps"), path));
    EXPECT_EQ(ReadFileBytes(path), tiff);
    wxRemoveFile(path);
}

TEST(EpsPreviewTest, SectionsOutsideTheFileAndOtherFilesGiveNothing)
{
    const std::string tiff = "II*-tiff";
    const size_t end = DosEps(tiff).size();
    // In the wrapping case 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would seem to lie inside
    // the 96-byte file.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain PostScript", "%!PS-Adobe-3.0 EPSF-3.0\n" + std::string(40, ' ')},
        {"header cut short", DosEps(tiff).substr(0, 29)},
        {"no preview", DosEps("", -1, 0)},
        {"length one past the end", DosEps(tiff, -1, static_cast<int64_t>(tiff.size()) + 1)},
        {"offset past the end", DosEps(tiff, static_cast<int64_t>(end) + 10, 4)},
        {"offset and length that wrap in 32 bits", DosEps(tiff, 0xFFFFFFF0LL, 0x20)},
        {"empty file", ""},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(dir.File("b.eps"), c.bytes));
        // A preset value shows that a failed call leaves the caller's path alone.
        wxString path = "untouched";
        EXPECT_FALSE(ExtractEpsTiffPreview(dir.File("b.eps"), path));
        EXPECT_EQ(path, "untouched");
    }
    wxString path;
    EXPECT_FALSE(ExtractEpsTiffPreview(dir.File("missing.eps"), path));
}
