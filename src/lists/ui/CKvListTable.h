#pragma once
/// The grid's view of a CKvListData: cells are read as the grid paints them.
#include "src/lists/CKvListData.h"

#include <wx/grid.h>

class CKvListTable : public wxGridTableBase
{
public:
    /// `renderer` draws every cell (one reference is taken).
    CKvListTable(const CKvListData& data, wxGridCellRenderer* renderer);
    ~CKvListTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

private:
    const CKvListData& m_data;
    wxGridCellRenderer* m_renderer;
};
