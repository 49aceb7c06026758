#include "Common/Graphics/CPdfScan.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <sys/stat.h>

namespace
{
const size_t npos = std::string::npos;

bool IsPdfHeader(const std::string& data)
{
    return data.substr(0, 8).find("%PDF-") != npos;
}

// Walks the objects in file order; `visit` gets each cut object text and
// returns false to stop the walk.
void WalkObjects(const std::string& data, std::string& objectText,
                 const std::function<bool(const std::string&)>& visit)
{
    // Each keyword's next place is kept until the walk passes it: searching
    // the rest of the file again at every object made large files of many
    // small objects take time in the square of their size.
    size_t p = 0;
    size_t o = 0, s = 0, e = 0;
    auto next = [&](size_t& at, const char* keyword, size_t from) {
        if (at != npos && at < from)
            at = data.find(keyword, from);
    };
    for (;;)
    {
        const size_t from = p + 6;
        next(o, "obj", from);
        next(s, "stream", from);
        next(e, "endobj", from);
        p = e;
        if (o == npos || (s == npos && e == npos))
            return;
        const size_t end = (s != npos && s < e) ? s : e;
        // Damaged files can put the keyword before the header; such a piece
        // carries no object.
        objectText = end > o ? data.substr(o, end - o) : std::string();
        if (!visit(objectText) || e == npos)
            return;
    }
}

int LeadingInteger(const std::string& text)
{
    return std::atoi(text.c_str());
}
}

bool ReadFileRest(FILE* file, std::string& data)
{
    const size_t before = data.size();
    // A file whose rest is past the bound is not read at all.
    struct stat st;
    const long at = std::ftell(file);
    if (::fstat(::fileno(file), &st) == 0 && at >= 0 &&
        static_cast<uint64_t>(st.st_size) > static_cast<uint64_t>(at) + kMaxScanBytes)
        return false;
    try
    {
        std::string block(102400, '\0');
        uint64_t total = 0;
        size_t n;
        while ((n = std::fread(&block[0], 1, block.size(), file)) > 0)
        {
            total += n;
            if (total > kMaxScanBytes)
            {
                data.resize(before);
                return false;
            }
            data.append(block, 0, n);
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // The program goes on without the scan, whatever the file's size.
        data.resize(before);
        data.shrink_to_fit();
        return false;
    }
}

namespace
{
int ScanPdfFileColours(const wxString& path)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return -2;
    std::string data;
    ReadFileRest(file, data);
    std::fclose(file);
    if (!IsPdfHeader(data))
        return -2;
    int result = 4;
    std::string objectText;
    // Objects sharing a profile look it up once.
    std::map<std::string, int> profileKinds;
    auto kindOf = [&](const std::string& text) {
        if (text.find("ICCBased") == npos)
            return GetPdfObjectColorKind(data, text);
        const auto known = profileKinds.emplace(GetPdfReferenceAfterKey(text, "/ICCBased"), 0);
        if (known.second)
            known.first->second = GetPdfObjectColorKind(data, text);
        return known.first->second;
    };
    WalkObjects(data, objectText, [&](const std::string& text) {
        if (!text.empty() && kindOf(text) == 3)
        {
            result = 3;
            return false;
        }
        return true;
    });
    // Without RGB in sight, a file that hides its dictionaries in object
    // streams cannot be called CMYK.
    if (result == 4 && data.find("/ObjStm") != npos)
        return -2;
    return result;
}
}  // namespace

int ScanPdfColorContent(const wxString& path)
{
    // A file memory cannot hold is one that cannot be read: the program goes on.
    try
    {
        return ScanPdfFileColours(path);
    }
    catch (const std::bad_alloc&)
    {
        return -2;
    }
}

int GetPdfColorContent(const wxString& path)
{
    return ScanPdfColorContent(path);
}

bool FindPdfPageObject(FILE* file, std::string& data, std::string& objectText)
{
    if (!ReadFileRest(file, data) || !IsPdfHeader(data))
        return false;
    bool found = false;
    try
    {
        WalkObjects(data, objectText, [&](const std::string& text) {
            found = IsPdfPageWithMediaBox(text);
            return !found;
        });
    }
    catch (const std::bad_alloc&)
    {
        objectText.clear();
        return false;
    }
    return found;
}

int GetPdfObjectColorKind(const std::string& data, const std::string& text)
{
    if (text.find("ICCBased") != npos)
    {
        const std::string ref = GetPdfReferenceAfterKey(text, "/ICCBased");
        if (ref.empty())
            return -2;
        const std::string profile = FindPdfObjectText(data, ref);
        if (profile.empty())
            return -2;
        const std::string n = GetPdfReferenceAfterKey(profile, "/N");
        if (n.empty())
            return -2;
        return LeadingInteger(n);
    }
    if (text.find("DeviceRGB") != npos)
        return 3;
    if (text.find("DeviceCMYK") != npos)
        return 4;
    if (text.find("DeviceGray") != npos)
        return 2;
    return -2;
}

bool HasMediaBox(const std::string& text)
{
    const size_t at = text.find("/MediaBox");
    return at != npos && at > 0;
}

bool IsPdfPageWithMediaBox(const std::string& text)
{
    const size_t page = text.find("/Page");
    return page != npos && page > 0 && HasMediaBox(text);
}

std::string GetPdfReferenceAfterKey(const std::string& text, const std::string& key)
{
    const size_t at = text.find(key);
    if (at == npos)
        return std::string();
    const size_t start = at + key.size() + 1;
    if (start >= text.size())
        return std::string();
    const size_t r = text.find('R', start);
    std::string piece = text.substr(start, r == npos ? npos : r - start);
    if (piece.find(' ') != npos || piece.find('R') != npos)
    {
        piece.pop_back();
        piece += " obj";
    }
    return piece;
}

std::string FindPdfObjectText(const std::string& data, const std::string& header)
{
    if (header.empty())
        return std::string();
    size_t from = 0;
    for (;;)
    {
        const size_t at = data.find(header, from);
        if (at == npos)
            return std::string();
        const size_t after = at + header.size();
        const size_t s = data.find("stream", after);
        const size_t e = data.find("endobj", after);
        if (s == npos && e == npos)
            return std::string();
        if (at > 0 && (data[at - 1] == '\r' || data[at - 1] == '\n'))
        {
            const size_t start = std::min(after + 1, data.size());
            const size_t end = std::min(s, e);
            return end > start ? data.substr(start, end - start) : std::string();
        }
        from = at + 1;
    }
}
