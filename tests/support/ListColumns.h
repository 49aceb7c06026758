#pragma once
// Reading a list by its column headers, as the tests check what a list shows.
#include "src/lists/CKvListData.h"

/// The index of the column with that header; -1 when none.
inline int ColumnIndex(const CKvListData& list, const wxString& header)
{
    for (int c = 0; c < list.GetColumnCount(); ++c)
        if (list.GetColumn(c).header == header)
            return c;
    return -1;
}

/// The cells of the column with that header, top to bottom, joined by "|";
/// empty when there is no such column.
inline wxString ColumnTexts(const CKvListData& list, const wxString& header)
{
    const int col = ColumnIndex(list, header);
    wxString out;
    if (col >= 0)
        for (int item = 0; item < list.GetItemCount(); ++item)
            out << (item ? "|" : "") << list.GetItemText(item, col);
    return out;
}
