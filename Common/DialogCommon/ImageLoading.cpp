#include "Common/DialogCommon/ImageLoading.h"

#include "Common/Files/ImageFolder.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CJpegCodec.h"
#include "Common/Graphics/EpsPreview.h"
#include "Common/Graphics/PictureBounds.h"
#include "Common/Log/CLogWriter.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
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
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler);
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
wxBitmapType ReaderOf(PictureFormat format)
{
    switch (format)
    {
    case PictureFormat::Png:
        return wxBITMAP_TYPE_PNG;
    case PictureFormat::Jpeg:
        return wxBITMAP_TYPE_JPEG;
    case PictureFormat::Gif:
        return wxBITMAP_TYPE_GIF;
    case PictureFormat::Bmp:
        return wxBITMAP_TYPE_BMP;
    case PictureFormat::Tiff:
        return wxBITMAP_TYPE_TIFF;
    case PictureFormat::Ico:
        return wxBITMAP_TYPE_ICO;
    case PictureFormat::Unknown:
        break;
    }
    return wxBITMAP_TYPE_INVALID;
}
}  // namespace

bool DecodePicture(const unsigned char* bytes, size_t length, wxImage& picture, const wxString& name,
                   wxString* tooLarge)
{
    EnsureImageHandlers();
    wxLogNull quiet;
    // The header says how much memory the picture takes, whatever its file's
    // size: one too large is refused before its reader starts. A format
    // whose header is not read here is not decoded.
    PictureSize size;
    if (!ReadPictureSize(bytes, length, size))
        return false;
    if (!size.Allowed())
    {
        const wxString line = PictureTooLargeText(size.width, size.height, size.pixels);
        KVLOG("A picture is not shown", name + ": " + line);
        if (tooLarge)
            *tooLarge = line;
        return false;
    }
    if (!PictureDataComplete(bytes, length, size.format))
    {
        KVLOG("A picture is not shown", name + ": its data is cut short");
        return false;
    }
    try
    {
        // The GIF reader decodes every frame before it gives the first, the
        // only one shown: a million frames of one pixel each took a gigabyte
        // and many seconds. It is handed the first frame and the trailer.
        std::string firstFrame;
        if (size.format == PictureFormat::Gif)
        {
            const size_t end = GifFirstFrameLength(bytes, length);
            if (end == 0)
                return false;
            if (end < length)
            {
                firstFrame.assign(reinterpret_cast<const char*>(bytes), end);
                firstFrame += ';';
                bytes = reinterpret_cast<const unsigned char*>(firstFrame.data());
                length = firstFrame.size();
            }
        }
        // A JPEG is decoded by the program's own decoder, whose library is
        // held to what the picture's own pixels leave of the peak: the
        // toolkit's reader sets its library no bound, and a progressive file
        // took it far past the peak.
        if (size.format == PictureFormat::Jpeg)
        {
            wxImage image;
            const uint64_t pictureBytes = uint64_t(size.width) * size.height * 3;
            const JpegDecoded decoded = DecodeJpegWhole(
                bytes, length, kMaxPictureBytes - std::min(pictureBytes, kMaxPictureBytes), [&](int w, int h) {
                    return image.Create(w, h, false) ? image.GetData() : nullptr;
                });
            if (decoded == JpegDecoded::OverMemory)
            {
                const wxString line = PictureOverMemoryText(size.width, size.height);
                KVLOG("A picture is not shown", name + ": " + line);
                if (tooLarge)
                    *tooLarge = line;
            }
            if (decoded != JpegDecoded::Whole || !image.IsOk())
                return false;
            picture = image;
            return true;
        }
        wxMemoryInputStream stream(bytes, length);
        wxImage image;
        if (!image.LoadFile(stream, ReaderOf(size.format)) || !image.IsOk())
            return false;
        picture = image;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

namespace
{
bool DecodeWholeFile(const wxString& localPath, wxImage& picture, wxString* tooLarge)
{
    wxFFile file(localPath, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset size = file.Length();
    if (size <= 0)
        return false;
    if (static_cast<uint64_t>(size) > kSharePictureBound)
    {
        const ShareBlock block{ShareRefusal::TooLarge, localPath, kSharePictureBound};
        KVLOG("A picture is not shown", block.Text());
        if (tooLarge)
            *tooLarge = block.Text();
        return false;
    }
    // A picture that memory cannot hold is not shown; the program goes on.
    try
    {
        // Not cleared first: the read fills it, and a picture runs to megabytes.
        const size_t length = static_cast<size_t>(size);
        const std::unique_ptr<unsigned char[]> bytes(new unsigned char[length]);
        return file.Read(bytes.get(), length) == length && DecodePicture(bytes.get(), length, picture, localPath, tooLarge);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
}  // namespace

bool LoadImageFromFile(const wxString& path, wxImage& picture, wxString* tooLarge)
{
    EnsureImageHandlers();
    wxLogNull quiet;
    if (DecodeWholeFile(path, picture, tooLarge))
        return true;
    // No reader knows EPS; one with a TIFF preview still has a picture.
    wxString tiff;
    if (!ExtractEpsTiffPreview(path, tiff))
        return false;
    const bool loaded = DecodeWholeFile(tiff, picture, tooLarge);
    wxRemoveFile(tiff);
    return loaded;
}

namespace
{
// A share picture read through what was opened; with a room, a JPEG too
// large to be decoded whole is decoded scaled to it.
bool LoadShare(const wxString& path, wxImage& picture, wxString* tooLarge, const wxSize* room)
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
                const ShareBlock block{ShareRefusal::TooLarge, path, kSharePictureBound};
                KVLOG("A picture is not shown", block.Text());
                if (tooLarge)
                    *tooLarge = block.Text();
            }
            return false;
        }
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        wxString refused;
        size_t offset = 0, length = 0;
        if (DecodePicture(data, bytes.size(), picture, path, &refused) ||
            (refused.empty() && FindEpsTiffSection(data, bytes.size(), offset, length) &&
             DecodePicture(data + offset, length, picture, path, &refused)))
            return true;
        PictureSize size;
        std::vector<unsigned char> rgb;
        int width = 0, height = 0;
        if (room && !refused.empty() && ReadPictureSize(data, bytes.size(), size) &&
            size.format == PictureFormat::Jpeg && DecodeJpegToFit(data, bytes.size(), room->x, room->y, rgb, width, height))
        {
            wxImage scaled(width, height, false);
            std::memcpy(scaled.GetData(), rgb.data(), rgb.size());
            picture = scaled;
            return true;
        }
        if (tooLarge)
            *tooLarge = refused;
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}
}  // namespace

bool LoadShareImage(const wxString& path, wxImage& picture, wxString* tooLarge)
{
    return LoadShare(path, picture, tooLarge, nullptr);
}

bool LoadShareImageToFit(const wxString& path, const wxSize& room, wxImage& picture, wxString* tooLarge)
{
    return LoadShare(path, picture, tooLarge, &room);
}
