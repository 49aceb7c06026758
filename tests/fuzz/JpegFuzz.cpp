// JPEG's readers of the program's own: its colour space from the header,
// its decoding to fit a window's room, and a CMYK file's conversion to RGB.
#include "Common/Graphics/CJpegCodec.h"
#include "tests/fuzz/FuzzInput.h"

#include <wx/filefn.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    DecodeJpegToFit(data, size, 64, 48, rgb, width, height);
    const FuzzFile file(data, size, "jpg");
    GetJpegColorContent(file.Path());
    wxString converted;
    ConvertCmykJpegToRgb(file.Path(), converted);
    if (!converted.empty() && converted != file.Path())
        wxRemoveFile(converted);
    return 0;
}
