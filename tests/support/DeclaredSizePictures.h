#pragma once
// Small, whole PNG and JPEG files whose headers declare a size of the
// test's choosing: a picture too large to be decoded without gigabytes
// being written. The data is that of an 8 x 8 picture; what reads the
// header first never comes to it.
#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace declared_size
{
inline std::string Be32(uint32_t v)
{
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string Chunk(const char* type, const std::string& data)
{
    const std::string body = std::string(type, 4) + data;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return Be32(uint32_t(data.size())) + body + Be32(uint32_t(crc));
}
}  // namespace declared_size

/// A grey PNG whose header chunk declares width x height, over the data of
/// eight rows of eight.
inline std::string DeclaredSizePng(uint32_t width, uint32_t height)
{
    using namespace declared_size;
    const std::string rows(8 * 9, '\0');  // filter byte and 8 samples a row
    uLongf packedLength = compressBound(uLong(rows.size()));
    std::string packed(packedLength, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedLength, reinterpret_cast<const Bytef*>(rows.data()),
                 uLong(rows.size())) != Z_OK)
        return std::string();
    packed.resize(packedLength);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR", Be32(width) + Be32(height) + std::string("\x08\x00\x00\x00\x00", 5)) +
           Chunk("IDAT", packed) + Chunk("IEND", "");
}

/// A baseline RGB JPEG of 8 x 8 whose frame header declares width x height.
inline std::string DeclaredSizeJpeg(uint16_t width, uint16_t height)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&c, &out, &length);
    c.image_width = 8;
    c.image_height = 8;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(8 * 3, 180);
    while (c.next_scanline < c.image_height)
    {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string jpeg(reinterpret_cast<const char*>(out), length);
    std::free(out);
    const size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos)
        return std::string();
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg;
}

/// A grey LZW TIFF declaring width x height whose directory follows
/// `dataBytes` of strip data, as many writers put it: past any head a reader
/// might take for the whole header.
inline std::string DeclaredSizeTiffDirectoryAtEnd(uint32_t width, uint32_t height, uint32_t dataBytes)
{
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        const std::string field = type == 3 ? le16(uint16_t(value)) + le16(0) : le32(value);
        return le16(tag) + le16(type) + le32(1) + field;
    };
    std::string tiff = "II" + le16(42) + le32(8 + dataBytes);
    tiff.append(dataBytes, '\0');
    tiff += le16(8) + entry(256, 4, width) + entry(257, 4, height) + entry(258, 3, 8) + entry(259, 3, 5) +
            entry(262, 3, 1) + entry(273, 4, 8) + entry(278, 4, height) + entry(279, 4, dataBytes) + le32(0);
    return tiff;
}
