#pragma once
/// The rules of the preview window: how a picture is scaled into the
/// 900 x 680 area and how large the window and its buttons come out, where
/// the file of each page of a multi-page preview lies, how a page file is
/// turned into a picture, and the page counter behind "Next >>" and
/// "<< Previous".
#include <wx/string.h>

#include <functional>

struct CPreviewLayout
{
    /// The picture's shown size.
    int width = 0;
    int height = 0;
    /// The window's outer size before the client area is set.
    int dialogWidth = 0;
    int dialogHeight = 0;
    /// The client area.
    int clientWidth = 0;
    int clientHeight = 0;
    /// "Next >>" is placed at (nextX, buttonY); "<< Previous" ends at nextX.
    int nextX = 0;
    int buttonY = 0;
};

/// Scales a w x h picture to fit 900 x 680 (smaller pictures keep their
/// size) and lays the window out, with room for the buttons when there is
/// more than one page. A screen with less room than that gives its own
/// (`areaWidth` x `areaHeight`, never more than 900 x 680).
CPreviewLayout FitPreview(int width, int height, bool severalPages, int areaWidth = 900, int areaHeight = 680);

/// Page `page` of the preview file: its path up to its last capital "P",
/// then "P", the number, "." and the extension.
wxString PreviewPageFileName(const wxString& previewPath, int page);

/// The file to load for `page`: its page file, or the preview file itself
/// for a PDF without page files (`exists` tells whether a path exists).
wxString PreviewFileForPage(const wxString& previewPath, int page,
                            const std::function<bool(const wxString&)>& exists);

/// How a page file becomes a picture, by its extension (lower case only).
enum class PreviewSource
{
    None,        ///< no picture: the no-preview picture is shown
    RenderPdf,   ///< Ghostscript renders the page
    RenderEps,   ///< Ghostscript renders page 1, else the file is read directly
    ReadPicture  ///< a JPEG, read as it is
};
PreviewSource PreviewSourceOf(const wxString& path);

/// The page counter of "Next >>" and "<< Previous", from 1 to the count.
class CPreviewPager
{
public:
    explicit CPreviewPager(int pageCount) : m_count(pageCount) {}
    int Page() const { return m_page; }
    int Count() const { return m_count; }
    bool HasButtons() const { return m_count > 1; }
    /// One page on; false at the last page.
    bool Next();
    /// One page back; false at page 1.
    bool Previous();
    bool CanGoNext() const { return m_page < m_count; }
    bool CanGoBack() const { return m_page > 1; }

private:
    int m_page = 1;
    int m_count;
};
