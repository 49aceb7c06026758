// A saved search's document: read into the criteria list, and what was read
// is written and read again (a search saved from it can be opened).
#include "src/search/SavedSearch.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    if (ReadSavedSearchXml(wxString::FromUTF8(text.data(), text.size())))
    {
        const wxString written = BuildSavedSearchXml(GetLastSavedSearchType(), "fuzz");
        if (!ReadSavedSearchXml(written))
            __builtin_trap();
    }
    return 0;
}
