#include "Common/Graphics/CPSDDevice.h"

#include "Common/Graphics/PictureBounds.h"

#include "Common/Graphics/CJpegCodec.h"
#include "Common/Log/CLogWriter.h"
#include "platform/SystemPaths.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Large enough for a poster at print resolution, small enough that a crafted
// header cannot make the reader ask for gigabytes.
const int64_t CPSDDevice::kMaxImageBytes = int64_t(768) * 1024 * 1024;

namespace
{
// The format's own limit for version 1 documents.
const int32_t kMaxDimension = 30000;
const int kMaxChannels = 56;

enum
{
    kModeBitmap = 0,
    kModeGrey = 1,
    kModeIndexed = 2,
    kModeRgb = 3,
    kModeCmyk = 4,
    kModeMultichannel = 7,
    kModeDuotone = 8,
    kModeLab = 9
};

// The channels a mode's picture is drawn from: those it needs, as far as the
// document has them.
int DrawnChannels(int mode, int channels)
{
    int needed = 0;
    switch (mode)
    {
    case kModeGrey:
    case kModeDuotone:
    case kModeIndexed:
        needed = 1;
        break;
    case kModeRgb:
    case kModeLab:
        needed = 3;
        break;
    case kModeCmyk:
    case kModeMultichannel:
        needed = 4;
        break;
    default:
        break;
    }
    return std::min(channels, needed);
}

int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

FILE* OpenForReading(const wxString& path)
{
    return std::fopen(path.fn_str(), "rb");
}
}

CPSDDevice::CPSDDevice() = default;

CPSDDevice::~CPSDDevice()
{
    if (m_file)
        std::fclose(m_file);
}

int32_t CPSDDevice::ReadBigEndian(const unsigned char* bytes, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | bytes[i];
    if (n == 2)
        return int16_t(uint16_t(v));
    return int32_t(v);
}

bool CPSDDevice::ReadBytes(unsigned char* out, size_t n)
{
    return std::fread(out, 1, n, m_file) == n;
}

bool CPSDDevice::ReadValue(int n, int32_t& value)
{
    unsigned char b[4];
    if (!ReadBytes(b, size_t(n)))
        return false;
    value = ReadBigEndian(b, n);
    return true;
}

int64_t CPSDDevice::BytesLeft()
{
    const long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return end > here ? int64_t(end) - here : 0;
}

int CPSDDevice::Load(const wxString& path)
{
    m_file = OpenForReading(path);
    if (!m_file)
        return -1;
    int result;
    try
    {
        if (!ReadHeader())
            result = -2;
        else if (!ReadColourModeData())
            result = -3;
        else if (!ReadImageResources())
            result = -4;
        else
        {
            SkipLayerAndMaskInfo();
            result = ReadImageData();
        }
    }
    catch (const std::bad_alloc&)
    {
        mhBitmap.reset();
        result = -6;
    }
    std::fclose(m_file);
    m_file = nullptr;
    if (result >= -4 && result <= -2)
        m_damaged = true;
    return result;
}

int CPSDDevice::Cut()
{
    m_damaged = true;
    return 0;
}

std::unique_ptr<CPsdBitmap> CPSDDevice::DetachBitmap()
{
    return std::move(mhBitmap);
}

bool CPSDDevice::ReadHeader()
{
    unsigned char h[26];
    if (!ReadBytes(h, sizeof h))
        return false;
    if (std::memcmp(h, "8BPS", 4) != 0 || ReadBigEndian(h + 4, 2) != 1)
        return false;
    for (int i = 6; i < 12; ++i)
        if (h[i] != 0)
            return false;
    header_info.nChannels = int16_t(ReadBigEndian(h + 12, 2));
    header_info.nHeight = ReadBigEndian(h + 14, 4);
    header_info.nWidth = ReadBigEndian(h + 18, 4);
    header_info.nBitsPerPixel = int16_t(ReadBigEndian(h + 22, 2));
    header_info.nColourMode = int16_t(ReadBigEndian(h + 24, 2));
    return true;
}

