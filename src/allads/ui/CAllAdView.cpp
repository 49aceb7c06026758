/*
 * Shows the combined ad list and passes selections on to the print and internet lists.
 * InstallAllAdsList wires it up: it supplies the factory that creates the single view and has both
 * controllers rebuild it when their rows change. FillList redoes settings, row map, columns and
 * rows in that order. Selecting a single row selects the same ad in its own list, and a
 * double-click also turns the catalog page there. While FillList works, m_handlingSelection keeps
 * its selection events from being passed on.
 */
#include "src/allads/ui/CAllAdView.h"

#include "Common/Base/CommandIds.h"
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "src/allads/IAllAdsHost.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/lists/ColumnMoves.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListData.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"

#include <wx/utils.h>

#include <algorithm>

namespace
{
// The main window's view of the all-ads list.
class CAllAdsPane : public IAdListView
{
public:
    // The view owns this pane through m_pane, so the reference cannot outlast the view.
    explicit CAllAdsPane(CAllAdView& view) : m_view(view) {}
    wxWindow* GetWindow() override { return &m_view; }
    int GetItemCount() const override { return m_view.Data().GetItemCount(); }
    std::vector<int> GetSelectedRows() const override { return m_view.GetSelectedItems(); }
    void SelectRow(int row) override { m_view.SelectItem(row, true); }
    void FocusRow(int row) override
    {
        // A row outside the list is ignored, leaving scroll position and focus alone.
        if (row < 0 || row >= m_view.Data().GetItemCount())
            return;
        m_view.EnsureVisible(row);
        m_view.SetFocus();
    }
    // Selects the ad in its own list without turning the page.
    void OnRowSelected(int row) override { m_view.SelectInOwnList(row, false); }
    AdReference GetAdReference(int row) const override { return m_view.ListData().GetAdReference(row); }
    void RefreshList() override { m_view.FillList(); }

private:
    CAllAdView& m_view;
};
}  // namespace

CAllAdView* CAllAdView::s_instance = nullptr;

// clang-format off
wxBEGIN_EVENT_TABLE(CAllAdView, CKvListCtrl)
    EVT_KEY_DOWN(CAllAdView::OnKeyDown)
    EVT_MENU(KV_ID_LISTS_REFILL, CAllAdView::OnSearchDone)
    EVT_GRID_RANGE_SELECTED(CAllAdView::OnRangeSelected)
    EVT_GRID_COL_SIZE(CAllAdView::OnColEndDrag)
    EVT_MENU(KV_ID_COLUMN_MOVED, CAllAdView::OnColumnMoved)
    EVT_GRID_CELL_LEFT_DCLICK(CAllAdView::OnLeftDoubleClick)
wxEND_EVENT_TABLE()
// clang-format on

CAllAdView* CAllAdView::Instance(wxWindow* parent, IAllAdsHost* host)
{
    // Called without a parent this only looks the view up and may return null. The host counts
    // only in the call that creates the view; later calls ignore it.
    if (!s_instance && parent)
        s_instance = new CAllAdView(parent, host);
    return s_instance;
}

// The base class takes ownership of the data object; m_data is the same object under its own type,
// kept to avoid a cast at each use.
CAllAdView::CAllAdView(wxWindow* parent, IAllAdsHost* host)
    : CKvListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, std::make_unique<CAllAdsData>(), wxBORDER_NONE),
      m_host(host),
      m_data(static_cast<CAllAdsData*>(&Data()))
{
    SetName("listCtrl");
    EnableGridLines(true);
    // Its columns are the built-in ones; nothing of them is stored.
    if (AllAdsColumnSet.empty())
        FillAllAdsColumnSet();
    m_pane = std::make_unique<CAllAdsPane>(*this);
    InsertColumns();
}

CAllAdView::~CAllAdView()
{
    // Clearing the pointer keeps Instance() from handing out a destroyed view and lets the next
    // call with a parent create a new one.
    if (s_instance == this)
        s_instance = nullptr;
}

// Removes the rows too, so a caller that wants rows has to insert them afterwards, as FillList
// does. Columns and ids come from the same column set, which keeps GetCell's lookup by position in
// step with the headers.
void CAllAdView::InsertColumns()
{
    Data().DeleteAllItems();
    InsertShownColumns(*this, AllAdsColumnSet);
    m_data->SetColumnIds(ListColumnIds(AllAdsColumnSet));
}

void CAllAdView::FillList()
{
    // Clearing and refilling can raise selection events; with the flag set, OnRangeSelected does
    // not select anything in the other lists because of them.
    m_handlingSelection = true;
    ClearSelection();
    m_data->SetSettings(ResultListSettings::FromPrefs());
    m_data->BuildRowMap();
    InsertColumns();
    // The count comes from the new map and the rows go in after InsertColumns, which empties the
    // list. Fitting the widths follows, once there are rows to measure.
    Data().InsertItems(0, static_cast<int>(m_data->GetRowMap().size()));
    FitColumnsToFirstPage(*this, AllAdsColumnSet);
    m_handlingSelection = false;
}

