#pragma once
/// Draws one list cell: its image from the list's image list, then its text.
#include <wx/grid.h>

class CKvListCtrl;

class CKvListCellRenderer : public wxGridCellStringRenderer
{
public:
    explicit CKvListCellRenderer(const CKvListCtrl& list) : m_list(list) {}

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
    wxGridCellRenderer* Clone() const override { return new CKvListCellRenderer(m_list); }

    /// How far in from the cell's left edge the text of a cell without an
    /// image starts.
    static int TextInset();
    /// The width that shows a cell's image (0 without one) and `textWidth`
    /// pixels of text whole.
    int CellWidth(int image, int textWidth) const;

private:
    /// Width taken by a cell's image, with its margin; 0 without one.
    int ImageWidth(int image) const;

    const CKvListCtrl& m_list;
};
