#include "src/printlist/ui/CPrintAdView.h"

#include "Common/DialogCommon/CImageUtils.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CAoPreprintColorsTbl.h"
#include "Common/Text/CUtils.h"
#include "src/printlist/UnitsAndAdSize.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/lists/ColumnMoves.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/PrintListState.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "Common/Base/CommandIds.h"
#include "Common/Files/ImageFolder.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainFrameHost.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/Splitters.h"
#include "src/shell/ui/StatusIcons.h"

#include <wx/log.h>
#include <wx/busyinfo.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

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
    explicit CPrintAdPane(CPrintAdView& view) : m_view(view) {}
    wxWindow* GetWindow() override { return &m_view; }
    int GetItemCount() const override { return m_view.Data().GetItemCount(); }
    long GetRowCount() const override
    {
        const CPrintAdController* controller = CPrintAdController::Instance();
        return controller ? controller->GetRowCount() : 0;
    }
    std::vector<int> GetSelectedRows() const override { return m_view.GetSelectedItems(); }
    void SelectRow(int row) override { m_view.SelectItem(row, true); }
    void FocusRow(int row) override { m_view.FocusRow(row); }
    void OnRowSelected(int row) override { m_view.OnRowSelected(row); }
    void RefreshList() override { m_view.RefreshAll(); }
    AdReference GetAdReference(int row) const override
    {
        AdReference ad;
        const CPrintAdController* controller = CPrintAdController::Instance();
        if (!controller || !controller->IsInside(row))
            return ad;
        const CPrintAdSearch& r = controller->GetRow(row);
        ad.kind = r.m_bPreprint ? kAdRefPreprint : kAdRefPrint;
        ad.id = r.m_nAdId;
        ad.adNumber = r.m_strAdNumber;
        ad.row = row;
        return ad;
    }

private:
    CPrintAdView& m_view;
};

// Shows a text in the status bar's activity field while it lives.
class StatusText
{
public:
    explicit StatusText(const wxString& text)
    {
        CFrame* frame = CFrame::Get();
        if (!frame || !frame->GetStatusBar() || frame->GetStatusBar()->GetFieldsCount() <= kStatusField)
            return;
        m_frame = frame;
        m_saved = frame->GetStatusBar()->GetStatusText(kStatusField);
        frame->SetStatusText(text, kStatusField);
    }
    ~StatusText()
    {
        if (m_frame && CFrame::Get() == m_frame)
            m_frame->SetStatusText(m_saved, kStatusField);
    }

private:
    CFrame* m_frame = nullptr;
    wxString m_saved;
};

wxBitmap Sized16(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return BlankBitmap(16);
    if (bitmap.GetWidth() == 16 && bitmap.GetHeight() == 16)
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().Rescale(16, 16));
}

wxBitmap LoadGif(const wxString& name)
{
    EnsureImageHandlers();
    wxImage image;
    const wxString path = ImagePath(name);
    // A damaged file shows as a blank image, not as an error box.
    wxLogNull quiet;
    if (wxFileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_GIF))
        return Sized16(wxBitmap(image));
    return BlankBitmap(16);
}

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

constexpr int kMenuReorderColumns = 6;
constexpr int kMenuResetColumns = 7;
}  // namespace

CPrintAdView* CPrintAdView::s_instance = nullptr;

// clang-format off
wxBEGIN_EVENT_TABLE(CPrintAdView, CKvListCtrl)
    EVT_MENU(KV_ID_LISTS_REFILL, CPrintAdView::OnSearchDone)
    EVT_MENU(KV_ID_COLUMN_MOVED, CPrintAdView::OnColumnMoved)
    EVT_GRID_COL_SORT(CPrintAdView::OnColumnSort)
    EVT_GRID_CELL_LEFT_CLICK(CPrintAdView::OnCellLeftClick)
    EVT_GRID_CELL_RIGHT_CLICK(CPrintAdView::OnCellRightClick)
    EVT_GRID_CELL_RIGHT_DCLICK(CPrintAdView::OnCellRightDoubleClick)
    EVT_GRID_LABEL_RIGHT_CLICK(CPrintAdView::OnLabelRightClick)
    EVT_GRID_RANGE_SELECTED(CPrintAdView::OnRangeSelected)
    EVT_GRID_COL_SIZE(CPrintAdView::OnColumnSized)
    EVT_KEY_DOWN(CPrintAdView::OnKeyDown)
    EVT_KEY_UP(CPrintAdView::OnKeyUp)
    EVT_MENU(kMenuResetColumns, CPrintAdView::OnResetColumns)
    EVT_MENU(kMenuEditPickup, CPrintAdView::OnForwardToFrame)
    EVT_MENU(kMenuResizeAd, CPrintAdView::OnForwardToFrame)
    EVT_MENU(kMenuChangePassword, CPrintAdView::OnForwardToFrame)
    EVT_MENU(kMenuOutsourcer, CPrintAdView::OnOutsourcer)
    EVT_MENU_RANGE(kMenuModifyAssignedTo, kMenuRevertToVersion, CPrintAdView::OnNotAvailable)
    EVT_MENU(KV_ID_MARK_RESOLVED, CPrintAdView::OnNotAvailable)
