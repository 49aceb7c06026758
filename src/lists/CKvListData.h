#pragma once
/// What the program's list control shows: report-style columns (header,
/// width, alignment, sort arrow) and rows of cells (text, image, colours).
/// The control reads it cell by cell as it paints, so a list of any length
/// costs only what is on screen; the list views fill and change it through
/// the calls below, as they would a report list, and the control follows
/// every change through the listener.
#include <wx/string.h>
#include <cstdint>
#include <vector>

/// A colour of a row or a cell; an unset colour leaves the control's default.
struct CKvColour
{
    CKvColour() = default;
    CKvColour(unsigned char red, unsigned char green, unsigned char blue)
        : r(red), g(green), b(blue), set(true)
    {
    }
    bool operator==(const CKvColour& o) const { return set == o.set && (!set || (r == o.r && g == o.g && b == o.b)); }
    bool operator!=(const CKvColour& o) const { return !(*this == o); }

    unsigned char r = 0, g = 0, b = 0;
    bool set = false;
};

enum class KvAlign
{
    Left,
    Right,
    Centre
};

enum class KvSortArrow
{
    None,
    Up,
    Down
};

struct CKvListColumnInfo
{
    wxString header;
    int width = -1; ///< pixels; -1: the control sizes it to its header
    KvAlign align = KvAlign::Left;
    KvSortArrow arrow = KvSortArrow::None;
};

struct CKvListCell
{
    wxString text;
    int image = -1; ///< index into the control's image list; -1: none
    CKvColour textColour;
    CKvColour backColour;
};

class CKvListData
{
public:
    /// Told of every change, so that a window can follow.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnItemsInserted(int pos, int count) = 0;
        virtual void OnItemsDeleted(int pos, int count) = 0;
        virtual void OnColumnsInserted(int pos, int count) = 0;
        virtual void OnColumnsDeleted(int pos, int count) = 0;
        /// Header, width, alignment or arrow of one column changed.
        virtual void OnColumnChanged(int col) = 0;
        /// Texts, images or colours changed.
        virtual void OnCellsChanged() = 0;
    };

    virtual ~CKvListData() = default;

    void SetListener(Listener* listener) { m_listener = listener; }

    // Columns -------------------------------------------------------------
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    /// Inserts a column at `col` (appends when `col` is past the end); every
    /// row gets an empty cell there. Returns the new column's index.
    int InsertColumn(int col, const wxString& header, KvAlign align = KvAlign::Left, int width = -1);
    bool DeleteColumn(int col);
    const CKvListColumnInfo& GetColumn(int col) const { return m_columns.at(col); }
    void SetColumnHeader(int col, const wxString& header);
    void SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const { return m_columns.at(col).width; }
    void SetColumnArrow(int col, KvSortArrow arrow);
    /// Takes every column's arrow away.
    void ClearSortImages();

    /// Moves column `col` with its header, width and every row's text and
    /// image to `newIndex`, counted once the column has been taken out. The
    /// moved column is left-aligned and has no arrow, and only images of
    /// index 1 or more go with it; the other columns keep their widths.
    /// Out-of-range columns change nothing.
    void MoveColumn(int col, int newIndex);

    // Rows ----------------------------------------------------------------
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    /// Inserts a row at `row` (appends when past the end) with `text` in its
    /// first cell. Returns the new row's index.
    int InsertItem(int row, const wxString& text = wxString());
    /// Inserts `count` empty rows at `row` at once (one notice to the
    /// listener). Returns the first new row's index.
    int InsertItems(int row, int count);
    bool DeleteItem(int row);
    void DeleteAllItems();
    bool SetItem(int row, int col, const wxString& text, int image = -1);
    wxString GetItemText(int row, int col = 0) const;
    int GetItemImage(int row, int col = 0) const;

    void SetItemTextColour(int row, const CKvColour& colour);
    void SetItemBackgroundColour(int row, const CKvColour& colour);
    /// A cell's own colours win over its row's.
    void SetCellTextColour(int row, int col, const CKvColour& colour);
    void SetCellBackgroundColour(int row, int col, const CKvColour& colour);
    /// The cell as the control shows it: row colours filled in. The control
    /// reads every cell it paints through here, and nothing else.
    virtual CKvListCell GetCell(int row, int col) const;

    /// What names a row whatever becomes of the rows around it, so that a
    /// click or key given to it while the window waited finds it again after
    /// the work moved it: by default its texts, as the user read them; a
    /// list of ads names the ad. Empty for a row out of range.
    virtual wxString RowKey(int row) const;
    /// What the user reads of a row to know it: by default its first text.
    virtual wxString RowName(int row) const;

private:
    struct Row
    {
        /// Empty until a cell of the row is written, so that a long list
        /// whose cells are worked out as they are painted costs little.
        std::vector<CKvListCell> cells;
        CKvColour textColour;
        CKvColour backColour;
    };

    bool ValidRow(int row) const { return row >= 0 && row < GetItemCount(); }
    bool ValidColumn(int col) const { return col >= 0 && col < GetColumnCount(); }
    CKvListCell* Cell(int row, int col);
    void CellsChanged();

    std::vector<CKvListColumnInfo> m_columns;
    std::vector<Row> m_rows;
    Listener* m_listener = nullptr;
};
