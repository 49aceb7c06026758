#pragma once
// The bytes of a DOS EPS file: its 30-byte header, the PostScript, then the
// TIFF preview it carries, where the header says they lie.
#include <cstdint>
#include <string>

/// `tiffLength`: the preview's length as the header states it (by default
/// that of `tiff`), so that a test may declare a preview the file's end or a
/// hole of a sparse file holds.
inline std::string DosEpsFile(const std::string& postscript, const std::string& tiff,
                              int64_t tiffLength = -1)
{
    std::string header(30, '\0');
    const unsigned char magic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
    for (int i = 0; i < 4; ++i)
        header[i] = static_cast<char>(magic[i]);
    const auto put = [&header](size_t at, uint64_t value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(4, 30);
    put(8, postscript.size());
    put(20, 30 + postscript.size());
    put(24, tiffLength < 0 ? tiff.size() : uint64_t(tiffLength));
    header[28] = header[29] = '\xFF';
    return header + postscript + tiff;
}
