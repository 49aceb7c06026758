/*
 * Shows the controller's internet ads in a grid and turns clicks, keys and menu choices into
 * sorts, reloads and ad commands. A search hands its rows to the controller, and the refill
 * command then makes FillList rebuild columns and items from them. A row selected alone goes
 * through OnItemSelectedAd to the host, which loads its details. Code that changes the selection
 * itself raises m_handlingSelection, so OnRangeSelected stays quiet and the caller decides what to
 * load. Row numbers hold only until the next refill or sort, so selections and dialog results are
 * matched again by campaign unit id.
 */
#include "src/internetads/ui/CInternetAdView.h"
#include "src/lists/ui/RefreshWork.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/internetads/ui/InternetAdCommands.h"
#include "src/lists/ui/ListSort.h"
#include "src/lists/ui/MenuTitle.h"
#include "src/lists/AdCommands.h"

#include "src/lists/ui/DetailListColumns.h"
#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/InternetAdRules.h"
#include "src/internetads/InternetListState.h"
#include "src/internetads/InternetProofMail.h"
#include "Common/Base/Prompt.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/StatusChanges.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/importing/ui/CImportJobJacket.h"
#include "src/importing/ui/COutsourcingDlg.h"
#include "src/panes/ui/CEProofInfoPane.h"
#include "src/actions/ui/CAdLockStatusDlg.h"
#include "src/actions/ui/CAssignPriorityDlg.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/actions/ui/CProdComplexityDlg.h"
#include "Common/Session/CUser.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Base/StatusTextGuard.h"
#include "src/lists/ColumnMoves.h"
#include "src/printlist/PrintListData.h"
#include "src/printlist/PrintListHost.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"

#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
constexpr int kStatusField = 3;
// The column-header menu.
constexpr int kMenuReorderColumns = 4;
constexpr int kMenuResetColumns = 5;

// The main window's view of the internet list.
class CInternetAdPane : public IAdListView
{
public:
    // Holds plain references. The view owns the pane through m_pane, so the pane cannot outlive
    // the view it points to.
    CInternetAdPane(CInternetAdView& view, const CInternetAdController& controller)
        : m_view(view), m_controller(controller)
    {
    }
    wxWindow* GetWindow() override { return &m_view; }
    int GetItemCount() const override { return m_view.Data().GetItemCount(); }
    // Counts the model's rows, while GetItemCount counts the list's items. The two differ between
    // the moment a search delivers its rows and the FillList that shows them.
    long GetRowCount() const override { return m_controller.GetRowCount(); }
    std::vector<int> GetSelectedRows() const override { return m_view.GetSelectedItems(); }
    void SelectRow(int row) override { m_view.SelectItem(row, true); }
    void FocusRow(int row) override
    {
        // Checked against the list's items, not the model, because EnsureVisible scrolls the list.
        // A row outside it is ignored and the focus stays where it was.
        if (row < 0 || row >= m_view.Data().GetItemCount())
            return;
        m_view.EnsureVisible(row);
        m_view.SetFocus();
    }
    void OnRowSelected(int row) override { m_view.OnItemSelectedAd(row); }
    void RefreshList() override { m_view.RefreshSelected(); }
    AdReference GetAdReference(int row) const override { return m_controller.AdReferenceOf(row); }

private:
    CInternetAdView& m_view;
    const CInternetAdController& m_controller;
};

// Compares with the translated names because the caller passes the header as shown on screen. A
// click on a header not found here clears the sort arrows but leaves the row order alone.
bool IsSortable(const wxString& header)
{
    // Every column of the rule table but "Locked By".
    static const char* const kSortable[] = {
        "Campaign Number", "Campaign Unit", "Campaign Type", "Category", "Start Date", "End Date", "View Type",
        "Status", "Assigned To", "Product", "Customer No.", "Customer", "Customer Alias", "Order Taker", "Deadline",
        "Order", "Booking Status", "Sales Rep", "Prod Group", "Quantity Requested", "Creative Location",
        "Click Through", "Page", "Section", "Internet Unit", "Priority", "Prod Method", "Complexity", "Content Type"};
    for (const char* name : kSortable)
        if (header == wxGetTranslation(name))
            return true;
    return false;
}
}  // namespace

CInternetAdView* CInternetAdView::s_instance = nullptr;

