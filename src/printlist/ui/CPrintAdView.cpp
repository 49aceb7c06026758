/*
 * Shows the rows of CPrintAdController as a grid and keeps selection, sort order, column widths
 * and detail panes in step as those rows change. A search hands its rows to the controller; the
 * refill command then leads to RefillAfterSearch, which sorts the controller first and gives the
 * list its items afterwards. Rebuilding changes row numbers, so ads that must stay selected or
 * open are noted by ad key before and looked up again after. While m_handlingSelection is set, the
 * grid's selection events are ignored, so such work does not load detail pages on the way.
 */
#include "src/printlist/ui/CPrintAdView.h"
#include "src/lists/ui/RefreshWork.h"
#include "src/lists/AdCommands.h"
#include "src/lists/ui/ListSort.h"
#include "src/printlist/ui/PrintAdCommands.h"
#include "src/printlist/ui/PrintListDrops.h"
#include "src/printlist/ui/PrintListPluginRequests.h"
#include "src/components/ComponentStatusChange.h"
#include "src/lists/ui/DetailListColumns.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "src/lists/ColumnMoves.h"
#include "Common/Session/PrintRowNotices.h"
#include "src/lists/CommandNotAvailable.h"
#include "Common/Base/StatusTextGuard.h"
#include "src/printlist/AdFileLookups.h"
#include "src/printlist/AdFileCommands.h"
#include "src/printlist/ui/CCommandProgressDlg.h"
#include "src/actions/ui/CAssignPriorityDlg.h"
#include "src/actions/ui/CChangeProdMethodDlg.h"
#include "src/actions/CActionManager.h"
#include "src/actions/ResizeCalc.h"
#include "src/actions/ui/CBleedInfoDlg.h"
#include "src/actions/ui/CResizeAdDlg.h"
#include "src/actions/ui/CProdComplexityDlg.h"
#include "src/actions/OrderLockCheck.h"
#include "Common/Session/CUser.h"
#include "src/printlist/PrintAdActions.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/VersionFolders.h"
#include "src/printlist/PrintListHost.h"
#include "src/printlist/PrintListState.h"
#include "src/printlist/PluginReports.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/StatusSteps.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/actions/ChangeStatusSeam.h"
#include "src/printlist/ContextCommands.h"
#include "src/printlist/OutsourceRows.h"
#include "src/importing/ui/CImportJobJacket.h"
#include "src/printlist/ComponentDrops.h"
#include "src/printlist/ProofMails.h"
#include "Common/Text/CodePage.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "src/components/ui/CCLDropHandlerDlg.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/components/ui/CImportDlg.h"
#include "src/printlist/ProofFiles.h"
#include "src/printlist/ResultsTable.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/Dialogs/CReverttoVersionDlg.h"
#include "Common/Base/CommandIds.h"
#include "Common/Files/ImageFolder.h"
#include "src/lists/ui/StatusIcons.h"
#include "src/printlist/StartAdFlow.h"
#include "src/actions/ui/CGutterSizeDlg.h"
#include "src/actions/ui/CAdLockStatusDlg.h"
#include <wx/choicdlg.h>
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/Dialogs/CCommentDetailDlg.h"
#include "src/dblayer/NamedSelects.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/CommentDoubleClick.h"
#include "src/printlist/FinalOutputCheck.h"

#include <wx/log.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>
#include <wx/utils.h>
#include <wx/textdlg.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace
{
constexpr int kComponentTimerId = 2023;
constexpr int kStatusField = 3;
// Entries of the toolbar's ad-kind choice.
constexpr int kAdKindChildAds = 1;
constexpr int kAdKindAllAds = 6;

// The main window's view of the print list.
class CPrintAdPane : public IAdListView
{
public:
    // Keeps references only. The view owns this object through m_pane, so the view outlives it.
    CPrintAdPane(CPrintAdView& view, const CPrintAdController& controller) : m_view(view), m_controller(controller) {}
    wxWindow* GetWindow() override { return &m_view; }
    int GetItemCount() const override { return m_view.Data().GetItemCount(); }
    // Counts the controller's rows, while GetItemCount counts the list's items. The two differ
    // between ClearItems and SyncItemCount.
    long GetRowCount() const override { return m_controller.GetRowCount(); }
    std::vector<int> GetSelectedRows() const override { return m_view.GetSelectedItems(); }
    void SelectRow(int row) override { m_view.SelectItem(row, true); }
    void FocusRow(int row) override { m_view.FocusRow(row); }
    void OnRowSelected(int row) override { m_view.OnRowSelected(row); }
    void RefreshList() override { m_view.RefreshAll(); }
    AdReference GetAdReference(int row) const override { return m_controller.AdReferenceOf(row); }

private:
    CPrintAdView& m_view;
    const CPrintAdController& m_controller;
};

// The print rows of a search go to the controller; a search that starts
// empties the list too when there is one.
void WireSearchToPrintRows(CPrintAdView*& view)
{
    // The hook captures a reference to the static instance pointer, not the pointer's value. It
    // therefore finds a view assigned after this call, and once the destructor has set the pointer
    // to null it falls back to emptying the controller alone.
    SearchRunTargets& search = SearchTargets();
    search.clearPrintRows = [&view] {
        if (view)
            view->ClearResults();
        else if (CPrintAdController* rows = CPrintAdController::Instance())
            rows->TakeRows(std::vector<CPrintAdSearch>());
    };
    // Feeds the controller without touching the list. The list gets its items when
    // KV_ID_LISTS_REFILL arrives and OnSearchDone runs.
    search.takePrintRows = [](std::vector<CPrintAdSearch> rows) {
        if (CPrintAdController* controller = CPrintAdController::Instance())
            controller->TakeRows(std::move(rows));
    };
}

wxBitmap Sized16(const wxBitmap& bitmap)
{
    // An unusable bitmap becomes a blank one of the right size, so the image list still receives a
    // picture for it and the positions of later images do not shift.
    if (!bitmap.IsOk())
        return BlankBitmap(16);
    if (bitmap.GetWidth() == 16 && bitmap.GetHeight() == 16)
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().Rescale(16, 16));
}

