#pragma once
/// A header click on a result list that sorts while the selected ad stays
/// selected; the print and internet lists both sort through it.
#include "src/lists/ui/CKvListCtrl.h"

#include <functional>
#include <vector>

/// A header click on a result list: with rows and a selection, `sort`
/// reorders the rows (false: the header does not sort, nothing changes);
/// then the ad that was selected first is selected alone again (found by
/// `keyOf` before and `findRow` after; row 0 when it is gone) and the list
/// keeps its horizontal scroll.
void SortKeepingSelection(CKvListCtrl& list, const std::vector<int>& selected,
                          const std::function<wxString(int row)>& keyOf, const std::function<bool()>& sort,
                          const std::function<int(const wxString& key)>& findRow,
                          const std::function<void(int row)>& selectAlone);
