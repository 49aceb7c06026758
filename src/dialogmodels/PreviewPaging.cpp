#include "src/dialogmodels/PreviewPaging.h"

CPreviewLayout FitPreview(int width, int height, bool severalPages)
{
    const int widthOverflow = width > 900 ? 900 - width : 0;
    const int heightOverflow = height > 680 ? 680 - height : 0;
    // Both overflows are zero or negative: the larger one is the smaller excess.
    float divisor = static_cast<float>(height) / 680.0f;
    if (heightOverflow > widthOverflow)
        divisor = static_cast<float>(width) / 900.0f;

    CPreviewLayout layout;
    layout.width = width;
    layout.height = height;
    if (widthOverflow != 0 || heightOverflow != 0)
    {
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
