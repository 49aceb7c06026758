#pragma once
// Selecting rows of the components pane's Small page by component id, as the
// components GUI tests do before they run a popup command.
#include "src/components/ui/CComponentsPane.h"
#include "src/lists/ui/CKvListCtrl.h"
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
