// Text the service and the program's own files hand over: stored values,
// result XML, the preference files' encoding, numbers in stored texts.
#include "Common/Db/CResultXml.h"
#include "Common/Db/DbText.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/NumberText.h"
#include "tests/fuzz/FuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    const wxString read = DecodeDbText(text.data(), text.size());
    // What is read is written back as it was read.
    if (DecodeDbText(EncodeSqlText(read).c_str()) != read.substr(0, read.find(wxUniChar(0))))
        __builtin_trap();
    std::vector<wxString> texts;
    AppendDbText(text.c_str(), texts);
    wxString reply;
    DecodeReplyTextInto(text.c_str(), reply);
    const FileTextEncoding encoding = XmlFileEncoding(text);
    FromFileText(text, encoding);
    const CResultXml result(text);
    (void)result.IsMalformed();
    SortKeyInt(text.c_str());
    int32_t whole = 0;
    ParseDbInteger(text.c_str(), whole);
    double decimal = 0;
    ParseDbDecimal(text.c_str(), decimal);
    return 0;
}