namespace
{
// Both stay empty until SetColumnDialog is called, so each user tests them first: OnReorderColumns
// falls back to the preferences command, OnResetColumns to LoadInternetColumnHeaders.
std::function<void(wxWindow*)> g_columnDialog;
std::function<void()> g_columnReset;
} // namespace

void CInternetAdView::SetColumnDialog(std::function<void(wxWindow* parent)> open, std::function<void()> reset)
{
    g_columnDialog = std::move(open);
    g_columnReset = std::move(reset);
}

// clang-format off
wxBEGIN_EVENT_TABLE(CInternetAdView, CKvListCtrl)
    EVT_KEY_DOWN(CInternetAdView::OnKeyDown)
    EVT_MENU(KV_ID_LISTS_REFILL, CInternetAdView::OnSearchDone)
    EVT_GRID_RANGE_SELECTED(CInternetAdView::OnRangeSelected)
    EVT_GRID_LABEL_RIGHT_CLICK(CInternetAdView::OnColRightClick)
    EVT_GRID_COL_SORT(CInternetAdView::OnColumnSort)
    EVT_GRID_COL_SIZE(CInternetAdView::OnColEndDrag)
    EVT_MENU(kMenuReorderColumns, CInternetAdView::OnReorderColumns)
    EVT_MENU(kMenuResetColumns, CInternetAdView::OnResetColumns)
    EVT_MENU(KV_ID_COLUMN_MOVED, CInternetAdView::OnColumnMoved)
    EVT_GRID_CELL_RIGHT_CLICK(CInternetAdView::OnItemRightClick)
    EVT_MENU_RANGE(kInetMenuChangeStatus, kInetMenuAssignedTo, CInternetAdView::OnAdMenuCommand)
    EVT_MENU_RANGE(kInetMenuStartAd, kInetMenuEmailSalesRep, CInternetAdView::OnAdMenuCommand)
wxEND_EVENT_TABLE()
// clang-format on

CInternetAdView* CInternetAdView::Instance(wxWindow* parent, IPrintListHost* host)
{
    // Parent and host count only for the call that creates the view; later calls get the existing
    // one and their arguments are ignored. The destructor clears s_instance, so a call with a
    // parent after that makes a new view.
    if (!s_instance && parent)
        s_instance = new CInternetAdView(parent, *CInternetAdController::Instance(), host);
    return s_instance;
}

// The base class receives the CInternetListData and m_data is only a typed pointer to that same
// object, so it must not be deleted here. The cast holds because the base is constructed, with
// exactly that type, before the members.
CInternetAdView::CInternetAdView(wxWindow* parent, CInternetAdController& controller, IPrintListHost* host)
    : CKvListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, std::make_unique<CInternetListData>(),
                  wxBORDER_NONE),
      m_controller(controller),
      m_host(host),
      m_data(static_cast<CInternetListData*>(&Data()))
{
    SetName("listCtrl");
    // A report list with horizontal and vertical rules.
    EnableGridLines(true);
    // Loaded only when the set is empty, so column widths and order already changed in this run
    // survive the creation of a view.
    if (InternetColumnSet.empty())
        LoadInternetColumnHeaders();
    InsertColumns();
    m_columnMenu = new wxMenu;
    m_columnMenu->Append(kMenuReorderColumns, _("Reorder Columns"), _("Reorder Columns"));
    m_columnMenu->Append(kMenuResetColumns, _("Reset Columns"), _("Reset Columns"));
    m_adMenu = new wxMenu;
    // The texts are stored untranslated and translated when appended, since a static table is
    // filled only once. An id added here must also lie in one of the two EVT_MENU_RANGE entries,
    // or its command never reaches OnAdMenuCommand.
    static const struct
    {
        int id;
        const char* text;
        const char* help;
    } kAdMenuItems[] = {
        {kInetMenuChangeStatus, "Modify Status\tAlt-S", "Open ChangeStatus Dialog"},
        {kInetMenuAssignedTo, "Modify AssignedTo\tAlt-A", "Open AssignedTo Dialog"},
        {kInetMenuStartAd, "Start Ad\tAlt-B", "Start An Ad"},
        {kInetMenuLocateAd, "Locate Ad\tAlt-L", "Locate Ad"},
        {kInetMenuRestartAd, "Restart Ad\tAlt-R", "Restart An Ad"},
        {kInetMenuAssignPriority, "Assign Priority\tAlt-9", "Assign Priority"},
        {kInetMenuAssignComplexity, "Assign Complexity\tAlt-D", "Assign Complexity for selected Ad"},
        {kInetMenuOutsource, "Outsourcer\tCtrl-Alt-S", "Outsourcer"},
        {kInetMenuImportJobJacket, "Import JobJacket\tCtrl-Alt-J", "Import JobJacket"},
        {kInetMenuEmailCustomer, "Email Proof To Customer\tCtrl-Alt-M", "Email Proof To Customer"},
        {kInetMenuEmailSalesRep, "Email Proof To Sales Rep\tAlt-0", "Email Proof To Sales Rep"},
    };
    for (const auto& item : kAdMenuItems)
        m_adMenu->Append(item.id, wxGetTranslation(item.text), wxGetTranslation(item.help));
    // Needed before any row can become current: with a host, OnItemSelectedAd asks the pane for
    // the ad's reference without testing the pointer.
    m_pane = std::make_unique<CInternetAdPane>(*this, m_controller);
    CInternetAdController::Instance(this);
    AddInternetAdCommands(*this);
    // The grid drops the row selection when a header is pressed; the sort
    // restores it, so it is noted first. A press and release on one spot is
    // a click even when the grid took it for the start of a column drag.
    // A press and release on one spot of a header is a click. The grid does
    // not always report it as a sort (it takes some presses for the start of
    // a column drag), so the release decides when it did not.
    BindHeaderClicks(
        *this,
        [this](int col) {
            // A press sets the flag to false, OnColumnSort sets it to true, and the release acts
            // only if it is still false. Without it, a click reported both ways would sort twice
            // and flip the direction straight back.
            if (!m_headerSorted)
                OnColClick(col);
            m_headerSorted = false;
        },
        [this] {
            // Pairs with TakeSelectionForHeaderClick in OnColClick, which picks up the selection
            // noted here.
            KeepSelectionAtHeaderPress();
            m_headerSorted = false;
        });
}

