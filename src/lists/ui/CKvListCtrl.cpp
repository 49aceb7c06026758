#include "src/lists/ui/CKvListCtrl.h"

#include "Common/DialogCommon/HeldInput.h"
#include "Common/DialogCommon/HeldRows.h"
#include "Common/DialogCommon/ListMenuKeys.h"
#include "src/lists/ui/CKvListCellRenderer.h"
#include "src/lists/ui/CKvListTable.h"
#include "src/lists/ColumnRoom.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
// The header button's text margin on either side, and the room its sort
// arrow takes (the toolkit's generic header contents).
constexpr int kHeaderMargin = 6;
constexpr int kHeaderArrowRoom = 20;

}  // namespace

// The list's rows as the held input reads them.
class CKvListCtrl::HeldRows : public IHeldRows
{
public:
    explicit HeldRows(CKvListCtrl& list) : m_list(list) {}
    int RowCount() const override { return m_list.GetNumberRows(); }
    wxString RowKey(int row) const override { return m_list.Data().RowKey(row); }
    wxString RowName(int row) const override { return m_list.Data().RowName(row); }
    wxWindow* PointsWindow() const override { return m_list.GetGridWindow(); }
    int RowAt(const wxPoint& at) const override
    {
        const int row = m_list.YToRow(m_list.CalcUnscrolledPosition(at).y);
        return row >= 0 && row < m_list.GetNumberRows() ? row : -1;
    }
    Seen SeenAt(const wxPoint& at) const override
    {
        // What was drawn there, whatever the rows are now, in the column
        // drawn there.
        for (const DrawnRow& drawn : m_list.m_drawn)
            if (at.y >= drawn.top && at.y < drawn.bottom)
            {
                Seen seen{drawn.row, drawn.key, drawn.name};
                for (const DrawnColumn& column : m_list.m_drawnColumns)
                    if (at.x >= column.left && at.x < column.right)
                    {
                        seen.column = column.col;
                        seen.intoColumn = at.x - column.left;
                    }
                return seen;
            }
        return m_list.m_drawn.empty() ? IHeldRows::SeenAt(at) : Seen();
    }
    int FocusedRow() const override { return m_list.RowKeysActOn(); }
    int RowKeyMovesTo(int keyCode, int modifiers, int from) const override
    {
        return m_list.RowKeyMovesTo(keyCode, modifiers, from);
    }
    wxPoint ShowRow(int row, const wxPoint& near, const Seen& seen) override
    {
        if (row < 0 || row >= m_list.GetNumberRows() || m_list.GetNumberCols() <= 0)
            return wxDefaultPosition;
        // The column the user clicked, wherever the work scrolled the list
        // sideways; else the one at the point now.
        int col = seen.column;
        int into = seen.intoColumn;
        if (col < 0 || col >= m_list.GetNumberCols() || m_list.GetColSize(col) <= 0)
        {
            const int unscrolled = m_list.CalcUnscrolledPosition(near).x;
            col = m_list.XToCol(unscrolled);
            if (col < 0)
                col = m_list.GetColAt(0);
            into = unscrolled - m_list.GetColLeft(col);
        }
        m_list.MakeCellVisible(row, col);
        const wxRect cell = m_list.CellToRect(row, col);
        const int left = m_list.CalcScrolledPosition(cell.GetPosition()).x;
        // Within the part of the cell on show.
        const int first = std::max(0, left);
        const int last = std::max(first, std::min(m_list.GetGridWindow()->GetClientSize().x, left + cell.width) - 1);
        const int x = std::clamp(left + std::clamp(into, 0, std::max(0, cell.width - 1)), first, last);
        return wxPoint(x, m_list.CalcScrolledPosition(wxPoint(0, cell.y + cell.height / 2)).y);
    }

private:
    CKvListCtrl& m_list;
};

wxBEGIN_EVENT_TABLE(CKvListCtrl, wxGrid)
    EVT_KEY_DOWN(CKvListCtrl::OnMoveKey)
wxEND_EVENT_TABLE()

