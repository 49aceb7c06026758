#include "src/dialogmodels/PreviewPaging.h"

#include <algorithm>

CPreviewLayout FitPreview(int width, int height, bool severalPages, int areaWidth, int areaHeight)
{
    areaWidth = std::max(1, std::min(areaWidth, 900));
    areaHeight = std::max(1, std::min(areaHeight, 680));
    const int widthOverflow = width > areaWidth ? areaWidth - width : 0;
    const int heightOverflow = height > areaHeight ? areaHeight - height : 0;
    // Both overflows are zero or negative: the larger one is the smaller excess.
    float divisor = static_cast<float>(height) / static_cast<float>(areaHeight);
    if (heightOverflow > widthOverflow)
        divisor = static_cast<float>(width) / static_cast<float>(areaWidth);

    CPreviewLayout layout;
    layout.width = width;
    layout.height = height;
    if (widthOverflow != 0 || heightOverflow != 0)
    {
        // The side that overflows by fewer pixels may still overflow by
        // more in proportion: the larger of the two ratios keeps both in.
        divisor = std::max(divisor, std::max(static_cast<float>(width) / static_cast<float>(areaWidth),
                                             static_cast<float>(height) / static_cast<float>(areaHeight)));
        layout.width = static_cast<int>(static_cast<float>(width) / divisor);
        layout.height = static_cast<int>(static_cast<float>(height) / divisor);
    }
    layout.dialogWidth = layout.width > 30 ? layout.width + 16 : 46;
    layout.dialogHeight = layout.height + 40;
    layout.clientWidth = layout.width;
    layout.clientHeight = severalPages ? layout.height + 25 : layout.height;
    layout.nextX = layout.width / 2;
    layout.buttonY = layout.height + 2;
    return layout;
}

wxString PreviewPageFileName(const wxString& previewPath, int page)
{
    const int lastP = previewPath.Find('P', true);
    const wxString head = lastP == wxNOT_FOUND ? wxString() : previewPath.Left(static_cast<size_t>(lastP));
    return wxString::Format("%sP%d.%s", head, page, previewPath.AfterLast('.'));
}

wxString PreviewFileForPage(const wxString& previewPath, int page, const std::function<bool(const wxString&)>& exists)
{
    const wxString pageFile = PreviewPageFileName(previewPath, page);
    if (previewPath.AfterLast('.') == "pdf" && !exists(pageFile))
        return previewPath;
    return pageFile;
}

PreviewSource PreviewSourceOf(const wxString& path)
{
    if (!path.Contains("."))
        return PreviewSource::None;
    const wxString extension = path.AfterLast('.');
    if (extension == "pdf")
        return PreviewSource::RenderPdf;
    if (extension == "eps")
        return PreviewSource::RenderEps;
    if (extension == "jpeg" || extension == "jpg")
        return PreviewSource::ReadPicture;
    return PreviewSource::None;
}

bool CPreviewPager::Next()
{
    if (m_page >= m_count)
        return false;
    ++m_page;
    return true;
}

bool CPreviewPager::Previous()
{
    if (m_page <= 1)
        return false;
    --m_page;
    return true;
}
