#pragma once
// The components pane of the program's main window, the demo ad it shows,
// and its Small page's rows selected by component id, as the components GUI
// tests do before they run a popup command.
#include "src/components/ui/CComponentsPane.h"
#include "src/lists/AdReference.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiSettle.h"

#include <initializer_list>

inline void SelectComponentIds(CComponentsPane& pane, std::initializer_list<const char*> ids)
{
    CKvListCtrl& list = *pane.List(kComponentsSmall);
    list.ClearSelection();
    const auto& rows = pane.Model().Rows(kComponentsSmall);
    for (const char* id : ids)
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].row.id == id)
                list.SelectItem(static_cast<int>(i));
    SettleEvents(2);
}

/// The Components page turned to in the main window's detail pages; null
/// when there is none.
inline CComponentsPane* ShowComponentsPage()
{
    CMainPropertySheet* details = CMainPropertySheet::Instance();
    if (!details)
        return nullptr;
    details->SetSelection(kDetailComponents);
    SettleEvents();
    return CComponentsPane::Get();
}

/// The florist's print ad 0000000982-01, as the print list hands it to the
/// detail pages: its components are 7001, 7002 and 7003.
inline AdReference FloristsPrintAd()
{
    AdReference ad;
    ad.kind = kAdRefPrint;
    ad.id = 1600;
    ad.adNumber = "0000000982-01";
    ad.row = 0;
    return ad;
}