CKvListCtrl::CKvListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         std::unique_ptr<CKvListData> data, long border)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS | (border & wxBORDER_MASK)),
      m_data(data ? std::move(data) : std::make_unique<CKvListData>())
{
    CKvListCellRenderer* renderer = new CKvListCellRenderer(*this);
    SetTable(new CKvListTable(*m_data, renderer), true, wxGridSelectRows);
    renderer->DecRef();
    m_renderer = renderer;
    m_data->SetListener(this);

    SetRowLabelSize(0);
    EnableGridLines(false);
    EnableEditing(false);
    DisableDragRowSize();
    EnableDragColMove(true);
    SetCellHighlightPenWidth(0);
    SetCellHighlightROPenWidth(0);
    SetDefaultCellOverflow(false);
    SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    for (int col = 0; col < m_data->GetColumnCount(); ++col)
        ApplyColumnWidth(col);

    Bind(wxEVT_GRID_COL_MOVE, &CKvListCtrl::OnColumnMove, this);
    Bind(wxEVT_GRID_COL_SIZE, &CKvListCtrl::OnColumnSize, this);
    // A plain click starts a Shift key's selection.
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& event) {
        event.Skip();
        if (!event.ShiftDown())
            m_anchor = event.GetRow();
    });
    // Every list: a click or key held while the window waits goes to the
    // row it was given to, as the user saw it drawn.
    m_heldRows = std::make_unique<HeldRows>(*this);
    CHeldInput::SetRows(this, m_heldRows.get());
    GetGridWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        RememberDrawnRows();
    });

    // Tab and Shift+Tab (with Ctrl too, as the toolkit has it) leave the list
    // for the next or the previous control, as everywhere else: the grid took
    // them to walk its cells, and a view that ignored them left the keyboard
    // user shut in the list. Its other keys stay the list's and its views'.
    // The grid's own frame takes no focus: it would stop the next Tab, and
    // the keys given it never reached the rows.
    SetCanFocus(false);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_TAB || event.AltDown() || event.MetaDown())
        {
            event.Skip();
            return;
        }
        NavigateIn(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    });
}

bool CKvListCtrl::DoPopupMenu(wxMenu* menu, int x, int y)
{
    // A menu the keyboard opened (Shift+F10, the Menu key) shows at the row
    // it is for: the pointer may be anywhere on the screen.
    if (const wxPoint at = ListMenuKeyPoint(); x == wxDefaultCoord && y == wxDefaultCoord && at != wxDefaultPosition)
    {
        const wxPoint client = ScreenToClient(at);
        x = client.x;
        y = client.y;
    }
    return wxGrid::DoPopupMenu(menu, x, y);
}

CKvListCtrl::~CKvListCtrl()
{
    CHeldInput::SetRows(this, nullptr);
    m_data->SetListener(nullptr);
}

void CKvListCtrl::SetImageList(wxImageList* images)
{
    m_images = images;
    ForceRefresh();
}

int CKvListCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < GetNumberCols() ? GetColSize(col) : -1;
}

void CKvListCtrl::SetColumnWidth(int col, int width)
{
    m_data->SetColumnWidth(col, width);
}

std::vector<int> CKvListCtrl::GetColumnsOrder() const
{
    std::vector<int> order;
    for (int pos = 0; pos < GetNumberCols(); ++pos)
        order.push_back(GetColAt(pos));
    return order;
}

void CKvListCtrl::SetColumnsOrder(const std::vector<int>& order)
{
    wxArrayInt wanted;
    for (int col : order)
        wanted.push_back(col);
    wxGrid::SetColumnsOrder(wanted);
}

std::vector<int> CKvListCtrl::GetSelectedItems() const
{
    std::vector<int> rows;
    for (int row : GetSelectedRows())
        rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CKvListCtrl::SelectOnly(int row)
{
    ClearSelection();
    if (row < 0 || row >= Data().GetItemCount())
        return;
    if (GetNumberCols() > 0)
        SetGridCursor(row, GetColAt(0));
    SelectItem(row, true);
    EnsureVisible(row);
}

void CKvListCtrl::SelectOneRowAtMost()
{
    if (m_oneRowAtMost)
        return;
    m_oneRowAtMost = true;
    // A click selects its row alone, whatever key is held.
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& event) {
        if (event.GetRow() < 0)
        {
            event.Skip();
            return;
        }
        SetFocus();
        SelectOnly(event.GetRow());
    });
    // Any other way to several rows (select all, a drag) ends with the
    // cursor's row alone.
    Bind(wxEVT_GRID_RANGE_SELECTED, [this](wxGridRangeSelectEvent& event) {
        event.Skip();
        if (event.Selecting() && GetSelectedRows().size() > 1)
            CallAfter([this] { SelectOnly(GetGridCursorRow()); });
    });
}

