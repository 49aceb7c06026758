#include "Common/Graphics/PictureBounds.h"

#include "Common/Files/ShareFiles.h"
#include "webservice/CWsCallContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

bool JpegScansAllowed(uint64_t scans, uint64_t width, uint64_t height)
{
    const uint64_t pixels = std::max<uint64_t>(width * height, 1);
    // One scan is the picture's own pass, bounded by its size alone.
    return scans <= 1 || (scans <= kMaxJpegScans && scans <= kMaxJpegScanPixels / pixels);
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

wxString PictureOverMemoryText(uint64_t width, uint64_t height)
{
    using ull = unsigned long long;
    return wxString::Format("The picture is %llu x %llu pixels, stored so that decoding it takes more memory than a "
                            "picture may take (%llu MB).",
                            ull(width), ull(height), ull(kMaxPictureBytes >> 20));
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
    // A head of megabytes on a slow share takes its time: on the window's
    // thread the user sees the file and may end the read, which fails it.
    CLocalWorkWait wait(ShareWaitSubject("Reading %s...", path));
    while (head.size() < readBound)
    {
        if (!wait.GoOn())
        {
            std::fclose(file);
            return false;
        }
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
// The bytes a structure check walks: the picture in memory, or a file read
// through a window of its own, so that a file of any size is checked in a
// bounded amount of memory without being decoded.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    uint64_t Size() const { return m_size; }
    // The bytes from `at` that lie at hand (`*bytes`), at least one unless
    // `at` is at or past the end or they cannot be read.
    virtual size_t View(uint64_t at, const unsigned char** bytes) = 0;
    // `n` bytes from `at`, whole; false past the end or when not read.
    bool Read(uint64_t at, unsigned char* out, size_t n)
    {
        while (n > 0)
        {
            const unsigned char* bytes = nullptr;
            const size_t got = std::min(View(at, &bytes), n);
            if (got == 0)
                return false;
            std::memcpy(out, bytes, got);
            out += got, at += got, n -= got;
        }
        return true;
    }
    bool ReadErrored() const { return m_error; }

protected:
    uint64_t m_size = 0;
    bool m_error = false;
};

class MemorySource : public ByteSource
{
public:
    MemorySource(const unsigned char* bytes, size_t length) : m_bytes(bytes) { m_size = length; }
    size_t View(uint64_t at, const unsigned char** bytes) override
    {
        if (at >= m_size)
            return 0;
        *bytes = m_bytes + at;
        return size_t(m_size - at);
    }

private:
    const unsigned char* m_bytes;
};

// A walk may read a whole file of a gigabyte a window at a time: on the
// window's thread the user sees the file (`subject`) and may end the walk,
// which fails it as a read that failed.
class FileSource : public ByteSource
{
public:
    FileSource(FILE* file, const std::string& subject) : m_file(file), m_window(size_t(1) << 20), m_wait(subject)
    {
        if (std::fseek(file, 0, SEEK_END) == 0)
        {
            const long end = std::ftell(file);
            if (end >= 0)
                m_size = uint64_t(end);
            else
                m_error = true;
        }
        else
            m_error = true;
    }
    size_t View(uint64_t at, const unsigned char** bytes) override
    {
        if (m_error || at >= m_size)
            return 0;
        if (at < m_start || at >= m_start + m_filled)
        {
            m_start = at;
            m_filled = 0;
            if (!m_wait.GoOn())
            {
                m_error = true;
                return 0;
            }
            const size_t want = size_t(std::min<uint64_t>(m_window.size(), m_size - at));
            if (std::fseek(m_file, long(at), SEEK_SET) != 0 || std::fread(m_window.data(), 1, want, m_file) != want)
            {
                m_error = true;
                return 0;
            }
            m_filled = want;
        }
        *bytes = m_window.data() + (at - m_start);
        return size_t(m_start + m_filled - at);
    }

private:
    FILE* m_file;
    std::vector<unsigned char> m_window;
    uint64_t m_start = 0;
    size_t m_filled = 0;
    CLocalWorkWait m_wait;
};

// Whether `length` bytes from `at` lie within the source.
bool Within(const ByteSource& source, uint64_t at, uint64_t length)
{
    return at <= source.Size() && length <= source.Size() - at;
}

// Chunk by chunk to IEND: the header chunk first and sound, each chunk's
// length within the bytes, image data before the end.
bool PngWhole(ByteSource& s)
{
    unsigned char h[29];
    if (!s.Read(0, h, sizeof h) || Be32(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return false;
    const unsigned depth = h[24], colour = h[25];
    if (Be32(h + 16) == 0 || Be32(h + 20) == 0 || (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) ||
        (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6))
        return false;
    bool data = false;
    uint64_t at = 8;
    unsigned char c[8];
    while (s.Read(at, c, sizeof c))
    {
        const uint64_t length = Be32(c);
        if (std::memcmp(c + 4, "IEND", 4) == 0)
            return data;
        if (length > 0x7FFFFFFF || !Within(s, at, 12 + length))
            return false;
        data = data || std::memcmp(c + 4, "IDAT", 4) == 0;
        at += 12 + length;
    }
    return false;
}

// Segment by segment to the first scan, past a sound frame header, then its
// entropy-coded data (where a 0xFF is followed by 0 or a restart marker) up
// to the end-of-image marker. A progressive file's further tables and scans
// lie on the way.
bool JpegWhole(ByteSource& s)
{
    uint64_t at = 2;
    bool frame = false;
    uint64_t width = 0, height = 0;
    unsigned char m[4];
    while (true)
    {
        if (!s.Read(at, m, 2) || m[0] != 0xFF)
            return false;
        const unsigned char marker = m[1];
        if (marker == 0xFF)
        {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
        {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || !s.Read(at + 2, m + 2, 2))
            return false;
        const uint64_t length = Be16(m + 2);
        if (length < 2 || !Within(s, at + 2, length))
            return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            unsigned char f[6];
            if (length < 8 || !s.Read(at + 4, f, sizeof f) || Be16(f + 1) == 0 || Be16(f + 3) == 0 || f[5] == 0 ||
                f[5] > 4)
                return false;
            frame = true;
            height = std::max<uint64_t>(height, Be16(f + 1));
            width = std::max<uint64_t>(width, Be16(f + 3));
        }
        at += 2 + length;
        if (marker == 0xDA)
        {
            if (!frame)
                return false;
            break;
        }
    }
    // In the scans' data a 0xFF is followed by 0, a restart marker or more
    // 0xFF; any other marker starts a segment between scans (tables, a
    // comment, the next scan's header), which is passed by its length: the
    // bytes inside it are no end-of-image marker, however they read.
    uint64_t scans = 1;
    bool afterFf = false;
    const unsigned char* bytes = nullptr;
    for (size_t got; (got = s.View(at, &bytes)) > 0;)
    {
        size_t i = 0;
        unsigned char marker = 0;
        for (; i < got && marker == 0; ++i)
        {
            const unsigned char byte = bytes[i];
            if (afterFf && byte != 0xFF && byte != 0x00 && byte != 0x01 && (byte < 0xD0 || byte > 0xD8))
                marker = byte;
            afterFf = byte == 0xFF;
        }
        at += i;
        if (marker == 0)
            continue;
        afterFf = false;
        if (marker == 0xD9)
            return true;
        unsigned char l[2];
        if (!s.Read(at, l, 2))
            return false;
        const uint64_t length = Be16(l);
        if (length < 2 || !Within(s, at, length))
            return false;
        if (marker == 0xDA && !JpegScansAllowed(++scans, width, height))
            return false;
        at += length;
    }
    return false;
}

// Passes a run of GIF data sub-blocks; false when it runs past the end.
bool PassSubBlocks(ByteSource& s, uint64_t& at)
{
    unsigned char length = 0;
    while (s.Read(at, &length, 1))
    {
        ++at;
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

// Past the image whose descriptor starts at `at`, its data whole; false when
// the descriptor is not sound or the data runs past the end.
bool PassGifImage(ByteSource& s, uint64_t& at)
{
    unsigned char d[10];
    if (!s.Read(at, d, sizeof d) || d[0] != 0x2C || Le16(d + 5) == 0 || Le16(d + 7) == 0)
        return false;
    at += 10;
    if (d[9] & 0x80)
        at += 3u << ((d[9] & 7) + 1);
    unsigned char codeSize = 0;
    if (!s.Read(at, &codeSize, 1) || codeSize == 0 || codeSize > 11)
        return false;
    ++at;
    return PassSubBlocks(s, at);
}

// Block by block to the trailer, each image's descriptor sound and its data
// whole. Some writers leave the trailer out: bytes that end just after a
// whole image are a whole picture too.
bool GifWhole(ByteSource& s)
{
    unsigned char h[13];
    if (!s.Read(0, h, sizeof h))
        return false;
    uint64_t at = 13;
    if (h[10] & 0x80)
        at += 3u << ((h[10] & 7) + 1);
    bool image = false;
    unsigned char kind = 0;
    while (true)
    {
        if (!s.Read(at, &kind, 1))
            return image && at == s.Size() && !s.ReadErrored();
        if (kind == 0x3B)
            return image;
        if (kind == 0x21)
        {
            at += 2;
            if (!PassSubBlocks(s, at))
                return false;
            continue;
        }
        if (!PassGifImage(s, at))
            return false;
        image = true;
    }
}

// Where the first image of a GIF ends (its extensions before it kept), or 0.
uint64_t GifFirstImageEnd(ByteSource& s)
{
    unsigned char h[13];
    if (!s.Read(0, h, sizeof h))
        return 0;
    uint64_t at = 13;
    if (h[10] & 0x80)
        at += 3u << ((h[10] & 7) + 1);
    unsigned char kind = 0;
    while (s.Read(at, &kind, 1) && kind == 0x21)
    {
        at += 2;
        if (!PassSubBlocks(s, at))
            return 0;
    }
    return PassGifImage(s, at) ? at : 0;
}

// The headers sound and the pixel data the headers declare within the bytes.
bool BmpWhole(ByteSource& s)
{
    unsigned char h[54] = {};
    if (!s.Read(0, h, 18))
        return false;
    const uint64_t header = Le32(h + 14), offset = Le32(h + 10);
    if (header != 12 && header != 16 && header != 40 && header != 52 && header != 56 && header != 64 &&
        header != 108 && header != 124)
        return false;
    if (!s.Read(18, h + 18, size_t(std::min<uint64_t>(header, 40) - 4)))
        return false;
    uint64_t width = 0, height = 0, planes = 0, bits = 0, compression = 0, imageBytes = 0;
    if (header == 12)
        width = Le16(h + 18), height = Le16(h + 20), planes = Le16(h + 22), bits = Le16(h + 24);
    else
    {
        const int32_t w = int32_t(Le32(h + 18)), hh = int32_t(Le32(h + 22));
        if (w <= 0)
            return false;
        width = uint64_t(w);
        height = Magnitude(uint32_t(hh));
        planes = Le16(h + 26), bits = Le16(h + 28);
        if (header >= 40)
            compression = Le32(h + 30), imageBytes = Le32(h + 34);
    }
    if (width == 0 || height == 0 || planes != 1 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return false;
    if (offset < 14 + header || offset >= s.Size())
        return false;
    const uint64_t left = s.Size() - offset;
    switch (compression)
    {
    case 0:
    case 3:
    case 6:
    {
        const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
        return rowBytes <= left / height;
    }
    case 1:
    case 2:
        return compression == (bits == 8 ? 1u : bits == 4 ? 2u : 0u) && imageBytes <= left;
    default:
        // JPEG or PNG inside: no reader here takes those, and none calls them damaged.
        return true;
    }
}

// The first directory, as its reader takes it: the picture's sides named and
// every strip or tile of its data within the bytes.
bool TiffWhole(ByteSource& s)
{
    unsigned char h[8];
    if (!s.Read(0, h, sizeof h))
        return false;
    const bool little = h[0] == 'I';
    auto u16 = [&](const unsigned char* p) { return little ? Le16(p) : Be16(p); };
    auto u32 = [&](const unsigned char* p) { return little ? Le32(p) : Be32(p); };
    const uint64_t directory = u32(h + 4);
    unsigned char c[2];
    if (directory < 8 || !s.Read(directory, c, 2))
        return false;
    const uint64_t entries = u16(c);
    if (entries == 0 || !Within(s, directory + 2, entries * 12))
        return false;
    struct Array
    {
        uint32_t type = 0;
        uint64_t count = 0;
        uint64_t at = 0;
        bool named = false;
    } offsets, counts, tileOffsets, tileCounts;
    uint64_t width = 0, height = 0;
    for (uint64_t e = 0; e < entries; ++e)
    {
        unsigned char entry[12];
        if (!s.Read(directory + 2 + e * 12, entry, sizeof entry))
            return false;
        const uint32_t tag = u16(entry), type = u16(entry + 2);
        const uint64_t count = u32(entry + 4);
        const uint64_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
        Array* array = tag == 273 ? &offsets : tag == 279 ? &counts : tag == 324 ? &tileOffsets
                                                                     : tag == 325 ? &tileCounts : nullptr;
        if (!array)
            continue;
        if ((type != 3 && type != 4) || count == 0)
            return false;
        const uint64_t bytes = count * (type == 3 ? 2 : 4);
        array->type = type;
        array->count = count;
        array->at = bytes <= 4 ? directory + 2 + e * 12 + 8 : u32(entry + 8);
        array->named = true;
        if (!Within(s, array->at, bytes))
            return false;
    }
    if (width == 0 || height == 0)
        return false;
    const Array& where = offsets.named ? offsets : tileOffsets;
    const Array& sizes = offsets.named ? counts : tileCounts;
    if (!where.named || (sizes.named && sizes.count != where.count))
        return false;
    auto item = [&](const Array& array, uint64_t i, uint64_t& value) {
        unsigned char v[4];
        const size_t size = array.type == 3 ? 2 : 4;
        if (!s.Read(array.at + i * size, v, size))
            return false;
        value = size == 2 ? u16(v) : u32(v);
        return true;
    };
    for (uint64_t i = 0; i < where.count; ++i)
    {
        uint64_t at = 0, length = 1;
        if (!item(where, i, at) || (sizes.named && !item(sizes, i, length)) || !Within(s, at, length))
            return false;
    }
    return true;
}

bool StructureWhole(ByteSource& s, PictureFormat format)
{
    switch (format)
    {
    case PictureFormat::Png:
        return PngWhole(s);
    case PictureFormat::Jpeg:
        return JpegWhole(s);
    case PictureFormat::Gif:
        return GifWhole(s);
    case PictureFormat::Bmp:
        return BmpWhole(s);
    case PictureFormat::Tiff:
        return TiffWhole(s);
    case PictureFormat::Ico:
        return true;
    case PictureFormat::Unknown:
        break;
    }
    return false;
}
}  // namespace

bool PictureDataComplete(const unsigned char* bytes, size_t length, PictureFormat format)
{
    MemorySource source(bytes, length);
    return StructureWhole(source, format);
}

bool PictureFileWhole(const wxString& path)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return false;
    bool whole = false;
    {
        FileSource source(file, ShareWaitSubject("Checking %s...", path));
        unsigned char head[8];
        const size_t got = size_t(std::min<uint64_t>(sizeof head, source.Size()));
        if (source.Read(0, head, got))
            whole = StructureWhole(source, SniffPictureFormat(head, got)) && !source.ReadErrored();
    }
    std::fclose(file);
    return whole;
}

size_t GifFirstFrameLength(const unsigned char* bytes, size_t length)
{
    MemorySource source(bytes, length);
    return size_t(GifFirstImageEnd(source));
}
