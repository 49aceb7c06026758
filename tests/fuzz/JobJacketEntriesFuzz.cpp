// A job jacket's entry names: the name an entry is unpacked under, and the
// listing of archive names whose dates decide which one is taken.
#include "Common/Files/CFtpDownload.h"
#include "src/importing/JobJacketPacket.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    for (const wxString& name : {wxString::FromUTF8(text.data(), text.size()), wxString(text.data(), wxConvISO8859_1, text.size())})
    {
        const wxString file = PacketEntryFileName(name);
        // An entry is never unpacked under a name that leaves its folder.
        if (file.Contains("/") || file.Contains("\\") || file == "." || file == "..")
            __builtin_trap();
        PacketCustomerKey(name);
        ArchiveNameDate(name);
    }
    return 0;
}