int CKvListCtrl::GetFocusedItem() const
{
    const int row = GetGridCursorRow();
    return row >= 0 && row < GetNumberRows() && IsInSelection(row, 0) ? row : -1;
}

std::vector<int> CKvListCtrl::TakeSelectionForHeaderClick()
{
    std::vector<int> selected = GetSelectedItems();
    if (selected.empty())
        selected.swap(m_selectionAtHeaderPress);
    m_selectionAtHeaderPress.clear();
    return selected;
}

void CKvListCtrl::SelectItem(int row, bool select)
{
    if (row < 0 || row >= GetNumberRows())
        return;
    if (select)
        SelectRow(row, true);
    else
        DeselectRow(row);
}

void CKvListCtrl::EnsureVisible(int row)
{
    if (row >= 0 && row < GetNumberRows() && GetNumberCols() > 0)
        MakeCellVisible(row, GetColAt(0));
}

void CKvListCtrl::DrawColLabel(wxDC& dc, int col)
{
    // Drawn here rather than by wxGrid, which shows no sort arrows on its own
    // header.
    const int width = GetColSize(col);
    if (width <= 0 || GetColLabelSize() <= 0 || col >= m_data->GetColumnCount())
        return;
    const CKvListColumnInfo& info = m_data->GetColumn(col);
    wxHeaderButtonParams params;
    params.m_labelText = info.header;
    params.m_labelFont = GetLabelFont();
    params.m_labelColour = GetLabelTextColour();
    params.m_labelAlignment = info.align == KvAlign::Right    ? wxALIGN_RIGHT
                              : info.align == KvAlign::Centre ? wxALIGN_CENTRE
                                                              : wxALIGN_LEFT;
    const wxHeaderSortIconType arrow = info.arrow == KvSortArrow::Up     ? wxHDR_SORT_ICON_UP
                                       : info.arrow == KvSortArrow::Down ? wxHDR_SORT_ICON_DOWN
                                                                         : wxHDR_SORT_ICON_NONE;
    const wxRect rect(GetColLeft(col), 0, width, GetColLabelSize());
    wxRendererNative::Get().DrawHeaderButton(GetGridColLabelWindow(), dc, rect, 0, arrow, &params);
}

void CKvListCtrl::ApplyColumnWidth(int col)
{
    const int width = m_data->GetColumn(col).width;
    if (width < 0)
    {
        // Sized to what it shows now: its header while the list is empty,
        // whole beside the header button's margins and its sort arrow (the
        // toolkit's own sizing leaves room for neither: "Start D...").
        AutoSizeColLabelSize(col);
        int width = 0;
        int height = 0;
        const wxFont font = GetLabelFont();
        GetTextExtent(m_data->GetColumn(col).header, &width, &height, nullptr, nullptr, &font);
        const int need = width + 2 * kHeaderMargin + kHeaderArrowRoom;
        if (GetColSize(col) < need)
            SetColSize(col, need);
        m_data->SetColumnWidth(col, GetColSize(col));
    }
    else if (GetColSize(col) != width)
        SetColSize(col, width);
}

void CKvListCtrl::OnItemsInserted(int pos, int count)
{
    wxGridTableMessage msg(GetTable(), pos >= GetNumberRows() ? wxGRIDTABLE_NOTIFY_ROWS_APPENDED
                                                              : wxGRIDTABLE_NOTIFY_ROWS_INSERTED,
                           pos >= GetNumberRows() ? count : pos, count);
    ProcessTableMessage(msg);
    if (m_pictureTextsWhole || m_freeRoomForCutTexts)
        OnCellsChanged();
}

void CKvListCtrl::OnItemsDeleted(int pos, int count)
{
    wxGridTableMessage msg(GetTable(), wxGRIDTABLE_NOTIFY_ROWS_DELETED, pos, count);
    ProcessTableMessage(msg);
}

void CKvListCtrl::OnColumnsInserted(int pos, int count)
{
    wxGridTableMessage msg(GetTable(), pos >= GetNumberCols() ? wxGRIDTABLE_NOTIFY_COLS_APPENDED
                                                              : wxGRIDTABLE_NOTIFY_COLS_INSERTED,
                           pos >= GetNumberCols() ? count : pos, count);
    ProcessTableMessage(msg);
    for (int col = pos; col < pos + count; ++col)
        ApplyColumnWidth(col);
}

