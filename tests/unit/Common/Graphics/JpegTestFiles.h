#pragma once
// Writes and reads small JPEG files for the tests through libjpeg.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

struct JpegInfo
{
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<unsigned char> pixels; // decoded, components per pixel
};

/// Writes a JPEG whose every pixel gets `sample` (components values).
inline bool WriteTestJpeg(const std::string& path, int width, int height, J_COLOR_SPACE space,
                          const std::vector<unsigned char>& sample, int quality = 95, bool progressive = false)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = int(sample.size());
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), sample.begin(), sample.end());
    while (c.next_scanline < c.image_height)
    {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}

/// The bytes of a progressive JPEG with its second scan (a few bytes over a
/// plain picture) repeated `copies` times more: each is one more pass of its
/// reader over the whole picture.
inline std::string WithRepeatedScan(const std::string& jpeg, int copies)
{
    auto at = [&](size_t i) { return (unsigned char)jpeg[i]; };
    std::vector<size_t> scans;
    for (size_t i = 2; i + 3 < jpeg.size();)
    {
        if (at(i) != 0xFF || at(i + 1) == 0xD9)
            break;
        if (at(i + 1) != 0xDA)
        {
            i += 2 + (size_t(at(i + 2)) << 8 | at(i + 3));
            continue;
        }
        scans.push_back(i);
        i += 2 + (size_t(at(i + 2)) << 8 | at(i + 3));
        while (i + 1 < jpeg.size() && !(at(i) == 0xFF && at(i + 1) != 0 && (at(i + 1) < 0xD0 || at(i + 1) > 0xD7)))
            ++i;
    }
    if (scans.size() < 3)
        return std::string();
    std::string bytes = jpeg.substr(0, scans[2]);
    for (int k = 0; k < copies; ++k)
        bytes += jpeg.substr(scans[1], scans[2] - scans[1]);
    return bytes + jpeg.substr(scans[2]);
}

/// Decodes a JPEG made by the code under test (expected to be valid).
inline JpegInfo ReadTestJpeg(const std::string& path)
{
    JpegInfo info;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return info;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size < 4)
    {
        std::fclose(f);
        return info;
    }
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    info.width = int(d.output_width);
    info.height = int(d.output_height);
    info.components = d.output_components;
    info.pixels.resize(size_t(info.width) * info.height * info.components);
    while (d.output_scanline < d.output_height)
    {
        JSAMPROW r = info.pixels.data() + size_t(d.output_scanline) * info.width * info.components;
        jpeg_read_scanlines(&d, &r, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    info.ok = true;
    return info;
}
