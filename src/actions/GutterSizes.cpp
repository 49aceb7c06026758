/*
 * Keeps the gutter-size picker's rows sorted and shows their sizes in the user's unit. Load hands
 * what it read to SetRows, which sorts by size and then converts; a header click flips the
 * direction, sorts again and converts again. The direction lives in GutterSortAscending, shared by
 * the whole process, and both comparators read it, so it has to be set before a sort starts.
 * Sorting and choosing work on the stored twips; the converted size is for display.
 */
#include "src/actions/GutterSizes.h"

#include "Common/Text/NumberText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/LengthUnits.h"
#include "src/actions/ActionsState.h"
#include "src/dblayer/NamedSelects.h"

#include <algorithm>
#include <iterator>

namespace
{
wxString UnitName()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->GetDepthUnits() : wxString();
}

/// A merge sort that takes the right-hand row first whenever the predicate
/// holds for it: std::stable_sort needs a strict order, and the name order
/// is not one.
template <typename Less>
void MergeSort(std::vector<CGutterSizeRow>& rows, Less less)
{
    if (rows.size() < 2)
        return;
    const auto middle = rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2);
    std::vector<CGutterSizeRow> left(rows.begin(), middle);
    std::vector<CGutterSizeRow> right(middle, rows.end());
    MergeSort(left, less);
    MergeSort(right, less);
    size_t l = 0;
    size_t r = 0;
    size_t out = 0;
    // Equal sizes keep their order, since the strict size comparison fails for them. Ascending
    // names compare with <=, so "Wide" followed by "wide" comes out as "wide", "Wide".
    while (l < left.size() && r < right.size())
        rows[out++] = less(right[r], left[l]) ? right[r++] : left[l++];
    while (l < left.size())
        rows[out++] = left[l++];
    while (r < right.size())
        rows[out++] = right[r++];
}
}  // namespace

bool CompareGutterRowsBySize(const CGutterSizeRow& a, const CGutterSizeRow& b)
{
    return GutterSortAscending ? a.gutterSize < b.gutterSize : a.gutterSize > b.gutterSize;
}

bool CompareGutterRowsByName(const CGutterSizeRow& a, const CGutterSizeRow& b)
{
    const int order = a.name.Lower().compare(b.name.Lower());
    return GutterSortAscending ? order <= 0 : order > 0;
}

bool CGutterSizeList::Load()
{
    std::vector<CGutterSizeRow> rows;
    const bool read = FetchGutterSize("SELECT Id as COL1, Name as COL2, GutterSize as COL3 FROM KV_GUTTERSIZE ", rows);
    // A failed read still goes through SetRows with no rows, so old rows and old header arrows do
    // not survive it.
    SetRows(read ? std::move(rows) : std::vector<CGutterSizeRow>());
    return read;
}

void CGutterSizeList::SetRows(std::vector<CGutterSizeRow> rows)
{
    m_rows = std::move(rows);
    GutterSortAscending = true;
    MergeSort(m_rows, CompareGutterRowsBySize);
    m_images[kNameColumn] = kNoImage;
    m_images[kSizeColumn] = kImageAscending;
    ConvertSizes();
}

void CGutterSizeList::ConvertSizes()
{
    const wxString unit = UnitName();
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const int roundMm = prefs ? prefs->Int(CReadPrefs::PrefsRoundMM) : 0;
    for (CGutterSizeRow& row : m_rows)
    {
        // Worked out from the stored twips each time, so millimetre rounding does not add up over
        // repeated conversions.
        row.shownSize = ConvertTwipsToUnit(static_cast<float>(row.gutterSize), unit.ToStdString());
        if (unit == "Millimeters")
            row.shownSize = RoundToDecimals(row.shownSize, roundMm);
    }
}

wxString CGutterSizeList::SizeText(size_t i) const
{
    wxString text;
    DoubleToString8(text, m_rows.at(i).shownSize);
    return text + " " + UnitName();
}

int CGutterSizeList::HeaderImage(int column) const
{
    return column == kNameColumn || column == kSizeColumn ? m_images[column] : kNoImage;
}

bool CGutterSizeList::ClickColumn(int column)
{
    if (m_rows.empty() || (column != kNameColumn && column != kSizeColumn))
        return false;
    // Read before the images are cleared, as it decides the new direction. After loading, size is
    // ascending: a click on size gives descending, then one on name ascending, then one on size
    // ascending again.
    const bool wasAscending = m_images[column] == kImageAscending;
    m_images[kNameColumn] = m_images[kSizeColumn] = kNoImage;
    GutterSortAscending = !wasAscending;
    m_images[column] = wasAscending ? kImageDescending : kImageAscending;
    Sort(column);
    ConvertSizes();
    return true;
}

void CGutterSizeList::Sort(int column)
{
    if (column == kNameColumn)
        MergeSort(m_rows, CompareGutterRowsByName);
    else
        MergeSort(m_rows, CompareGutterRowsBySize);
}

bool CGutterSizeList::Choose(int index, int32_t& id, wxString& sizeText, wxString& name) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_rows.size())
        return false;
    const CGutterSizeRow& row = m_rows[static_cast<size_t>(index)];
    // The text comes from the stored twips and not from shownSize, so the unit's rounding does not
    // reach the caller.
    DoubleToString8(sizeText, row.gutterSize);
    name = row.name;
    id = row.id;
    return true;
}
