#include "src/printlist/ui/CPrintAdView.h"
#include "src/components/ComponentStatusChange.h"
#include "src/lists/ui/DetailListColumns.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "src/lists/ColumnMoves.h"
#include "Common/Session/IAdListAccess.h"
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
#include <wx/busyinfo.h>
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
    CPrintAdPane(CPrintAdView& view, const CPrintAdController& controller) : m_view(view), m_controller(controller) {}
    wxWindow* GetWindow() override { return &m_view; }
    int GetItemCount() const override { return m_view.Data().GetItemCount(); }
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
    SearchRunTargets& search = SearchTargets();
    search.clearPrintRows = [&view] {
        if (view)
            view->ClearResults();
        else if (CPrintAdController* rows = CPrintAdController::Instance())
            rows->TakeRows(std::vector<CPrintAdSearch>());
    };
    search.takePrintRows = [](std::vector<CPrintAdSearch> rows) {
        if (CPrintAdController* controller = CPrintAdController::Instance())
            controller->TakeRows(std::move(rows));
    };
}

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
    return Sized16(LoadProgramBitmap(name, 16));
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

namespace
{
std::function<void(wxWindow*)> g_columnDialog;
std::function<void()> g_columnReset;

// The print rows as the shared ad operations below the list (locks, lock
// take-overs, open documents) see them. Cells are written on the UI thread.
class CPrintListAccess : public CAdListAccessLink
{
public:
    using CAdListAccessLink::CAdListAccessLink;

    int FindRowByAdNumber(const wxString& adNumber) override
    {
        CPrintAdController* rows = CPrintAdController::Instance();
        return rows ? rows->FindRowByAdNumber(adNumber) : -1;
    }
    wxString GetColumnText(int row, int field) override
    {
        CPrintAdController* rows = CPrintAdController::Instance();
        return rows ? rows->GetColumnText(row, field) : wxString();
    }
    bool IsPreprint(int row) override
    {
        CPrintAdController* rows = CPrintAdController::Instance();
        return rows && rows->IsPreprint(row);
    }
    void SetCellText(int row, const wxString& header, const wxString& text) override
    {
        CPrintAdView* view = CPrintAdView::Instance();
        if (!view)
            return;
        if (wxThread::IsMain())
            view->SetCellText(row, header, text);
        else
            view->CallAfter([view, row, header, text] { view->SetCellText(row, header, text); });
    }
    int GetSelectedCount() override
    {
        CPrintAdView* view = CPrintAdView::Instance();
        return view ? static_cast<int>(view->GetSelectedItems().size()) : 0;
    }
    int GetFirstSelected() override
    {
        CPrintAdView* view = CPrintAdView::Instance();
        const std::vector<int> rows = view ? view->GetSelectedItems() : std::vector<int>();
        return rows.empty() ? -1 : rows.front();
    }
    // Status changes: from the dialog and the plug-ins' reports, which run
    // on the UI thread.
    std::vector<int> GetSelectedRows() override
    {
        CPrintAdView* view = CPrintAdView::Instance();
        return view ? view->GetSelectedItems() : std::vector<int>();
    }
    int32_t GetStatusId(int row) override
    {
        CPrintAdController* rows = CPrintAdController::Instance();
        return rows ? rows->GetStatusId(row) : -1;
    }
    void SetStatusId(int row, int32_t statusId) override
    {
        if (CPrintAdController* rows = CPrintAdController::Instance())
            rows->SetStatusId(row, statusId);
    }
    void ClearRestartedRow(int row) override
    {
        CPrintAdController* rows = CPrintAdController::Instance();
        if (!rows)
            return;
        rows->SetDocumentType(row, wxString());
        SetCellText(row, _("Assigned To"), wxString());
        rows->SetAssignedTo(row, 0);
        SetCellText(row, _("Prod Icon"), wxString());
    }
    void UpdateStatusInList(const wxString& adNumber, const wxString& adId, bool preprint) override
    {
        ::UpdateStatusInList(adNumber, adId, preprint);
    }
    bool AnySelectedDoubleTruck() override
    {
        CPrintAdController* rows = CPrintAdController::Instance();
        return !rows || rows->AnySelectedDoubleTruck();
    }

    // Assignment and comment markers, from dialogs on the UI thread.
    void SetAssignedTo(int row, int32_t userId, const wxString& cellText) override
    {
        CPrintAdController* rows = CPrintAdController::Instance();
        if (rows && userId >= 0)
            rows->SetAssignedTo(row, userId);
        SetCellText(row, _("Assigned To"), cellText);
    }
    void RerunSearchKeepingSelection(const std::vector<int>& selectedRows) override
    {
        if (CPrintAdView* view = CPrintAdView::Instance())
            view->RerunKeepingPositions(selectedRows);
    }
};
}  // namespace