wxEND_EVENT_TABLE()
// clang-format on

CPrintAdView* CPrintAdView::Instance(wxWindow* parent)
{
    if (!s_instance && parent)
    {
        try
        {
            s_instance = new CPrintAdView(parent);
        }
        catch (...)
        {
            s_instance = nullptr;
        }
    }
    return s_instance;
}

CPrintAdView::CPrintAdView(wxWindow* parent)
    : CKvListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, std::make_unique<CPrintListData>()),
      m_data(static_cast<CPrintListData*>(&Data()))
{
    SetName("listCtrl");
    m_data->SetSettings(PrintListSettings::FromPrefs());
    m_componentTimer = new wxTimer(this, kComponentTimerId);
    BuildImageList();
    SetupColumns();
    BuildMenus();
    m_pane = std::make_unique<CPrintAdPane>(*this);
    if (CPrintAdController* controller = CPrintAdController::Instance())
        controller->SetView(this);
    SearchRunTargets& search = SearchTargets();
    search.clearPrintRows = [] {
        if (s_instance)
            s_instance->ClearResults();
        else if (CPrintAdController* rows = CPrintAdController::Instance())
            rows->TakeRows(std::vector<CPrintAdSearch>());
    };
    search.takePrintRows = [](std::vector<CPrintAdSearch> rows) {
        if (CPrintAdController* controller = CPrintAdController::Instance())
            controller->TakeRows(std::move(rows));
    };
    // The grid drops the row selection when a header is pressed; the sort
    // restores it, so it is noted first.
    GetGridColLabelWindow()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        m_selectionAtHeaderPress = GetSelectedItems();
        m_headerPress = event.GetPosition();
        m_headerSorted = false;
        event.Skip();
    });
    // A press and release on one spot of a header is a click. The grid does
    // not always report it as a sort (it takes some presses for the start of
    // a column drag), so the release decides when it did not.
    GetGridColLabelWindow()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        const wxPoint moved = event.GetPosition() - m_headerPress;
        if (std::abs(moved.x) > 3 || std::abs(moved.y) > 3)
            return;
        const int x = CalcUnscrolledPosition(event.GetPosition()).x;
        const int col = XToCol(x);
        if (col < 0 || x - GetColLeft(col) < 4 || GetColRight(col) - x < 4)
            return;
        CallAfter([this, col] {
            if (!m_headerSorted)
                SortByListColumn(col);
            m_headerSorted = false;
        });
    });
    GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &CPrintAdView::OnGridMouse, this);
    GetGridWindow()->Bind(wxEVT_LEFT_UP, &CPrintAdView::OnGridMouse, this);
    GetGridWindow()->Bind(wxEVT_MOTION, &CPrintAdView::OnGridMouse, this);
    // The frame may warn of a cut-off search only once the list exists.
    g_bPrintListConstructing = false;
}

CPrintAdView::~CPrintAdView()
{
    // The layout applications' plug-ins are told that the program quits.
    for (int target : PluginQuitTargets(IsQuarkRunning(), !QuarkOpenDocs.IsEmpty(), IsInDesignRunning(),
                                        !InDesignOpenDocs.IsEmpty()))
        if (PluginQuitSender())
            PluginQuitSender()(target);
    if (m_componentTimer)
    {
        m_componentTimer->Stop();
        delete m_componentTimer;
    }
    delete m_adMenu;
    delete m_columnMenu;
    if (CPrintAdController* controller = CPrintAdController::Instance())
        if (controller->GetView() == this)
            controller->SetView(nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

void CPrintAdView::BuildImageList()
{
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
    SetImageList(m_images.get());
}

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
    m_adMenu->SetTitle(_("Normal Ad"));

    m_columnMenu = new wxMenu;
    m_columnMenu->Append(kMenuReorderColumns, _("Reorder Columns"), _("Reorder Columns"));
    m_columnMenu->Append(kMenuResetColumns, _("Reset Columns"), _("Reset Columns"));
}

// ---- Columns, items and selection ---------------------------------------------

void CPrintAdView::SetupColumns()
{
    while (Data().GetColumnCount() > 0)
        Data().DeleteColumn(Data().GetColumnCount() - 1);
    for (CListColumn& column : PrintColumnSet)
    {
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
        Data().InsertColumn(Data().GetColumnCount(), column.m_header, KvAlign::Left, column.m_width);
    }
    m_data->SetColumnIds(ListColumnIds(PrintColumnSet));
    m_fittedColumns.clear();
}

void CPrintAdView::SyncItemCount()
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    const ItemCountChange change = PlanItemCount(Data().GetItemCount(), controller ? controller->GetRowCount() : 0);
    m_data->ClearOverrides();
    if (change.clearAll)
        Data().DeleteAllItems();
    for (int i = 0; i < change.remove; ++i)
        Data().DeleteItem(Data().GetItemCount() - 1);
    Data().InsertItems(change.clearAll ? 0 : change.insertAt, change.insert);
}

void CPrintAdView::DeselectAll()
{
    ClearSelection();
}

