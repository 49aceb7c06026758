// The picture header walks (JPEG, PNG, TIFF, GIF, BMP, icons), the program's
// JPEG decoder within a small memory, and the colour probes of JPEG, TIFF
// and Photoshop files.
#include "Common/Graphics/CImageChecks.h"
#include "Common/Graphics/CJpegCodec.h"
#include "Common/Graphics/CPSDDevice.h"
#include "Common/Graphics/PictureBounds.h"
#include "tests/fuzz/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PictureSize picture;
    if (ReadPictureSize(data, size, picture))
    {
        PictureDataComplete(data, size, picture.format);
        if (picture.format == PictureFormat::Gif)
            GifFirstFrameLength(data, size);
        // Small pictures only: the fuzzer's time goes to the headers.
        if (picture.format == PictureFormat::Jpeg && picture.Allowed() && picture.pixels <= 1 << 20)
        {
            std::vector<unsigned char> rgb;
            DecodeJpegWhole(data, size, 8 << 20, [&](int w, int h) {
                rgb.assign(size_t(w) * size_t(h) * 3, 0);
                return rgb.data();
            });
        }
    }
    static const char* const kinds[] = {"jpg", "tif", "psd"};
    const char* kind = kinds[size ? data[0] % 3 : 0];
    const FuzzFile file(data, size, kind);
    if (kind[0] == 'p')
        GetPsdColorContent(file.Path());
    else
        GetFileColorContent(file.Path());
    return 0;
}
