// The EPS and PostScript probes: the box comment, the colour comments and
// the DOS header's TIFF preview.
#include "Common/Graphics/CGhostscript.h"
#include "Common/Graphics/CImageChecks.h"
#include "Common/Graphics/EpsPreview.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t offset = 0, length = 0;
    FindEpsTiffSection(data, size, offset, length);
    const FuzzFile file(data, size, "eps");
    double height = 0, width = 0;
    ReadEpsBoundingBox(file.Path(), height, width);
    GetEpsColorContent(file.Path());
    return 0;
}