void CPrintAdView::DeleteLastItem()
{
    m_data->ClearOverrides();
    Data().DeleteItem(Data().GetItemCount() - 1);
}

int CPrintAdView::FindColumnByHeader(const wxString& header) const
{
    const int shown = static_cast<int>(m_data->GetColumnIds().size());
    for (int col = 0; col < std::min(shown, Data().GetColumnCount()); ++col)
        if (Data().GetColumn(col).header == header)
            return col;
    return -1;
}

void CPrintAdView::RefreshDetailPanes(int row)
{
    CMainPropertySheet* sheet = CMainPropertySheet::Instance();
    if (!sheet)
        return;
    if (row < 0)
    {
        if (CPreviewPaneSplitter* splitter = CPreviewPaneSplitter::Instance())
            if (IPreviewPane* preview = splitter->GetPreviewPane())
                preview->ShowNoPreview();
        for (int page = kDetailOrderInfo; page <= kDetailCustomerInfo; ++page)
            if (IDetailPage* detail = sheet->GetDetailPage(page))
                detail->LoadAd(AdReference());
        m_currentAdNumber.clear();
        ClearPendingDetailAd();
        return;
    }
    sheet->UpdateScheduleTabTitle(-1);
    // The pages load at the next idle time.
    SetPendingDetailAd(m_pane->GetAdReference(row));
}

void CPrintAdView::OnRowSelected(int row)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    m_currentAdNumber = controller ? controller->GetColumnText(row, 1) : wxString();
    m_selectedPrintRow = row;
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        if (controller && controller->IsInside(row))
            prefs->SelectProdGroup(controller->GetProdGroupId(row));
    RefreshDetailPanes(row);
}

void CPrintAdView::FocusRow(int row)
{
    if (row < 0 || row >= Data().GetItemCount())
        return;
    if (GetNumberCols() > 0)
        SetGridCursor(row, GetColAt(0));
    EnsureVisible(row);
    SetFocus();
}

void CPrintAdView::SelectOnly(int row)
{
    ClearSelection();
    if (row < 0 || row >= Data().GetItemCount())
        return;
    if (GetNumberCols() > 0)
        SetGridCursor(row, GetColAt(0));
    SelectItem(row, true);
    EnsureVisible(row);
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
    event.Skip();
    if (m_handlingSelection)
        return;
    const std::vector<int> selected = GetSelectedItems();
    if (event.Selecting())
    {
        if (selected.size() == 1)
            OnRowSelected(selected.front());
        else if (selected.size() == 2)
            RefreshDetailPanes(-1);
        return;
    }
    if (selected.empty() && m_ctrlDown)
        RefreshDetailPanes(-1);
    else if (selected.size() == 1)
    {
        CPrintAdController* controller = CPrintAdController::Instance();
        m_currentAdNumber = controller ? controller->GetColumnText(selected.front(), 1) : wxString();
        RefreshDetailPanes(selected.front());
    }
}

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
    // The two image columns stay first.
    if (from < 2 || to < 2 || from >= count || to >= count ||
        !MoveColumnRecord(PrintColumnSet, count, from, to, Data().GetColumn(from).header,
                          Data().GetColumn(to).header))
    {
        ResetColPos();
        return;
    }
    MoveListColumn(*this, from, to);
    m_data->ClearOverrides();
    m_data->SetColumnIds(ListColumnIds(PrintColumnSet));
    ForceRefresh();
}

void CPrintAdView::OnLabelRightClick(wxGridEvent& event)
{
    if (event.GetCol() < 0)
    {
        event.Skip();
        return;
    }
    PopupMenu(m_columnMenu);
}

void CPrintAdView::OnKeyUp(wxKeyEvent& event)
{
    m_ctrlDown = event.ControlDown();
}

// ---- Rows -------------------------------------------------------------------

void CPrintAdView::FillRow(int index, bool insert)
{
    if (index < 0)
        index = Data().GetItemCount();
    if (insert)
    {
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
    if (header == _("Prod Icon"))
    {
        if (col >= 0)
            m_data->OverrideCell(index, col, wxString(),
                                 text == "XPR3" ? kPrintImgQuark : text == "InDn" ? kPrintImgInDesign : kPrintImgBlank);
    }
    else if (col >= 0)
        m_data->OverrideCell(index, col, text, -1);
}

void CPrintAdView::RefreshRows()
{
    StatusText status(_("Refreshing UI ...."));
    DeselectAll();
    m_data->ClearOverrides();
    m_data->SetSettings(PrintListSettings::FromPrefs());
    ForceRefresh();
}

bool CPrintAdView::RefetchRows()
{
    CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller)
        return false;
    bool fetched = false;
    if (IsFetchNormalAds())
    {
        if (controller->FetchRows(GetKeptPrintWhere()))
        {
            controller->ClearJointCache();
            fetched = true;
        }
    }
    else
        controller->TakeRows(std::vector<CPrintAdSearch>());
    if (IsFetchPreprints())
    {
        controller->FetchPreprintRows(GetKeptPreprintWhere());
        fetched = true;
    }
    return fetched;
}

