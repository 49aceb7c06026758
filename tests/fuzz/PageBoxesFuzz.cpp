// The page size an EPS or a PDF file declares: the EPS comment (the
// trailer's for "(atend)"), a PDF page's MediaBox, written there, referred
// to, or inherited from the page tree.
#include "Common/Graphics/CGhostscript.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* kind : {"eps", "pdf"})
    {
        const FuzzFile file(data, size, kind);
        double width = 0, height = 0;
        DeclaredPageSize(file.Path(), width, height);
    }
    return 0;
}
