#pragma once
/// The print-ad results as the user sees them, for printing and the exports:
/// the first `columns` list columns (the shown records of the column set),
/// their headers and every row's cell texts.
#include <wx/string.h>

class CKvListData;

/// Appends the results as one compact HTML table, each header cell styled
/// with its column's width ("width:Npx", N the longest cell in UTF-8 bytes,
/// at least 3, times 7.2, truncated). False, `text` unchanged, without rows.
bool BuildResultsHtml(const CKvListData& list, int columns, wxString& text);

/// Appends the results as comma-separated lines, each cell followed by ","
/// and each line by "\n". Headers are written as they are; a cell holding a
/// comma, a double quote or a line break is quoted, inner quotes doubled, so
/// a spreadsheet reads it back as one cell. False, `text` unchanged, without
/// rows.
bool BuildResultsCsv(const CKvListData& list, int columns, wxString& text);