void CPrintAdView::RefreshSelectedAd(int index)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    if (controller && controller->IsInside(index))
    {
        std::vector<CPrintAdSearch> scratch;
        controller->RefreshRow(index, scratch);
        if (!scratch.empty())
        {
            m_data->ClearOverrides();
            RefreshDetailPanes(-1);
            SelectOnly(index);
        }
    }
    ForceRefresh();
}

void CPrintAdView::UpdateProductionSize(double width, double depth)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const std::vector<int> selected = GetSelectedItems();
    if (!prefs || selected.empty() || FindColumnByHeader(_("Booked Size")) < 0)
        return;
    const wxString unit = prefs->Text(CReadPrefs::DepthUnits);
    if (unit == "Millimeters")
        depth = RoundToDecimals(depth, wxAtoi(prefs->Text(CReadPrefs::PrefsRoundMM)));
    wxString text;
    if (width != 0)
    {
        wxString w, d;
        DoubleToString4(w, width);
        DoubleToString4(d, depth);
        text = TruncateToDecimalPos(w, 0) + " x " + TruncateToDecimalPos(d, 0) +
               wxString::FromUTF8(GetUnitSuffix(unit.ToStdString()));
    }
    SetCellText(selected.front(), _("Production Size"), text);
}

void CPrintAdView::RefreshAdChanges(const wxString& pickupNumber, const std::vector<int>& rows)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller)
        return;
    const int changesCol = FindColumnByHeader(_("Ad Changes"));
    for (int row : rows)
    {
        if (!controller->IsInside(row) || controller->IsPreprint(row) ||
            controller->GetRow(row).m_strPickupNumber == pickupNumber)
            continue;
        SetCellText(row, _("PickUp Number"), pickupNumber);
        controller->SetPickupNumber(row, pickupNumber);
        const wxString sql = FillSqlTemplate("SELECT HASHADCHANGES as COL\t\t\t\t\t\t\t\t\t\tFrom KV_ADCHANGES "
                                             "where AOADINFOID = ^1 AND ISDIGITALAD = ^2",
                                             {SqlInt(controller->GetRow(row).m_nAdId), "1"});
        wxString value;
        long changes = 0;
        if (RunScalarQuery(sql, value) && !value.empty() && value.ToLong(&changes))
        {
            controller->SetAdChangesFlag(row, static_cast<int32_t>(changes));
            if (changesCol >= 0)
                m_data->OverrideCell(row, changesCol, wxString(), GetAdChangesImage(static_cast<int32_t>(changes)));
        }
    }
}

void CPrintAdView::GetComponentInfo(int index, wxString& adNumber, wxString& adId, wxString& accountId,
                                    wxString& customerName, bool& preprint, wxString& colour) const
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || !controller->IsInside(index))
        return;
    const CPrintAdSearch& r = controller->GetRow(index);
    adNumber = r.m_strAdNumber;
    adId = wxString::Format("%d", r.m_nAdId);
    accountId = controller->GetColumnText(index, 51);
    customerName = r.m_strCustomerName;
    preprint = r.m_bPreprint;
    const ACorvexTable* table = r.m_bPreprint ? static_cast<const ACorvexTable*>(CAoPreprintColorsTbl::Instance())
                                              : static_cast<const ACorvexTable*>(CAoColorsTbl::Instance());
    const wxString* name = table ? table->GetName(r.m_nColorId) : nullptr;
    colour = name ? *name : wxString();
}

void CPrintAdView::ClearResults()
{
    if (CPrintAdController* controller = CPrintAdController::Instance())
        controller->TakeRows(std::vector<CPrintAdSearch>());
    m_data->ClearOverrides();
    Data().DeleteAllItems();
}

void CPrintAdView::RefillRows()
{
    StatusText status(_("Refreshing UI ...."));
    CPrintAdController* controller = CPrintAdController::Instance();
    m_data->ClearOverrides();
    m_data->SetSettings(PrintListSettings::FromPrefs());
    Data().DeleteAllItems();
    const wxString header = m_sortHeader.empty() ? _("Ad Number") : m_sortHeader;
    const uint8_t direction = GetPrintSortDirection();
    if (controller && controller->NoJointRowsExpanded())
        controller->SortByColumn(header, direction);
    const int col = FindColumnByHeader(header);
    if (col >= 0)
        Data().SetColumnArrow(col, direction ? KvSortArrow::Down : KvSortArrow::Up);
    Data().InsertItems(0, controller ? controller->GetRowCount() : 0);
    FitColumnsToRows();
    if (Data().GetItemCount() > 0)
    {
        SelectOnly(0);
        SetFocus();
    }
    else
        RefreshDetailPanes(-1);
}

void CPrintAdView::OnSearchDone(wxCommandEvent&)
{
    if (CPrintAdController* controller = CPrintAdController::Instance())
        controller->ClearJointCache();
    RefillAfterSearch();
}

