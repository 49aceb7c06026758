#include "Common/Graphics/EpsPreview.h"

#include "Common/Files/ShareFiles.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"
#include "webservice/CWsCallContext.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace
{
constexpr size_t kHeaderSize = 30;

}  // namespace

uint32_t ReadUInt32LE(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool FindEpsTiffSection(const unsigned char* bytes, size_t size, size_t& offset, size_t& length)
{
    if (!bytes || size < kHeaderSize)
        return false;
    if (bytes[0] != 0xC5 || bytes[1] != 0xD0 || bytes[2] != 0xD3 || bytes[3] != 0xC6)
        return false;
    const uint64_t start = ReadUInt32LE(bytes + 20);
    const uint64_t count = ReadUInt32LE(bytes + 24);
    // The header's numbers come from the file: only a section within it counts.
    if (start == 0 || count == 0 || start + count > size)
        return false;
    offset = static_cast<size_t>(start);
    length = static_cast<size_t>(count);
    return true;
}

bool ExtractEpsTiffPreview(const wxString& epsPath, wxString& tiffPath)
{
    wxFFile eps(epsPath, "rb");
    if (!eps.IsOpened())
        return false;
    unsigned char header[kHeaderSize];
    if (eps.Read(header, kHeaderSize) != kHeaderSize)
        return false;
    if (header[0] != 0xC5 || header[1] != 0xD0 || header[2] != 0xD3 || header[3] != 0xC6)
        return false;
    const uint64_t offset = ReadUInt32LE(header + 20);
    const uint64_t length = ReadUInt32LE(header + 24);
    const wxFileOffset size = eps.Length();
    // The header's numbers come from the file: read only a section that lies
    // within it.
    if (offset == 0 || length == 0 || size < 0 || offset + length > static_cast<uint64_t>(size) ||
        length > kSharePictureBound)
        return false;
    // A preview that memory cannot hold is not shown; the program goes on.
    std::vector<unsigned char> preview;
    try
    {
        preview.resize(static_cast<size_t>(length));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (!eps.Seek(static_cast<wxFileOffset>(offset)))
        return false;
    // A preview of up to a picture's bound, on a slow share, takes its time:
    // on the window's thread the user sees the file and may end the read,
    // which fails it and leaves no file.
    CLocalWorkWait wait(ShareWaitSubject("Reading %s...", epsPath));
    constexpr size_t kBlock = size_t(1) << 20;
    for (size_t at = 0; at < preview.size();)
    {
        if (!wait.GoOn())
            return false;
        const size_t want = std::min(kBlock, preview.size() - at);
        if (eps.Read(preview.data() + at, want) != want)
            return false;
        at += want;
    }

    const wxString path = CSystemPaths::NewTempFileName("kvepsprev");
    if (path.empty())
        return false;
    if (!FillLocalFile(path, preview.data(), preview.size()))
    {
        wxRemoveFile(path);
        return false;
    }
    tiffPath = path;
    return true;
}
