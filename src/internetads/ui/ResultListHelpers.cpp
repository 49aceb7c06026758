#include "src/internetads/ui/ResultListHelpers.h"

#include "src/lists/CKvListData.h"
#include "src/internetads/InternetListData.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>

#include <algorithm>

int ListTopRow(const CKvListCtrl& list)
{
    return std::max(0, list.YToRow(list.CalcUnscrolledPosition(wxPoint(0, 0)).y));
}

int ListRowsPerPage(const CKvListCtrl& list)
{
    return std::max(1, list.GetGridWindow()->GetClientSize().y / std::max(1, list.GetDefaultRowSize()));
}

int ResultListMoveRow(const CKvListCtrl& list, int key, int from)
{
    const int count = list.Data().GetItemCount();
    if (count <= 0)
        return -1;
    switch (key)
    {
    case WXK_PAGEUP:
        return std::min(ListTopRow(list), count - 1);
    case WXK_PAGEDOWN:
        return ResultListKeys::PageDownRow(ListTopRow(list), ListRowsPerPage(list), count);
    case WXK_HOME:
        return 0;
    case WXK_END:
        return count - 1;
    case WXK_UP:
    case WXK_DOWN:
        return list.GetSelectedItems().size() == 1 && from >= 0 ? ResultListKeys::StepRow(from, key == WXK_UP, count)
                                                               : -1;
    default:
        return -1;
    }
}

void HandleResultListKey(CKvListCtrl& list, wxKeyEvent& event, const std::function<void(int row)>& selectAlone,
                         const std::function<wxString()>& copiedText)
{
    const int key = event.GetKeyCode();
    if (event.ControlDown() && (key == 'C' || key == 'c'))
    {
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(copiedText()));
            wxTheClipboard->Close();
        }
        return;
    }
    const int from = list.RowKeysActOn();
    const int row = ResultListMoveRow(list, key, from);
    switch (key)
    {
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_END:
    case WXK_HOME:
        if (row >= 0)
            selectAlone(row);
        return;
    case WXK_UP:
    case WXK_DOWN:
        if (row >= 0 && row != from)
            selectAlone(row);
        ScrollListByPixels(list, 0, key == WXK_UP ? -50 : 50);
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
        ScrollListByPixels(list, key == WXK_LEFT ? -5 : 5, 0);
        return;
    default:
        break;
    }
    // The main window's accelerators (F5, Alt-X, ...) see what carries a
    // modifier or is a function key; the grid underneath acts on no key
    // (Ctrl-A would be its own select-all).
    if ((event.ControlDown() || event.AltDown() || (key >= WXK_F1 && key <= WXK_F24)) &&
        !(event.ControlDown() && (key == 'A' || key == 'a')))
        event.Skip();
}

void InsertShownColumns(CKvListCtrl& list, const std::vector<CListColumn>& set)
{
    CKvListData& data = list.Data();
    while (data.GetColumnCount() > 0)
        data.DeleteColumn(data.GetColumnCount() - 1);
    for (const CListColumn& column : set)
        if (column.m_shown)
            data.InsertColumn(data.GetColumnCount(), column.m_header, KvAlign::Left, column.m_width);
}

void KeepColumnWidth(const CKvListCtrl& list, int col, std::vector<CListColumn>& set)
{
    if (col < 0 || col >= list.Data().GetColumnCount())
        return;
    const wxString header = list.Data().GetColumn(col).header;
    for (CListColumn& column : set)
        if (column.m_shown && column.m_header == header)
        {
            column.m_width = list.GetColSize(col);
            return;
        }
}

int FindShownColumn(const CKvListCtrl& list, int shown, const wxString& header)
{
    for (int col = 0; col < std::min(shown, list.Data().GetColumnCount()); ++col)
        if (list.Data().GetColumn(col).header == header)
            return col;
    return -1;
}

void FitColumnsToFirstPage(CKvListCtrl& list, const std::vector<CListColumn>& set)
{
    const CKvListData& data = list.Data();
    const int rows = std::min(data.GetItemCount(), ListRowsPerPage(list) + 1);
    if (rows <= 0)
        return;
    wxClientDC dc(list.GetGridWindow());
    dc.SetFont(list.GetDefaultCellFont());
    wxClientDC labelDc(list.GetGridColLabelWindow());
    labelDc.SetFont(list.GetLabelFont());
    for (int col = 0; col < data.GetColumnCount(); ++col)
    {
        const wxString header = data.GetColumn(col).header;
        const auto record = std::find_if(set.begin(), set.end(), [&header](const CListColumn& c) {
            return c.m_shown && c.m_header == header;
        });
        if (record == set.end() || record->m_width >= 0)
            continue;
        int width = std::max(list.GetColSize(col), labelDc.GetTextExtent(header).x + 20);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, dc.GetTextExtent(data.GetCell(row, col).text).x + 10);
        list.SetColumnWidth(col, width);
    }
}

void ScrollListByPixels(CKvListCtrl& list, int dx, int dy)
{
    int x = 0, y = 0;
    list.GetViewStart(&x, &y);
    int unitX = 1, unitY = 1;
    list.GetScrollPixelsPerUnit(&unitX, &unitY);
    const int stepX = dx == 0 ? 0 : (dx > 0 ? 1 : -1) * std::max(1, std::abs(dx) / std::max(1, unitX));
    const int stepY = dy == 0 ? 0 : (dy > 0 ? 1 : -1) * std::max(1, std::abs(dy) / std::max(1, unitY));
    list.Scroll(std::max(0, x + stepX), std::max(0, y + stepY));
}