void CPrintAdView::RefillAfterSearch()
{
    StatusText status(_("Refreshing UI ...."));
    CPrintAdController* controller = CPrintAdController::Instance();
    m_data->ClearOverrides();
    m_data->SetSettings(PrintListSettings::FromPrefs());
    ClearSelection();
    Data().DeleteAllItems();
    if (!controller)
        return;
    if (!m_sortHeader.empty())
        controller->SortByColumn(m_sortHeader, 1);
    else
    {
        const int col = FindColumnByHeader(_("Ad Number"));
        if (col >= 0)
            Data().SetColumnArrow(col, KvSortArrow::Down);
        controller->SortByColumn(_("Ad Number"), 1);
    }
    SetPrintSortDirection(1);
    const int rows = controller->GetRowCount();
    Data().InsertItems(0, rows);
    FitColumnsToRows();
    if (rows > 0)
    {
        const int current = m_currentAdNumber.empty() ? -1 : controller->FindRowByAdNumber(m_currentAdNumber);
        const int row = current >= 0 ? current : 0;
        SelectOnly(row);
        OnRowSelected(row);
        SetFocus();
        SetListStateBits(1);
        // Child-ad and all-ads searches show the first joint ad open.
        const CFrame* frame = CFrame::Get();
        const int kind = frame ? frame->GetAdKindSelection() : -1;
        if ((kind == kAdKindChildAds || kind == kAdKindAllAds || IsAllAdsSearch()) && controller->HasJointAds(0))
            ExpandJointAds(0);
    }
    else
        RefreshDetailPanes(-1);
}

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
        if (record == PrintColumnSet.end() || record->m_width >= 0)
            continue;
        int width = GetColSize(col);
        for (int row = 0; row < rows; ++row)
        {
            const CKvListCell cell = Data().GetCell(row, col);
            width = std::max(width, dc.GetTextExtent(cell.text).x + (cell.image >= 0 ? 20 : 0) + 10);
        }
        m_fittedColumns.insert(header);
        Data().SetColumnWidth(col, width);
    }
}

std::vector<wxString> CPrintAdView::ExpandedParents() const
{
    std::vector<wxString> parents;
    const CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller)
        return parents;
    for (int row = 0; row < controller->GetRowCount(); ++row)
        if (controller->GetRow(row).m_nJointRowsShown > 0)
            parents.push_back(controller->GetRow(row).m_strAdNumber);
    return parents;
}

std::vector<wxString> CPrintAdView::SelectedAdNumbers() const
{
    std::vector<wxString> numbers;
    const CPrintAdController* controller = CPrintAdController::Instance();
    for (int row : GetSelectedItems())
        if (controller && controller->IsInside(row))
            numbers.push_back(controller->GetRow(row).m_strAdNumber);
    return numbers;
}

void CPrintAdView::ReExpand(const std::vector<wxString>& parents)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    for (const wxString& number : parents)
    {
        const int row = controller->FindRowByAdNumber(number);
        if (row >= 0 && controller->GetRow(row).m_nJointRowsShown == 0)
            ExpandJointAds(row);
    }
}

void CPrintAdView::RefreshAll()
{
    CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || Data().GetItemCount() == 0)
        return;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!IsFetchNormalAds() || (prefs && prefs->Flag(CReadPrefs::PrefsIsSearchPreprints)))
        SetFetchPreprints(true);
    const std::vector<wxString> parents = ExpandedParents();
    const std::vector<wxString> selected = SelectedAdNumbers();
    {
        wxBusyInfo busy(_("Refreshing Kestrovan......"), this);
        RefetchRows();
        RefillRows();
    }
    ReExpand(parents);
    ClearSelection();
    bool any = false;
    m_handlingSelection = true;
    for (const wxString& number : selected)
    {
        const int row = controller->FindRowByAdNumber(number);
        if (row < 0)
            continue;
        if (!any && GetNumberCols() > 0)
            SetGridCursor(row, GetColAt(0));
        SelectItem(row, true);
        EnsureVisible(row);
        any = true;
    }
    m_handlingSelection = false;
    if (!any)
        SelectOnly(0);
    const std::vector<int> now = GetSelectedItems();
    if (now.size() == 1)
        OnRowSelected(now.front());
}

// ---- Joint ads ------------------------------------------------------------------