namespace
{
// The component timer as the import queue drives it.
class CWxImportTimer : public IImportTimer
{
public:
    explicit CWxImportTimer(wxTimer& timer) : m_timer(timer) {}
    bool IsRunning() const override { return m_timer.IsRunning(); }
    void Start(int milliseconds) override { m_timer.Start(milliseconds, wxTIMER_CONTINUOUS); }
    void Stop() override { m_timer.Stop(); }

private:
    wxTimer& m_timer;
};

// A plug-in's request riding on its command event; whoever takes it owns it.
class CPluginRequestData : public wxClientData
{
public:
    explicit CPluginRequestData(std::unique_ptr<ARequest> request) : request(std::move(request)) {}
    std::unique_ptr<ARequest> request;
};

template <class T>
std::unique_ptr<T> TakePluginRequest(wxCommandEvent& event)
{
    std::unique_ptr<wxClientData> data(event.GetClientObject());
    event.SetClientObject(nullptr);
    auto* held = dynamic_cast<CPluginRequestData*>(data.get());
    if (!held || !dynamic_cast<T*>(held->request.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(held->request.release()));
}

// The list's drop target: components dragged from the components pane.
class CDnDCompDrop : public wxTextDropTarget
{
public:
    explicit CDnDCompDrop(CPrintAdView* view) : m_view(view) {}
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override
    {
        const int row = m_view->YToRow(m_view->CalcUnscrolledPosition(wxPoint(x, y)).y);
        DropComponentsOnRow(text, row);
        return true;
    }

private:
    CPrintAdView* m_view;
};

// The dialogs behind the mails, the plug-ins' imports and the dropped
// components, over the list.
void InstallMailImportAndDropDialogs()
{
    ProofMailDialogRunner() = [](const ProofMailArgs& args) {
        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
        if (args.stayOnTop)
            style |= wxSTAY_ON_TOP;
        CEProofMailDlg dialog(CPrintAdView::Instance(), style, args.appKind);
        return dialog.Run(args.adNumber, args.preprint ? 1 : 0, JoinMailAddresses(args.to), args.toCustomer,
                          args.toSalesRep, args.sides, args.accountNumber, JoinMailAddresses(args.bcc),
                          args.cameraReady ? 1 : 0, args.last ? 1 : 0);
    };
    ComponentDropDialogRunner() = [](const wxString& entry, const AdReference& ad, bool several, int& cameraReady) {
        CPrintAdView* view = CPrintAdView::Instance();
        CCLDropHandlerDlg dialog(view ? view->GetParent() : nullptr, [](const AdReference& shown) {
            if (CPrintAdView* list = CPrintAdView::Instance())
                list->SelectOnly(shown.row);
        });
        return dialog.Init(entry, ad, several, cameraReady);
    };
    ImportFileDialogRunner() = [](const CImportRequest& request, const wxString& path) {
        std::vector<wxEvtHandler*> listeners;
        if (CComponentsPane* pane = CComponentsPane::Get())
            listeners.push_back(pane);
        CImportDlg dialog(CPrintAdView::Instance(), listeners, 2, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP);
        dialog.LoadAdContext(request);
        ImportFileResult result;
        std::vector<CAssociatedAdInfo> adContexts;
        result.code = dialog.LoadFile(path, result.componentId, result.fileServerPath, LoggedInUserId.load(),
                                      adContexts, 0);
        return result;
    };
}
}  // namespace

void CPrintAdView::SetColumnDialog(std::function<void(wxWindow* parent)> open, std::function<void()> reset)
{
    g_columnDialog = std::move(open);
    g_columnReset = std::move(reset);
}

// clang-format off
wxBEGIN_EVENT_TABLE(CPrintAdView, CKvListCtrl)
    EVT_MENU(KV_ID_LISTS_REFILL, CPrintAdView::OnSearchDone)
    EVT_MENU(KV_ID_COLUMN_MOVED, CPrintAdView::OnColumnMoved)
    EVT_MENU(kMenuRevertToVersion, CPrintAdView::OnRevertToVersion)
    EVT_GRID_COL_SORT(CPrintAdView::OnColumnSort)
    EVT_GRID_CELL_LEFT_CLICK(CPrintAdView::OnCellLeftClick)
    EVT_GRID_CELL_RIGHT_CLICK(CPrintAdView::OnCellRightClick)
    EVT_GRID_CELL_RIGHT_DCLICK(CPrintAdView::OnCellRightDoubleClick)
    EVT_GRID_CELL_LEFT_DCLICK(CPrintAdView::OnMouseDoubleClick)
    EVT_GRID_LABEL_RIGHT_CLICK(CPrintAdView::OnLabelRightClick)
    EVT_GRID_RANGE_SELECTED(CPrintAdView::OnRangeSelected)
    EVT_GRID_COL_SIZE(CPrintAdView::OnColumnSized)
    EVT_KEY_DOWN(CPrintAdView::OnKeyDown)
    EVT_KEY_UP(CPrintAdView::OnKeyUp)
    EVT_MENU(kMenuResetColumns, CPrintAdView::OnResetColumns)
    EVT_MENU(kMenuReorderColumns, CPrintAdView::OnReorderColumns)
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
    EVT_MENU_RANGE(kMenuModifyAssignedTo, kMenuRevertToVersion, CPrintAdView::OnNotAvailable)
    EVT_MENU(KV_ID_MARK_RESOLVED, CPrintAdView::OnNotAvailable)
wxEND_EVENT_TABLE()
// clang-format on

CPrintAdView* CPrintAdView::Instance(wxWindow* parent, IPrintListHost* host)
{
    if (!s_instance && parent)
    {
        try
        {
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
    m_data->SetSettings(PrintListSettings::FromPrefs());
    m_componentTimer = new wxTimer(this, kComponentTimerId);
    m_importTimer = std::make_unique<CWxImportTimer>(*m_componentTimer);
    m_importQueue = std::make_unique<CImportRequestQueue>(*m_importTimer);
    InstallMailImportAndDropDialogs();
    GetGridWindow()->SetDropTarget(new CDnDCompDrop(this));
    CCommandProgressDlg::Install();
    BuildImageList();
    SetupColumns();
    BuildMenus();
    m_pane = std::make_unique<CPrintAdPane>(*this, m_controller);
    m_controller.SetView(this);
    m_previousAccess = IAdListAccess::Replace(std::make_shared<CPrintListAccess>(IAdListAccess::Instance()));
    m_actionHost = std::make_unique<CPrintActionHost>(m_controller);
    CActionManager::SetListHost(m_actionHost.get());
    // The actions' status steps run the change-status dialog over this list.
    ChangeStatusDialogRunner() = [](const ChangeStatusRequest& request) {
        CPrintAdView* view = CPrintAdView::Instance();
        CChangeStatusDlg dialog(view, request.title, request.text);
        dialog.ShowForAction(request.statusName, request.action, request.internet);
        if (view && !request.internet)
            view->ApplyRowChanges(dialog.Model().RowChanges());
    };
    SetRestartStatusStep([](int32_t) {
        CPrintAdView* view = CPrintAdView::Instance();
        return view && view->ChangeStatusOnRestart();
    });
    WireSearchToPrintRows(s_instance);
    // The grid drops the row selection when a header is pressed; the sort
    // restores it, so it is noted first.
    // A press and release on one spot of a header is a click. The grid does
    // not always report it as a sort (it takes some presses for the start of
    // a column drag), so the release decides when it did not.
    BindHeaderClicks(
        *this,
        [this](int col) {
            if (!m_headerSorted)
                SortByListColumn(col);
            m_headerSorted = false;
        },
        [this] {
            KeepSelectionAtHeaderPress();
            m_headerSorted = false;
        });
    GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &CPrintAdView::OnGridMouse, this);
    GetGridWindow()->Bind(wxEVT_LEFT_UP, &CPrintAdView::OnGridMouse, this);
    GetGridWindow()->Bind(wxEVT_MOTION, &CPrintAdView::OnGridMouse, this);
    // The frame may warn of a cut-off search only once the list exists.
    g_bPrintListConstructing = false;
}

CPrintAdView::~CPrintAdView()
{
    if (m_componentTimer)
    {
        m_componentTimer->Stop();
        delete m_componentTimer;
    }
    delete m_adMenu;
    delete m_columnMenu;
    if (m_controller.GetView() == this)
        m_controller.SetView(nullptr);
    IAdListAccess::Replace(m_previousAccess);
    if (CActionManager::GetListHost() == m_actionHost.get())
        CActionManager::SetListHost(nullptr);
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
    if (row < 0)
    {
        m_currentAdNumber.clear();
        if (m_host)
            m_host->ShowAdDetails(AdReference());
        return;
    }
    if (m_host)
        m_host->ShowAdDetails(m_pane->GetAdReference(row));
}

void CPrintAdView::OnRowSelected(int row)
{
    m_currentAdNumber = AdNumberOf(row);
    m_selectedPrintRow = row;
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        if (m_controller.IsInside(row))
            prefs->SelectProdGroup(m_controller.GetProdGroupId(row));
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
        m_currentAdNumber = AdNumberOf(selected.front());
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
    m_data->ClearOverrides();
    Data().DeleteAllItems();
}

void CPrintAdView::RefillRows()
{
    CStatusTextGuard status(_("Refreshing UI ...."), kStatusField);
    m_data->ClearOverrides();
    m_data->SetSettings(PrintListSettings::FromPrefs());
    Data().DeleteAllItems();
    const wxString header = m_sortHeader.empty() ? _("Ad Number") : m_sortHeader;
    const uint8_t direction = GetPrintSortDirection();
    if (m_controller.NoJointRowsExpanded())
        m_controller.SortByColumn(header, direction);
    const int col = FindColumnByHeader(header);
    if (col >= 0)
        Data().SetColumnArrow(col, direction ? KvSortArrow::Down : KvSortArrow::Up);
    Data().InsertItems(0, m_controller.GetRowCount());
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
    m_controller.ClearJointCache();
    RefillAfterSearch();
}

void CPrintAdView::RefillAfterSearch()
{
    CStatusTextGuard status(_("Refreshing UI ...."), kStatusField);
    m_data->ClearOverrides();
    m_data->SetSettings(PrintListSettings::FromPrefs());
    ClearSelection();
    Data().DeleteAllItems();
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
    const int rows = m_controller.GetRowCount();
    Data().InsertItems(0, rows);
    FitColumnsToRows();
    if (rows > 0)
    {
        const int current = m_currentAdNumber.empty() ? -1 : m_controller.FindRowByAdNumber(m_currentAdNumber);
        const int row = current >= 0 ? current : 0;
        SelectOnly(row);
        OnRowSelected(row);
        SetFocus();
        CSearchState::Instance().SetListStateBits(1);
        // Child-ad and all-ads searches show the first joint ad open.
        const int kind = m_host ? m_host->GetAdKindSelection() : -1;
        if ((kind == kAdKindChildAds || kind == kAdKindAllAds || CSearchState::Instance().IsAllAdsSearch()) && m_controller.HasJointAds(0))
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

wxString CPrintAdView::AdNumberOf(int row) const
{
    return m_controller.GetColumnText(row, PrintAdField::AdNumber);
}

std::vector<wxString> CPrintAdView::CollectSelectedAdNumbers() const
{
    std::vector<wxString> numbers;
    for (int row : GetSelectedItems())
        if (m_controller.IsInside(row))
            numbers.push_back(m_controller.GetRow(row).m_strAdNumber);
    return numbers;
}

void CPrintAdView::ReExpand(const std::vector<wxString>& parents)
{
    for (const wxString& number : parents)
    {
        const int row = m_controller.FindRowByAdNumber(number);
        if (row >= 0 && m_controller.GetRow(row).m_nJointRowsShown == 0)
            ExpandJointAds(row);
    }
}

void CPrintAdView::RefreshAll()
{
    if (Data().GetItemCount() == 0)
        return;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!CSearchState::Instance().IsFetchNormalAds() || (prefs && prefs->Flag(CReadPrefs::PrefsIsSearchPreprints)))
        CSearchState::Instance().SetFetchPreprints(true);
    const std::vector<wxString> parents = m_controller.ExpandedParents();
    const std::vector<wxString> selected = CollectSelectedAdNumbers();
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
        const int row = m_controller.FindRowByAdNumber(number);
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
    if (!m_controller.IsInside(row))
        return;
    CStatusTextGuard status(_("Expanding Joint Ads "), kStatusField);
    wxBusyCursor busy;
    m_data->ClearOverrides();
    const wxString parentNumber = m_controller.GetAdNumber(row);
    const CPrintAdController::JointToggle change = m_controller.ToggleJointRows(row);
    if (change.removed > 0)
    {
        for (int k = 0; k < change.removed; ++k)
            Data().DeleteItem(row + 1);
        FillRow(row, false);
        if (parentNumber == m_currentAdNumber)
            SelectOnly(row);
        return;
    }
    if (change.inserted == 0)
        return;
    Data().InsertItems(row + 1, change.inserted);
    FillRow(row, false);
    for (int k = 1; k <= change.inserted; ++k)
        if (!m_currentAdNumber.empty() && m_controller.GetAdNumber(row + k) == m_currentAdNumber)
            SelectOnly(row + k);
}

void CPrintAdView::OnCellLeftClick(wxGridEvent& event)
{
    if (IsSearchRunning())
        return;
    const int row = event.GetRow();
    const int adCol = FindColumnByHeader(_("Ad Number"));
    if (row < 0 || !m_controller.IsInside(row) || adCol < 0)
    {
        event.Skip();
        return;
    }
    const int x = CalcUnscrolledPosition(event.GetPosition()).x;
    const wxString cell = AdNumberCellText(m_controller.GetRow(row));
    if (!IsOnExpander(x, GetColLeft(adCol), cell))
    {
        event.Skip();
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    const int first = selected.empty() ? -1 : selected.front();
    bool childSelected = false;
    if (first >= 0 && m_controller.GetRow(row).m_nJointRowsShown > 0 && m_controller.IsInside(first))
        childSelected = IsJointChildOf(m_controller.GetRow(first).m_strJointAdNumber, m_controller.GetRow(row).m_strAdNumber);
    ExpandJointAds(row);
    if (childSelected || first == row)
        SelectOnly(row);
}

// ---- Keys ------------------------------------------------------------------------

wxString CPrintAdView::SelectedAdNumbersText() const
{
    wxString text;
    for (const wxString& number : CollectSelectedAdNumbers())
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
    if (jointKey && selected.size() == 1 && m_controller.IsInside(selected.front()))
    {
        const int row = selected.front();
        const CPrintAdSearch& r = m_controller.GetRow(row);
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
    if (last >= 0 && (key == WXK_PAGEUP || key == WXK_PAGEDOWN))
    {
        // The top or the bottom row on screen.
        const wxSize window = GetGridWindow()->GetClientSize();
        const int top = YToRow(CalcUnscrolledPosition(wxPoint(0, 0)).y);
        const int bottom = YToRow(CalcUnscrolledPosition(wxPoint(0, window.y - 1)).y);
        SelectOnly(key == WXK_PAGEUP ? std::max(0, top) : (bottom < 0 ? last : bottom));
        return;
    }
    if (last >= 0 && (key == WXK_HOME || key == WXK_END))
        SelectOnly(key == WXK_HOME ? 0 : last);
    // The grid underneath would act on these; the list ignores them.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_TAB || key == WXK_ESCAPE || key == WXK_SPACE)
        return;
    // The grid would take Ctrl-A as its own select-all; it is the main
    // window's "Select All Ads".
    if (event.ControlDown() && !event.AltDown() && (key == 'A' || key == 'a'))
    {
        ForwardToMainWindow(KV_ID_SELECT_ALL_ADS);
        return;
    }
    // Every other key goes on: the main window's accelerators (F5, Alt-X,
    // ...) see only what the list passes on.
    event.Skip();
}

// ---- Sort -----------------------------------------------------------------------

void CPrintAdView::OnColumnSort(wxGridEvent& event)
{
    m_headerSorted = true;
    SortByListColumn(event.GetCol());
}

void CPrintAdView::SortByListColumn(int col)
{
    const std::vector<int> selected = TakeSelectionForHeaderClick();
    if (Data().GetItemCount() == 0 || selected.empty() || col < 0 || col >= Data().GetColumnCount())
        return;
    int scrollX = 0, scrollY = 0;
    GetViewStart(&scrollX, &scrollY);
    const wxString current = AdNumberOf(selected.front());
    const std::vector<wxString> parents = m_controller.ExpandedParents();
    const wxString header = Data().GetColumn(col).header;
    const KvSortArrow arrow = Data().GetColumn(col).arrow;
    if (header.empty() || header == _("Prod Icon") || header == _("Ad Changes") || header == _("Manuscript"))
        return;
    m_sortHeader = header;
    CStatusTextGuard status(_("Sorting..... ") + header, kStatusField);
    if (!parents.empty())
        m_controller.RemoveJointChildRows();
    m_data->ClearOverrides();
    if (IsSortableHeader(header))
    {
        Data().ClearColumnArrows();
        const uint8_t direction = arrow == KvSortArrow::Down ? 0 : 1;
        SetPrintSortDirection(direction);
        Data().SetColumnArrow(col, direction ? KvSortArrow::Down : KvSortArrow::Up);
        m_controller.SortByColumn(header, direction);
    }
    Data().DeleteAllItems();
    Data().InsertItems(0, m_controller.GetRowCount());
    ReExpand(parents);
    const int row = m_controller.FindRowByAdNumber(current);
    SelectOnly(row >= 0 ? row : 0);
    if (scrollX != 0)
        Scroll(scrollX, -1);
}

// ---- The ad popup menu ---------------------------------------------------------

void CPrintAdView::PrepareAdMenu()
{
    const std::vector<int32_t> selected = Selection();
    const int row = selected.empty() ? -1 : selected.front();
    CPrintAdMenuFacts facts;
    facts.selectedCount = static_cast<int32_t>(selected.size());
    facts.sameProdGroup = HaveSameProdGroup(selected);
    facts.noLockOut = CheckNoLockOut(selected);
    facts.finalOutputAllowed = CanCreateFinalOutput();
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs)
    {
        facts.pluginsInUse = prefs->Text(CReadPrefs::PrefsAppIsDisablePlugins) == "0";
        facts.showComplexity = prefs->Text(CReadPrefs::PrefsAppShowComplexity) != "0";
        facts.showPriority = prefs->Flag(CReadPrefs::PrefsAppShowPriority);
    }
    if (m_controller.IsInside(row))
    {
        const CPrintAdSearch& r = m_controller.GetRow(row);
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
        wxString overrule, period;
        facts.groupAllowsReminder = GetReminderSettings(row, overrule, period);
        facts.versionFolders = HasVersionFolders(row);
        facts.documentExists = IsAdDocumentPresent(row);
        int32_t application = -1;
        facts.documentApplication = FindAdDocument(row, application) ? application : -1;
        facts.anyAdFiles = HasAdFiles(row);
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

void CPrintAdView::OnReorderColumns(wxCommandEvent& event)
{
    if (g_columnDialog)
        g_columnDialog(this);
    else
        OnNotAvailable(event);
}

void CPrintAdView::OnResetColumns(wxCommandEvent&)
{
    const std::vector<wxString> selected = CollectSelectedAdNumbers();
    if (g_columnReset)
        g_columnReset();
    else
        LoadPrintColumnHeaders();
    RefreshDetailPanes(-1);
    SetupColumns();
    RefillRows();
    // The same ads stay selected, wherever their rows went.
    ClearSelection();
    for (const wxString& number : selected)
    {
        const int row = m_controller.FindRowByAdNumber(number);
        if (row < 0)
            continue;
        SelectItem(row, true);
        EnsureVisible(row);
    }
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
    if (!ForwardToMainWindow(command))
        OnNotAvailable(event);
}

bool CPrintAdView::IsSearchRunning() const
{
    return m_host && m_host->IsSearchRunning();
}

bool CPrintAdView::ForwardToMainWindow(int command)
{
    wxWindow* frame = wxGetTopLevelParent(this);
    wxCommandEvent forwarded(wxEVT_MENU, command);
    forwarded.SetEventObject(this);
    return frame && frame != this && frame->GetEventHandler()->ProcessEvent(forwarded);
}

void CPrintAdView::OnOutsourcer(wxCommandEvent&)
{
    // Only for exactly one ad.
    if (GetSelectedItems().size() == 1)
        OutsourceAd();
}

void CPrintAdView::OutsourceAd()
{
    ::OutsourceAd(GetFirstSelected());
}

void CPrintAdView::OnRestartAd(wxCommandEvent&)
{
    RestartSelectedAd();
}

void CPrintAdView::RestartSelectedAd()
{
    const int32_t row = GetFirstSelected();
    if (RunRestartAd(row))
        RefreshDetailPanes(row);
}

void CPrintAdView::OnLocateAd(wxCommandEvent&)
{
    LocateAd();
}

void CPrintAdView::LocateAd()
{
    ::LocateAd(GetFirstSelected());
}

bool CPrintAdView::ExportPdfSelected(const wxString& destination)
{
    return ::ExportPdfSelected(GetFirstSelected(), destination);
}

void CPrintAdView::OnCreateFinalOutput(wxCommandEvent&)
{
    CreateFinalOutput();
}

void CPrintAdView::OnAssignPriority(wxCommandEvent&)
{
    RunWithModifyRight(KvModifyCommand::AssignPriority, GetItemCount(), [this] { m_controller.AssignPriority(); });
}

void CPrintAdView::OnChangeProdMethod(wxCommandEvent&)
{
    RunWithModifyRight(KvModifyCommand::ChangeProdMethod, GetItemCount(), [this] { m_controller.ChangeProdMethod(); });
}

void CPrintAdView::OnAddComment(wxCommandEvent&)
{
    AddComment();
}

void CPrintAdView::OnViewAdSchedules(wxCommandEvent&)
{
    if (GetSelectedItems().size() == 1)
        ForwardToMainWindow(KV_ID_SHOW_SCHEDULE);
}

void CPrintAdView::OnImportJobJacket(wxCommandEvent&)
{
    ImportJobJacket();
}

void CPrintAdView::ImportJobJacket()
{
    const std::vector<int> selected = GetSelectedItems();
    if (selected.size() != 1)
        return;
    const CJobJacketAd ad = PrintJobJacketAd(selected.front());
    CImportJobJacket dialog(this);
    dialog.SetAd(ad);
    dialog.Run(ad.groupId, ad.adId, ad.adNumber, ad.customerName, ad.preprintText, ad.row, false);
}

bool CPrintAdView::RunAssignPriorityDlg(int32_t& priority, const wxString& adNumber, wxString& comment)
{
    CAssignPriorityDlg dialog(this);
    return dialog.Run(priority, adNumber, comment);
}

bool CPrintAdView::RunChangeProdMethodDlg(wxString& methodName, const wxString& adNumber, wxString& comment)
{
    CChangeProdMethodDlg dialog(this);
    return dialog.Run(methodName, adNumber, comment);
}

void CPrintAdView::OnNotAvailable(wxCommandEvent& event)
{
    wxString label;
    if (wxMenuItem* item = m_adMenu->FindItem(event.GetId()))
        label = item->GetItemLabelText();
    else if (wxMenuItem* columnItem = m_columnMenu->FindItem(event.GetId()))
        label = columnItem->GetItemLabelText();
    ShowCommandNotAvailable(label.empty() ? _("This command") : label);
}

// ---- Resize, pickup, reminders, complexity and bleed -------------------------------

void CPrintAdView::RunResizeDialog(const ResizeDialogArgs& args)
{
    CResizeAdDlg dialog(nullptr);
    dialog.SetTarget(args.adId, [this, args](const ResizeOutcome& size) {
        if (m_actionHost)
            m_actionHost->ApplyResize(args.row, size, args.width, args.depth);
    });
    dialog.ShowForAd(args.width, args.depth, args.adTypeId, args.columns, args.doubleTruck, args.gutter);
}

wxString CPrintAdView::AskPickupNumber()
{
    return wxGetTextFromUser(_("Enter Pickup Number"), _("Enter Pickup Number"), wxString(), nullptr, wxDefaultCoord,
                             wxDefaultCoord, true);
}

void CPrintAdView::ShowBleedInfo()
{
    const std::vector<int> selected = GetSelectedItems();
    if (selected.size() > 1 || Data().GetItemCount() == 0)
        return;
    const int row = selected.empty() ? -1 : selected.front();
    const bool preprint = AnySelectedIsPreprint();
    wxString key;
    if (row >= 0)
        key = m_controller.GetColumnText(row, m_controller.IsPreprint(row) ? PrintAdField::AdType : PrintAdField::AdId);
    CBleedInfoDlg dialog(this);
    dialog.ShowForAd(key, preprint);
}

void CPrintAdView::CollectJointParents(std::vector<wxString>& numbers) const
{
    m_controller.CollectJointParents(numbers);
}

void CPrintAdView::OnBleedInfo(wxCommandEvent&)
{
    ShowBleedInfo();
}

void CPrintAdView::OnSendReminder(wxCommandEvent&)
{
    m_controller.RunReminderCommand(true);
}

void CPrintAdView::OnDisableReminder(wxCommandEvent&)
{
    m_controller.RunReminderCommand(false);
}

void CPrintAdView::OnAssignComplexity(wxCommandEvent&)
{
    AssignComplexity();
}

void CPrintAdView::AssignComplexity()
{
    const CUser* user = CUser::Get();
    if (!user || !user->CanModifyAd())
    {
        ShowMessage(_("User doesn't have sufficient Privileges to Assign Complexity"), _("Assign Complexity Error"),
                    wxOK | wxICON_INFORMATION);
        return;
    }
    if (!OrderLocksAllow())
        return;
    std::vector<ComplexityRow> rows;
    for (int32_t row : Selection())
    {
        if (!m_controller.IsInside(row))
            continue;
        ComplexityRow r;
        r.row = row;
        r.id = m_controller.GetColumnText(row, PrintAdField::AdId);
        r.number = m_controller.GetColumnText(row, PrintAdField::AdNumber);
        r.complexity = m_controller.GetColumnText(row, PrintAdField::Complexity);
        r.preprint = m_controller.IsPreprint(row);
        rows.push_back(r);
    }
    const wxString current = rows.size() == 1 ? rows.front().complexity : wxString();
    CProdComplexityDlg dialog(this);
    dialog.SetPrintRows(std::move(rows), [this](int row, const wxString& name) {
        m_controller.SetComplexityByName(row, name);
        SetCellText(row, _("Complexity"), name);
    });
    dialog.SetupForSelection(current, false);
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

bool CPrintAdView::AnySelectedIsPreprint()
{
    for (int row : GetSelectedItems())
        if (m_controller.IsPreprint(row))
            return true;
    return false;
}

bool CPrintAdView::NoSelectedOutsideUserGroups()
{
    return CheckNoLockOut(Selection());
}

bool CPrintAdView::IsAdDocumentPresent(int32_t row)
{
    return ::IsAdDocumentPresent(row);
}

bool CPrintAdView::HasVersionFolders(int32_t row)
{
    return ::HasVersionFolders(row);
}

bool CPrintAdView::HasAdFiles(int32_t row)
{
    return ::HasAdFiles(row);
}

bool CPrintAdView::FindAdDocument(int32_t row, int32_t& application)
{
    return ::FindAdDocument(row, application);
}

bool CPrintAdView::GetReminderSettings(int32_t row, wxString& overrule, wxString& period)
{
    return ::GetReminderSettings(row, overrule, period);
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

// The command behind this question comes with the ad commands; until then
// the answer is that of an ad that offers none of them.
bool CPrintAdView::IsStationActionAllowed() { return false; }
bool CPrintAdView::CreateFinalOutput() { return ::CreateFinalOutput(Selection()); }
// ---- Revert to Version -------------------------------------------------------------

void CPrintAdView::ShowRevertToVersion()
{
    const std::vector<int32_t> rows = Selection();
    const CRevertAd ad = rows.size() == 1 ? RevertAdForRow(rows.front()) : CRevertAd();
    CReverttoVersionDlg dialog(this);
    dialog.Run(static_cast<int>(rows.size()), ad);
}

void CPrintAdView::OnRevertToVersion(wxCommandEvent&)
{
    ShowRevertToVersion();
}

// ---- Wiring ---------------------------------------------------------------------

void InstallPrintAdList(IPrintListHost& host, std::function<IAdListView*(wxWindow* parent)>& paneSlot)
{
    paneSlot = [&host](wxWindow* parent) -> IAdListView* {
        CPrintAdView* view = CPrintAdView::Instance(parent, &host);
        return view ? view->GetPane() : nullptr;
    };
}

namespace
{
ShowStatusDialog StatusDialogOver(wxWindow* parent)
{
    return [parent](const wxString& action, const wxString& status) {
        CChangeStatusDlg dialog(parent, _("Change Status"), wxString());
        dialog.ShowForAction(status, action, false);
    };
}
}  // namespace

bool CPrintAdView::ChangeStatusOnOpen(int row)
{
    return ::ChangeStatusOnOpen(row, StatusDialogOver(this));
}

bool CPrintAdView::ChangeStatusOnRestart()
{
    return ::ChangeStatusOnRestart(StatusDialogOver(this));
}

// ---- Results and proofs ----------------------------------------------------------

namespace
{
/// The results are the list columns of the shown column records.
int ShownColumnCount()
{
    return static_cast<int>(std::count_if(PrintColumnSet.begin(), PrintColumnSet.end(),
                                          [](const CListColumn& column) { return column.m_shown; }));
}
}  // namespace

bool CPrintAdView::BuildResultsHtml(wxString& text) const
{
    return ::BuildResultsHtml(Data(), ShownColumnCount(), text);
}

bool CPrintAdView::BuildResultsCsv(wxString& text) const
{
    return ::BuildResultsCsv(Data(), ShownColumnCount(), text);
}

std::vector<wxString> CPrintAdView::CollectProofFiles() const
{
    const std::vector<int> selected = GetSelectedItems();
    return selected.empty() ? std::vector<wxString>() : ::CollectProofFiles(selected.front());
}

void CPrintAdView::RefreshSelectedAd(int row, bool /*several*/)
{
    if (!m_controller.IsInside(row))
        return;
    std::vector<CPrintAdSearch> scratch;
    m_controller.RefreshRow(row, scratch);
    FillRow(row, false);
}

void CPrintAdView::ApplyRowChanges(const CAdRowChanges& changes)
{
    for (const CAdRowChange& change : changes)
    {
        if (!m_controller.IsInside(change.row) || !change.adChangesCleared)
            continue;
        m_controller.SetAdChangesFlag(change.row, 0);
        // The cell is painted from the row: an ad without changes.
        FillRow(change.row, false);
    }
}

bool CPrintAdView::ReactivateComponents(const std::vector<wxString>& ids, const std::vector<wxString>& fileStatuses,
                                        const std::vector<wxString>& productionGroupIds,
                                        const std::vector<wxString>& extensions)
{
    return ::ReactivateComponents(ids, fileStatuses, productionGroupIds, extensions);
}

// ---- Start Ad ---------------------------------------------------------------------

namespace
{
/// Start Ad's windows, over the print list.
class CStartAdWindows : public IStartAdUi
{
public:
    explicit CStartAdWindows(CPrintAdView* view) : m_view(view) {}

    int PickGutterSize(int& id, wxString& sizeText, wxString& name) override
    {
        CGutterSizeDlg dialog(m_view);
        return dialog.Run(id, sizeText, name);
    }
    int ChooseApplication() override
    {
        const wxString choices[] = {_("Quark Xpress"), _("InDesign Application")};
        wxSingleChoiceDialog dialog(m_view, _("Application :- "), _("Select Launch Application"), 2, choices,
                                    nullptr, wxCHOICEDLG_STYLE);
        return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
    }
    bool ShowLockDialogs(const wxString& userName, const wxString& phone, const wxString& lockTime,
                         const wxString& reason) override
    {
        const std::vector<int> selected = m_view->GetSelectedItems();
        return ShowAdLockDialogs(m_view, userName, phone, lockTime, reason,
                                 selected.empty() ? AdReference()
                                                  : CPrintAdController::Instance()->AdReferenceOf(selected.front()));
    }
    bool ApplyOpeningStatus(int32_t row) override { return m_view->ChangeStatusOnOpen(row); }

private:
    CPrintAdView* m_view;
};
}  // namespace

void CPrintAdView::StartAd()
{
    CStartAdWindows windows(this);
    ::StartAd(Selection(), windows, CLayoutAppLauncher::System());
}

void CPrintAdView::OnStartAd(wxCommandEvent&)
{
    StartAd();
}

// ---- Comments and assignment -----------------------------------------------------

void CPrintAdView::AddComment()
{
    const std::vector<int> selected = GetSelectedItems();
    const wxString status =
        selected.size() == 1 ? m_controller.GetColumnText(selected.front(), PrintAdField::Status) : wxString();
    CAddCommentDlg dialog(this);
    dialog.ShowForSelectedAd(status);
}

wxString CPrintAdView::AssignedToCellOf(int row) const
{
    // A cell the assignment dialog wrote shows its own text, not the row's.
    const int col = FindColumnByHeader(_("Assigned To"));
    if (col >= 0 && row >= 0 && row < Data().GetItemCount())
        return Data().GetCell(row, col).text;
    return m_controller.GetColumnText(row, PrintAdField::AssignedTo);
}

bool CPrintAdView::OrderLocksAllow()
{
    std::vector<wxString> orders;
    m_controller.CollectSelectedOrderNumbers(orders);
    return OrderLockCheck(orders);
}

void CPrintAdView::OnModifyAssignedTo(wxCommandEvent&)
{
    ModifyAssignedTo();
}

void CPrintAdView::ModifyAssignedTo()
{
    const CUser* user = CUser::Get();
    if (!user || !user->CanModifyAd())
    {
        ShowMessage(_("User doesn't have sufficient Privileges to Modify AssignedTo"), _("Modify AssignedTo Error"),
                    wxOK | wxICON_INFORMATION);
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    if (selected.empty())
        return;
    const int first = selected.front();
    int application = -1;
    if (IsAdOpenInLayoutApp(m_controller.GetColumnText(first, PrintAdField::AdNumber), application))
    {
        ShowMessage(_("Ad document is already opened in ") +
                        (application == 0 ? _("QuarkXPress. ") : _("Adobe InDesign. ")) + _("Ad can't be assigned"),
                    _("File Error"), wxOK | wxCENTRE);
        return;
    }
    if (!OrderLocksAllow())
        return;
    CAssignedToDlg dialog(this, m_controller.GetColumnText(first, PrintAdField::ProdGroupId));
    dialog.SetupForSelection(selected.size() == 1 ? AssignedToCellOf(first) : wxString(), false);
}

void CPrintAdView::OnModifyStatus(wxCommandEvent&)
{
    ModifyStatus();
}

void CPrintAdView::ModifyStatus()
{
    // The order locks come first: a locked order says so even to a user
    // without the right.
    if (!OrderLocksAllow())
        return;
    const CUser* user = CUser::Get();
    if (!user || !user->CanModifyStatus())
    {
        ShowMessage(_("User doesn't have sufficient Privileges to Modify Status"), _("Privilege Error"),
                    wxOK | wxICON_INFORMATION);
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    CChangeStatusDlg dialog(this, _("Change Status"), wxString());
    dialog.ShowForAction(
        selected.size() == 1 ? m_controller.GetColumnText(selected.front(), PrintAdField::Status) : wxString(),
        "Change Status", false);
}

bool CPrintAdView::CanCreateFinalOutput()
{
    return ::CanCreateFinalOutput(GetSelectedItems());
}

void CPrintAdView::RerunKeepingPositions(const std::vector<int>& selectedRows)
{
    std::vector<wxString> parents;
    CollectJointParents(parents);
    {
        wxBusyInfo busy(_("Refreshing Kestrovan......"), this);
        RefetchRows();
        RefillRows();
    }
    ReExpand(parents);
    ClearSelection();
    bool any = false;
    m_handlingSelection = true;
    for (int row : selectedRows)
    {
        if (row < 0 || row >= Data().GetItemCount())
            continue;
        SelectItem(row, true);
        EnsureVisible(row);
        any = true;
    }
    m_handlingSelection = false;
    if (!any && Data().GetItemCount() > 0)
        SelectOnly(0);
}

void CPrintAdView::OnMouseDoubleClick(wxGridEvent& event)
{
    const int x = event.GetPosition().x;
    const int scrollX = CalcUnscrolledPosition(event.GetPosition()).x - x;
    std::vector<int> widths;
    std::vector<wxString> headers;
    for (int col = 0; col < Data().GetColumnCount(); ++col)
    {
        widths.push_back(GetColumnWidth(col));
        headers.push_back(Data().GetColumn(col).header);
    }
    const int row = m_controller.IsInside(event.GetRow()) ? event.GetRow() : -1;
    const CommentClick click = DecideCommentClick(IsSearchRunning(), row, x, scrollX, widths, headers, _("Comments"),
                                                  [&](int col) { return Data().GetCell(row, col).image; });
    if (click == CommentClick::Ignore)
        return;
    if (click == CommentClick::ShowComment)
    {
        std::vector<CHistoryRow> entries;
        FetchHistoryPane(CommentHistorySql(m_controller.IsPreprint(row),
                                           m_controller.GetColumnText(row, PrintAdField::AdId), IsOracleDialect),
                         entries);
        if (entries.empty())
            return;
        CCommentDetailDlg dialog(this);
        dialog.ShowComments(entries.front(), m_controller.AdReferenceOf(row));
        if (dialog.MarkedAsRead() && m_controller.IsInside(row))
        {
            m_controller.GetRow(row).m_nHistoryId = 0;
            FillRow(row, false);
        }
    }
    event.Skip();
}

// ---- Mails, plug-in requests and dropped components ---------------------------------

void CPrintAdView::EmailProofToSalesRep()
{
    ::EmailProofToSalesRep(GetFirstSelected());
}

void CPrintAdView::EmailProofToCustomer()
{
    ::EmailProofToCustomer(GetFirstSelected());
}

void CPrintAdView::EmailCameraReady()
{
    ::EmailCameraReady(GetFirstSelected());
}

void CPrintAdView::SendEproofMail(bool selectRow, bool preprint, const wxString& adNumber, int row, bool toCustomer,
                                  bool toSalesRep, int appKind)
{
    if (selectRow)
    {
        const int first = GetFirstSelected();
        if (first >= 0)
            SelectItem(first, false);
        if (m_controller.IsInside(row))
        {
            SelectItem(row, true);
            EnsureVisible(row);
        }
    }
    ::SendEproofMail(preprint, adNumber, row, toCustomer, toSalesRep, appKind);
}

void CPrintAdView::SendCameraReadyMail(bool preprint, const wxString& adNumber, int row)
{
    ::SendCameraReadyMail(preprint, adNumber, row);
}

void CPrintAdView::AssociateComponent(const wxString& text, int row, int cameraReady)
{
    ::AssociateComponent(text, row, cameraReady);
}

void CPrintAdView::OnEmailProofToSalesRep(wxCommandEvent&)
{
    EmailProofToSalesRep();
}

void CPrintAdView::OnEmailProofToCustomer(wxCommandEvent&)
{
    EmailProofToCustomer();
}

void CPrintAdView::OnEmailCameraReady(wxCommandEvent&)
{
    EmailCameraReady();
}

void CPrintAdView::PostPluginRequest(int command, std::unique_ptr<ARequest> request)
{
    CPrintAdView* view = Instance();
    if (!view)
        return;
    auto* event = new wxCommandEvent(wxEVT_MENU, command);
    // The callback server marks its requests with 1.
    event->SetInt(1);
    if (request)
        event->SetClientObject(new CPluginRequestData(std::move(request)));
    view->GetEventHandler()->QueueEvent(event);
}

void CPrintAdView::MinimiseMainWindow()
{
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow))
        if (frame != static_cast<wxWindow*>(this))
            frame->Iconize(true);
}

void CPrintAdView::OnEproofMailRequest(wxCommandEvent& event)
{
    MinimiseMainWindow();
    const std::unique_ptr<CMailRequest> request = TakePluginRequest<CMailRequest>(event);
    if (!request)
        return;
    const wxString adNumber = FromSystemCodePage(request->m_adNumber);
    const bool preprint = request->m_isPrePrint == 1;
    const int row = m_controller.FindRowByAdNumberAndKind(adNumber, preprint);
    const int kind = event.GetInt() == 0 || event.GetInt() == 1 ? event.GetInt() : 2;
    SendEproofMail(true, preprint, adNumber, row, request->m_isSendToCustomer, request->m_isSalesRepMail, kind);
}

void CPrintAdView::OnImportComponentRequest(wxCommandEvent& event)
{
    MinimiseMainWindow();
    m_importQueue->OnImportComponentRequest(TakePluginRequest<CImportRequest>(event));
}

void CPrintAdView::OnImportTimer(wxTimerEvent&)
{
    m_importQueue->OnImportTimer();
}
