#pragma once
/// The rows of the gutter-size picker: the table's sizes in the user's unit,
/// sorted by name or size with the header arrows that say how.
#include "Common/Db/CGutterSizeRow.h"

#include <wx/string.h>
#include <cstdint>
#include <vector>

/// Sort predicates under the process-wide direction (GutterSortAscending).
/// The ascending name order also holds for names equal ignoring case, so a
/// sort by it reverses such rows; the sort is kept as it always was.
bool CompareGutterRowsBySize(const CGutterSizeRow& a, const CGutterSizeRow& b);
bool CompareGutterRowsByName(const CGutterSizeRow& a, const CGutterSizeRow& b);

class CGutterSizeList
{
public:
    /// Header images: 1 a column sorted descending, 2 ascending; -1 none.
    enum
    {
        kNoImage = -1,
        kImageDescending = 1,
        kImageAscending = 2
    };
    enum
    {
        kNameColumn = 0,
        kSizeColumn = 1
    };

    /// Reads KV_GUTTERSIZE, sorts ascending by size (the size header shows
    /// it) and works out the shown sizes. False after a failed read (the box
    /// shown), with no rows: there is nothing to pick from.
    bool Load();
    /// Takes `rows` in place of a read (sorted and converted as Load does).
    void SetRows(std::vector<CGutterSizeRow> rows);
    /// Each row's size in the user's unit; millimetres rounded to the current
    /// production group's PrefsRoundMM decimals.
    void ConvertSizes();

    const std::vector<CGutterSizeRow>& Rows() const { return m_rows; }
    /// Column 1's text of row i: the shown size with eight decimals, a blank
    /// and the user's unit name.
    wxString SizeText(size_t i) const;
    int HeaderImage(int column) const;

    /// A click on a column's header: the first click on a column sorts
    /// ascending, one on the column sorted ascending sorts descending. False
    /// (nothing done) without rows or for another column.
    bool ClickColumn(int column);

    /// The choice of row `index`: its id, its stored size in twips as text
    /// ("144.00000000") and its name. False, with nothing set, outside the rows.
    bool Choose(int index, int32_t& id, wxString& sizeText, wxString& name) const;

private:
    void Sort(int column);

    std::vector<CGutterSizeRow> m_rows;
    int m_images[2] = {kNoImage, kNoImage};
};
