#pragma once
// Finds an ad in the running program the way a user does: the quick search
// panel of the detail notebook, the Search button, then the row in the print
// list. For the program tests that start from a demo ad.
#include "src/lists/ui/AdListView.h"
#include "src/search/SearchRun.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiSettle.h"

#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

/// Types `typed` into the panel's ad number, searches, and selects the print
/// row of `adNumber`; its row, or -1 when the search did not show it.
inline int QuickSearchAndSelect(const wxString& typed, const wxString& adNumber)
{
    CMainPropertySheet::Instance()->SetSelection(kDetailSearch);
    SettleEvents();
    CSearchPanel* panel = CSearchPanel::Instance();
    auto* number = panel ? dynamic_cast<wxTextCtrl*>(panel->FindWindow(10001)) : nullptr;
    auto* search = panel ? dynamic_cast<wxBitmapButton*>(panel->FindWindow(10006)) : nullptr;
    if (!number || !search)
        return -1;
    number->SetValue(typed);
    SettleEvents();
    wxCommandEvent click(wxEVT_BUTTON, search->GetId());
    click.SetEventObject(search);
    search->GetEventHandler()->ProcessEvent(click);
    IAdListView* list = CCatalogNoteBook::Instance()->GetPrintPage();
    int row = -1;
    WaitUntil(
        [&] {
            for (int i = 0; !IsSearchRunning() && list && i < list->GetItemCount(); ++i)
                if (list->GetAdReference(i).adNumber == adNumber)
                    row = i;
            return row >= 0;
        },
        30000);
    if (row >= 0)
        list->SelectRow(row);
    SettleEvents();
    return row;
}
