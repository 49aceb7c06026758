// A plug-in's messages: each kind's reader of the XML a layout application
// sends, and what it writes back of what it read.
#include "src/layoutapps/PluginRequests.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string xml = FuzzText(data, size);
    for (int32_t kind = 0; kind <= 15; ++kind)
    {
        const std::unique_ptr<ARequest> request = MakeRequest(kind);
        if (request && request->FromXml(xml))
        {
            // What was read is written and read again alike.
            const std::string written = request->ToXml();
            const std::unique_ptr<ARequest> again = MakeRequest(kind);
            if (!again->FromXml(written) || again->ToXml() != written)
                __builtin_trap();
        }
    }
    return 0;
}
