#include "src/lists/ui/CKvListCtrl.h"

#include "Common/DialogCommon/HeldInput.h"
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

CKvListCtrl::~CKvListCtrl()
{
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
    // A key that moves the cursor selects the row it lands on alone; Shift
    // adds no rows.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        event.Skip();
        switch (event.GetKeyCode())
        {
            case WXK_UP: case WXK_DOWN: case WXK_PAGEUP: case WXK_PAGEDOWN: case WXK_HOME: case WXK_END:
            case WXK_NUMPAD_UP: case WXK_NUMPAD_DOWN: case WXK_NUMPAD_PAGEUP: case WXK_NUMPAD_PAGEDOWN:
            case WXK_NUMPAD_HOME: case WXK_NUMPAD_END:
                event.SetShiftDown(false);
                CallAfter([this] { SelectOnly(GetGridCursorRow()); });
                break;
            default:
                break;
        }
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

void CKvListCtrl::SetRowKeys(std::function<wxString(int row)> keyOf, std::function<int(const wxString& key)> rowOf)
{
    const bool bound = static_cast<bool>(m_keyOf);
    m_keyOf = std::move(keyOf);
    m_rowOf = std::move(rowOf);
    CHeldInput::SetClickTarget(GetGridWindow(), [this](const wxPoint& at) {
        const int row = YToRow(CalcUnscrolledPosition(at).y);
        return row >= 0 && row < GetNumberRows() && m_keyOf ? m_keyOf(row) : wxString();
    });
    if (bound)
        return;
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                                   wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP})
        GetGridWindow()->Bind(type, &CKvListCtrl::OnHeldClick, this);
}

void CKvListCtrl::OnHeldClick(wxMouseEvent& event)
{
    event.Skip();
    const wxString* given = CHeldInput::ClickTarget();
    if (!given || given->empty() || !m_rowOf)
        return;
    const int row = m_rowOf(*given);
    if (row < 0 || row >= GetNumberRows())
    {
        event.Skip(false);
        // Only the press tells it: its release goes with it.
        if (event.GetEventType() != wxEVT_LEFT_UP && event.GetEventType() != wxEVT_RIGHT_UP &&
            event.GetEventType() != wxEVT_MIDDLE_UP)
            CHeldInput::TellNotTaken(GetGridWindow(), _("The row you clicked was taken off the list meanwhile: the "
                                                        "click was not taken."));
        return;
    }
    const wxPoint at = event.GetPosition();
    const wxPoint unscrolled = CalcUnscrolledPosition(at);
    if (YToRow(unscrolled.y) == row)
        return;
    const int col = XToCol(unscrolled.x);
    MakeCellVisible(row, col >= 0 ? col : GetColAt(0));
    const wxRect cell = CellToRect(row, col >= 0 ? col : GetColAt(0));
    event.SetPosition(wxPoint(at.x, CalcScrolledPosition(wxPoint(0, cell.y + cell.height / 2)).y));
}
