#pragma once
// Writes small 8-bit TIFF files for the tests through libtiff.
#include <cstdint>
#include <string>
#include <vector>

#include <tiffio.h>

/// A 4 x 2 TIFF of `samples` samples per pixel and the given photometric
/// interpretation (a palette one gets a black colour map).
inline bool WriteTestTiff(const std::string& path, int photometric, int samples)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (photometric == PHOTOMETRIC_PALETTE)
    {
        std::vector<uint16_t> map(256, 0);
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    }
    std::vector<unsigned char> row(size_t(4 * samples), 100);
    bool ok = true;
    for (uint32_t y = 0; y < 2; ++y)
        ok = TIFFWriteScanline(t, row.data(), y, 0) == 1 && ok;
    TIFFClose(t);
    return ok;
}