wxBitmap LoadGif(const wxString& name)
{
    return Sized16(LoadProgramBitmap(name, 16));
}

}  // namespace

// Assigned once the constructor has returned, so Instance() without a parent still gives null
// while the view is being built. The destructor clears it.
CPrintAdView* CPrintAdView::s_instance = nullptr;

namespace
{
// Both stay empty until SetColumnDialog is called, and the menu handlers test them before calling.
std::function<void(wxWindow*)> g_columnDialog;
std::function<void()> g_columnReset;

}  // namespace

void CPrintAdView::SetColumnDialog(std::function<void(wxWindow* parent)> open, std::function<void()> reset)
{
    // Replaces whatever was supplied before. Passing empty functions brings back the fallbacks:
    // the not-available answer for reordering and the plain defaults for a reset.
    g_columnDialog = std::move(open);
    g_columnReset = std::move(reset);
}

// clang-format off
wxBEGIN_EVENT_TABLE(CPrintAdView, CKvListCtrl)
    EVT_MENU(KV_ID_LISTS_REFILL, CPrintAdView::OnSearchDone)
    EVT_MENU(KV_ID_COLUMN_MOVED, CPrintAdView::OnColumnMoved)
    EVT_MENU(kMenuRevertToVersion, CPrintAdView::OnRevertToVersion)
    EVT_GRID_COL_SORT(CPrintAdView::OnColumnSort)
    EVT_GRID_CELL_LEFT_CLICK(CPrintAdView::OnListLeftDown)
    EVT_GRID_CELL_RIGHT_CLICK(CPrintAdView::OnRightDown)
    EVT_GRID_CELL_RIGHT_DCLICK(CPrintAdView::OnCellRightDoubleClick)
    EVT_GRID_CELL_LEFT_DCLICK(CPrintAdView::OnMouseDoubleClick)
    EVT_GRID_LABEL_RIGHT_CLICK(CPrintAdView::OnColRightClick)
    EVT_GRID_RANGE_SELECTED(CPrintAdView::OnRangeSelected)
    EVT_GRID_COL_SIZE(CPrintAdView::OnColumnSized)
    EVT_KEY_DOWN(CPrintAdView::OnKeyDown)
    EVT_KEY_UP(CPrintAdView::OnKeyUp)
    EVT_MENU(CPrintAdView::kMenuResetColumns, CPrintAdView::OnResetColumns)
    EVT_MENU(CPrintAdView::kMenuReorderColumns, CPrintAdView::OnReorderColumns)
    EVT_MENU(kMenuEditPickup, CPrintAdView::OnForwardToFrame)
    EVT_MENU(kMenuResizeAd, CPrintAdView::OnForwardToFrame)
    EVT_MENU(kMenuChangePassword, CPrintAdView::OnForwardToFrame)
    EVT_MENU(kMenuOutsourcer, CPrintAdView::OnOutsourcer)
    EVT_MENU(kMenuRestartAd, CPrintAdView::OnRestartAd)
    EVT_MENU(kMenuLocateAd, CPrintAdView::OnLocateAd)
    EVT_MENU(kMenuCreateFinalOutput, CPrintAdView::OnCreateFinalOutput)
    EVT_MENU(kMenuAssignPriority, CPrintAdView::OnAssignPriority)
    EVT_MENU(kMenuChangeProdMethod, CPrintAdView::OnChangeProdMethod)
    EVT_MENU(kMenuAssignComplexity, CPrintAdView::OnAssignComplexity)
    EVT_MENU(kMenuBleedInformation, CPrintAdView::OnBleedInfo)
    EVT_MENU(kMenuSendReminder, CPrintAdView::OnSendReminder)
    EVT_MENU(kMenuDisableReminder, CPrintAdView::OnDisableReminder)
    EVT_MENU(kMenuAddComment, CPrintAdView::OnAddComment)
    EVT_MENU(kMenuViewSchedules, CPrintAdView::OnViewAdSchedules)
    EVT_MENU(kMenuImportJobJacket, CPrintAdView::OnImportJobJacket)
    EVT_MENU(kMenuStartAd, CPrintAdView::OnStartAd)
    EVT_MENU(kMenuModifyAssignedTo, CPrintAdView::OnModifyAssignedTo)
    EVT_MENU(kMenuModifyStatus, CPrintAdView::OnModifyStatus)
    EVT_MENU(kMenuEmailProofSalesRep, CPrintAdView::OnEmailProofToSalesRep)
    EVT_MENU(kMenuEmailProofCustomer, CPrintAdView::OnEmailProofToCustomer)
    EVT_MENU(kMenuCameraReadyEmail, CPrintAdView::OnEmailCameraReady)
    EVT_MENU(KV_ID_IMPORT_COMPONENT, CPrintAdView::OnImportComponentRequest)
    EVT_MENU(KV_ID_EPROOF_MAIL, CPrintAdView::OnEproofMailRequest)
    EVT_TIMER(kComponentTimerId, CPrintAdView::OnImportTimer)
    EVT_MENU(kMenuMarkResolved, CPrintAdView::OnMarkResolved)
    EVT_MENU_RANGE(kMenuModifyAssignedTo, kMenuRevertToVersion, CPrintAdView::OnNotAvailable)
