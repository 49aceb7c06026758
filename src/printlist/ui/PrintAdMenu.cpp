// The print list's popup menus (the ad menu over the rows, the column menu
// over the headers) and what the columns do when moved or sized.
#include "src/printlist/ui/CPrintAdView.h"

#include "Common/Prefs/PrefsState.h"
#include "src/lists/ColumnMoves.h"
#include "src/lists/ui/MenuTitle.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintAdActions.h"
#include "src/printlist/PrintListHost.h"
#include "src/printlist/PrintListRules.h"

#include <wx/menu.h>

#include <algorithm>

namespace
{
// Entries of the ad popup menu in display order: id, label, help; id 0 is a separator.
struct MenuEntry
{
    int id;
    const char* label;
    const char* help;
};
const MenuEntry kAdMenu[] = {
    {kMenuModifyAssignedTo, "Modify AssignedTo\tAlt-A", "Open AssignedTo Dialog"},
    {kMenuModifyStatus, "Modify Status\tAlt-S", "Open ChangeStatus Dialog"},
    {kMenuAddComment, "Add Comment\tAlt-Y", "Add Comment for the selected Ad"},
    {kMenuAssignComplexity, "Assign Complexity\tAlt-D", "Assign Complexity for selected Ad"},
    {kMenuEditPickup, "Edit Pickup \tAlt-E", "Edit Pickup Number for selected Ad"},
    {0, nullptr, nullptr},
    {kMenuStartAd, "Start Ad\tAlt-B", "Start An Ad"},
    {kMenuLocateAd, "Locate Ad\tAlt-L", "Locates the Ad in the folder structure"},
    {kMenuResizeAd, "Resize Ad\tAlt-Z", "Resize an Ad"},
    {kMenuMarkResolved, "Mark Resolved\tAlt-K", "Mark Resolved\tAlt-K"},
    {kMenuRestartAd, "Restart Ad\tAlt-R", "Restart An Ad"},
    {kMenuEmailProofSalesRep, "Email Proof To Sales Rep\tAlt-0", "Email Proof To Sales Rep"},
    {kMenuEmailProofCustomer, "Email Proof To Customer\tCtrl-Alt-M", "Email Proof To Customer"},
    {kMenuCameraReadyEmail, "CameraReady Email To Customer\tCtrl-Alt-E", "CameraReady Email To Customer"},
    {kMenuBleedInformation, "Bleed Information\tAlt-8", "Bleed Information"},
    {kMenuChangePassword, "Change Password\tCtrl-Alt-C", "Change Password"},
    {0, nullptr, nullptr},
    {kMenuViewSchedules, "View Ad Schedules\tAlt-3", "Switch to Ad Schedule Panel"},
    {kMenuCreateFinalOutput, "Create Final Output\tAlt-T", "Create Final Output"},
    {kMenuAssignPriority, "Assign Priority\tAlt-9", "Assign Priority"},
    {kMenuChangeProdMethod, "Change Production Method\tAlt-U", "Change Production Method"},
    {kMenuSendReminder, "Send Reminder\tCtrl-Alt-R", "Send Reminder"},
    {kMenuDisableReminder, "Disable Reminder\tCtrl-Alt-O", "Apply Reminder OverRule"},
    {kMenuOutsourcer, "Outsourcer\tCtrl-Alt-S", "Outsourcer"},
    {kMenuImportJobJacket, "Import JobJacket\tCtrl-Alt-J", "Import JobJacket"},
};

}  // namespace

void CPrintAdView::BuildMenus()
{
    m_adMenu = new wxMenu(wxString());
    for (const MenuEntry& entry : kAdMenu)
    {
        if (entry.id == 0)
            m_adMenu->AppendSeparator();
        else
            m_adMenu->Append(entry.id, wxGetTranslation(entry.label), wxGetTranslation(entry.help));
    }
    m_versioningMenu = new wxMenu;
    m_versioningMenu->Append(kMenuRevertToVersion, _("Revert to Version"), _("Revert to Version"));
    m_adMenu->AppendSubMenu(m_versioningMenu, _("Versioning"))->SetId(kMenuVersioning);
    SetMenuTitle(*m_adMenu, _("Normal Ad"));

    m_columnMenu = new wxMenu;
    m_columnMenu->Append(kMenuReorderColumns, _("Reorder Columns"), _("Reorder Columns"));
    m_columnMenu->Append(kMenuResetColumns, _("Reset Columns"), _("Reset Columns"));
}

