#include "Common/Graphics/CImageChecks.h"
#include "platform/AsciiCase.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CJpegCodec.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "webservice/CWsCallContext.h"

#include <wx/filename.h>
#include <wx/iconloc.h>
#include <wx/log.h>
#include <wx/mimetype.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tiffio.h>

namespace
{
// Crafted directories must not make libtiff reserve much.
const tmsize_t kMaxTiffAllocation = 64 * 1024 * 1024;

int QuietTiffHandler(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: nothing reaches standard error
}

int GetTiffColorContent(const wxString& localPath)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, QuietTiffHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, QuietTiffHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxTiffAllocation);
    TIFF* tif = TIFFOpenExt(localPath.fn_str(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return 0;
    uint16_t photometric = 0;
    int value = -1;
    if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) == 1)
        value = photometric;
    TIFFClose(tif);
    switch (value)
    {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
        return 2;
    case PHOTOMETRIC_RGB:
        return 3;
    case PHOTOMETRIC_SEPARATED:
        return 4;
    default:
        return -2;
    }
}

int GetPngColorContent(const wxString& localPath)
{
    FILE* f = std::fopen(localPath.fn_str(), "rb");
    if (!f)
        return -2;
    unsigned char head[50];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n < sizeof head)
        return -2;
    switch (head[25])
    {
    case 0:
    case 4:
        return 2;
    case 2:
    case 3:
    case 6:
        return 3;
    default:
        return -2;
    }
}

const unsigned char* Find(const std::string& data, size_t from, const char* text)
{
    if (from >= data.size())
        return nullptr;
    const std::string pattern(text);
    return FindBytes(reinterpret_cast<const unsigned char*>(data.data()) + from, unsigned(data.size() - from),
                     reinterpret_cast<const unsigned char*>(pattern.data()), unsigned(pattern.size()));
}

// The text after a comment of `skip` characters at `at`, up to the line end.
std::string CommentValue(const std::string& data, const unsigned char* at, size_t skip)
{
    const size_t start = size_t(at - reinterpret_cast<const unsigned char*>(data.data())) + skip;
    if (start >= data.size())
        return std::string();
    const size_t end = data.find_first_of("\r\n", start);
    return data.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int ProcessColorsCode(const std::string& value)
{
    if (value.find("Cyan") != std::string::npos || value.find("Magenta") != std::string::npos ||
        value.find("Yellow") != std::string::npos)
        return 4;
    if (value.find("Black") != std::string::npos)
        return 2;
    return 3;
}
}

int GetFileColorContent(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return -2;
    const wxString ext = path.Contains(".") ? AsciiLower(path.AfterLast('.')) : wxString();
    if (ext == "txt" || ext == "text")
        return 5;
    if (ext == "tif" || ext == "tiff")
        return GetTiffColorContent(path);
    if (ext == "jpg" || ext == "jpeg")
        return GetJpegColorContent(path);
    if (ext == "png")
        return GetPngColorContent(path);
    return -2;
}

namespace
{
// The colour comments stand in the header of an EPS file (and, after
// "(atend)", in its trailer): the head is read a block at a time up to the
// first CMYK comment or this bound, the trailer's last bytes apart, so a
// file of a gigabyte is never read whole.
constexpr size_t kEpsCommentBlock = size_t(1) << 20;
constexpr size_t kEpsCommentHead = size_t(16) << 20;
constexpr size_t kEpsTrailer = 1024;

// A head on a slow disk takes its time: on the window's thread the user
// sees the file (`subject`) and may end the read, which fails it.
bool ReadEpsCommentHead(FILE* f, const std::string& subject, std::string& head, std::string& tail)
{
    static const char* const kCmyk[] = {"%%CMYKCustomColor", "%%CMYKProcessColor"};
    const size_t keep = 18;
    try
    {
        CLocalWorkWait wait(subject);
        std::vector<char> block(kEpsCommentBlock);
        size_t n;
        while (wait.GoOn() && head.size() < kEpsCommentHead &&
               (n = std::fread(block.data(), 1, std::min(kEpsCommentBlock, kEpsCommentHead - head.size()), f)) > 0)
        {
            const size_t from = head.size() > keep ? head.size() - keep : 0;
            head.append(block.data(), n);
            if (Find(head, from, kCmyk[0]) || Find(head, from, kCmyk[1]))
                return true;
        }
        if (std::ferror(f) || !wait.GoOn())
            return false;
        // Past the head: its trailer's last bytes, for a list given "(atend)".
        if (!std::feof(f) && std::fseek(f, -long(kEpsTrailer), SEEK_END) == 0)
        {
            tail.resize(kEpsTrailer);
            tail.resize(std::fread(&tail[0], 1, kEpsTrailer, f));
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
}  // namespace

int GetEpsColorContent(const wxString& path)
{
    FILE* f = std::fopen(path.fn_str(), "rb");
    if (!f)
        return -2;
    std::string data, trailer;
    const bool read = ReadEpsCommentHead(f, ShareWaitSubject("Checking %s...", path), data, trailer);
    std::fclose(f);
    if (!read)
        return -2;
    // A file read whole keeps its trailer at the end of what was read.
    if (trailer.empty() && data.size() > kEpsTrailer)
        trailer = data.substr(data.size() - kEpsTrailer);

    if (Find(data, 0, "%%CMYKCustomColor") || Find(data, 0, "%%CMYKProcessColor"))
        return 4;
    if (Find(data, 0, "%%RGBCustomColor") || Find(data, 0, "%%RGBProcessColor"))
        return 3;
    if (const unsigned char* at = Find(data, 0, "%ImageData: "))
    {
        // Its bytes whole: a NUL in the line is not its end.
        const std::string value = CommentValue(data, at, 11);
        const wxArrayString pieces = wxStringTokenize(wxString::From8BitData(value.data(), value.size()), " ");
        if (pieces.size() >= 4)
        {
            // Read whole: "4x" is no mode, and the colours are not known.
            int kind = 0;
            ReadWholeNumberOf(pieces[3], kind);
            switch (kind)
            {
            case 4:
                return 4;
            case 3:
                return 3;
            case 1:
                return 2;
            default:
                return -2;
            }
        }
    }
    if (const unsigned char* at = Find(data, 0, "%%DocumentProcessColors:"))
    {
        std::string value = CommentValue(data, at, 24);
        bool decided = true;
        if (value.find("atend") != std::string::npos)
        {
            // The trailer repeats the comment with the real list; it is
            // looked for once, so a trailer that says "atend" again ends here.
            decided = false;
            if (const unsigned char* at = Find(trailer, 0, "%%DocumentProcessColors:"))
            {
                value = CommentValue(trailer, at, 24);
                decided = value.find("atend") == std::string::npos;
            }
        }
        if (decided)
            return ProcessColorsCode(value);
    }
    if (const unsigned char* at = Find(data, 0, "%%LanguageLevel:"))
        return CommentValue(data, at, 16).find('1') != std::string::npos ? 3 : -2;
    return -2;
}

wxString FindFileTypeIconFile(const wxString& extension)
{
    if (extension.empty())
        return wxString();
    wxLogNull quiet;
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
    if (!type)
        return wxString();
    wxIconLocation location;
    if (!type->GetIcon(&location) || !location.IsOk())
        return wxString();
    return location.GetFileName();
}
