// A Photoshop document's pixels: its channels, raw or run-length coded,
// turned into the JPEG the program shows of it.
#include "Common/Graphics/CPSDDevice.h"
#include "tests/fuzz/FuzzInput.h"

#include <wx/filefn.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzFile file(data, size, "psd");
    wxString jpeg;
    bool damaged = false;
    ConvertPsdToJpeg(file.Path(), jpeg, &damaged);
    if (!jpeg.empty())
        wxRemoveFile(jpeg);
    PsdDocumentDamaged(file.Path());
    return 0;
}
