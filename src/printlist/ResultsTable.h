#pragma once
/// The print-ad results as the user sees them, for printing and the exports:
/// the first `columns` list columns (the shown records of the column set),
/// their headers and every row's cell texts.
#include <wx/string.h>

#include <functional>

class CKvListData;

/// How wide a column prints, in the pixels of the page width: given the
/// column as a table of its own (its header and every cell, as printed).
using PrintedColumnWidth = std::function<long(const wxString& columnTable)>;

/// Appends the results as one compact HTML table, each header cell styled
/// with its column's width ("width:Npx", N the longest cell in UTF-8 bytes,
/// at least 3, times 7.2, truncated). False, `text` unchanged, without rows.
bool BuildResultsHtml(const CKvListData& list, int columns, wxString& text);

/// Appends the results for printing on pages `pageWidth` pixels wide (the
/// pixels of the widths above): as many tables as the columns need, each
/// after a page break but the first, each holding the columns that fit side
/// by side and, after the first, the "Ad Number" column (the first column
/// when it is not shown) again, so that every row can be told on every page.
/// A column that fits a page alone but not beside the ad number stands alone.
/// `width` measures the columns as the printer lays them out; a column it
/// finds wider than a page has its long words broken by spaces until it fits
/// (beside the ad number where that leaves half the page), so nothing is cut
/// at the page's edge. Without `width`, the widths above and the cell's room,
/// and a column wider than a page stands with the ad number. False, `text`
/// unchanged, without rows.
bool BuildResultsPrintHtml(const CKvListData& list, int columns, int pageWidth, wxString& text,
                           const PrintedColumnWidth& width = {});

/// Appends the results as comma-separated lines, each cell followed by ","
/// and each line by "\n". Headers are written as they are; a cell holding a
/// comma, a double quote or a line break is quoted, inner quotes doubled, so
/// a spreadsheet reads it back as one cell. False, `text` unchanged, without
/// rows.
bool BuildResultsCsv(const CKvListData& list, int columns, wxString& text);
