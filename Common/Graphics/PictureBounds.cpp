#include "Common/Graphics/PictureBounds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
uint32_t Be16(const unsigned char* p)
{
    return uint32_t(p[0]) << 8 | p[1];
}
uint32_t Be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Le16(const unsigned char* p)
{
    return uint32_t(p[1]) << 8 | p[0];
}
uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
uint64_t Magnitude(uint32_t value)
{
    const int32_t v = int32_t(value);
    return v < 0 ? uint64_t(-int64_t(v)) : uint64_t(v);
}

// Saturating: a sum of many frames must not wrap to a small number.
uint64_t Add(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

void Take(PictureSize& size, uint64_t width, uint64_t height)
{
    size.width = std::max(size.width, width);
    size.height = std::max(size.height, height);
    size.pixels = Add(size.pixels, width * height);
}

bool PngSize(const unsigned char* b, size_t n, PictureSize& size)
{
    if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    Take(size, Be32(b + 16), Be32(b + 20));
    return true;
}

bool JpegSize(const unsigned char* b, size_t n, PictureSize& size)
{
    size_t i = 2;
    while (i + 4 <= n)
    {
        if (b[i] != 0xFF)
            return false;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF)
        {
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            i += 2;
            continue;
        }
        // The frame header: every start-of-frame marker but DHT, JPG and DAC.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            if (i + 9 > n)
                return false;
            Take(size, Be16(b + i + 7), Be16(b + i + 5));
            return true;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false;
        i += 2 + Be16(b + i + 2);
    }
    return false;
}

// Skips a run of GIF data sub-blocks; false when it runs past the end.
bool SkipSubBlocks(const unsigned char* b, size_t n, size_t& i)
{
    while (i < n)
    {
        const size_t block = b[i];
        ++i;
        if (block == 0)
            return true;
        i += block;
    }
    return false;
}

bool GifSize(const unsigned char* b, size_t n, PictureSize& size)
{
    if (n < 13)
        return false;
    size.width = Le16(b + 6);
    size.height = Le16(b + 8);
    size_t i = 13;
    if (b[10] & 0x80)
        i += 3u << ((b[10] & 7) + 1);
    // The reader decodes every frame at once.
    while (i < n)
    {
        const unsigned char kind = b[i];
        if (kind == 0x3B)
            return true;
        if (kind == 0x21)
        {
            i += 2;
            if (!SkipSubBlocks(b, n, i))
                return true;
            continue;
        }
        if (kind != 0x2C || i + 10 > n)
            return true;
        const uint64_t left = Le16(b + i + 1), top = Le16(b + i + 3);
        const uint64_t width = Le16(b + i + 5), height = Le16(b + i + 7);
        Take(size, std::max(width, left + width), std::max(height, top + height));
        const unsigned char flags = b[i + 9];
        i += 10;
        if (flags & 0x80)
            i += 3u << ((flags & 7) + 1);
        ++i;  // the code size
        if (!SkipSubBlocks(b, n, i))
            return true;
    }
    return true;
}

bool BmpSize(const unsigned char* b, size_t n, PictureSize& size)
{
    if (n < 26)
        return false;
    if (Le32(b + 14) == 12)
        Take(size, Le16(b + 18), Le16(b + 20));
    else
        Take(size, Magnitude(Le32(b + 18)), Magnitude(Le32(b + 22)));
    return true;
}

bool TiffSize(const unsigned char* b, size_t n, PictureSize& size)
{
    const bool little = b[0] == 'I';
    auto u16 = [&](size_t at) { return little ? Le16(b + at) : Be16(b + at); };
    auto u32 = [&](size_t at) { return little ? Le32(b + at) : Be32(b + at); };
    const size_t directory = u32(4);
    if (directory + 2 > n || directory < 8)
        return false;
    const size_t entries = u16(directory);
    uint64_t width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    bool haveWidth = false, haveHeight = false;
    for (size_t e = 0; e < entries; ++e)
    {
        const size_t at = directory + 2 + e * 12;
        if (at + 12 > n)
            return false;
        const uint32_t tag = u16(at), type = u16(at + 2);
        const uint64_t value = type == 3 ? u16(at + 8) : u32(at + 8);
        // A tag named twice counts at its larger value, whichever its reader takes.
        if (tag == 256 || tag == 257)
        {
            uint64_t& side = tag == 256 ? width : height;
            side = std::max(side, value);
            (tag == 256 ? haveWidth : haveHeight) = true;
        }
        else if (tag == 322 || tag == 323)
        {
            uint64_t& side = tag == 322 ? tileWidth : tileHeight;
            side = std::max(side, value);
        }
    }
    if (!haveWidth || !haveHeight)
        return false;
    // The reader holds a whole tile, however small the picture it is cut from.
    Take(size, std::max(width, tileWidth), std::max(height, tileHeight));
    return true;
}

