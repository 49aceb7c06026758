#include "src/lists/ui/ListSort.h"

#include "src/lists/CKvListData.h"

void SortKeepingSelection(CKvListCtrl& list, const std::vector<int>& selected,
                          const std::function<wxString(int row)>& keyOf, const std::function<bool()>& sort,
                          const std::function<int(const wxString& key)>& findRow,
                          const std::function<void(int row)>& selectAlone)
{
    if (list.Data().GetItemCount() == 0 || selected.empty())
        return;
    int scrollX = 0, scrollY = 0;
    list.GetViewStart(&scrollX, &scrollY);
    const wxString current = keyOf(selected.front());
    if (!sort())
        return;
    const int row = findRow(current);
    selectAlone(row >= 0 ? row : 0);
    if (scrollX != 0)
        list.Scroll(scrollX, -1);
}
