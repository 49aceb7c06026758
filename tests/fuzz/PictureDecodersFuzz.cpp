// The windows' picture decoders: a picture's bytes decoded within its
// bounds, and a file loaded by name in any format a reader knows, an EPS by
// its TIFF preview. A file with an EPS's binary header is named ".eps", any
// other by its last byte.
#include "Common/DialogCommon/ImageLoading.h"
#include "tests/fuzz/FuzzInput.h"

#include <wx/log.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureImageHandlers();
    wxLogNull quiet;
    wxImage picture;
    wxString tooLarge;
    DecodePicture(data, size, picture, "fuzz", &tooLarge);
    static const char* const kinds[] = {"jpg", "png", "gif", "bmp", "tif", "ico"};
    const bool eps = size >= 4 && data[0] == 0xC5 && data[1] == 0xD0 && data[2] == 0xD3 && data[3] == 0xC6;
    const FuzzFile file(data, size, eps ? "eps" : kinds[size ? data[size - 1] % 6 : 0]);
    wxImage loaded;
    LoadImageFromFile(file.Path(), loaded, &tooLarge);
    return 0;
}