bool CPSDDevice::ReadColourModeData()
{
    colour_mode_data.ColourData.clear();
    if (!ReadValue(4, colour_mode_data.nLength))
        return true; // the resource step then finds the file ended
    const int32_t n = colour_mode_data.nLength;
    if (n > 0)
    {
        // A length beyond the end of the file is a damaged document, not a
        // reason to reserve that much memory.
        if (int64_t(n) > BytesLeft())
            return false;
        colour_mode_data.ColourData.assign(size_t(n), 0xFE);
        std::fread(colour_mode_data.ColourData.data(), 1, size_t(n), m_file);
    }
    return true;
}

bool CPSDDevice::ReadImageResources()
{
    int32_t sectionLength = 0;
    if (!ReadValue(4, sectionLength))
        return false;
    m_block.nLength = sectionLength;

    int64_t consumed = 0;
    while (consumed < sectionLength && !std::feof(m_file))
    {
        m_block.nID = -1;
        m_block.strName.clear();
        m_block.nSize = -1;

        unsigned char sig[4];
        if (!ReadBytes(sig, 4))
            break;
        std::memcpy(m_block.OSType, sig, 4);
        consumed += 4;
        if (std::memcmp(sig, "8BIM", 4) != 0)
            continue;

        int32_t id = 0;
        if (!ReadValue(2, id))
            break;
        m_block.nID = int16_t(id);
        consumed += 2;

        unsigned char nameLength = 0;
        if (!ReadBytes(&nameLength, 1))
            break;
        consumed += 1;
        std::string name(nameLength, '\0');
        if (nameLength > 0 && !ReadBytes(reinterpret_cast<unsigned char*>(&name[0]), nameLength))
            break;
        m_block.strName = name;
        consumed += nameLength;
        if (nameLength % 2 == 0)
        {
            unsigned char pad;
            if (!ReadBytes(&pad, 1))
                break;
            consumed += 1;
        }

        int32_t size = 0;
        if (!ReadValue(4, size))
            break;
        consumed += 4;
        // The stored size is unsigned; the data is padded to an even length.
        int64_t padded = int64_t(uint32_t(size));
        padded += padded % 2;
        m_block.nSize = int32_t(padded);

        const long dataStart = std::ftell(m_file);
        if (dataStart < 0)
            break;
        const int64_t dataEnd = int64_t(dataStart) + padded;
        if (!ReadResourceData(dataEnd))
            break;
        // Every block ends at its padded size, whatever its decoder read.
        if (std::fseek(m_file, long(dataEnd), SEEK_SET) != 0)
            break;
        consumed += padded;
    }
    return consumed == sectionLength;
}