void CPrintAdView::OnColRightClick(wxGridEvent& event)
{
    if (event.GetCol() < 0)
    {
        event.Skip();
        return;
    }
    PopupMenu(m_columnMenu);
}

void CPrintAdView::PrepareAdMenu()
{
    const std::vector<int32_t> selected = Selection();
    const int row = selected.empty() ? -1 : selected.front();
    const CPrintAdMenuChanges changes = DecideAdMenu(CollectAdMenuFacts(selected));
    if (changes.refreshDetailPanes)
        RefreshDetailPanes(row);
    for (const auto& [id, enable] : changes.enable)
        if (wxMenuItem* item = m_adMenu->FindItem(id))
            item->Enable(enable);
    if (!changes.startAdLabel.empty())
        m_adMenu->SetLabel(kMenuStartAd, changes.startAdLabel);
    if (!changes.title.empty())
        SetMenuTitle(*m_adMenu, changes.title);
}

void CPrintAdView::OnRightDown(wxGridEvent& event)
{
    if (IsSearchRunning())
        return;
    const int row = event.GetRow();
    const std::vector<int> selected = GetSelectedItems();
    if (row >= 0 && std::find(selected.begin(), selected.end(), row) == selected.end())
    {
        SelectOnly(row);
        OnRowSelected(row);
    }
    PrepareAdMenu();
    PopupMenu(m_adMenu);
}

void CPrintAdView::OnCellRightDoubleClick(wxGridEvent& event)
{
    if (!IsSearchRunning())
        event.Skip();
}

// ---- Columns moved and sized ---------------------------------

void CPrintAdView::OnColumnSized(wxGridSizeEvent& event)
{
    event.Skip();
    const int col = event.GetRowOrCol();
    if (col < 0 || col >= Data().GetColumnCount())
        return;
    const wxString header = Data().GetColumn(col).header;
    // The image columns keep their width: the drag is undone.
    if (col < 2 || IsFixedWidthHeader(header))
    {
        for (const CListColumn& column : PrintColumnSet)
            if (column.m_shown && column.m_header == header)
            {
                CallAfter([this, col, width = column.m_width] {
                    if (col < GetNumberCols())
                        Data().SetColumnWidth(col, width);
                });
                break;
            }
        return;
    }
    for (CListColumn& column : PrintColumnSet)
        if (column.m_shown && column.m_header == header)
        {
            column.m_width = GetColSize(col);
            break;
        }
}

void CPrintAdView::OnColumnMoved(wxCommandEvent& event)
{
    MoveColumn(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}

void CPrintAdView::MoveColumn(int from, int to)
{
    const int count = Data().GetColumnCount();
    if (from >= count || to >= count)
        return;
    const ColumnMoveAction action = DecideColumnMove(from, to);
    if (action == ColumnMoveAction::Nothing)
        return;
    if (action != ColumnMoveAction::Move)
    {
        // The grid has already moved the header; putting it back undoes the drag.
        ResetColPos();
        if (action == ColumnMoveAction::UndoAndRedraw)
        {
            const std::vector<int> selected = GetSelectedItems();
            {
                wxBusyCursor busy;
                RefreshRows();
            }
            ClearSelection();
            for (int row : selected)
            {
                SelectItem(row, true);
                EnsureVisible(row);
            }
            if (selected.empty() && Data().GetItemCount() > 0)
                SelectItem(0, true);
        }
        return;
    }
    wxBusyCursor busy;
    // A header found in no record moves only the list column.
    MoveColumnRecord(PrintColumnSet, count, from, to, Data().GetColumn(from).header, Data().GetColumn(to).header);
    MoveListColumn(*this, from, to);
    m_data->ClearOverrides();
    m_data->SetColumnIds(ListColumnIds(PrintColumnSet));
    ForceRefresh();
}
