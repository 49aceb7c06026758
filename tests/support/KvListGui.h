#pragma once
// What GUI tests read off and point at in the program's list control.
#include "src/lists/ui/CKvListCtrl.h"

#include <wx/string.h>

// The texts of the column with this header, top to bottom, joined by "|".
inline wxString ListColumnText(const CKvListCtrl& list, const wxString& header)
{
    const CKvListData& data = list.Data();
    wxString out;
    for (int c = 0; c < data.GetColumnCount(); ++c)
        if (data.GetColumn(c).header == header)
            for (int item = 0; item < data.GetItemCount(); ++item)
                out << (item ? "|" : "") << data.GetItemText(item, c);
    return out;
}

// The middle of column `col`'s header on the screen.
inline wxPoint ListHeaderPoint(CKvListCtrl& list, int col)
{
    const wxRect cell = list.CellToRect(0, col);
    wxWindow* header = list.GetGridColLabelWindow();
    return header->ClientToScreen(wxPoint(cell.x + cell.width / 2, header->GetClientSize().y / 2));
}