bool CPSDDevice::ReadResourceData(int64_t dataEnd)
{
    const int64_t size = dataEnd - std::ftell(m_file);
    if (size == 0)
        return true;
    int32_t v = 0;
    switch (m_block.nID)
    {
    case 1000:
        if (size < 10)
            return true;
        ReadValue(2, v); m_obsoleteHeader.nChannels = int16_t(v);
        ReadValue(2, v); m_obsoleteHeader.nRows = int16_t(v);
        ReadValue(2, v); m_obsoleteHeader.nColumns = int16_t(v);
        ReadValue(2, v); m_obsoleteHeader.nDepth = int16_t(v);
        ReadValue(2, v); m_obsoleteHeader.nMode = int16_t(v);
        m_obsoleteHeader.bValid = true;
        break;
    case 1005:
        if (size < 16)
            return true;
        ReadValue(2, v); m_resolution.hRes = int16_t(v);
        ReadValue(4, v); m_resolution.hResUnit = v;
        ReadValue(2, v); m_resolution.widthUnit = int16_t(v);
        ReadValue(2, v); m_resolution.vRes = int16_t(v);
        ReadValue(4, v); m_resolution.vResUnit = v;
        ReadValue(2, v); m_resolution.heightUnit = int16_t(v);
        m_hasResolution = true;
        break;
    case 1006:
        while (std::ftell(m_file) < dataEnd)
        {
            unsigned char n = 0;
            if (!ReadBytes(&n, 1))
                break;
            std::string name(n, '\0');
            if (n > 0 && !ReadBytes(reinterpret_cast<unsigned char*>(&name[0]), n))
                break;
            m_alphaNames.push_back(name);
        }
        break;
    case 1007:
    {
        if (size < 14)
            return true;
        ReadValue(2, v); display_info.ColourSpace = int16_t(v);
        for (auto& c : display_info.Colour)
        {
            ReadValue(2, v);
            c = int16_t(v);
        }
        ReadValue(2, v); display_info.Opacity = int16_t(v);
        unsigned char kind = 0, padding = 0;
        ReadBytes(&kind, 1);
        ReadBytes(&padding, 1);
        display_info.kind = kind == 1;
        display_info.padding = padding;
        display_info.bValid = true;
        break;
    }
    case 1033:
    case 1036:
        if (size < 28)
            return true;
        ReadValue(4, m_thumbnail.nFormat);
        ReadValue(4, m_thumbnail.nWidth);
        ReadValue(4, m_thumbnail.nHeight);
        ReadValue(4, m_thumbnail.nWidthBytes);
        ReadValue(4, m_thumbnail.nSize);
        ReadValue(4, m_thumbnail.nCompressedSize);
        ReadValue(2, v); m_thumbnail.nBitPerPixel = int16_t(v);
        ReadValue(2, v); m_thumbnail.nPlanes = int16_t(v);
        m_thumbnail.bValid = true;
        break;
    case 1034:
        if (ReadValue(2, v))
            m_copyright = v == 1;
        break;
    case 1037:
        ReadValue(4, m_globalAngle);
        break;
    case 1046:
        if (ReadValue(2, v))
            mnColourCount = int16_t(v);
        break;
    case 1047:
        if (ReadValue(2, v))
            m_transparentIndex = int16_t(v);
        break;
    default:
        break;
    }
    return true;
}

void CPSDDevice::SkipLayerAndMaskInfo()
{
    int32_t length = 0;
    if (ReadValue(4, length))
        std::fseek(m_file, long(uint32_t(length)), SEEK_CUR);
}

bool CPSDDevice::DecodeRle(std::vector<unsigned char>& buffer, int64_t pixels, int channels, int kept, int b,
                           int sampleSize)
{
    const int64_t planeBytes = pixels * b;
    unsigned char chunk[128];
    for (int c = 0; c < channels; ++c)
    {
        // Byte `at` of a plane is byte at % b of pixel at / b (samples are of
        // one or two bytes). A plane that is not drawn is decoded only to find
        // where the next one starts, and a run that overshoots a plane is
        // dropped.
        const bool keep = c < kept;
        int64_t at = 0;
        const auto put = [&](unsigned char value) {
            const int64_t pixel = b == 1 ? at : at >> 1;
            const int inSample = b == 1 ? 0 : int(at & 1);
            if (inSample < sampleSize)
                buffer[size_t((int64_t(c) + pixel * kept) * sampleSize + inSample)] = value;
            ++at;
        };
        while (at < planeBytes)
        {
            const int header = std::fgetc(m_file);
            if (header == EOF)
                return false;
            if (header < 128)
            {
                const size_t n = size_t(header) + 1;
                const size_t got = std::fread(chunk, 1, n, m_file);
                if (got < n)
                    return false;
                if (!keep)
                    at += int64_t(n);
                for (size_t i = 0; keep && i < n && at < planeBytes; ++i)
                    put(chunk[i]);
            }
            else if (header > 128)
            {
                const int value = std::fgetc(m_file);
                if (value == EOF)
                    return false;
                const int n = 257 - header;
                if (!keep)
                    at += n;
                for (int i = 0; keep && i < n && at < planeBytes; ++i)
                    put(static_cast<unsigned char>(value));
            }
        }
    }
    return true;
}

