/*
 * Answers the grid's questions about size, text and looks straight from the list's data, keeping
 * no copy. The counts here are live while the grid holds its own, so CKvListCtrl reports
 * insertions and deletions to it as table messages.
 */
#include "src/lists/ui/CKvListTable.h"

namespace
{
int HorizontalAlignment(KvAlign align)
{
    switch (align)
    {
    case KvAlign::Right:
        return wxALIGN_RIGHT;
    case KvAlign::Centre:
        return wxALIGN_CENTRE;
    default:
        return wxALIGN_LEFT;
    }
}
}

CKvListTable::CKvListTable(const CKvListData& data, wxGridCellRenderer* renderer)
    : m_data(data), m_renderer(renderer)
{
    // Keeps the renderer alive once CKvListCtrl's constructor drops its own reference; the
    // control's plain m_renderer pointer relies on this one.
    m_renderer->IncRef();
}

CKvListTable::~CKvListTable()
{
    m_renderer->DecRef();
}

int CKvListTable::GetNumberRows()
{
    return m_data.GetItemCount();
}

int CKvListTable::GetNumberCols()
{
    return m_data.GetColumnCount();
}

wxString CKvListTable::GetValue(int row, int col)
{
    return m_data.GetCell(row, col).text;
}

void CKvListTable::SetValue(int, int, const wxString&)
{
    // The list is read-only to the user; the views change the data itself.
}

bool CKvListTable::IsEmptyCell(int, int)
{
    // Never empty, so no text spills over from the cell to its left.
    return false;
}

wxString CKvListTable::GetColLabelValue(int col)
{
    return col >= 0 && col < m_data.GetColumnCount() ? m_data.GetColumn(col).header : wxString();
}

wxGridCellAttr* CKvListTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
{
    // Null leaves the grid with its default attributes: with 3 rows, row 3 ends here.
    if (row < 0 || col < 0 || row >= m_data.GetItemCount() || col >= m_data.GetColumnCount())
        return nullptr;
    const CKvListCell cell = m_data.GetCell(row, col);
    wxGridCellAttr* attr = new wxGridCellAttr;
    if (cell.textColour.set)
        attr->SetTextColour(wxColour(cell.textColour.r, cell.textColour.g, cell.textColour.b));
    if (cell.backColour.set)
        attr->SetBackgroundColour(wxColour(cell.backColour.r, cell.backColour.g, cell.backColour.b));
    attr->SetAlignment(HorizontalAlignment(m_data.GetColumn(col).align), wxALIGN_CENTRE);
    attr->SetOverflow(false);
    attr->SetReadOnly();
    // SetRenderer takes over a reference without adding one; without this, released attributes
    // would use up the table's own.
    m_renderer->IncRef();
    attr->SetRenderer(m_renderer);
    return attr;
}
