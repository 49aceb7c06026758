#include "Common/DialogCommon/ImageLoading.h"

#include "Common/Files/ImageFolder.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/EpsPreview.h"
#include "Common/Log/CLogWriter.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/log.h>

#include <cstring>
#include <memory>
#include <string>
#include <new>
#include <vector>

void EnsureImageHandlers()
{
    // Looked up each time rather than flagged once: the application's clean-up
    // drops every reader, and a test program may set up an application again.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO))
        wxImage::AddHandler(new wxICOHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF))
        wxImage::AddHandler(new wxTIFFHandler);
}

wxBitmap BlankBitmap(int size)
{
    wxImage blank(size, size);
    blank.InitAlpha();
    memset(blank.GetAlpha(), 0, static_cast<size_t>(size) * static_cast<size_t>(size));
    return wxBitmap(blank);
}

wxImage LoadProgramImage(const wxString& name)
{
    EnsureImageHandlers();
    const wxString path = ImagePath(name);
    if (name.empty() || !wxFileName::FileExists(path))
        return wxImage();
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxImage();
    // A GIF marks its transparent pixels with a mask colour; a mask is lost or
    // blended away by some conversions (a black or coloured box then shows
    // where the picture is transparent), alpha is kept by all of them.
    if (image.HasMask() && !image.HasAlpha())
        image.InitAlpha();
    return image;
}

wxBitmap LoadProgramBitmap(const wxString& name, int blankSize)
{
    const wxImage image = LoadProgramImage(name);
    if (image.IsOk())
        return wxBitmap(image);
    return blankSize > 0 ? BlankBitmap(blankSize) : wxBitmap();
}

wxIcon LoadProgramIcon(const wxString& name)
{
    wxIcon icon;
    const wxBitmap bitmap = LoadProgramBitmap(name);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

namespace
{
bool DecodeBytes(const void* bytes, size_t length, wxImage& picture)
{
    wxMemoryInputStream stream(bytes, length);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return false;
    picture = image;
    return true;
}

bool DecodeWholeFile(const wxString& localPath, wxImage& picture)
{
    wxFFile file(localPath, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset size = file.Length();
    if (size <= 0 || static_cast<uint64_t>(size) > kSharePictureBound)
        return false;
    // A picture that memory cannot hold is not shown; the program goes on.
    try
    {
        // Not cleared first: the read fills it, and a picture runs to megabytes.
        const size_t length = static_cast<size_t>(size);
        const std::unique_ptr<unsigned char[]> bytes(new unsigned char[length]);
        return file.Read(bytes.get(), length) == length && DecodeBytes(bytes.get(), length, picture);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
}  // namespace

bool LoadImageFromFile(const wxString& path, wxImage& picture)
{
    EnsureImageHandlers();
    wxLogNull quiet;
    if (DecodeWholeFile(path, picture))
        return true;
    // No reader knows EPS; one with a TIFF preview still has a picture.
    wxString tiff;
    if (!ExtractEpsTiffPreview(path, tiff))
        return false;
    const bool loaded = DecodeWholeFile(tiff, picture);
    wxRemoveFile(tiff);
    return loaded;
}

bool LoadShareImage(const wxString& path, wxImage& picture)
{
    const CShareFileReader file(path);
    // Decoded from the bytes read through what was opened; an EPS gives the
    // TIFF preview it carries.
    EnsureImageHandlers();
    wxLogNull quiet;
    try
    {
        std::string bytes;
        if (!file.Read(bytes, kSharePictureBound))
        {
            if (file.Size() > kSharePictureBound)
            {
                const ShareBlock tooLarge{ShareRefusal::TooLarge, path, kSharePictureBound};
                KVLOG("A picture is not shown", tooLarge.Text());
            }
            return false;
        }
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        size_t offset = 0, length = 0;
        return DecodeBytes(data, bytes.size(), picture) ||
               (FindEpsTiffSection(data, bytes.size(), offset, length) &&
                DecodeBytes(data + offset, length, picture));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