int CPSDDevice::DataTooLarge(int64_t bytes)
{
    m_tooLarge = wxString::Format(_("The picture's data is %lld MB, more than a picture may take (%lld MB)."),
                                  static_cast<long long>(bytes >> 20), static_cast<long long>(kMaxImageBytes >> 20));
    return -6;
}

int CPSDDevice::ReadImageData()
{
    int32_t compression = 0;
    if (!ReadValue(2, compression))
        return Cut();
    if (compression == 2)
        return -10;
    if (compression == 3)
        return -11;
    if (compression != 0 && compression != 1)
        return -12;

    const int mode = header_info.nColourMode;
    const int depth = header_info.nBitsPerPixel;
    const int channels = header_info.nChannels;
    const int width = header_info.nWidth;
    const int height = header_info.nHeight;
    const int b = depth / 8;

    // A depth, side or channel count the format does not have is no
    // document of it (damaged), not a picture merely left undrawn.
    const bool depthKnown = depth == 1 || depth == 8 || depth == 16 || depth == 32;
    if (!depthKnown || width <= 0 || height <= 0 || channels <= 0 || channels > kMaxChannels)
    {
        m_damaged = true;
        return depthKnown ? -6 : -9;
    }
    if (compression == 1 && depth != 8 && depth != 16)
        return -9;
    // Sizes are formed in 64 bits; dimensions outside the format's range and
    // data beyond the reader's limit count as a failed allocation.
    // Nor is a picture the viewer would refuse read first.
    if (width > kMaxDimension || height > kMaxDimension || !PictureSizeAllowed(uint64_t(width), uint64_t(height)))
    {
        m_tooLarge = PictureTooLargeText(uint64_t(width), uint64_t(height), uint64_t(width) * uint64_t(height));
        return -6;
    }
    const int64_t pixels = int64_t(width) * height;

    // Only the channels a mode draws are kept (alpha and spot channels are
    // not shown), one pixel's samples together; of a 16-bit RGB sample only
    // its high byte is shown. What is held at once is those samples and the
    // drawn picture: both are bounded together, before anything is read.
    const int kept = DrawnChannels(mode, channels);
    const int sampleSize = mode == kModeRgb && depth == 16 ? 1 : b;
    const int64_t bufferBytes = pixels * kept * sampleSize;
    const int64_t peak = bufferBytes + pixels * 3;
    std::vector<unsigned char> buffer;

    if (compression == 0)
    {
        // Raw data is read for the modes drawn from it; Lab with fewer than
        // its three channels has no picture.
        switch (mode)
        {
        case kModeGrey:
        case kModeDuotone:
        case kModeIndexed:
        case kModeCmyk:
        case kModeRgb:
            break;
        case kModeLab:
            if (channels < 3)
                return 0;
            break;
        default:
            return 0; // modes that are not read
        }
        if (peak > kMaxImageBytes)
            return DataTooLarge(peak);
        // Every channel the header declares must be in the file, drawn or not.
        const int64_t fileBytes = pixels * (mode == kModeLab ? 3 : channels) * b;
        if (fileBytes > BytesLeft())
            return Cut(); // a short file: no picture
        buffer.assign(size_t(bufferBytes), 0xFE);

        // Channel data is stored plane after plane.
        std::vector<unsigned char> sample(size_t(b > 0 ? b : 1));
        for (int c = 0; c < kept && b > 0; ++c)
        {
            for (int64_t k = 0; k < pixels; ++k)
            {
                if (!ReadBytes(sample.data(), size_t(b)))
                    return Cut();
                const int64_t at = (int64_t(c) + k * kept) * sampleSize;
                std::memcpy(&buffer[size_t(at)], sample.data(), size_t(sampleSize));
            }
        }
    }
    else
    {
        if (peak > kMaxImageBytes)
            return DataTooLarge(peak);
        // A run gives at most 128 bytes for its two stored ones: a file too
        // short to hold the row byte counts and the planes is refused before
        // anything is allocated for them.
        const int64_t planeBytes = pixels * b;
        const int64_t rowCounts = int64_t(channels) * height * 2;
        if (rowCounts + int64_t(channels) * ((planeBytes + 127) / 128) * 2 > BytesLeft())
            return Cut(); // a short file: no picture
        std::fseek(m_file, long(rowCounts), SEEK_CUR);
        buffer.assign(size_t(bufferBytes), 0xFE);
        if (!DecodeRle(buffer, pixels, channels, kept, b, sampleSize))
            return Cut(); // data cut short: no picture
    }

    int xppm = 3780, yppm = 3780;
    if (m_hasResolution)
    {
        xppm = m_resolution.hRes * 10000 / 254;
        yppm = m_resolution.vRes * 10000 / 254;
    }
    if ((depth != 8 && depth != 16) || !CreateBitmap(width, height, xppm, yppm, 24))
        return -9;
    DrawImageData(buffer, sampleSize);
    return 0;
}