void CPrintAdView::ExpandJointAds(int row)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || !controller->IsInside(row))
        return;
    SetAllAdsSearch(false);
    StatusText status(_("Expanding Joint Ads "));
    wxBusyCursor busy;
    m_data->ClearOverrides();
    CPrintAdSearch& parent = controller->GetRow(row);
    const wxString parentNumber = parent.m_strAdNumber;
    const int shown = parent.m_nJointRowsShown;
    if (shown > 0)
    {
        if (!parent.m_bJointCached)
        {
            const int start = static_cast<int>(controller->GetJointCache().size());
            for (int k = 1; k <= shown; ++k)
                controller->CacheJointRow(controller->GetRow(row + k));
            controller->SetJointCache(row, true, start, shown);
        }
        controller->EraseRowsAfter(row, shown);
        controller->SetJointRowsShown(row, 0);
        for (int k = 0; k < shown; ++k)
            Data().DeleteItem(row + 1);
        FillRow(row, false);
        if (parentNumber == m_currentAdNumber)
            SelectOnly(row);
        return;
    }

    std::vector<CPrintAdSearch> children;
    if (parent.m_bJointCached)
    {
        const auto& cache = controller->GetJointCache();
        const int start = parent.m_nJointCacheStart;
        const int end = std::min<int>(start + parent.m_nJointCacheCount, static_cast<int>(cache.size()));
        for (int k = std::max(0, start); k < end; ++k)
            children.push_back(cache[k]);
    }
    else
    {
        CSearchAdsHelper search;
        const CReadPrefs* prefs = CReadPrefs::Instance();
        const wxString extra = prefs && prefs->Flag(CReadPrefs::PrefsShowExactChildAd) ? GetChildAdFilter() : wxString();
        search.AddCriterion(kCritJointAdNumber, "(" + SqlQuote(parentNumber) + ")", -1, extra);
        controller->FetchRowsInto(search.BuildSearchWhere(0), children);
    }
    if (children.empty())
        return;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        controller->InsertJointRow(row, *child);
    controller->SetJointRowsShown(row, static_cast<int32_t>(children.size()));
    Data().InsertItems(row + 1, static_cast<int>(children.size()));
    FillRow(row, false);
    for (size_t k = 0; k < children.size(); ++k)
        if (!m_currentAdNumber.empty() && children[k].m_strAdNumber == m_currentAdNumber)
            SelectOnly(row + 1 + static_cast<int>(k));
}

void CPrintAdView::OnCellLeftClick(wxGridEvent& event)
{
    if (MainFrameHost::IsSearchRunning())
        return;
    const int row = event.GetRow();
    CPrintAdController* controller = CPrintAdController::Instance();
    const int adCol = FindColumnByHeader(_("Ad Number"));
    if (row < 0 || !controller || !controller->IsInside(row) || adCol < 0)
    {
        event.Skip();
        return;
    }
    const int x = CalcUnscrolledPosition(event.GetPosition()).x;
    const wxString cell = AdNumberCellText(controller->GetRow(row));
    if (!IsOnExpander(x, GetColLeft(adCol), cell))
    {
        event.Skip();
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    const int first = selected.empty() ? -1 : selected.front();
    bool childSelected = false;
    if (first >= 0 && controller->GetRow(row).m_nJointRowsShown > 0 && controller->IsInside(first))
        childSelected = IsJointChildOf(controller->GetRow(first).m_strJointAdNumber, controller->GetRow(row).m_strAdNumber);
    ExpandJointAds(row);
    if (childSelected || first == row)
        SelectOnly(row);
}

// ---- Keys ------------------------------------------------------------------------

wxString CPrintAdView::SelectedAdNumbersText() const
{
    wxString text;
    for (const wxString& number : SelectedAdNumbers())
    {
        if (!text.empty())
            text += "\n";
        text += number;
    }
    return text;
}

void CPrintAdView::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    std::vector<int> selected = GetSelectedItems();
    CPrintAdController* controller = CPrintAdController::Instance();
    if (event.AltDown() && (key == 'C' || key == 'c') && selected.size() > 1 && !HaveSameProdGroup(Selection()))
        return;
    m_ctrlDown = event.ControlDown();
    if (event.ControlDown() && (key == 'C' || key == 'c'))
    {
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(SelectedAdNumbersText()));
            wxTheClipboard->Close();
        }
        return;
    }
    const bool jointKey = key == '+' || key == '-' || key == '=' || key == WXK_LEFT || key == WXK_RIGHT ||
                          key == WXK_NUMPAD_ADD || key == WXK_NUMPAD_SUBTRACT;
    if (jointKey && selected.size() == 1 && controller && controller->IsInside(selected.front()))
    {
        const int row = selected.front();
        const CPrintAdSearch& r = controller->GetRow(row);
        if (HasExpander(AdNumberCellText(r)))
        {
            int scrollX = 0, scrollY = 0;
            GetViewStart(&scrollX, &scrollY);
            const JointKey action = DecideJointKey(key, event.ShiftDown(), r.m_nJointRowsShown > 0, scrollX);
            if (action != JointKey::None)
            {
                ExpandJointAds(row);
                SelectOnly(row);
                return;
            }
            if (key != WXK_LEFT && key != WXK_RIGHT)
                return;
        }
    }
    if (key == WXK_LEFT || key == WXK_RIGHT)
    {
        int x = 0, y = 0;
        GetViewStart(&x, &y);
        int unitX = 1, unitY = 1;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        Scroll(std::max(0, x + (key == WXK_RIGHT ? 1 : -1) * std::max(1, 5 / std::max(1, unitX))), -1);
        return;
    }
    if (key == WXK_UP || key == WXK_DOWN)
    {
        if (selected.size() == 1)
        {
            const int row = std::clamp(selected.front() + (key == WXK_UP ? -1 : 1), 0, Data().GetItemCount() - 1);
            SelectOnly(row);
        }
        else
        {
            int x = 0, y = 0;
            GetViewStart(&x, &y);
            int unitX = 1, unitY = 1;
            GetScrollPixelsPerUnit(&unitX, &unitY);
            Scroll(-1, std::max(0, y + (key == WXK_UP ? -1 : 1) * std::max(1, 50 / std::max(1, unitY))));
        }
        return;
    }
    const int last = Data().GetItemCount() - 1;
    if (last < 0)
        return;
    if (key == WXK_PAGEUP || key == WXK_PAGEDOWN)
    {
        // The top or the bottom row on screen.
        const wxSize window = GetGridWindow()->GetClientSize();
        const int top = YToRow(CalcUnscrolledPosition(wxPoint(0, 0)).y);
        const int bottom = YToRow(CalcUnscrolledPosition(wxPoint(0, window.y - 1)).y);
        SelectOnly(key == WXK_PAGEUP ? std::max(0, top) : (bottom < 0 ? last : bottom));
        return;
    }
    if (key == WXK_HOME || key == WXK_END)
    {
        SelectOnly(key == WXK_HOME ? 0 : last);
        event.Skip();
    }
}