void CAllAdView::SelectInOwnList(int allRow, bool switchPage)
{
    // The ad picked here is the only one selected in its own list: the
    // commands this page offers act on that list's selection, and a row left
    // selected there beside it was acted on, or made them do nothing. Its
    // selection loads the detail page once; with the page turned, the turn
    // loads it.
    const OwnListTarget target = OwnListOf({m_data->GetKind(allRow), m_data->GetPageRow(allRow)});
    // The row is checked against the own view's item count, which can differ from the controller's
    // until that view has been refilled.
    if (target.page == 1)
    {
        CPrintAdView* print = CPrintAdView::Instance();
        if (!print || target.row < 0 || target.row >= print->Data().GetItemCount())
            return;
        print->SelectAlone(target.row, !switchPage);
    }
    else if (target.page == 2)
    {
        CInternetAdView* internet = CInternetAdView::Instance();
        if (!internet || target.row < 0 || target.row >= internet->Data().GetItemCount())
            return;
        internet->SelectAlone(target.row, !switchPage);
    }
    else
        return;
    // The page turns last, when the ad is already selected, because the turn loads the detail page
    // from that selection.
    if (m_host && switchPage)
        m_host->ShowCatalogPage(target.page);
}

int CAllAdView::FindColumnByHeader(const wxString& header) const
{
    return FindShownColumn(*this, static_cast<int>(m_data->GetColumnIds().size()), header);
}

void CAllAdView::MoveColumn(int from, int to)
{
    const int count = Data().GetColumnCount();
    // A move that is refused still has to undo the dragged position on screen, hence the reset.
    if (from < 0 || to < 0 || from == to || from >= count || to >= count)
    {
        ResetColPos();
        return;
    }
    wxBusyCursor busy;
    // The record is moved first, while the headers at `from` and `to` are still those of the old
    // order. FillList then builds the columns anew from the changed set.
    MoveColumnRecord(AllAdsColumnSet, count, from, to, Data().GetColumn(from).header, Data().GetColumn(to).header);
    MoveListColumn(*this, from, to);
    FillList();
}

// Rows that no longer stand for an ad are left out, so there can be fewer numbers than selected
// rows.
wxString CAllAdView::SelectedAdNumbersText() const
{
    std::vector<wxString> numbers;
    for (int row : GetSelectedItems())
    {
        const AdReference ad = m_data->GetAdReference(row);
        if (ad.IsAd())
            numbers.push_back(ad.adNumber);
    }
    return ResultListKeys::JoinLines(numbers);
}

void CAllAdView::OnRangeSelected(wxGridRangeSelectEvent& event)
{
    // Deselections and the changes made by FillList go to the default handling and touch no other
    // list.
    if (m_handlingSelection || !event.Selecting())
    {
        event.Skip();
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    // With several rows selected there is no single ad to mirror, so the own lists keep their
    // selection.
    if (selected.size() == 1)
        SelectInOwnList(selected.front(), false);
    // From three selected rows on, the event ends here and is not handed further.
    if (selected.size() <= 2)
        event.Skip();
}

void CAllAdView::OnLeftDoubleClick(wxGridEvent& event)
{
    // Returning without Skip() drops the double-click, so the page does not turn while the search
    // is still running.
    if (m_host && m_host->IsSearchRunning())
        return;
    const std::vector<int> selected = GetSelectedItems();
    if (selected.empty())
        return;
    if (selected.size() == 1)
        SelectInOwnList(selected.front(), true);
    event.Skip();
}

int CAllAdView::RowKeyMovesTo(int keyCode, int, int from) const
{
    return ResultListMoveRow(*this, keyCode, from);
}

void CAllAdView::OnColEndDrag(wxGridSizeEvent& event)
{
    event.Skip();
    // Widths live in the column set only, lost when it is built again.
    KeepColumnWidth(*this, event.GetRowOrCol(), AllAdsColumnSet);
}

void CAllAdView::OnColumnMoved(wxCommandEvent& event)
{
    // Whoever sends KV_ID_COLUMN_MOVED puts the old position in the event's int and the new one in
    // its extra long; MoveColumn checks both.
    MoveColumn(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}

void CAllAdView::OnSearchDone(wxCommandEvent&)
{
    FillList();
}

void CAllAdView::OnKeyDown(wxKeyEvent& event)
{
    HandleResultListKey(*this, event, [this](int row) { SelectOnly(row); }, [this] { return SelectedAdNumbersText(); });
}

// The host is captured by reference in the pane factory and in the callbacks kept by both
// controllers, so it has to live as long as any of them can be called.
void InstallAllAdsList(IAllAdsHost& host, std::function<IAdListView*(wxWindow* parent)>& paneSlot)
{
    paneSlot = [&host](wxWindow* parent) -> IAdListView* {
        CAllAdView* view = CAllAdView::Instance(parent, &host);
        return view ? view->GetPane() : nullptr;
    };
    // The view is looked up at each call, since it may not have been created yet or may be gone.
    // The ad count is refreshed either way.
    const auto rebuild = [&host] {
        if (CAllAdView* view = CAllAdView::Instance())
            view->RebuildAfterSort();
        host.ShowAdCount();
    };
    // The print rows change with joint ads opened and closed and with a
    // refresh too, not only with a sort: the list follows every change.
    CPrintAdController::SetRowsChanged(rebuild);
    CInternetAdController::SetRebuildAfterSort(rebuild);
    // Empties the list only: the row map stays until the next FillList, but with no items left
    // there is no row to paint from it.
    SearchTargets().clearAllAdsList = [] {
        if (CAllAdView* view = CAllAdView::Instance())
            view->Data().DeleteAllItems();
    };
}
