#include "Common/Graphics/CImageChecks.h"

#include "Common/Graphics/CJpegCodec.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Text/CUtils.h"

#include <wx/filename.h>
#include <wx/iconloc.h>
#include <wx/log.h>
#include <wx/mimetype.h>
#include <wx/tokenzr.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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
    const wxString ext = path.Contains(".") ? path.AfterLast('.').Lower() : wxString();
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

int GetEpsColorContent(const wxString& path)
{
    FILE* f = std::fopen(path.fn_str(), "rb");
    if (!f)
        return -2;
    std::string data;
    // A file too large to scan is one whose colours cannot be read.
    const bool read = ReadFileRest(f, data);
    std::fclose(f);
    if (!read)
        return -2;

    if (Find(data, 0, "%%CMYKCustomColor") || Find(data, 0, "%%CMYKProcessColor"))
        return 4;
    if (Find(data, 0, "%%RGBCustomColor") || Find(data, 0, "%%RGBProcessColor"))
        return 3;
    if (const unsigned char* at = Find(data, 0, "%ImageData: "))
    {
        const wxArrayString pieces =
            wxStringTokenize(wxString::From8BitData(CommentValue(data, at, 11).c_str()), " ");
        if (pieces.size() >= 4)
        {
            switch (std::atoi(pieces[3].To8BitData()))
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
            if (data.size() > 1024)
            {
                if (const unsigned char* trailer = Find(data, data.size() - 1024, "%%DocumentProcessColors:"))
                {
                    value = CommentValue(data, trailer, 24);
                    decided = value.find("atend") == std::string::npos;
                }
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