// ---- Sort -----------------------------------------------------------------------

void CPrintAdView::OnColumnSort(wxGridEvent& event)
{
    m_headerSorted = true;
    SortByListColumn(event.GetCol());
}

void CPrintAdView::SortByListColumn(int col)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    std::vector<int> selected = GetSelectedItems();
    if (selected.empty())
        selected.swap(m_selectionAtHeaderPress);
    m_selectionAtHeaderPress.clear();
    if (!controller || Data().GetItemCount() == 0 || selected.empty() || col < 0 || col >= Data().GetColumnCount())
        return;
    int scrollX = 0, scrollY = 0;
    GetViewStart(&scrollX, &scrollY);
    const wxString current = controller->GetColumnText(selected.front(), 1);
    const std::vector<wxString> parents = ExpandedParents();
    const wxString header = Data().GetColumn(col).header;
    const KvSortArrow arrow = Data().GetColumn(col).arrow;
    if (header.empty() || header == _("Prod Icon") || header == _("Ad Changes") || header == _("Manuscript"))
        return;
    m_sortHeader = header;
    StatusText status(_("Sorting..... ") + header);
    if (!parents.empty())
        controller->RemoveJointChildRows();
    m_data->ClearOverrides();
    if (IsSortableHeader(header))
    {
        Data().ClearColumnArrows();
        const uint8_t direction = arrow == KvSortArrow::Down ? 0 : 1;
        SetPrintSortDirection(direction);
        Data().SetColumnArrow(col, direction ? KvSortArrow::Down : KvSortArrow::Up);
        controller->SortByColumn(header, direction);
    }
    Data().DeleteAllItems();
    Data().InsertItems(0, controller->GetRowCount());
    ReExpand(parents);
    const int row = controller->FindRowByAdNumber(current);
    SelectOnly(row >= 0 ? row : 0);
    if (scrollX != 0)
        Scroll(scrollX, -1);
}

// ---- The ad popup menu ---------------------------------------------------------

void CPrintAdView::PrepareAdMenu()
{
    CPrintAdController* controller = CPrintAdController::Instance();
    const std::vector<int32_t> selected = Selection();
    const int row = selected.empty() ? -1 : selected.front();
    CPrintAdMenuFacts facts;
    facts.selectedCount = static_cast<int32_t>(selected.size());
    facts.sameProdGroup = HaveSameProdGroup(selected);
    facts.noLockOut = CheckNoLockOut(selected);
    facts.finalOutputAllowed = HasFinalOutputFiles(selected);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs)
    {
        facts.pluginsInUse = prefs->Text(CReadPrefs::PrefsAppIsDisablePlugins) == "0";
        facts.showComplexity = prefs->Text(CReadPrefs::PrefsAppShowComplexity) != "0";
        facts.showPriority = prefs->Flag(CReadPrefs::PrefsAppShowPriority);
    }
    if (controller && controller->IsInside(row))
    {
        const CPrintAdSearch& r = controller->GetRow(row);
        facts.lockedOut = IsRowLockedOut(row);
        facts.preprint = r.m_bPreprint;
        facts.quote = r.m_bQuote;
        facts.standby = r.m_bStandby;
        facts.publishable = r.m_bPublishable;
        facts.child = r.m_bJointChild;
        facts.joint = r.m_bHasJointAds;
        facts.reminderPossible = IsReminderPossible(row);
        facts.changesToResolve = HasChangesToResolve(row) && !HasAdChangeK(row);
        facts.bleedInfoAvailable = IsBleedInfoAvailable(selected);
        int32_t application = -1;
        const wxString document = GetAdDocumentPath(r.m_strAdNumber, r.m_strCustomerName, r.m_nProdGroupId, &application);
        facts.documentExists = !document.empty();
        facts.documentApplication = facts.documentExists ? application : -1;
        facts.anyAdFiles = facts.documentExists;
    }
    const CPrintAdMenuChanges changes = DecideAdMenu(facts);
    if (changes.refreshDetailPanes)
        RefreshDetailPanes(row);
    for (const auto& [id, enable] : changes.enable)
        if (wxMenuItem* item = m_adMenu->FindItem(id))
            item->Enable(enable);
    if (!changes.startAdLabel.empty())
        m_adMenu->SetLabel(kMenuStartAd, changes.startAdLabel);
    if (!changes.title.empty())
        m_adMenu->SetTitle(changes.title);
}

