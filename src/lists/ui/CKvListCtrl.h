#pragma once
/// The program's list control: a report list on wxGrid that reads its cells
/// from a CKvListData as it paints (so only the rows on screen cost
/// anything), selects whole rows and has no row labels. It starts without
/// grid lines; a view that wants rules enables them.
///
/// The user may drag a column header to another place. When the drop is
/// done the control tells its list view with command KV_ID_COLUMN_MOVED (a
/// menu command event, queued, that travels from the control up through its
/// parents): GetInt() is the dragged column's index, GetExtraLong() its new
/// display position. The view answers with MoveListColumn, which moves the
/// column in the data so that index order and display order agree again.
///
/// A click or key held while the window waited (see HeldInput.h) goes to the
/// row it was given to as the user saw it, each row named by its data's
/// RowKey, wherever the work moved it: every list has that of the control.
/// The keys that move the selection (Up, Down, Page Up, Page Down, Home, End,
/// with Shift: as far as they go) follow RowKeyMovesTo, the one rule a
/// held key is checked against.
///
/// Header clicks reach the views through BindHeaderClicks (DetailListColumns.h:
/// a press and release on one spot of a header, away from its edges; the
/// grid's own sort event does not come for every click once headers can be
/// dragged). The arrows are the views' to set, see CKvListData::SetColumnArrow.
/// A view must not handle wxEVT_GRID_LABEL_LEFT_CLICK on headers: that would
/// stop header drags.
#include "src/lists/CKvListData.h"
#include "Common/Base/CommandIds.h"

#include <wx/grid.h>
#include <memory>
#include <vector>

class CKvListCellRenderer;
class IHeldRows;
class wxImageList;

class CKvListCtrl : public wxGrid, private CKvListData::Listener
{
public:
    /// `data`: what the list shows (a new empty one when null); `border`:
    /// one of the wxBORDER_ styles.
    CKvListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, std::unique_ptr<CKvListData> data = nullptr,
                long border = wxBORDER_SUNKEN);
    ~CKvListCtrl() override;

    CKvListData& Data() { return *m_data; }
    const CKvListData& Data() const { return *m_data; }
    /// Edges of a shown column in unscrolled pixels.
    int ColumnLeft(int col) const { return GetColLeft(col); }
    int ColumnRight(int col) const { return GetColRight(col); }

    /// Images of the cells (not owned; must outlive the control).
    void SetImageList(wxImageList* images);
    wxImageList* GetImageList() const { return m_images; }

    int GetColumnWidth(int col) const;
    void SetColumnWidth(int col, int width);
    /// From now on, whenever rows change, a column whose cells show a
    /// picture beside a text is shown at least as wide as the widest of them
    /// needs: large thumbnails would otherwise leave their texts cut. The
    /// column's stated width (the user's, the stored one) is kept.
    void KeepPictureTextsWhole();
    /// From now on, whenever rows or the list's size change, a column whose
    /// header or cells are cut is shown wider into the room the columns leave
    /// free at the list's right (see WidenIntoFreeRoom). The stated widths
    /// (the built-in, the stored, the user's) are kept as they are.
    void UseFreeRoomForCutTexts();
    /// Column indices in display order.
    std::vector<int> GetColumnsOrder() const;
    /// Shows the columns in this order (indices in display order).
    void SetColumnsOrder(const std::vector<int>& order);

    /// Selected rows, ascending.
    std::vector<int> GetSelectedItems() const;
    void SelectItem(int row, bool select = true);
    void EnsureVisible(int row);
    /// Clears the selection, then selects `row` alone with the cursor on it
    /// and scrolls to it; an out-of-range row leaves nothing selected.
    void SelectOnly(int row);
    /// From now on one row at most is selected: a click, with or without
    /// Ctrl or Shift, or a key that moves the cursor selects its row alone.
    void SelectOneRowAtMost();
    /// The row that has the focus: the cursor's row when it is selected, or
    /// -1 (the grid keeps a cursor, on row 0 after a refill, even where
    /// nobody chose a row).
    int GetFocusedItem() const;

    /// A header press may clear the selection before the click is seen (the
    /// grid starts a column drag): the press keeps it, and the click takes
    /// the selection, or the kept one when none is left.
    void KeepSelectionAtHeaderPress() { m_selectionAtHeaderPress = GetSelectedItems(); }
    std::vector<int> TakeSelectionForHeaderClick();

    /// The row the keys act on: the cursor's row when it is selected, else
    /// the first selected row; -1: none.
    int RowKeysActOn() const;
    /// The row a key that moves the selection selects, given on row `from`
    /// (-1: none), as the list's keys take it; -1: the key selects no row (it
    /// is no such key, or it scrolls). A list whose keys move otherwise
    /// gives its own rule here and follows it.
    virtual int RowKeyMovesTo(int keyCode, int modifiers, int from) const;

protected:
    void DrawColLabel(wxDC& dc, int col) override;
    bool DoPopupMenu(wxMenu* menu, int x, int y) override;

private:
    class HeldRows;
    // A row as last drawn, where it was in the grid window: a click held
    // while the window waited was given to what the user saw, though the
    // work may have emptied or refilled the list before the click is read.
    struct DrawnRow
    {
        int top = 0;
        int bottom = 0;
        int row = -1;
        wxString key;
        wxString name;
    };
    // A column as last drawn, where it was across the grid window.
    struct DrawnColumn
    {
        int left = 0;
        int right = 0;
        int col = -1;
    };
    void RememberDrawnRows();

    std::vector<int> m_selectionAtHeaderPress;
    std::vector<DrawnRow> m_drawn;
    std::vector<DrawnColumn> m_drawnColumns;
    bool m_oneRowAtMost = false;
    // Where a Shift key's selection starts: the row a plain move or click
    // last went to.
    int m_anchor = -1;
    void OnItemsInserted(int pos, int count) override;
    void OnItemsDeleted(int pos, int count) override;
    void OnColumnsInserted(int pos, int count) override;
    void OnColumnsDeleted(int pos, int count) override;
    void OnColumnChanged(int col) override;
    void OnCellsChanged() override;

    void ApplyColumnWidth(int col);
    void ShowPictureTextsWhole();
    void ShowCutTextsInFreeRoom();
    void OnColumnMove(wxGridEvent& event);
    void OnColumnSize(wxGridSizeEvent& event);
    void OnMoveKey(wxKeyEvent& event);

    std::unique_ptr<CKvListData> m_data;
    wxImageList* m_images = nullptr;
    CKvListCellRenderer* m_renderer = nullptr;  // the table's
    bool m_refreshQueued = false;
    bool m_takingUserWidth = false;
    bool m_pictureTextsWhole = false;
    bool m_freeRoomForCutTexts = false;
    std::unique_ptr<IHeldRows> m_heldRows;

    wxDECLARE_EVENT_TABLE();
};

/// Moves list column `col` with its header, width and every row's text and
/// image to `newIndex`, the position once the column has been taken out (see
/// CKvListData::MoveColumn).
void MoveListColumn(CKvListCtrl& list, int col, int newIndex);
