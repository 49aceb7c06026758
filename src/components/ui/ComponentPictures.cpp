#include "src/components/ui/ComponentPictures.h"
#include "platform/AsciiCase.h"

#include "Common/DialogCommon/CImageUtils.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ImageFolder.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/EpsPreview.h"
#include "src/lists/ui/StatusIcons.h"

#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include <new>
#include <string>

namespace
{
/// Encoded in memory and written by the share module: the image writer
/// neither checks its writes nor would keep off a link at the target. A new
/// file on the share, so it gets the program's own mode (the umask's), not
/// one the rest of the world could write.
bool SaveJpeg(const wxString& target, const wxImage& image)
{
    EnsureImageHandlers();
    wxLogNull quiet;
    wxImage rgb = image;
    if (rgb.HasAlpha())
        rgb.ClearAlpha();
    wxMemoryOutputStream encoded;
    if (!rgb.SaveFile(encoded, wxBITMAP_TYPE_JPEG) || encoded.GetLength() <= 0)
        return false;
    std::string bytes(static_cast<size_t>(encoded.GetLength()), '\0');
    encoded.CopyTo(&bytes[0], bytes.size());
    return ShareWriteFile(target, bytes);
}
} // namespace

bool LoadEpsPreviewFromBuffer(const unsigned char* bytes, size_t size, wxImage& image)
{
    size_t offset = 0, length = 0;
    if (!FindEpsTiffSection(bytes, size, offset, length))
        return false;
    return DecodePicture(bytes + offset, length, image, "EPS preview");
}

bool LoadEpsPreviewFromFile(const wxString& path, wxImage& image)
{
    // Only its preview is shown: an EPS larger than may be copied off the
    // share is not read into memory, nor one that memory cannot hold.
    try
    {
        std::string bytes;
        return ShareReadFile(path, bytes, kShareCopyBound) &&
               LoadEpsPreviewFromBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void ShrinkImageToFit(wxImage& image, int w, int h)
{
    if (!image.IsOk() || w <= 0 || h <= 0)
        return;
    const int iw = image.GetWidth();
    const int ih = image.GetHeight();
    if (iw <= w && ih <= h)
        return;
    const double f = std::max(double(ih) / h, double(iw) / w);
    const int nw = iw > f ? int(iw / f) : iw;
    const int nh = ih > f ? int(ih / f) : ih;
    image.Rescale(std::max(1, std::min(w, nw)), std::max(1, std::min(h, nh)), wxIMAGE_QUALITY_HIGH);
}

bool SaveImageFileScaled(const wxString& target, const wxString& source, int w, int h)
{
    wxImage image;
    if (!LoadShareImage(source, image))
        return false;
    if (image.GetWidth() > w || image.GetHeight() > h)
    {
        ShrinkImageToFit(image, w, h);
        return SaveJpeg(target, image);
    }
    return ShareCopyFile(source, target);
}

bool SaveImageAsJpeg(const wxString& target, wxImage image)
{
    if (!image.IsOk())
        return false;
    ShrinkImageToFit(image, 300, 400);
    return SaveJpeg(target, image);
}

void CreateComponentThumbnail(wxImage& image, const wxString& text, int count)
{
    // The blank canvas is drawn here rather than read from a file.
    wxBitmap canvas(300, 400, 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        const int total = std::min(count, static_cast<int>(text.length()));
        int i = 0;
        int y = 0;
        while (i < total)
        {
            wxString line;
            int taken = 0;
            while (i < total && taken < 51)
            {
                const wxUniChar c = text[static_cast<size_t>(i)];
                if (c == '\r')
                {
                    i += 2;
                    break;
                }
                ++i;
                ++taken;
                if (c != '\t')
                    line += c;
            }
            dc.DrawText(line, 0, y);
            y += 20;
        }
        dc.SelectObject(wxNullBitmap);
    }
    wxImage drawn = canvas.ConvertToImage();
    for (int frame = 0; frame < 2; ++frame)
    {
        wxImage bigger(drawn.GetWidth() + 2, drawn.GetHeight() + 2);
        bigger.SetRGB(wxRect(0, 0, bigger.GetWidth(), bigger.GetHeight()), 22, 22, 22);
        bigger.Paste(drawn, 1, 1);
        drawn = bigger;
    }
    image = drawn;
}

wxString MakeTypeThumbnail(const wxString& thumbnailPath, const wxString& sourcePath)
{
    // The type pictures are the installation's own, in its image folder.
    const wxString extension = AsciiLower(sourcePath.AfterLast('.'));
    if (extension == "pdf")
        return ImagePath("pdf.gif");
    if (extension != "eps")
        return thumbnailPath;
    wxImage preview;
    if (!LoadEpsPreviewFromFile(sourcePath, preview))
        return ImagePath("eps.gif");
    ShrinkImageToFit(preview, 96, 96);
    const wxString jpeg = thumbnailPath.BeforeLast('.') + ".jpg";
    return SaveJpeg(jpeg, preview) ? jpeg : ImagePath("eps.gif");
}

CPictureSet CPictureSet::Load()
{
    CPictureSet set;
    set.noPreview = LoadProgramImage("nopreview.gif");
    set.pdfType = GetStatusBitmap(8).ConvertToImage();
    set.epsType = GetStatusBitmap(9).ConvertToImage();
    return set;
}

wxImage LoadPicture(const CPictureSource& source, const CPictureSet& pictures)
{
    const auto fixed = [&](KvPicture kind) {
        switch (kind)
        {
        case KvPicture::PdfType: return pictures.pdfType;
        case KvPicture::EpsType: return pictures.epsType;
        case KvPicture::NoPreview: return pictures.noPreview;
        default: return wxImage();
        }
    };
    wxImage image;
    switch (source.kind)
    {
    case KvPicture::Empty: return wxImage();
    case KvPicture::SystemIcon:
        if (GetFileTypeIcon(source.path, image))
            return image;
        break;
    case KvPicture::File:
        if (LoadShareImage(source.path, image))
            return image;
        break;
    case KvPicture::Text:
    {
        std::string bytes;
        if (ShareReadFile(source.path, bytes, kSharePictureBound))
        {
            // At most the first 840 bytes, up to a NUL, as 8-bit text.
            size_t n = 0;
            while (n < bytes.size() && n < 840 && bytes[n] != 0)
                ++n;
            const wxString text(bytes.data(), wxConvISO8859_1, n);
            CreateComponentThumbnail(image, text, static_cast<int>(n));
            return image;
        }
        break;
    }
    default: return fixed(source.kind);
    }
    return fixed(source.fallback);
}
