#include "Common/DialogCommon/ImageLoading.h"

#include "Common/Files/ImageFolder.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstring>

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