wxEND_EVENT_TABLE()
// clang-format on

CPrintAdView* CPrintAdView::Instance(wxWindow* parent, IPrintListHost* host)
{
    // A call without a parent never creates the view, which lets callbacks ask for it at any time
    // and test for null.
    if (!s_instance && parent)
    {
        try
        {
            // Without a controller nothing is made and null is returned, since the view holds the
            // controller by reference for its whole life.
            if (CPrintAdController* controller = CPrintAdController::Instance())
                s_instance = new CPrintAdView(parent, *controller, host);
        }
        catch (...)
        {
            s_instance = nullptr;
        }
    }
    return s_instance;
}

CPrintAdView::CPrintAdView(wxWindow* parent, CPrintAdController& controller, IPrintListHost* host)
    : CKvListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, std::make_unique<CPrintListData>(),
                  wxBORDER_NONE),
      m_controller(controller),
      m_host(host),
      m_data(static_cast<CPrintListData*>(&Data()))
{
    SetName("listCtrl");
    // A report list with horizontal and vertical rules.
    EnableGridLines(true);
    // Settings are read here and again on each refill, so a changed preference reaches the cells
    // without a new view.
    m_data->SetSettings(PrintListSettings::FromPrefs());
    // The next three objects build on one another: the import timer wraps this wxTimer, and the
    // request queue runs on the import timer. Their order cannot be changed.
    m_componentTimer = new wxTimer(this, kComponentTimerId);
    m_importTimer = MakeImportTimer(*m_componentTimer);
    m_importQueue = std::make_unique<CImportRequestQueue>(*m_importTimer);
    // The runner captures this view. The queue is a member, so it does not outlive what it calls.
    m_importQueue->SetMailRunner([this](const CMailRequest& request, int appKind) {
        RunEproofMailRequest(request, appKind);
    });
    InstallMailImportAndDropDialogs();
    // The target sits on the inner grid window, the one under the cells, and that window takes
    // ownership of it.
    GetGridWindow()->SetDropTarget(MakeComponentDropTarget(this));
    CCommandProgressDlg::Install();
    BuildImageList();
    SetupColumns();
    BuildMenus();
    m_pane = std::make_unique<CPrintAdPane>(*this, m_controller);
    // From here on the controller can call back into the list, so the columns, menus and pane are
    // made before it.
    m_controller.SetView(this);
    m_actionHost = std::make_unique<CPrintActionHost>(m_controller);
    m_rowNotices = std::make_unique<CPrintRowNoticeReceiver>([this](const CPrintRowNotice& n) { ApplyRowNotice(n); });
    CActionManager::SetListHost(m_actionHost.get());
    // The actions' status steps run the change-status dialog over this list.
    ChangeStatusDialogRunner() = [](const ChangeStatusRequest& request) {
        // The view is looked up at each run instead of being captured, because this runner stays
        // installed after the view is gone. Without a view the dialog still opens, but with no
        // print ads set.
        CPrintAdView* view = CPrintAdView::Instance();
        // The dialog opens for the action: Mark Resolved may be confirmed as it stands.
        CChangeStatusDlg dialog(view, request.title, request.action);
        if (view)
            dialog.Model().SetPrintAds(view->SelectedAds());
        dialog.ShowForAction(request.statusName, request.action, request.internet);
        // An internet request leaves the print rows as they are; for other requests the changes
        // the dialog collected are shown in the list.
        if (view && !request.internet)
            view->ApplyRowChanges(dialog.Model().RowChanges());
    };
    // Answers false when there is no view, as it does when the status step itself fails.
    SetRestartStatusStep([](int32_t row) {
        CPrintAdView* view = CPrintAdView::Instance();
        return view && view->ChangeStatusOnRestart(row);
    });
    // Passes the static member itself, so the search hooks follow its later changes. At this point
    // it is still null.
    WireSearchToPrintRows(s_instance);
    // The grid drops the row selection when a header is pressed; the sort
    // restores it, so it is noted first.
    // A press and release on one spot of a header is a click. The grid does
    // not always report it as a sort (it takes some presses for the start of
    // a column drag), so the release decides when it did not.
    BindHeaderClicks(
        *this,
        [this](int col) {
            // OnColumnSort sets the flag when the grid reported the sort itself. Sorting again on
            // release would flip the direction back: a header without an arrow would go to Down
            // and at once to Up.
            if (!m_headerSorted)
                SortByListColumn(col);
            m_headerSorted = false;
        },
        [this] {
            KeepSelectionAtHeaderPress();
            m_headerSorted = false;
        });
    // Mouse events do not travel from a child window to its parent, so the handlers are bound to
    // the inner grid window where the cells are.
    GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &CPrintAdView::OnGridMouse, this);
    GetGridWindow()->Bind(wxEVT_LEFT_UP, &CPrintAdView::OnGridMouse, this);
    GetGridWindow()->Bind(wxEVT_MOTION, &CPrintAdView::OnGridMouse, this);
    AddPrintAdCommands(*this);
    // The frame may warn of a cut-off search only once the list exists.
    g_bPrintListConstructing = false;
}