bool CPSDDevice::CreateBitmap(int width, int height, int xppm, int yppm, int bitsPerPixel)
{
    const int64_t bytes = int64_t(width) * height * (bitsPerPixel / 8);
    if (width <= 0 || height <= 0 || bytes > kMaxImageBytes)
        return false;
    auto bitmap = std::make_unique<CPsdBitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->xPixelsPerMetre = xppm;
    bitmap->yPixelsPerMetre = yppm;
    bitmap->rgb.assign(size_t(bytes), 0xFF);
    mhBitmap = std::move(bitmap);
    return true;
}

void CPSDDevice::DrawImageData(const std::vector<unsigned char>& buffer, int s)
{
    const int mode = header_info.nColourMode;
    const int depth = header_info.nBitsPerPixel;
    const int channels = header_info.nChannels;
    const int stride = DrawnChannels(mode, channels) * s;
    const double T = depth == 16 ? 65536.0 : 256.0;

    // Modes that need more samples than the document has stay white.
    int needed = 1;
    switch (mode)
    {
    case kModeGrey:
    case kModeDuotone:
    case kModeIndexed:
        needed = 1;
        break;
    case kModeRgb:
    case kModeLab:
    case kModeMultichannel:
        needed = 3;
        break;
    case kModeCmyk:
        needed = 4;
        break;
    default:
        return;
    }
    if (channels < needed)
        return;
    if (mode == kModeIndexed &&
        (colour_mode_data.ColourData.empty() || colour_mode_data.nLength != 768 || mnColourCount <= 0))
        return;

    const int64_t pixels = int64_t(mhBitmap->width) * mhBitmap->height;
    if (int64_t(buffer.size()) < pixels * stride)
        return;
    unsigned char* out = mhBitmap->rgb.data();
    const unsigned char* p = buffer.data();
    auto sample = [&](int i) { return ReadBigEndian(p + i * s, s) & (s == 2 ? 0xFFFF : 0xFF); };

    for (int64_t k = 0; k < pixels; ++k, p += stride, out += 3)
    {
        int r = 255, g = 255, bl = 255;
        switch (mode)
        {
        case kModeGrey:
        case kModeDuotone:
        {
            int v = sample(0);
            if (depth == 16)
                v >>= 8;
            r = g = bl = v & 0xFF;
            break;
        }
        case kModeIndexed:
        {
            const unsigned char i = p[0];
            r = colour_mode_data.ColourData[i];
            g = colour_mode_data.ColourData[256 + i];
            bl = colour_mode_data.ColourData[512 + i];
            break;
        }
        case kModeRgb:
            r = sample(0) & 0xFF;
            g = sample(1) & 0xFF;
            bl = sample(2) & 0xFF;
            break;
        case kModeCmyk:
            CmykToRgb(1 - sample(0) / T, 1 - sample(1) / T, 1 - sample(2) / T, 1 - sample(3) / T, r, g, bl);
            break;
        case kModeMultichannel:
            CmykToRgb(1 - sample(0) / T, 1 - sample(1) / T, 1 - sample(2) / T,
                      channels >= 4 ? 1 - sample(3) / T : 0.0, r, g, bl);
            break;
        case kModeLab:
        {
            const int L = int(sample(0) / (T / 100));
            const int a = int(sample(1) / (T / 256) - 128);
            const int bb = int(sample(2) / (T / 256) - 128);
            LabToRgb(L, a, bb, r, g, bl);
            break;
        }
        default:
            break;
        }
        out[0] = static_cast<unsigned char>(Clamp255(r));
        out[1] = static_cast<unsigned char>(Clamp255(g));
        out[2] = static_cast<unsigned char>(Clamp255(bl));
    }
}