void CPrintAdView::OnCellRightClick(wxGridEvent& event)
{
    if (MainFrameHost::IsSearchRunning())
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
    if (!MainFrameHost::IsSearchRunning())
        event.Skip();
}

void CPrintAdView::OnResetColumns(wxCommandEvent&)
{
    LoadPrintColumnHeaders();
    SetupColumns();
    RefillRows();
}

void CPrintAdView::OnForwardToFrame(wxCommandEvent& event)
{
    int command = 0;
    switch (event.GetId())
    {
    case kMenuEditPickup:
        command = KV_ID_EDIT_PICKUP;
        break;
    case kMenuResizeAd:
        command = KV_ID_RESIZE_AD;
        break;
    case kMenuChangePassword:
        command = KV_ID_CHANGE_PASSWORD;
        break;
    }
    CFrame* frame = CFrame::Get();
    wxCommandEvent forwarded(wxEVT_MENU, command);
    forwarded.SetEventObject(this);
    if (!frame || !frame->GetEventHandler()->ProcessEvent(forwarded))
        OnNotAvailable(event);
}

void CPrintAdView::OnOutsourcer(wxCommandEvent& event)
{
    // Only for exactly one ad.
    if (GetSelectedItems().size() == 1)
        OnNotAvailable(event);
}

void CPrintAdView::OnNotAvailable(wxCommandEvent& event)
{
    wxString label;
    if (wxMenuItem* item = m_adMenu->FindItem(event.GetId()))
        label = item->GetItemLabelText();
    else if (wxMenuItem* columnItem = m_columnMenu->FindItem(event.GetId()))
        label = columnItem->GetItemLabelText();
    ShowMessage(wxString::Format(_("%s is not available in this version"), label.empty() ? _("This command") : label),
                _("Information Alert"), wxOK | wxICON_INFORMATION);
}

// ---- Dragging ads out -----------------------------------------------------------

void CPrintAdView::OnGridMouse(wxMouseEvent& event)
{
    event.Skip();
    if (event.LeftDown())
    {
        int row = YToRow(CalcUnscrolledPosition(event.GetPosition()).y);
        const std::vector<int> selected = GetSelectedItems();
        m_dragArmed = row >= 0 && std::find(selected.begin(), selected.end(), row) != selected.end();
        m_dragStart = event.GetPosition();
        return;
    }
    if (event.LeftUp())
    {
        m_dragArmed = false;
        return;
    }
    if (!m_dragArmed || !event.Dragging() || !event.LeftIsDown())
        return;
    const wxPoint moved = event.GetPosition() - m_dragStart;
    if (std::abs(moved.x) + std::abs(moved.y) < 8)
        return;
    m_dragArmed = false;
    const std::vector<int32_t> selected = Selection();
    if (!CheckNoLockOut(selected))
        return;
    wxFileDataObject files;
    for (int32_t row : selected)
        files.AddFile(AdDescriptor(row));
    wxDropSource source(files, this);
    source.DoDragDrop(wxDrag_AllowMove);
}

// ---- Questions of the controller --------------------------------------------------

int32_t CPrintAdView::GetFirstSelected()
{
    const std::vector<int> selected = GetSelectedItems();
    return selected.empty() ? -1 : selected.front();
}

bool CPrintAdView::AnySelectedPreprint()
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    for (int row : GetSelectedItems())
        if (controller && controller->IsPreprint(row))
            return true;
    return false;
}

bool CPrintAdView::NoSelectedOutsideUserGroups()
{
    return CheckNoLockOut(Selection());
}

bool CPrintAdView::HasAdDocument(int32_t row)
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || !controller->IsInside(row))
        return false;
    const CPrintAdSearch& r = controller->GetRow(row);
    return !GetAdDocumentPath(r.m_strAdNumber, r.m_strCustomerName, r.m_nProdGroupId).empty();
}

bool CPrintAdView::IsReminderCandidate(int32_t row)
{
    return IsReminderPossible(row);
}

bool CPrintAdView::HasAdChangeCode(int32_t row)
{
    return HasChangesToResolve(row) || HasAdChangeK(row);
}

bool CPrintAdView::IsChangeIconActive(int32_t row)
{
    return HasChangesToResolve(row);
}

// The commands behind these questions come with the ad commands; until then
// the answers are those of an ad that offers none of them.
bool CPrintAdView::GetReminderSettings(int32_t, wxString&, wxString&) { return false; }
bool CPrintAdView::IsStationActionAllowed() { return false; }
bool CPrintAdView::CreateFinalOutput() { return false; }
bool CPrintAdView::CheckAdOutput(int32_t) { return false; }
bool CPrintAdView::IsVersioningAvailable(int32_t) { return false; }

// ---- Wiring ---------------------------------------------------------------------

void InstallPrintAdList()
{
    KvShellPanes().printAds = [](wxWindow* parent) -> IAdListView* {
        CPrintAdView* view = CPrintAdView::Instance(parent);
        return view ? view->GetPane() : nullptr;
    };
}