void CKvListCtrl::OnColumnsDeleted(int pos, int count)
{
    wxGridTableMessage msg(GetTable(), wxGRIDTABLE_NOTIFY_COLS_DELETED, pos, count);
    ProcessTableMessage(msg);
}

void CKvListCtrl::OnColumnChanged(int col)
{
    if (!m_takingUserWidth)
        ApplyColumnWidth(col);
    if (m_pictureTextsWhole || (m_freeRoomForCutTexts && !m_takingUserWidth))
        OnCellsChanged();
    GetGridColLabelWindow()->Refresh();
}

void CKvListCtrl::OnCellsChanged()
{
    // Filling a list changes thousands of cells: repaint once, afterwards.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    CallAfter([this] {
        m_refreshQueued = false;
        if (m_pictureTextsWhole)
            ShowPictureTextsWhole();
        if (m_freeRoomForCutTexts)
            ShowCutTextsInFreeRoom();
        ForceRefresh();
    });
}

void CKvListCtrl::KeepPictureTextsWhole()
{
    m_pictureTextsWhole = true;
    OnCellsChanged();
}

void CKvListCtrl::UseFreeRoomForCutTexts()
{
    if (m_freeRoomForCutTexts)
        return;
    m_freeRoomForCutTexts = true;
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        OnCellsChanged();
    });
    OnCellsChanged();
}

void CKvListCtrl::ShowCutTextsInFreeRoom()
{
    const int columns = std::min(m_data->GetColumnCount(), GetNumberCols());
    if (columns <= 0)
        return;
    const int room = GetGridWindow()->GetClientSize().x;
    if (!m_pictureTextsWhole)
    {
        // Without room left over no text is measured: the stated widths stand.
        int used = 0;
        for (int col = 0; col < columns; ++col)
            used += std::max(0, m_data->GetColumn(col).width);
        if (used >= room)
        {
            for (int col = 0; col < columns; ++col)
                if (GetColSize(col) != m_data->GetColumn(col).width)
                    SetColSize(col, m_data->GetColumn(col).width);
            return;
        }
    }
    wxClientDC dc(GetGridWindow());
    std::vector<int> stated(static_cast<size_t>(columns));
    std::vector<int> needed(static_cast<size_t>(columns));
    for (int col = 0; col < columns; ++col)
    {
        const CKvListColumnInfo& info = m_data->GetColumn(col);
        // The header as DrawColLabel draws it: the toolkit's margins, and
        // room for the sort arrow.
        dc.SetFont(GetLabelFont());
        int need = dc.GetTextExtent(info.header).x + 2 * kHeaderMargin +
                   (info.arrow == KvSortArrow::None ? 0 : kHeaderArrowRoom);
        dc.SetFont(GetDefaultCellFont());
        int pictures = 0;
        for (int row = 0; row < m_data->GetItemCount(); ++row)
        {
            const CKvListCell cell = m_data->GetCell(row, col);
            const int width = m_renderer->CellWidth(cell.image, dc.GetTextExtent(cell.text).x);
            need = std::max(need, width);
            if (cell.image >= 0 && !cell.text.empty())
                pictures = std::max(pictures, width);
        }
        needed[col] = need;
        // A picture beside its text is shown whole whatever the room.
        stated[col] = m_pictureTextsWhole ? std::max(info.width, pictures) : info.width;
    }
    const std::vector<int> shown = WidenIntoFreeRoom(stated, needed, room);
    for (int col = 0; col < columns; ++col)
        if (GetColSize(col) != shown[col])
            SetColSize(col, shown[col]);
}

void CKvListCtrl::ShowPictureTextsWhole()
{
    wxClientDC dc(GetGridWindow());
    dc.SetFont(GetDefaultCellFont());
    for (int col = 0; col < m_data->GetColumnCount() && col < GetNumberCols(); ++col)
    {
        int needed = 0;
        for (int row = 0; row < m_data->GetItemCount(); ++row)
        {
            const CKvListCell cell = m_data->GetCell(row, col);
            if (cell.image >= 0 && !cell.text.empty())
                needed = std::max(needed, m_renderer->CellWidth(cell.image, dc.GetTextExtent(cell.text).x));
        }
        if (GetColSize(col) < needed)
            SetColSize(col, needed);
    }
}