bool IcoSize(const unsigned char* b, size_t n, PictureSize& size)
{
    const size_t count = Le16(b + 4);
    if (count == 0)
        return false;
    for (size_t e = 0; e < count; ++e)
    {
        const size_t at = 6 + e * 16;
        if (at + 16 > n)
            return false;
        uint64_t width = b[at] ? b[at] : 256, height = b[at + 1] ? b[at + 1] : 256;
        // The picture stored for the entry says its own size, and that is
        // the one its reader takes.
        const size_t offset = Le32(b + at + 12);
        if (offset + 24 <= n && std::memcmp(b + offset, "\x89PNG", 4) == 0)
        {
            width = std::max<uint64_t>(width, Be32(b + offset + 16));
            height = std::max<uint64_t>(height, Be32(b + offset + 20));
        }
        else if (offset + 12 <= n)
        {
            width = std::max(width, Magnitude(Le32(b + offset + 4)));
            height = std::max(height, Magnitude(Le32(b + offset + 8)) / 2);
        }
        else
            return false;
        Take(size, width, height);
    }
    return true;
}
}  // namespace

bool PictureSizeAllowed(uint64_t width, uint64_t height)
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels;
}

bool PictureSize::Allowed() const
{
    return PictureSizeAllowed(width, height) && pixels <= kMaxPicturePixels;
}

wxString PictureTooLargeText(uint64_t width, uint64_t height, uint64_t pixels)
{
    using ull = unsigned long long;
    return wxString::Format("The picture is %llu x %llu pixels (%llu in all), more than a picture may have "
                            "(%llu pixels a side, %llu in all).",
                            ull(width), ull(height), ull(pixels), ull(kMaxPictureSide), ull(kMaxPicturePixels));
}

PictureFormat SniffPictureFormat(const unsigned char* b, size_t n)
{
    if (n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0)
        return PictureFormat::Png;
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    if (n >= 2 && b[0] == 'B' && b[1] == 'M')
        return PictureFormat::Bmp;
    if (n >= 8 && (std::memcmp(b, "II*\0", 4) == 0 || std::memcmp(b, "MM\0*", 4) == 0))
        return PictureFormat::Tiff;
    if (n >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0)
        return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

bool ReadPictureSize(const unsigned char* bytes, size_t length, PictureSize& size)
{
    size = PictureSize();
    size.format = SniffPictureFormat(bytes, length);
    switch (size.format)
    {
    case PictureFormat::Png:
        return PngSize(bytes, length, size);
    case PictureFormat::Jpeg:
        return JpegSize(bytes, length, size);
    case PictureFormat::Gif:
        return GifSize(bytes, length, size);
    case PictureFormat::Bmp:
        return BmpSize(bytes, length, size);
    case PictureFormat::Tiff:
        return TiffSize(bytes, length, size);
    case PictureFormat::Ico:
        return IcoSize(bytes, length, size);
    case PictureFormat::Unknown:
        break;
    }
    return false;
}

bool ReadPictureFileSize(const wxString& path, uint64_t readBound, PictureSize& size)
{
    size = PictureSize();
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return false;
    std::string head;
    char chunk[65536];
    while (head.size() < readBound)
    {
        const size_t want = size_t(std::min<uint64_t>(sizeof chunk, readBound - head.size()));
        const size_t got = std::fread(chunk, 1, want, file);
        head.append(chunk, got);
        if (got < want)
            break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && ReadPictureSize(reinterpret_cast<const unsigned char*>(head.data()), head.size(), size);
}

namespace
{
// Chunk by chunk to IEND: each chunk's length must lie within the bytes.
bool PngComplete(const unsigned char* b, size_t n)
{
    size_t at = 8;
    while (at + 12 <= n)
    {
        const uint64_t length = Be32(b + at);
        if (std::memcmp(b + at + 4, "IEND", 4) == 0)
            return true;
        if (length > n - at - 12)
            return false;
        at += 12 + size_t(length);
    }
    return false;
}

// Segment by segment to the first scan, then its entropy-coded data (where
// a 0xFF is followed by 0 or a restart marker) up to the end-of-image
// marker. A progressive file's further tables and scans lie on the way.
bool JpegComplete(const unsigned char* b, size_t n)
{
    size_t at = 2;
    while (at + 4 <= n)
    {
        if (b[at] != 0xFF)
            return false;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF)
        {
            ++at;
            continue;
        }
        if (marker == 0xD9)
            return false;
        const size_t length = Be16(b + at + 2);
        if (length < 2 || length > n - at - 2)
            return false;
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    for (; at + 1 < n; ++at)
        if (b[at] == 0xFF && b[at + 1] == 0xD9)
            return true;
    return false;
}
}  // namespace

bool PictureDataComplete(const unsigned char* bytes, size_t length, PictureFormat format)
{
    switch (format)
    {
    case PictureFormat::Png:
        return PngComplete(bytes, length);
    case PictureFormat::Jpeg:
        return JpegComplete(bytes, length);
    default:
        return true;
    }
}
