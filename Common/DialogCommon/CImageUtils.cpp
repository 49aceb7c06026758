#include "Common/DialogCommon/CImageUtils.h"

#include "Common/Graphics/CImageChecks.h"

#include <wx/bitmap.h>
#include <wx/log.h>

#include <algorithm>

bool GetFileTypeIcon(const wxString& extension, wxImage& image)
{
    const wxString file = FindFileTypeIconFile(extension);
    if (file.empty())
        return false;
    wxLogNull quiet;
    wxImage icon;
    if (!icon.LoadFile(file, wxBITMAP_TYPE_ANY) || !icon.IsOk())
        return false;
    wxBitmap bitmap(icon);
    if (!bitmap.IsOk())
        return false;
    image = bitmap.ConvertToImage();
    return image.IsOk();
}

void ScaleImageToFit(wxImage& image, int w, int h)
{
    if (!image.IsOk() || w <= 0 || h <= 0)
        return;
    const int iw = image.GetWidth();
    const int ih = image.GetHeight();
    if (iw > w || ih > h)
    {
        const double f = std::max(double(iw) / w, double(ih) / h);
        int nw = iw > f ? int(iw / f) : iw;
        int nh = ih > f ? int(ih / f) : ih;
        nw = std::min(std::max(nw, 1), w);
        nh = std::min(std::max(nh, 1), h);
        image.Rescale(nw, nh, wxIMAGE_QUALITY_HIGH);
    }
    image.Resize(wxSize(w, h), wxPoint((w - image.GetWidth()) / 2, (h - image.GetHeight()) / 2));
}
