#include "src/lists/ui/CKvListCellRenderer.h"
#include "src/lists/ui/CKvListCtrl.h"

#include <wx/imaglist.h>
#include <wx/dc.h>

namespace
{
const int kMargin = 2;
}

int CKvListCellRenderer::ImageWidth(int image) const
{
    const wxImageList* images = m_list.GetImageList();
    if (!images || image < 0 || image >= images->GetImageCount())
        return 0;
    int width = 0, height = 0;
    images->GetSize(image, width, height);
    return width + kMargin;
}

void CKvListCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                               int col, bool isSelected)
{
    // Background (or the selection colour) first.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);

    const CKvListCell cell = m_list.Data().GetCell(row, col);
    wxRect textRect = rect;
    if (const int imageWidth = ImageWidth(cell.image))
    {
        wxImageList* images = m_list.GetImageList();
        int width = 0, height = 0;
        images->GetSize(cell.image, width, height);
        wxDCClipper clip(dc, rect);
        images->Draw(cell.image, dc, rect.x + kMargin, rect.y + (rect.height - height) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
        textRect.x += imageWidth + kMargin;
        textRect.width -= imageWidth + kMargin;
    }
    if (textRect.width <= 0)
        return;
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    int hAlign = wxALIGN_LEFT, vAlign = wxALIGN_CENTRE;
    attr.GetNonDefaultAlignment(&hAlign, &vAlign);
    textRect.Deflate(kMargin, 0);
    grid.DrawTextRectangle(dc, cell.text, textRect, hAlign, vAlign);
}

int CKvListCellRenderer::TextInset()
{
    // Draw's margin, and the grid draws text a pixel in from where it is told.
    return kMargin + 1;
}

int CKvListCellRenderer::CellWidth(int image, int textWidth) const
{
    // As Draw lays the cell out: the image and a margin, then the text with a
    // margin on either side. The grid draws text a pixel in from where it is
    // told, in a cell that gives a pixel to its grid line.
    const int imageWidth = ImageWidth(image);
    const int grid = 1 + (m_list.GridLinesEnabled() ? 1 : 0);
    return (imageWidth ? imageWidth + kMargin : 0) + textWidth + 2 * kMargin + grid;
}

wxSize CKvListCellRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col)
{
    wxSize size = wxGridCellStringRenderer::GetBestSize(grid, attr, dc, row, col);
    size.x = CellWidth(m_list.Data().GetCell(row, col).image, size.x);
    return size;
}
