// The registry stand-in's file (Registry.xml): what it reads is written and
// read again alike.
#include "platform/FileRegistry.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryRegistry read;
    if (!CFileRegistry::Parse(FuzzText(data, size), read))
        return 0;
    const std::string written = CFileRegistry::Format(read);
    CMemoryRegistry again;
    if (!CFileRegistry::Parse(written, again) || CFileRegistry::Format(again) != written)
        __builtin_trap();
    return 0;
}
