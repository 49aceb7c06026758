// Customer Search's list shows each header whole at its opening widths.
#include "src/customers/ui/CCustSearchDlg.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>

TEST(CustSearchHeaders, EveryHeaderShowsWholeAtItsOpeningWidth)
{
    auto* dialog = new CCustSearchDlg(nullptr, false);
    wxListCtrl* list = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* found = dynamic_cast<wxListCtrl*>(child))
            list = found;
    ASSERT_NE(list, nullptr);
    dialog->Show();
    SettleEvents(5);
    for (int col = 0; col < list->GetColumnCount(); ++col)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(col, item));
        // The header's text with the margins GTK's header button draws it in.
        EXPECT_GE(list->GetColumnWidth(col), list->GetTextExtent(item.GetText()).x + 20) << item.GetText();
    }
    dialog->Destroy();
    SettleEvents(2);
}
