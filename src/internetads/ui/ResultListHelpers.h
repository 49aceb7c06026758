#pragma once
/// What the result lists of the internet and All Ads pages do alike: their
/// keys and their columns from a column set.
#include "Common/Prefs/CListColumn.h"
#include "src/lists/ui/CKvListCtrl.h"

#include <functional>
#include <vector>

/// The keys' movements of a result list: scrolls by about so many pixels;
/// the first row on screen and the rows a page holds.
void ScrollListByPixels(CKvListCtrl& list, int dx, int dy);
int ListTopRow(const CKvListCtrl& list);
int ListRowsPerPage(const CKvListCtrl& list);
/// The row a key of a result list selects, given on row `from`: Page Up the
/// first row on screen, Page Down the last, Home and End the first and the
/// last row, Up and Down the next row from a single selection; -1: none.
int ResultListMoveRow(const CKvListCtrl& list, int key, int from);
/// The keys of a result list: Ctrl+C puts `copiedText` on the clipboard;
/// the rows ResultListMoveRow names are selected alone through `selectAlone`; Up and Down also scroll by
/// 50 pixels, Left and Right by 5. Keys with a modifier and function keys
/// go on to the main window; the rest stop here.
void HandleResultListKey(CKvListCtrl& list, wxKeyEvent& event, const std::function<void(int row)>& selectAlone,
                         const std::function<wxString()>& copiedText);
/// The list's columns become the shown records of `set`, in its order.
void InsertShownColumns(CKvListCtrl& list, const std::vector<CListColumn>& set);
/// The record of `set` shown under list column `col` (first by header)
/// takes the column's width, after the user dragged its border.
void KeepColumnWidth(const CKvListCtrl& list, int col, std::vector<CListColumn>& set);
/// The first of the `shown` list columns headed `header`; -1 when none.
int FindShownColumn(const CKvListCtrl& list, int shown, const wxString& header);
/// Columns whose record in `set` has no width of its own (-1) take the width
/// of what the first page shows under them; the other rows are not read.
void FitColumnsToFirstPage(CKvListCtrl& list, const std::vector<CListColumn>& set);