CPrintAdView::~CPrintAdView()
{
    LogPluginRequestsLeftAtQuit();
    // Stopped before it is deleted, so no tick is delivered to a list that is being torn down.
    if (m_componentTimer)
    {
        m_componentTimer->Stop();
        delete m_componentTimer;
    }
    CAdCommands::Instance().Remove(this);
    // Dropped early and explicitly: its callback runs ApplyRowNotice on this view, which must not
    // happen while the other members go away.
    m_rowNotices.reset();
    // These are popup menus that no menu bar owns, so the view deletes them itself.
    delete m_adMenu;
    delete m_columnMenu;
    // Only this view's own registration is withdrawn; a different view set in the meantime keeps
    // its place. The action host and the static instance below follow the same rule.
    if (m_controller.GetView() == this)
        m_controller.SetView(nullptr);
    if (CActionManager::GetListHost() == m_actionHost.get())
        CActionManager::SetListHost(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

void CPrintAdView::BuildImageList()
{
    // Cells name their image by its position, so the order of the Add calls is fixed. The first
    // five pictures take 0 to 4, with the blank one at 2, and the files follow from 5:
    // "deadline1_00.gif" is 5 and "C.gif", the seventeenth file, is 21. A picture added in the
    // middle shifts every later number; new ones belong at the end, with a matching constant.
    m_images = std::make_unique<wxImageList>(16, 16, true, 1);
    m_images->Add(Sized16(GetStatusBitmap(0)));
    m_images->Add(Sized16(GetStatusBitmap(1)));
    m_images->Add(BlankBitmap(16));
    m_images->Add(Sized16(GetStatusBitmap(4)));
    m_images->Add(Sized16(GetStatusBitmap(6)));
    static const char* const kFiles[] = {
        "deadline1_00.gif", "deadline1_15.gif", "deadline1_30.gif", "deadline1_45.gif", "deadline2_00.gif",
        "deadline2_15.gif", "deadline2_30.gif", "deadline2_45.gif", "deadline3_00.gif", "deadline4_00.gif",
        "deadline5_00.gif", "deadline6_00.gif", "deadline7_00.gif", "deadline8_00.gif", "deadlineover8.gif",
        "deadlinepassed.gif", "C.gif", "S.gif", "K.gif", "M.gif", "ManuScript.gif", "P.gif", "F.gif",
        "comment.gif", "PM.gif", "MT.gif", "MultiChanged2.gif"};
    for (const char* file : kFiles)
        m_images->Add(LoadGif(file));
    // The grid gets a plain pointer, and m_images keeps the ownership.
    SetImageList(m_images.get());
}

// ---- Columns, items and selection ---------------------------------------------

void CPrintAdView::SetupColumns()
{
    // Deletes from the end, so no remaining column changes its index during the loop.
    while (Data().GetColumnCount() > 0)
        Data().DeleteColumn(Data().GetColumnCount() - 1);
    // Iterates by reference on purpose: a fixed width or position is written back into the shared
    // column set, where FitColumnsToRows later reads the width.
    for (CListColumn& column : PrintColumnSet)
    {
        // Hidden records are skipped before the fixed rules are looked at, so a fixed column that
        // is hidden stays hidden.
        if (!column.m_shown)
            continue;
        const FixedColumn fixed = FixedColumnOf(column.m_header);
        if (fixed.fixes)
        {
            column.m_width = fixed.width;
            if (fixed.position >= 0)
            {
                column.m_shown = true;
                column.m_position = fixed.position;
            }
        }
        // Appends at the end, so list columns come in the order of the shown records.
        Data().InsertColumn(Data().GetColumnCount(), column.m_header, KvAlign::Left, column.m_width);
    }
    // Set after the loop, because it must match the columns just inserted; FindColumnByHeader and
    // FitColumnsToRows look no further than the number of ids.
    m_data->SetColumnIds(ListColumnIds(PrintColumnSet));
    // The new columns start at their record's width again, so the next refill may fit them anew.
    m_fittedColumns.clear();
}

void CPrintAdView::DeselectAll()
{
    ClearSelection();
}

void CPrintAdView::DeleteLastItem()
{
    // Overrides are stored by row and column number, so they are dropped whenever the set of items
    // changes.
    m_data->ClearOverrides();
    Data().DeleteItem(Data().GetItemCount() - 1);
}

int CPrintAdView::FindColumnByHeader(const wxString& header) const
{
    // Bounded by both the ids and the columns, so a lookup stays in range even when the two counts
    // differ. Headers are compared exactly, in their translated form.
    const int shown = static_cast<int>(m_data->GetColumnIds().size());
    for (int col = 0; col < std::min(shown, Data().GetColumnCount()); ++col)
        if (Data().GetColumn(col).header == header)
            return col;
    return -1;
}

void CPrintAdView::RefreshDetailPanes(int row)
{
    // A negative row also forgets the current ad, so RefillAfterSearch has no ad to return to. A
    // real row only loads the panes; recording it as current is up to the caller.
    if (row < 0)
    {
        m_currentAdNumber.clear();
        m_currentAdKey.clear();
        if (m_host)
            m_host->ShowAdDetails(AdReference());
        return;
    }
    if (m_host)
        m_host->ShowAdDetails(m_pane->GetAdReference(row));
}

void CPrintAdView::OnRowSelected(int row)
{
    // The ad is recorded before the panes load. The key is what finds it again after a rebuild, as
    // the row number is good only until the rows change.
    m_currentAdNumber = AdNumberOf(row);
    m_currentAdKey = m_controller.AdKeyOf(row);
    m_selectedPrintRow = row;
    // A row beyond the controller's rows has no production group to select.
    if (m_controller.IsInside(row))
        SelectRowGroup(m_controller.GetProdGroupId(row));
    RefreshDetailPanes(row);
}

void CPrintAdView::SelectAlone(int row, bool current)
{
    // The old value is saved and put back instead of being set to false, so a call from inside
    // another guarded section does not end that section early. The other methods that set this
    // flag do the same.
    const bool handling = m_handlingSelection;
    m_handlingSelection = true;
    SelectOnly(row);
    m_handlingSelection = handling;
    if (current)
        OnRowSelected(row);
}

void CPrintAdView::FocusRow(int row)
{
    if (row < 0 || row >= Data().GetItemCount())
        return;
    // GetColAt(0) gives the column shown leftmost, which need not be column 0 once columns have
    // been moved. Without columns there is no cell to put the cursor on.
    if (GetNumberCols() > 0)
        SetGridCursor(row, GetColAt(0));
    EnsureVisible(row);
    SetFocus();
}

std::vector<int32_t> CPrintAdView::Selection() const
{
    std::vector<int32_t> rows;
    for (int row : GetSelectedItems())
        rows.push_back(row);
    return rows;
}

void CPrintAdView::OnRangeSelected(wxGridRangeSelectEvent& event)
{
    // Skipped first, so the event goes on to other handlers even when this one returns early.
    event.Skip();
    if (m_handlingSelection)
        return;
    const std::vector<int> selected = GetSelectedItems();
    if (event.Selecting())
    {
        // One selected row becomes the current ad. When a second joins it, the panes are emptied,
        // since they describe a single ad.
        if (selected.size() == 1)
            OnRowSelected(selected.front());
        else if (selected.size() == 2)
            RefreshDetailPanes(-1);
        return;
    }
    // An emptied selection clears the panes only when Ctrl was held, that is, when the user took
    // the last row out. Otherwise the current ad's key is kept, which lets RefillAfterSearch find
    // that ad again after its own ClearSelection.
    if (selected.empty() && m_ctrlDown)
        RefreshDetailPanes(-1);
    else if (selected.size() == 1)
    {
        // Reached when deselecting leaves one row. Its ad becomes current and its details load,
        // but the production group and m_selectedPrintRow are not changed here.
        m_currentAdNumber = AdNumberOf(selected.front());
        m_currentAdKey = m_controller.AdKeyOf(selected.front());
        RefreshDetailPanes(selected.front());
    }
}

void CPrintAdView::OnKeyUp(wxKeyEvent& event)
{
    // Takes the modifier state from the event, not the key that was released, so letting go of
    // another key while Ctrl is down keeps the flag set.
    m_ctrlDown = event.ControlDown();
}

// ---- Rows -------------------------------------------------------------------

void CPrintAdView::FillRow(int index, bool insert)
{
    // A negative index means one past the last item. With insert that appends a row; without it
    // the range check below fails and nothing is repainted.
    if (index < 0)
        index = Data().GetItemCount();
    if (insert)
    {
        // Inserting moves the rows below, and overrides kept by row number would then show on the
        // wrong ads.
        m_data->ClearOverrides();
        Data().InsertItem(index);
    }
    // The cells are read from the row as they are painted.
    if (index < GetNumberRows())
        RefreshBlock(index, 0, index, std::max(0, GetNumberCols() - 1));
}

void CPrintAdView::SetCellText(int index, const wxString& header, const wxString& text)
{
    const int col = FindColumnByHeader(header);
    // The text is a document type here and is never shown: "XPR3" gives the Quark picture, "InDn"
    // the InDesign one and anything else a blank. The cell's own text stays empty.
    if (header == _("Prod Icon"))
    {
        if (col >= 0)
            m_data->OverrideCell(index, col, wxString(),
                                 text == "XPR3" ? kPrintImgQuark : text == "InDn" ? kPrintImgInDesign : kPrintImgBlank);
    }
    else if (col >= 0)
        m_data->OverrideCell(index, col, text, -1);
    // The order information shows the first selected row: only that row's
    // new status is its status.
    if (header == _("Status") && m_host)
    {
        const std::vector<int> selected = GetSelectedItems();
        if (!selected.empty() && selected.front() == index)
            m_host->ShowStatusInOrderInfo(text);
    }
}

void CPrintAdView::RefreshRows()
{
    // Repaints from the rows already held: it fetches nothing and leaves the item count alone.
    // Dropping the overrides makes the cells show the controller's values again.
    CStatusTextGuard status(_("Refreshing UI ...."), kStatusField);
    DeselectAll();
    m_data->ClearOverrides();
    m_data->SetSettings(PrintListSettings::FromPrefs());
    ForceRefresh();
}

bool CPrintAdView::RefetchRows()
{
    return m_controller.RefetchRows();
}

void CPrintAdView::ClearResults()
{
    m_controller.TakeRows(std::vector<CPrintAdSearch>());
    ClearItems();
}

void CPrintAdView::ClearItems()
{
    m_data->ClearOverrides();
    Data().DeleteAllItems();
}

void CPrintAdView::SyncItemCount()
{
    // Inserts rather than sets the count, so the list must be empty first: with 10 rows and 10
    // items still listed it would end up with 20.
    Data().InsertItems(0, m_controller.GetRowCount());
}

void CPrintAdView::RefillRows()
{
    CStatusTextGuard status(_("Refreshing UI ...."), kStatusField);
    m_data->SetSettings(PrintListSettings::FromPrefs());
    ClearItems();
    const wxString header = m_sortHeader.empty() ? _("Ad Number") : m_sortHeader;
    const uint8_t direction = GetPrintSortDirection();
    // Not sorted while a joint ad is open, because its children must stay directly below their
    // parent.
    if (m_controller.NoJointRowsExpanded())
        m_controller.SortByColumn(header, direction);
    const int col = FindColumnByHeader(header);
    if (col >= 0)
        Data().SetColumnArrow(col, direction ? KvSortArrow::Down : KvSortArrow::Up);
    SyncItemCount();
    // Comes after SyncItemCount, since the widths are measured from the cells of listed rows.
    FitColumnsToRows();
    // The focus stays where the user has it: the refill is a refresh's (the
    // automatic one's too), a column reset's or a preference change's, never
    // what the user asked to see next.
    if (Data().GetItemCount() > 0)
        SelectOnly(0);
    else
        RefreshDetailPanes(-1);
}

void CPrintAdView::RefillRowsForReselect()
{
    const bool handling = m_handlingSelection;
    m_handlingSelection = true;
    RefillRows();
    m_handlingSelection = handling;
}

void CPrintAdView::SelectRowsLoadingOnce(const std::vector<int>& rows)
{
    const bool handling = m_handlingSelection;
    m_handlingSelection = true;
    ClearSelection();
    bool any = false;
    for (int row : rows)
    {
        // Positions outside the list are skipped. With 10 items, {3, 99, 5} selects rows 3 and 5,
        // puts the cursor on 3 and, as two rows are selected, loads no detail page.
        if (row < 0 || row >= Data().GetItemCount())
            continue;
        if (!any && GetNumberCols() > 0)
            SetGridCursor(row, GetColAt(0));
        SelectItem(row, true);
        EnsureVisible(row);
        any = true;
    }
    if (!any)
        SelectOnly(0);
    // The flag is restored before the count is taken, and the single row is then loaded by one
    // direct call instead of through grid events.
    m_handlingSelection = handling;
    const std::vector<int> now = GetSelectedItems();
    if (now.size() == 1)
        OnRowSelected(now.front());
}

std::vector<int> CPrintAdView::RowsOfAdKeys(const std::vector<wxString>& keys) const
{
    std::vector<int> rows;
    for (const wxString& key : keys)
    {
        // Keys whose ads are no longer listed are left out, so the result can be shorter than the
        // keys and its positions do not match theirs.
        const int row = m_controller.FindRowByAdKey(key);
        if (row >= 0)
            rows.push_back(row);
    }
    return rows;
}

void CPrintAdView::OnSearchDone(wxCommandEvent&)
{
    RefillAfterSearch();
}

void CPrintAdView::RefillAfterSearch()
{
    CStatusTextGuard status(_("Refreshing UI ...."), kStatusField);
    m_data->SetSettings(PrintListSettings::FromPrefs());
    // Takes away the selection before the items go, as the old row numbers mean nothing for the
    // new rows.
    ClearSelection();
    ClearItems();
    // A new search sorts with direction 1 whatever the last click chose, and the stored direction
    // is set to match below. Sorting precedes SyncItemCount, so items appear in their final order.
    if (!m_sortHeader.empty())
        m_controller.SortByColumn(m_sortHeader, 1);
    else
    {
        const int col = FindColumnByHeader(_("Ad Number"));
        if (col >= 0)
            Data().SetColumnArrow(col, KvSortArrow::Down);
        m_controller.SortByColumn(_("Ad Number"), 1);
    }
    SetPrintSortDirection(1);
    SyncItemCount();
    const int rows = Data().GetItemCount();
    FitColumnsToRows();
    if (rows > 0)
    {
        // Falls back to the first row when the ad shown before is not among the results.
        const int current = m_controller.FindRowByAdKey(m_currentAdKey);
        const int row = current >= 0 ? current : 0;
        // Selected as the list's own pick, the row loaded the page twice.
        SelectAlone(row, true);
        SetFocus();
        CSearchState::Instance().SetListStateBits(1);
        // Child-ad and all-ads searches show the first joint ad open.
        const int kind = m_host ? m_host->GetAdKindSelection() : -1;
        // Without a host the kind is -1, so only the search state can ask for this. Only row 0 is
        // looked at, not the row selected above.
        if ((kind == kAdKindChildAds || kind == kAdKindAllAds || CSearchState::Instance().IsAllAdsSearch()) && m_controller.HasJointAds(0))
            ExpandJointAds(0);
    }
    else
        RefreshDetailPanes(-1);
}

// The page is the visible height divided by the row height, plus one for a row cut off at the
// bottom: 410 pixels with rows of 20 give 20 + 1 = 21 rows, or fewer when the list is shorter.
void CPrintAdView::FitColumnsToRows()
{
    // Columns the user has not sized take the width of what the first page
    // shows, once; the rest of the rows are not read for it.
    const int rows = std::min(Data().GetItemCount(), std::max(1, GetGridWindow()->GetClientSize().y / GetDefaultRowSize() + 1));
    if (rows <= 0)
        return;
    wxClientDC dc(GetGridWindow());
    dc.SetFont(GetDefaultCellFont());
    const std::vector<int>& ids = m_data->GetColumnIds();
    for (int col = 0; col < Data().GetColumnCount() && col < static_cast<int>(ids.size()); ++col)
    {
        const wxString header = Data().GetColumn(col).header;
        if (m_fittedColumns.count(header))
            continue;
        const auto record = std::find_if(PrintColumnSet.begin(), PrintColumnSet.end(), [&](const CListColumn& c) {
            return c.m_shown && c.m_header == header;
        });
        // A width of 0 or more in the record counts as given, by the user or by a fixed column,
        // and is left alone. Only a negative one asks for fitting.
        if (record == PrintColumnSet.end() || record->m_width >= 0)
            continue;
        // Starts from the present width, so fitting can widen a column but not narrow it.
        int width = GetColSize(col);
        for (int row = 0; row < rows; ++row)
        {
            const CKvListCell cell = Data().GetCell(row, col);
            // Allows 20 pixels for an image and 10 as margin: a text of 60 pixels beside an icon
            // needs 60 + 20 + 10 = 90.
            width = std::max(width, dc.GetTextExtent(cell.text).x + (cell.image >= 0 ? 20 : 0) + 10);
        }
        // Remembered by header, so later refills do not change the width again until SetupColumns
        // clears the set.
        m_fittedColumns.insert(header);
        Data().SetColumnWidth(col, width);
    }
}

void CPrintAdView::FitFittedColumnsTo(int first, int count)
{
    wxClientDC dc(GetGridWindow());
    dc.SetFont(GetDefaultCellFont());
    // The ad number too, whatever its width: the children's numbers are
    // indented there by the list itself.
    const int adNumber = FindColumnByHeader(_("Ad Number"));
    for (int col = 0; col < Data().GetColumnCount(); ++col)
    {
        // Columns the user sized are not in the fitted set and keep their width; the ad number is
        // the one exception.
        if (col != adNumber && !m_fittedColumns.count(Data().GetColumn(col).header))
            continue;
        int width = GetColSize(col);
        for (int row = first; row < first + count && row < Data().GetItemCount(); ++row)
        {
            const CKvListCell cell = Data().GetCell(row, col);
            width = std::max(width, dc.GetTextExtent(cell.text).x + (cell.image >= 0 ? 20 : 0) + 10);
        }
        // Sets the width only when it grows, so opening a joint ad cannot shrink a column.
        if (width > GetColSize(col))
            Data().SetColumnWidth(col, width);
    }
}

wxString CPrintAdView::AdNumberOf(int row) const
{
    return m_controller.GetColumnText(row, PrintAdField::AdNumber);
}

std::vector<wxString> CPrintAdView::CollectSelectedAdNumbers() const
{
    std::vector<wxString> numbers;
    // An item can briefly have no controller row behind it, so each selected row is checked before
    // it is read.
    for (int row : GetSelectedItems())
        if (m_controller.IsInside(row))
            numbers.push_back(m_controller.GetRow(row).m_strAdNumber);
    return numbers;
}

std::vector<wxString> CPrintAdView::CollectSelectedAdKeys() const
{
    std::vector<wxString> keys;
    for (int row : GetSelectedItems())
        if (m_controller.IsInside(row))
            keys.push_back(m_controller.AdKeyOf(row));
    return keys;
}

std::vector<wxString> CPrintAdView::ExpandedParentKeys() const
{
    std::vector<wxString> keys;
    // A count of shown joint rows above 0 is what marks a parent as open. Keys are returned
    // because opening or closing any parent shifts the rows below it.
    for (int32_t row = 0; row < m_controller.GetRowCount(); ++row)
        if (m_controller.GetRow(row).m_nJointRowsShown > 0)
            keys.push_back(m_controller.AdKeyOf(row));
    return keys;
}

void CPrintAdView::ReExpand(const std::vector<wxString>& parentKeys)
{
    for (const wxString& key : parentKeys)
    {
        // Looked up afresh for every key, since the parent opened just before has pushed later
        // rows down. The test for 0 matters because ExpandJointAds toggles: called on an open
        // parent it would close it.
        const int row = m_controller.FindRowByAdKey(key);
        if (row >= 0 && m_controller.GetRow(row).m_nJointRowsShown == 0)
            ExpandJointAds(row);
    }
}

void CPrintAdView::RefetchKeepingExpansion(const std::vector<wxString>& parentKeys)
{
    // Every caller selects its own rows after it: what the refill selects
    // on the way loads no detail page.
    const bool handling = m_handlingSelection;
    m_handlingSelection = true;
    {
        // The inner block ends the refresh message before the joint ads are opened again.
        // RefillRows runs even when nothing was read, so the items match whatever rows the
        // controller holds.
        CRefreshWork work(_("Refreshing Kestrovan......"), this, _("the list shows the ads as they were before it"));
        const bool read = RefetchRows();
        RefillRows();
        work.Tell(read);
    }
    ReExpand(parentKeys);
    ClearSelection();
    m_handlingSelection = handling;
}

void CPrintAdView::RefreshAll()
{
    if (Data().GetItemCount() == 0)
        return;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    // Preprints are fetched too when the last search left out normal ads or when the preference
    // asks for them. Missing preferences count as not asking.
    if (!CSearchState::Instance().IsFetchNormalAds() || (prefs && prefs->Flag(CReadPrefs::PrefsIsSearchPreprints)))
        CSearchState::Instance().SetFetchPreprints(true);
    // Both key lists must be taken before the fetch, which replaces the rows they are read from.
    const std::vector<wxString> parents = ExpandedParentKeys();
    const std::vector<wxString> selected = CollectSelectedAdKeys();
    RefetchKeepingExpansion(parents);
    SelectRowsLoadingOnce(RowsOfAdKeys(selected));
}

// ---- Sort -----------------------------------------------------------------------

void CPrintAdView::OnColumnSort(wxGridEvent& event)
{
    m_headerSorted = true;
    SortByListColumn(event.GetCol());
}

void CPrintAdView::SortByListColumn(int col)
{
    // Taken before the column is checked, so the selection noted at the header press is used up
    // even when the click leads to no sort.
    const std::vector<int> selected = TakeSelectionForHeaderClick();
    if (col < 0 || col >= Data().GetColumnCount())
        return;
    const auto sort = [this, col] {
        const std::vector<wxString> parents = ExpandedParentKeys();
        const wxString header = Data().GetColumn(col).header;
        // Read before ClearSortImages removes it, as the old arrow decides the new direction.
        const KvSortArrow arrow = Data().GetColumn(col).arrow;
        // These columns are not sorted by; the function leaves before it touches the rows, the
        // remembered header or the arrows.
        if (header.empty() || header == _("Prod Icon") || header == _("Ad Changes") || header == _("Manuscript"))
            return false;
        m_sortHeader = header;
        CStatusTextGuard status(_("Sorting..... ") + header, kStatusField);
        // Open children are taken out first, or the sort would scatter them among the other ads.
        // ReExpand puts them back under their parents afterwards.
        if (!parents.empty())
            m_controller.RemoveJointChildRows();
        m_data->ClearOverrides();
        if (IsSortableHeader(header))
        {
            Data().ClearSortImages();
            // Only a Down arrow turns the order round: a first click gives 1 and Down, a second
            // gives 0 and Up, a third gives 1 again.
            const uint8_t direction = arrow == KvSortArrow::Down ? 0 : 1;
            SetPrintSortDirection(direction);
            Data().SetColumnArrow(col, direction ? KvSortArrow::Down : KvSortArrow::Up);
            m_controller.SortByColumn(header, direction);
        }
        // Items are rebuilt instead of repainted, because removing the children may have changed
        // the number of rows.
        Data().DeleteAllItems();
        Data().InsertItems(0, m_controller.GetRowCount());
        ReExpand(parents);
        return true;
    };
    // Sorting moves the ads to other rows, so the selection is carried across by ad key: one
    // function turns a row into its key, another finds the key's new row.
    SortKeepingSelection(
        *this, selected, [this](int row) { return m_controller.AdKeyOf(row); }, sort,
        [this](const wxString& key) { return m_controller.FindRowByAdKey(key); }, [this](int row) { SelectOnly(row); });
}

bool CPrintAdView::IsSearchRunning() const
{
    return m_host && m_host->IsSearchRunning();
}

void CPrintAdView::OnReorderColumns(wxCommandEvent& event)
{
    if (g_columnDialog)
        g_columnDialog(this);
    else
        OnNotAvailable(event);
}

void CPrintAdView::OnResetColumns(wxCommandEvent&)
{
    // Noted first, because the refill below deletes the items and with them the selection.
    const std::vector<wxString> selected = CollectSelectedAdKeys();
    if (g_columnReset)
        g_columnReset();
    else
        LoadPrintColumnHeaders();
    RefreshDetailPanes(-1);
    // The columns come before the refill, which looks for the sort header among them to set its
    // arrow and then fits their widths.
    SetupColumns();
    RefillRowsForReselect();
    // The same ads stay selected, wherever their rows went.
    SelectRowsLoadingOnce(RowsOfAdKeys(selected));
}

// ---- Joint parents ------------------------------------------------------------------

void CPrintAdView::CollectJointParents(std::vector<wxString>& numbers) const
{
    m_controller.CollectJointParents(numbers);
}

// ---- Wiring ---------------------------------------------------------------------

void InstallPrintAdList(IPrintListHost& host, std::function<IAdListView*(wxWindow* parent)>& paneSlot)
{
    // Nothing is built yet: the view is made when the slot is first called with a parent. The host
    // is captured by reference and handed on to the view, so it must outlive both.
    paneSlot = [&host](wxWindow* parent) -> IAdListView* {
        CPrintAdView* view = CPrintAdView::Instance(parent, &host);
        return view ? view->GetPane() : nullptr;
    };
}
