// What servers say: an FTP server's replies and listings, the archive dates
// in the names it lists, and the head of a web server's answer.
#include "Common/Files/CFtpDownload.h"
#include "Common/Files/FtpReplies.h"
#include "Common/Files/WebDownload.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = FuzzText(data, size);
    FtpReplyCode(text);
    uint16_t port = 0;
    FtpPassivePort(text, port);
    FtpReplySize(text);
    CWebAnswerHead head;
    for (const std::string& line : FtpListingLines(text))
    {
        ArchiveNameDate(wxString::FromUTF8(line.c_str()));
        head.Read(line);
    }
    head.Codings();
    head.LengthWhole();
    return 0;
}
