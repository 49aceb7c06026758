// The PDF reader: its object walk, look-ups by number, colour and page box.
#include "Common/Graphics/CPdfScan.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    const CPdfObjects objects(text);
    for (const char* key : {"/ICCBased", "/MediaBox", "/N"})
    {
        const size_t at = text.find(key);
        if (at != std::string::npos)
        {
            const std::string near = text.substr(at, 64);
            objects.Text(GetPdfReferenceAfterKey(near, key));
            GetPdfObjectColorKind(objects, near);
        }
    }
    const FuzzFile file(data, size, "pdf");
    ScanPdfColorContent(file.Path());
    if (FILE* f = std::fopen(file.Path().fn_str(), "rb"))
    {
        std::string read, page;
        FindPdfPageObject(f, read, page, file.Path());
        std::fclose(f);
    }
    return 0;
}
