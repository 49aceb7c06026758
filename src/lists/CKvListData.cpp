#include "src/lists/CKvListData.h"

#include <algorithm>

int CKvListData::InsertColumn(int col, const wxString& header, KvAlign align, int width)
{
    col = std::clamp(col, 0, GetColumnCount());
    CKvListColumnInfo info;
    info.header = header;
    info.align = align;
    info.width = width;
    m_columns.insert(m_columns.begin() + col, info);
    for (Row& row : m_rows)
        if (!row.cells.empty())
            row.cells.insert(row.cells.begin() + col, CKvListCell());
    if (m_listener)
        m_listener->OnColumnsInserted(col, 1);
    return col;
}

bool CKvListData::DeleteColumn(int col)
{
    if (!ValidColumn(col))
        return false;
    m_columns.erase(m_columns.begin() + col);
    for (Row& row : m_rows)
        if (!row.cells.empty())
            row.cells.erase(row.cells.begin() + col);
    if (m_listener)
        m_listener->OnColumnsDeleted(col, 1);
    return true;
}

void CKvListData::SetColumnHeader(int col, const wxString& header)
{
    if (!ValidColumn(col))
        return;
    m_columns[col].header = header;
    if (m_listener)
        m_listener->OnColumnChanged(col);
}

void CKvListData::SetColumnWidth(int col, int width)
{
    if (!ValidColumn(col) || m_columns[col].width == width)
        return;
    m_columns[col].width = width;
    if (m_listener)
        m_listener->OnColumnChanged(col);
}

void CKvListData::SetColumnArrow(int col, KvSortArrow arrow)
{
    if (!ValidColumn(col))
        return;
    m_columns[col].arrow = arrow;
    if (m_listener)
        m_listener->OnColumnChanged(col);
}

void CKvListData::ClearSortImages()
{
    for (int col = 0; col < GetColumnCount(); ++col)
        if (m_columns[col].arrow != KvSortArrow::None)
            SetColumnArrow(col, KvSortArrow::None);
}

void CKvListData::MoveColumn(int col, int newIndex)
{
    if (!ValidColumn(col) || newIndex < 0)
        return;
    std::vector<std::pair<wxString, int>> cells;
    cells.reserve(m_rows.size());
    for (int r = 0; r < GetItemCount(); ++r)
        cells.emplace_back(GetItemText(r, col), GetItemImage(r, col));
    const CKvListColumnInfo info = m_columns[col];

    DeleteColumn(col);
    const int at = InsertColumn(newIndex, info.header, KvAlign::Left, info.width);
    for (size_t r = 0; r < cells.size(); ++r)
    {
        if (cells[r].first.empty() && cells[r].second < 1)
            continue;
        CKvListCell& cell = *Cell(static_cast<int>(r), at);
        cell.text = cells[r].first;
        cell.image = cells[r].second >= 1 ? cells[r].second : -1;
    }
    CellsChanged();
}

int CKvListData::InsertItem(int row, const wxString& text)
{
    row = std::clamp(row, 0, GetItemCount());
    Row added;
    if (!text.empty() && !m_columns.empty())
    {
        added.cells.resize(m_columns.size());
        added.cells[0].text = text;
    }
    m_rows.insert(m_rows.begin() + row, std::move(added));
    if (m_listener)
        m_listener->OnItemsInserted(row, 1);
    return row;
}

int CKvListData::InsertItems(int row, int count)
{
    row = std::clamp(row, 0, GetItemCount());
    if (count <= 0)
        return row;
    // At the end, rows are made in place rather than copied from one.
    if (row == GetItemCount())
        m_rows.resize(m_rows.size() + static_cast<size_t>(count));
    else
        m_rows.insert(m_rows.begin() + row, static_cast<size_t>(count), Row());
    if (m_listener)
        m_listener->OnItemsInserted(row, count);
    return row;
}

bool CKvListData::DeleteItem(int row)
{
    if (!ValidRow(row))
        return false;
    m_rows.erase(m_rows.begin() + row);
    if (m_listener)
        m_listener->OnItemsDeleted(row, 1);
    return true;
}

void CKvListData::DeleteAllItems()
{
    const int count = GetItemCount();
    m_rows.clear();
    if (m_listener && count > 0)
        m_listener->OnItemsDeleted(0, count);
}

CKvListCell* CKvListData::Cell(int row, int col)
{
    if (!ValidRow(row) || !ValidColumn(col))
        return nullptr;
    // Cells are stored once something is written to them.
    std::vector<CKvListCell>& cells = m_rows[row].cells;
    if (cells.size() < m_columns.size())
        cells.resize(m_columns.size());
    return &cells[col];
}

void CKvListData::CellsChanged()
{
    if (m_listener)
        m_listener->OnCellsChanged();
}

bool CKvListData::SetItem(int row, int col, const wxString& text, int image)
{
    CKvListCell* cell = Cell(row, col);
    if (!cell)
        return false;
    cell->text = text;
    cell->image = image;
    CellsChanged();
    return true;
}

wxString CKvListData::GetItemText(int row, int col) const
{
    if (!ValidRow(row) || !ValidColumn(col) || m_rows[row].cells.size() <= static_cast<size_t>(col))
        return wxString();
    return m_rows[row].cells[col].text;
}

int CKvListData::GetItemImage(int row, int col) const
{
    if (!ValidRow(row) || !ValidColumn(col) || m_rows[row].cells.size() <= static_cast<size_t>(col))
        return -1;
    return m_rows[row].cells[col].image;
}

void CKvListData::SetItemTextColour(int row, const CKvColour& colour)
{
    if (!ValidRow(row))
        return;
    m_rows[row].textColour = colour;
    CellsChanged();
}

void CKvListData::SetItemBackgroundColour(int row, const CKvColour& colour)
{
    if (!ValidRow(row))
        return;
    m_rows[row].backColour = colour;
    CellsChanged();
}

void CKvListData::SetCellTextColour(int row, int col, const CKvColour& colour)
{
    if (CKvListCell* cell = Cell(row, col))
    {
        cell->textColour = colour;
        CellsChanged();
    }
}

void CKvListData::SetCellBackgroundColour(int row, int col, const CKvColour& colour)
{
    if (CKvListCell* cell = Cell(row, col))
    {
        cell->backColour = colour;
        CellsChanged();
    }
}

CKvListCell CKvListData::GetCell(int row, int col) const
{
    if (!ValidRow(row) || !ValidColumn(col))
        return CKvListCell();
    const Row& r = m_rows[row];
    CKvListCell cell = r.cells.size() > static_cast<size_t>(col) ? r.cells[col] : CKvListCell();
    if (!cell.textColour.set)
        cell.textColour = r.textColour;
    if (!cell.backColour.set)
        cell.backColour = r.backColour;
    return cell;
}

wxString CKvListData::RowKey(int row) const
{
    if (!ValidRow(row))
        return wxString();
    wxString key;
    for (int col = 0; col < GetColumnCount(); ++col)
        key += (col ? "\t" : "") + GetCell(row, col).text;
    return key;
}

wxString CKvListData::RowName(int row) const
{
    for (int col = 0; ValidRow(row) && col < GetColumnCount(); ++col)
        if (const wxString text = GetCell(row, col).text; !text.empty())
            return text;
    return wxString();
}