void CPSDDevice::CmykToRgb(double c, double m, double y, double k, int& r, int& g, int& b)
{
    r = int(std::floor((1 - (k + (1 - k) * c)) * 255 + 0.5));
    g = int(std::floor((1 - (k + (1 - k) * m)) * 255 + 0.5));
    b = int(std::floor((1 - (k + (1 - k) * y)) * 255 + 0.5));
}

void CPSDDevice::LabToRgb(int L, int a, int b, int& red, int& green, int& blue)
{
    double fy = (L + 16) / 116.0;
    double fx = fy + a / 500.0;
    double fz = fy - b / 200.0;
    auto f = [](double v) {
        const double cube = v * v * v;
        return cube > 0.008856 ? cube : (v - 16.0 / 116.0) / 7.787;
    };
    fx = f(fx);
    fy = f(fy);
    fz = f(fz);
    XyzToRgb(95.047 * fx, 100.0 * fy, 108.883 * fz, red, green, blue);
}

void CPSDDevice::XyzToRgb(double X, double Y, double Z, int& red, int& green, int& blue)
{
    const double x = X / 100, y = Y / 100, z = Z / 100;
    double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    double b = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    auto gamma = [](double v) { return v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v; };
    red = int(gamma(r) * 256);
    green = int(gamma(g) * 256);
    blue = int(gamma(b) * 256);
}

bool ConvertPsdToJpeg(const wxString& psdPath, wxString& jpegPath, bool* damaged, wxString* tooLarge)
{
    jpegPath = CSystemPaths::NewTempFileName("CL");
    CPSDDevice device;
    const int loaded = device.Load(psdPath);
    if (damaged)
        *damaged = device.Damaged();
    if (!device.TooLarge().empty())
    {
        KVLOG("A picture is not shown", psdPath + ": " + device.TooLarge());
        if (tooLarge)
            *tooLarge = device.TooLarge();
    }
    if (loaded != 0)
        return false;
    std::unique_ptr<CPsdBitmap> bitmap = device.DetachBitmap();
    if (!bitmap)
    {
        KVLOG("Extracting Image is NOT OK", "PSD TRACE: conversion");
        return false;
    }
    return !jpegPath.empty() &&
           WriteRgbJpeg(jpegPath, bitmap->width, bitmap->height, bitmap->rgb.data());
}

bool PsdDocumentDamaged(const wxString& path)
{
    CPSDDevice device;
    device.Load(path);
    return device.Damaged();
}

int GetPsdColorContent(const wxString& path)
{
    FILE* f = OpenForReading(path);
    if (!f)
        return -2;
    unsigned char h[26];
    const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fclose(f);
    if (!read || std::memcmp(h, "8BPS", 4) != 0 || CPSDDevice::ReadBigEndian(h + 4, 2) != 1)
        return -2;
    for (int i = 6; i < 12; ++i)
        if (h[i] != 0)
            return -2;
    switch (CPSDDevice::ReadBigEndian(h + 24, 2))
    {
    case 1:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}