CInternetAdView::~CInternetAdView()
{
    // The command registry holds a pointer to this list, so the entry goes before the object does.
    CAdCommands::Instance().Remove(this);
    // Pop-up menus are not owned by the window that shows them, so both are deleted here.
    delete m_columnMenu;
    delete m_adMenu;
    // Detaches only if the controller still points here; a different view set in the meantime
    // keeps its place.
    if (m_controller.GetView() == this)
        m_controller.SetView(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

// ---- Columns and rows -----------------------------------------------------------

void CInternetAdView::InsertColumns()
{
    InsertShownColumns(*this, InternetColumnSet);
    // The ids tell the data which record each list column shows, so they are set whenever the
    // columns are rebuilt. FindColumnByTitle also takes its column count from them.
    m_data->SetColumnIds(ListColumnIds(InternetColumnSet));
}

void CInternetAdView::FillList()
{
    FillList(true);
}

void CInternetAdView::FillListForReselect()
{
    FillList(false);
}

// Rebuilds everything from the controller's current rows without running a search. The first row
// is always selected, and loadFirst decides whether its details are loaded as well. Cell overrides
// are dropped at the start because they are stored by row and column number, and after a refill
// those numbers may belong to other ads.
void CInternetAdView::FillList(bool loadFirst)
{
    // Clearing and deleting can raise selection events; the flag keeps OnRangeSelected from
    // loading details for rows that are about to go.
    m_handlingSelection = true;
    ClearSelection();
    m_data->ClearOverrides();
    m_data->SetSettings(ResultListSettings::FromPrefs());
    Data().DeleteAllItems();
    InsertColumns();
    Data().InsertItems(0, m_controller.GetRowCount());
    FitColumnsToFirstPage(*this, InternetColumnSet);
    m_handlingSelection = false;
    // With no rows there is nothing to select, so the details are cleared and the list state bits
    // below are left untouched.
    if (m_controller.GetRowCount() == 0)
    {
        ShowAdDetails(-1);
        return;
    }
    SelectAlone(0, loadFirst);
    CSearchState::Instance().SetListStateBits(2);
}

// Drops the overrides, so cells show the model's values again, and leaves nothing selected.
// Callers that want a selection note it beforehand and restore it afterwards, as MoveColumn and
// RefreshSelected do. The number of items does not change, so after new rows have arrived FillList
// is needed instead.
void CInternetAdView::RefreshRows()
{
    CStatusTextGuard status(_("Refreshing UI ...."), kStatusField);
    m_handlingSelection = true;
    ClearSelection();
    m_handlingSelection = false;
    m_data->ClearOverrides();
    m_data->SetSettings(ResultListSettings::FromPrefs());
    ForceRefresh();
}

// An empty result from RereadRow leaves the selection and details alone and only repaints.
// Otherwise the row is added to the selection, and its details load only if it is then the only
// one: refreshing row 4 alone loads it, while refreshing row 4 with row 7 also selected leaves the
// details cleared.
bool CInternetAdView::RefreshRow(int a)
{
    std::vector<CInternetAdSearch> fresh;
    const bool read = m_controller.RereadRow(a, fresh);
    if (!fresh.empty())
    {
        m_data->ClearOverrides();
        ShowAdDetails(-1);
        // Selecting under the flag leaves the loading to the explicit call below, so the details
        // are not loaded twice.
        m_handlingSelection = true;
        SelectItem(a, true);
        m_handlingSelection = false;
        if (GetSelectedItems().size() == 1)
            OnItemSelectedAd(a);
    }
    ForceRefresh();
    return read;
}

bool CInternetAdView::RerunLastSearch()
{
    // The list is refilled whether or not the search could be read; the caller learns of a failure
    // only from the return value.
    const bool read = m_controller.RerunSearch(CSearchState::Instance().GetLastInternetSearch());
    FillList();
    return read;
}

// The selection is saved as unit ids before the search runs, because the search replaces the rows
// and FillList selects row 0. The sort is then applied again, and only after that are the units
// looked up, when the row numbers are final. An empty list returns at once without searching.
void CInternetAdView::RefreshSelected()
{
    if (Data().GetItemCount() == 0)
        return;
    wxArrayString selected;
    GetSelectedUnitKeys(selected);
    {
        CRefreshWork work(_("Refreshing Kestrovan......"), this, _("the list shows the ads as they were before it"));
        const bool read = RerunLastSearch();
        // Until a header has been clicked m_sortTitle is empty, and the rows are sorted by
        // campaign number.
        const wxString title = m_sortTitle.empty() ? _("Campaign Number") : m_sortTitle;
        const bool ascending = GetInternetSortDirection() != 0;
        m_controller.SortByColumn(title, ascending);
        Data().ClearSortImages();
        const int col = FindColumnByTitle(title);
        // The sort works by title, so it also applies when that column is not shown; in that case
        // the index is -1 and there is no arrow to set.
        if (col >= 0)
            Data().SetColumnArrow(col, ascending ? KvSortArrow::Down : KvSortArrow::Up);
        RefreshRows();
        work.Tell(read);
    }
    SelectByUnitKeys(selected);
}

// The model is emptied first and the items after it. Since the selection is cleared under the
// flag, the detail pages and m_selectedCampaign keep their last ad until something else changes
// them.
void CInternetAdView::RefreshIfShown()
{
    m_controller.Clear();
    m_data->ClearOverrides();
    m_handlingSelection = true;
    ClearSelection();
    Data().DeleteAllItems();
    m_handlingSelection = false;
}

// Compares with the header as displayed, so callers pass a translated title. A hidden column gives
// -1.
int CInternetAdView::FindColumnByTitle(const wxString& title) const
{
    return FindShownColumn(*this, static_cast<int>(m_data->GetColumnIds().size()), title);
}

void CInternetAdView::GetSelectedCampaignNumbers(wxArrayString& numbers) const
{
    // A row the controller does not have is skipped. Two selected units of one campaign add its
    // number twice.
    for (int row : GetSelectedItems())
        if (const CInternetAdSearch* ad = m_controller.GetRow(row))
            numbers.Add(ad->m_strAdNumber);
}

void CInternetAdView::GetSelectedUnitKeys(wxArrayString& keys) const
{
    for (int row : GetSelectedItems())
        if (m_controller.IsInside(row))
            keys.Add(wxString::Format("%d", static_cast<int>(m_controller.GetCampaignUnitId(row))));
}

// Looks each key up in the refilled rows and drops units that are gone. With keys "512" and "640"
// and unit 512 no longer listed, only the row of 640 is selected, and being alone it becomes the
// current ad. The flag covers the whole loop, so details load at most once, at the end, rather
// than for each row on the way.
void CInternetAdView::SelectByUnitKeys(const wxArrayString& keys)
{
    m_handlingSelection = true;
    ClearSelection();
    bool any = false;
    for (const wxString& key : keys)
    {
        long unit = 0;
        // A key that is not a number is treated like a missing unit.
        const int row = key.ToLong(&unit) ? m_controller.FindRowByUnit(static_cast<int32_t>(unit)) : -1;
        if (row < 0)
            continue;
        // Only the first unit found takes the grid cursor. GetColAt(0) is the column displayed
        // leftmost, which need not be column 0, and a grid without columns has no cell to put the
        // cursor in.
        if (!any && GetNumberCols() > 0)
            SetGridCursor(row, GetColAt(0));
        SelectItem(row, true);
        EnsureVisible(row);
        any = true;
    }
    m_handlingSelection = false;
    // When none of the units came back, the first row stands in, and the check below makes it the
    // current ad.
    if (!any && Data().GetItemCount() > 0)
        SelectOnly(0);
    const std::vector<int> now = GetSelectedItems();
    if (now.size() == 1)
        OnItemSelectedAd(now.front());
}

// ---- Selection ----------------------------------------------------------------

void CInternetAdView::SelectOnly(int row)
{
    // Restores the earlier value instead of setting false, so a call made from a stretch that
    // already suppresses selection events does not end that suppression.
    const bool handling = m_handlingSelection;
    m_handlingSelection = true;
    CKvListCtrl::SelectOnly(row);
    m_handlingSelection = handling;
}

// SelectOnly suppresses the event that would normally make the row current, so that is done here
// by hand. A row the controller does not have is ignored by OnItemSelectedAd.
void CInternetAdView::SelectAlone(int row, bool current)
{
    SelectOnly(row);
    if (current)
        OnItemSelectedAd(row);
}

// Reacts to the size of the whole selection, not to the range in the event. One row becomes the
// current ad and two clear the details; with three or more the details stay as they are and the
// event is not passed on.
void CInternetAdView::OnRangeSelected(wxGridRangeSelectEvent& event)
{
    // Deselections, and changes the view makes itself, pass through without touching the details.
    if (m_handlingSelection || !event.Selecting())
    {
        event.Skip();
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    if (selected.size() == 1)
        OnItemSelectedAd(selected.front());
    else if (selected.size() == 2)
        ShowAdDetails(-1);
    else if (selected.size() > 2)
        return;
    event.Skip();
}

void CInternetAdView::OnItemSelectedAd(int a)
{
    const CInternetAdSearch* ad = m_controller.GetRow(a);
    if (!ad)
        return;
    m_selectedCampaign = ad->m_strAdNumber;
    // The ad's production group is selected before the host is called, so the detail pages load
    // with that group already current.
    SelectRowGroup(ad->m_nProdGroupId);
    // The main window loads the detail page on show for it.
    if (m_host)
        m_host->ShowAdDetails(m_pane->GetAdReference(a));
}

// A negative row sends an empty AdReference and forgets the selected campaign. Unlike
// OnItemSelectedAd, a valid row changes neither the selected campaign nor the current production
// group.
void CInternetAdView::ShowAdDetails(int a)
{
    if (a < 0)
        m_selectedCampaign.clear();
    if (m_host)
        m_host->ShowAdDetails(a < 0 ? AdReference() : m_pane->GetAdReference(a));
}

// The text is laid over the cell and lasts until the next ClearOverrides, so a caller that wants
// the change to survive a repaint must also update the model, as ApplyRowChanges does.
void CInternetAdView::SetCellByColumnTitle(int a, const wxString& title, const wxString& text)
{
    const int col = FindColumnByTitle(title);
    if (col >= 0)
        m_data->OverrideCell(a, col, text);
    // Tested apart from the column lookup, so the order panel gets the new status even when the
    // Status column is hidden.
    if (title == _("Status") && m_host)
        m_host->ShowStatusInOrderInfo(text);
}

// ---- Columns and keys --------------------------------------------------------

void CInternetAdView::OnColumnSort(wxGridEvent& event)
{
    // Set first, so the mouse release that follows does not sort a second time.
    m_headerSorted = true;
    OnColClick(event.GetCol());
}

// Sorts by the clicked column and puts the same ads back into the selection. A column without an
// arrow sorts ascending, with arrow Down and direction 1; the next click finds Down and sorts
// descending, with Up and 0; a third is ascending again.
void CInternetAdView::OnColClick(int col)
{
    const std::vector<int> selected = TakeSelectionForHeaderClick();
    if (col < 0 || col >= Data().GetColumnCount())
        return;
    const auto sort = [this, col] {
        const wxString header = Data().GetColumn(col).header;
        // Read before ClearSortImages below, which would wipe the arrow that decides the new
        // direction.
        const KvSortArrow arrow = Data().GetColumn(col).arrow;
        // Remembered so that RefreshSelected can repeat the sort after running the search again.
        m_sortTitle = header;
        Data().ClearSortImages();
        if (IsSortable(header))
        {
            // A column sorted ascending (down arrow) turns descending; any other ascending.
            const bool ascending = arrow != KvSortArrow::Down;
            Data().SetColumnArrow(col, ascending ? KvSortArrow::Down : KvSortArrow::Up);
            SetInternetSortDirection(ascending ? 1 : 0);
            m_controller.SortByColumn(header, ascending);
            RefreshRows();
        }
        return true;
    };
    // Sorting moves the rows, so each selected row is turned into its unit id beforehand and back
    // into a row number afterwards.
    SortKeepingSelection(
        *this, selected,
        [this](int row) { return wxString::Format("%d", static_cast<int>(m_controller.GetCampaignUnitId(row))); }, sort,
        [this](const wxString& key) {
            long unit = 0;
            return key.ToLong(&unit) ? m_controller.FindRowByUnit(static_cast<int32_t>(unit)) : -1;
        },
        [this](int row) { SelectAlone(row); });
}

void CInternetAdView::OnColEndDrag(wxGridSizeEvent& event)
{
    event.Skip();
    KeepColumnWidth(*this, event.GetRowOrCol(), InternetColumnSet);
}

void CInternetAdView::OnColumnMoved(wxCommandEvent& event)
{
    MoveColumn(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}

// Moves the column's record, the list column and its id by the same from and to; if one of the
// three were left out, headers and cell texts would no longer match. RefreshRows clears the
// selection, so the first selected row is found again by campaign number, with row 0 as the
// fallback. Several selected rows therefore come back as one.
void CInternetAdView::MoveColumn(int from, int to)
{
    const int count = Data().GetColumnCount();
    if (from < 0 || to < 0 || from == to || from >= count || to >= count)
    {
        // An invalid move, or one onto the same place, puts the grid's own column positions back
        // to their default order.
        ResetColPos();
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    const wxString current = selected.empty() ? wxString() : m_controller.GetCampaignNumber(selected.front());
    wxBusyCursor busy;
    // A header without a record leaves the set; the list column moves all the same.
    MoveColumnRecord(InternetColumnSet, count, from, to, Data().GetColumn(from).header, Data().GetColumn(to).header);
    MoveListColumn(*this, from, to);
    // Each list column keeps the texts of its own header.
    std::vector<int> ids = m_data->GetColumnIds();
    MoveColumnEntry(ids, from, to);
    m_data->SetColumnIds(ids);
    RefreshRows();
    const int row = current.empty() ? -1 : m_controller.FindRowByCampaign(current);
    SelectAlone(row >= 0 ? row : 0);
}

wxString CInternetAdView::SelectedCampaignNumbersText() const
{
    wxArrayString numbers;
    GetSelectedCampaignNumbers(numbers);
    return ResultListKeys::JoinLines(std::vector<wxString>(numbers.begin(), numbers.end()));
}

int CInternetAdView::RowKeyMovesTo(int keyCode, int, int from) const
{
    return ResultListMoveRow(*this, keyCode, from);
}

void CInternetAdView::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const std::vector<int> selected = GetSelectedItems();
    // Alt+C works on rows of one production group only.
    if (event.AltDown() && (key == 'C' || key == 'c') && selected.size() > 1)
    {
        const int32_t group = m_controller.GetProdGroupId(selected.front());
        // Compares each row with the first selected one. Groups 4, 4 and 7 end here, and as the
        // event is not skipped the key goes no further.
        for (int row : selected)
            if (m_controller.GetProdGroupId(row) != group)
                return;
    }
    HandleResultListKey(*this, event, [this](int row) { SelectAlone(row); },
                        [this] { return SelectedCampaignNumbersText(); });
}

void CInternetAdView::OnColRightClick(wxGridEvent& event)
{
    // A negative column means the click was not on a column header, so the event is left to the
    // grid.
    if (event.GetCol() < 0)
    {
        event.Skip();
        return;
    }
    PopupMenu(m_columnMenu);
}

void CInternetAdView::OnReorderColumns(wxCommandEvent&)
{
    if (g_columnDialog)
    {
        g_columnDialog(this);
        return;
    }
    // The column lists are a page of the preferences dialog; the main window
    // opens it (or says it is not available yet).
    wxWindow* frame = wxGetTopLevelParent(this);
    // Without a separate top-level window there is nobody to forward the command to.
    if (!frame || frame == this)
        return;
    wxCommandEvent forwarded(wxEVT_MENU, KV_ID_PREFERENCES);
    forwarded.SetEventObject(this);
    frame->GetEventHandler()->ProcessEvent(forwarded);
}

// The set is replaced before the columns are rebuilt from it. The selected units are noted first
// because FillList selects row 0; SelectByUnitKeys then brings them back.
void CInternetAdView::OnResetColumns(wxCommandEvent&)
{
    wxArrayString selected;
    GetSelectedUnitKeys(selected);
    if (g_columnReset)
        g_columnReset();
    else
        LoadInternetColumnHeaders();
    ShowAdDetails(-1);
    InsertColumns();
    FillList();
    SelectByUnitKeys(selected);
}

// ---- Context menu and commands --------------------------------------------------

void CInternetAdView::PrepareAdMenu()
{
    // The one menu object is reused for each pop-up, so title, start label and enabled items must
    // be set again from the current selection before it is shown.
    const InternetMenuState state = m_controller.GetMenuState();
    SetMenuTitle(*m_adMenu, wxGetTranslation(state.title));
    m_adMenu->SetLabel(kInetMenuStartAd, wxGetTranslation(state.startLabel));
    for (const auto& [id, enabled] : state.enabled)
        m_adMenu->Enable(id, enabled);
}

void CInternetAdView::OnItemRightClick(wxGridEvent& event)
{
    // A running search refills the rows under the menu's commands.
    if (event.GetRow() < 0 || (m_host && m_host->IsSearchRunning()))
        return;
    PrepareAdMenu();
    PopupMenu(m_adMenu);
}

void CInternetAdView::OnAdMenuCommand(wxCommandEvent& event)
{
    // The list's own menu needs what the main menu's command needs.
    if (RefuseWithoutStartupParts(StartupPartsNeeded(InternetMenuCommandId(event.GetId()))))
        return;
    switch (event.GetId())
    {
    case kInetMenuChangeStatus:
        return OnChangeStatus();
    case kInetMenuAssignedTo:
        return OnModifyAssignedTo();
    case kInetMenuStartAd:
        return OnStartAdLaunch();
    case kInetMenuRestartAd:
        OnRestartAd();
        return;
    case kInetMenuAssignPriority:
        return OnAssignPriority();
    case kInetMenuAssignComplexity:
        return OnAssignComplexity();
    case kInetMenuLocateAd:
        return OnLocateAd();
    case kInetMenuOutsource:
    case kInetMenuImportJobJacket:
        // Only for one selected ad, also when an accelerator brings them.
        if (GetSelectedItems().size() != 1)
            return;
        if (event.GetId() == kInetMenuOutsource)
            OnOutsource();
        else
            OnImportJobJacket();
        return;
    case kInetMenuEmailCustomer:
        return OnEmailProof(true, false);
    case kInetMenuEmailSalesRep:
        return OnEmailProof(false, true);
    default:
        break;
    }
}

bool CInternetAdView::RunAssignPriorityDlg(int32_t& priority, const wxString& adText, wxString& comment)
{
    CAssignPriorityDlg dialog(this);
    return dialog.Run(priority, adText, comment);
}

int CInternetAdView::ShowAdLockStatus(const AdReference& ad, const wxString& name, const wxString& phone,
                                      const CAdLock& shown, CAdLock& taken)
{
    // Turns the dialog's yes or no into the controller's codes: 1 for true, -1 for false.
    return ShowAdLockDialogs(this, name, phone, shown, ad, taken) ? 1 : -1;
}

// Returns references to the ads rather than row numbers, so a dialog can keep them while the rows
// behind it are refilled.
std::vector<AdReference> CInternetAdView::SelectedAds() const
{
    std::vector<AdReference> ads;
    for (int row : m_controller.GetSelectedRows())
        ads.push_back(m_controller.AdReferenceOf(row));
    return ads;
}

// Each optional field that is set updates the model first and then the visible cell; unset fields
// leave both alone. A change for unit 512 made when it was in row 3 still lands correctly if a
// refill has moved it to row 9, and a unit no longer listed is skipped.
void CInternetAdView::ApplyRowChanges(const CAdRowChanges& changes)
{
    for (const CAdRowChange& change : changes)
    {
        // By the ad, not by the row it had: a search that ended while the
        // operation's dialog was open has refilled the rows.
        const int row = m_controller.FindRowByUnit(change.campaignUnitId);
        if (row < 0)
            continue;
        // A status id below 0 went as "no change": the row keeps its own.
        if (change.statusId && *change.statusId >= 0)
        {
            m_controller.SetStatusId(row, *change.statusId);
            SetCellByColumnTitle(row, _("Status"), StatusCellText(change));
        }
        if (change.assignedUserId)
        {
            m_controller.SetAssignedToId(row, *change.assignedUserId);
            SetCellByColumnTitle(row, _("Assigned To"), AssignedUserText(*change.assignedUserId));
        }
        if (change.complexityId)
        {
            m_controller.SetComplexityId(row, *change.complexityId);
            SetCellByColumnTitle(row, _("Complexity"), change.complexityName);
        }
        if (change.orderStatusId)
        {
            m_controller.SetOrderStatusId(row, *change.orderStatusId);
            // An id unknown to the table gives a null name, and the cell is then shown empty.
            const wxString* name = CAoAdOrderStatusTbl::Instance()->GetName(*change.orderStatusId);
            SetCellByColumnTitle(row, _("Booking Status"), name ? *name : wxString());
        }
    }
}

// The result is the position in the choices array: 0 for Photoshop, 1 for Flash, -1 when
// cancelled. Changing the order of the array changes what callers receive, and the count passed to
// the dialog must match its length.
int CInternetAdView::ChooseLaunchApplication()
{
    const wxString choices[] = {"Photoshop", "Flash"};
    wxSingleChoiceDialog dialog(this, _("Application :- "), _("Select Launch Application"), 2, choices, nullptr,
                                wxCHOICEDLG_STYLE);
    dialog.SetName("launchChoice");
    FitListBoxesToToolkit(dialog);
    return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
}

StatusDialogEnd CInternetAdView::ShowChangeStatus(const wxString& statusName, const wxString& action)
{
    CChangeStatusDlg dialog(this, _("Change Status"), wxString());
    dialog.Model().SetInternetAds(SelectedAds());
    const bool ok = dialog.ShowForAction(statusName, action, true);
    // Applied before the result is examined, so row changes the model recorded before a cancel
    // also appear in the list.
    ApplyRowChanges(dialog.Model().RowChanges());
    if (!ok)
        return StatusDialogEnd::Cancelled;
    return dialog.Model().IsInternetWritten() ? StatusDialogEnd::Written : StatusDialogEnd::NotWritten;
}

// Expects the controller to hold the search's rows already, since FillList only displays what is
// there.
void CInternetAdView::OnSearchDone(wxCommandEvent&)
{
    FillList();
    // A search's results take the focus; a refresh's, a column reset's or a
    // preference change's refill leaves it where the user has it.
    if (Data().GetItemCount() > 0)
        SetFocus();
}

// ---- Wiring ---------------------------------------------------------------------

void InstallInternetAdList(IPrintListHost& host, std::function<IAdListView*(wxWindow* parent)>& paneSlot)
{
    // Keeps a reference to the host, which must therefore live as long as the slot can be called.
    // The view is created on the first call with a parent; without one, and with no view yet, the
    // result is null.
    paneSlot = [&host](wxWindow* parent) -> IAdListView* {
        CInternetAdView* view = CInternetAdView::Instance(parent, &host);
        return view ? view->GetPane() : nullptr;
    };
    // The rows of a search reach the model on the UI thread, from the search's
    // mailbox; a search that starts empties the model and the list first.
    SearchRunTargets& search = SearchTargets();
    // Calls Instance without a parent, so starting a search never creates the view. If there is
    // none, the model is still emptied, and no old rows remain for a view made later.
    search.clearInternetRows = [] {
        if (CInternetAdView* view = CInternetAdView::Instance())
            view->RefreshIfShown();
        else
            CInternetAdController::Instance()->Clear();
    };
    search.takeInternetRows = [](std::vector<CInternetAdSearch> rows) {
        // Fills only the model; the list stays empty until the refill command reaches
        // OnSearchDone.
        CInternetAdController::Instance()->TakeRows(std::move(rows));
    };
}