void CKvListCtrl::OnColumnMove(wxGridEvent& event)
{
    // wxGrid reorders the columns only after this event; the new position is
    // known once that is done, so the notification goes out from the queue.
    const int col = event.GetCol();
    event.Skip();
    CallAfter([this, col] {
        wxCommandEvent moved(wxEVT_MENU, KV_ID_COLUMN_MOVED);
        moved.SetInt(col);
        moved.SetExtraLong(GetColPos(col));
        GetEventHandler()->ProcessEvent(moved);
    });
}

void CKvListCtrl::OnColumnSize(wxGridSizeEvent& event)
{
    const int col = event.GetRowOrCol();
    if (col >= 0 && col < m_data->GetColumnCount())
    {
        m_takingUserWidth = true;
        m_data->SetColumnWidth(col, GetColSize(col));
        m_takingUserWidth = false;
    }
    event.Skip();
}

void MoveListColumn(CKvListCtrl& list, int col, int newIndex)
{
    list.Data().MoveColumn(col, newIndex);
    // The column now stands at its new index, so the display order the drag
    // left behind is undone: index order and display order agree again.
    list.ResetColPos();
}

void CKvListCtrl::RememberDrawnRows()
{
    m_drawn.clear();
    m_drawnColumns.clear();
    const int rows = GetNumberRows();
    if (rows <= 0 || GetNumberCols() <= 0)
        return;
    const int height = GetGridWindow()->GetClientSize().y;
    const int first = std::max(0, YToRow(CalcUnscrolledPosition(wxPoint(0, 0)).y));
    int last = YToRow(CalcUnscrolledPosition(wxPoint(0, height - 1)).y);
    if (last < 0)
        last = rows - 1;
    for (int row = first; row <= last && row < rows; ++row)
    {
        const wxRect cell = CellToRect(row, GetColAt(0));
        const int top = CalcScrolledPosition(wxPoint(0, cell.y)).y;
        m_drawn.push_back({top, top + cell.height, row, Data().RowKey(row), Data().RowName(row)});
    }
    for (int col = 0; col < GetNumberCols(); ++col)
        if (GetColSize(col) > 0)
        {
            const int left = CalcScrolledPosition(wxPoint(GetColLeft(col), 0)).x;
            m_drawnColumns.push_back({left, left + GetColSize(col), col});
        }
}

int CKvListCtrl::RowKeysActOn() const
{
    const int focused = GetFocusedItem();
    if (focused >= 0)
        return focused;
    const std::vector<int> selected = GetSelectedItems();
    return selected.empty() ? -1 : selected.front();
}

int CKvListCtrl::RowKeyMovesTo(int keyCode, int, int from) const
{
    const int count = GetNumberRows();
    if (count <= 0)
        return -1;
    const int perPage = std::max(1, GetGridWindow()->GetClientSize().y / std::max(1, GetDefaultRowSize()));
    int step = 0;
    switch (keyCode)
    {
    case WXK_HOME: case WXK_NUMPAD_HOME:
        return 0;
    case WXK_END: case WXK_NUMPAD_END:
        return count - 1;
    case WXK_UP: case WXK_NUMPAD_UP:
        step = -1;
        break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN:
        step = 1;
        break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP:
        step = -std::max(1, perPage - 1);
        break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN:
        step = std::max(1, perPage - 1);
        break;
    default:
        return -1;
    }
    return from < 0 ? 0 : std::clamp(from + step, 0, count - 1);
}

void CKvListCtrl::OnMoveKey(wxKeyEvent& event)
{
    const int to = RowKeyMovesTo(event.GetKeyCode(), event.GetModifiers(), RowKeysActOn());
    if (to < 0)
    {
        event.Skip();
        return;
    }
    // With Shift the rows from where the selection started; one row alone
    // where the list takes no more.
    if (!event.ShiftDown() || m_oneRowAtMost)
    {
        SelectOnly(to);
        m_anchor = to;
        return;
    }
    const int anchor = m_anchor >= 0 && m_anchor < GetNumberRows() ? m_anchor : to;
    ClearSelection();
    if (GetNumberCols() > 0)
        SetGridCursor(to, GetColAt(0));
    for (int row = std::min(anchor, to); row <= std::max(anchor, to); ++row)
        SelectItem(row, true);
    EnsureVisible(to);
}
