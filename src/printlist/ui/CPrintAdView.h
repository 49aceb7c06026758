#pragma once
/// The list of print ads and preprints on the "Print Ads" page of the
/// catalog notebook: one row per row of CPrintAdController, one column per
/// shown record of the print-ad column set. The list keeps no copy of the
/// rows; its cells are worked out from the controller as they are painted
/// (CPrintListData), so a search with thousands of ads fills it at once.
///
/// It owns the ad popup menu, the menu of the column headers and the image
/// list of its cells, answers the search's "results ready" command (3333)
/// and the column moves of its control (6100), and copies the selected ad
/// numbers with Ctrl+C. What happens to the rows (joint ads opened and
/// closed, fetches again, sorts) is the controller's; the view shows the
/// result and routes the user's clicks and keys.
#include "Common/Base/CSingleton.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/printlist/IPrintAdListView.h"
#include "src/printlist/ui/PrintListPane.h"
#include "src/printlist/PrintListData.h"
#include "src/printlist/ResultsTable.h"
#include "src/printlist/ImportRequests.h"
#include "src/lists/ui/AdListView.h"
#include "src/lists/AdRowChange.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CPrintAdController;
class CPrintActionHost;
class IPrintListHost;
class CPrintRowNoticeReceiver;
struct CPrintRowNotice;

class CPrintAdView : public CKvListCtrl, public CSingleton, public IPrintAdListView
{
public:
    /// The process's view; made with `parent` on the first call, showing the
    /// process's controller, in the main window `host` (none: on its own).
    /// Null when making it failed (a later call tries again) or, without a
    /// parent, when none exists.
    static CPrintAdView* Instance(wxWindow* parent = nullptr, IPrintListHost* host = nullptr);

    ~CPrintAdView() override;

    /// What "Reorder Columns" opens (the preferences on the print list's
    /// columns; none: not available) and what "Reset Columns" does before
    /// the list rebuilds (none: the defaults only). An area above this one
    /// supplies them.
    static void SetColumnDialog(std::function<void(wxWindow* parent)> open, std::function<void()> reset);

    CPrintListData& ListData() { return *m_data; }

    // ---- Columns, items and selection --------------------------------------
    /// Rebuilds the list's columns from the print-ad column set.
    void SetupColumns();
    void DeselectAll();
    void DeleteLastItem() override;
    /// The position of the list column headed `header`; -1 when none.
    int FindColumnByHeader(const wxString& header) const;
    /// Clears the detail panes for -1, or starts the row's preview.
    void RefreshDetailPanes(int row);

    // ---- Rows -----------------------------------------------------------------
    /// Repaints list row `index` from its controller row (inserting an empty
    /// item there first when `insert`); -1 stands for a new last row.
    void FillRow(int index, bool insert);
    /// Shows what an operation on the selected ads changed of their rows.
    void ApplyRowChanges(const CAdRowChanges& changes);
    /// Shows a notice on the row of its ad (nothing when the ad isn't
    /// listed), and its History entry when that row alone is selected.
    void ApplyRowNotice(const CPrintRowNotice& notice);
    /// The selected ads in list order, as the operations on them take them.
    std::vector<AdReference> SelectedAds() const;
    /// Shows a stored assignment: its row changes, then, when asked, the
    /// last search again keeping the selected positions `selected`.
    void ShowAssignment(const CAdRowChanges& changes, bool rerunSearch, const std::vector<int>& selected);
    /// Writes one cell chosen by its header; "Prod Icon" takes a document type.
    void SetCellText(int index, const wxString& header, const wxString& text) override;
    void RefreshRows();
    /// Re-runs the last search's fetches into the controller; true when
    /// something was fetched.
    bool RefetchRows();

    /// Empties the controller's rows and the list (a search starts).
    void ClearResults();
    /// Deletes every item of the list; the controller's rows stay.
    void ClearItems();
    /// Gives the emptied list one item per controller row.
    void SyncItemCount();
    /// Rebuilds every item from the controller, sorted unless a joint ad is
    /// open, with the sort column's arrow. The focus stays where the user
    /// has it.
    void RefillRows();
    /// Rebuilds as RefillRows does for a caller that selects its own rows
    /// next (SelectRowsLoadingOnce): the refill's pick of the first row
    /// loads no detail page, which would read another ad first.
    void RefillRowsForReselect();
    /// Selects these rows alone (the first row when none is a row of the
    /// list) and loads the detail pages once, when one row is selected.
    void SelectRowsLoadingOnce(const std::vector<int>& rows);
    /// The rows of these ad keys that are still listed, in the keys' order.
    std::vector<int> RowsOfAdKeys(const std::vector<wxString>& keys) const;
    /// Fills the list after a search: sorted by the remembered header (or
    /// "Ad Number"), the current ad selected again.
    void RefillAfterSearch();
    /// Moves the column record, then the list column.
    virtual void MoveColumn(int from, int to);

    // ---- Commands on the ad's files ------------------------------------------------
    /// Restart Ad on the first selected row, then its preview again when the
    /// group shows previews.
    void RestartSelectedAd();
    /// Copies the first selected ad's PDFs into the local folder `destination`.
    bool ExportPdfSelected(const wxString& destination);
    /// Shows the first selected ad's document folder in the file manager.
    void LocateAd();
    /// Sends the first selected ad to an outsourcer.
    void OutsourceAd();
    /// The job-jacket import of the single selected row.
    void ImportJobJacket();

    // ---- Revert to Version -------------------------------------------------------
    /// Puts the files of the one selected ad back from a saved version.
    void ShowRevertToVersion();

    // ---- Results and proofs (printing and exports) --------------------------
    /// The shown columns and rows as an HTML table / CSV text, appended;
    /// false, nothing appended, when the list has no rows.
    bool BuildResultsHtml(wxString& text) const;
    bool BuildResultsCsv(wxString& text) const;
    /// The shown columns and rows as a print takes them; null when the list
    /// has no rows.
    std::shared_ptr<const CPrintedResults> PrintedResults() const;
    /// The proof images of the first selected row; empty without a selection
    /// or a proof file.
    std::vector<wxString> CollectProofFiles(std::vector<wxString>* tooLarge = nullptr) const;
    /// Re-reads the ad of list row `row` and shows it again; false when the
    /// service did not answer (the row shows what it showed).
    bool RefreshSelectedAd(int row, bool several);

    // ---- Joint ads ------------------------------------------------------------
    /// Opens or closes the joint children of a parent row.
    void ExpandJointAds(int row);

    // ---- Sort -----------------------------------------------------------------
    /// What a click on list column `col`'s header does.
    void SortByListColumn(int col);
    const wxString& GetSortHeader() const { return m_sortHeader; }

    // ---- The ad popup menu ------------------------------------------------
    /// Sets the menu's enabling, labels and title for the selection.
    void PrepareAdMenu();
    wxMenu* GetAdMenu() const { return m_adMenu; }
    wxMenu* GetColumnMenu() const { return m_columnMenu; }

    /// The selected ads, by number.
    std::vector<wxString> CollectSelectedAdNumbers() const;
    /// The selected ads, by kind and id (CPrintAdController::AdKeyOf): what
    /// finds them again after the rows were rebuilt, a print ad and a
    /// preprint of one number told apart.
    std::vector<wxString> CollectSelectedAdKeys() const;
    /// Text put on the clipboard by Ctrl+C: the selected ad numbers, one a line.
    wxString SelectedAdNumbersText() const;

    /// The list as the main window sees it.
    IAdListView* GetPane() { return m_pane.get(); }
    void FocusRow(int row);
    /// Records a single selection: the current ad and group.
    void OnRowSelected(int row);
    /// Selects exactly `row` as another list picks it (the list's own
    /// selection handling stays out) and, with `current`, makes it the
    /// current ad, which loads the detail page once.
    void SelectAlone(int row, bool current);
    /// Runs the last search again and restores the open joint ads and the selection.
    void RefreshAll();

    // ---- IPrintAdListView -------------------------------------------------
    bool IsReminderCandidate(int32_t row) override;
    bool GetReminderSettings(int32_t row, wxString& overrule, wxString& period) override;
    bool IsStationActionAllowed() override;
    bool CreateFinalOutput() override;
    bool HasAdFiles(int32_t row) override;
    bool HasAdChangeCode(int32_t row) override;
    bool IsChangeIconActive(int32_t row) override;
    int32_t GetSelectedCount() override { return static_cast<int32_t>(GetSelectedItems().size()); }
    int32_t GetFirstSelected() override;
    int32_t GetItemCount() override { return Data().GetItemCount(); }
    bool AnySelectedIsPreprint() override;
    bool NoSelectedOutsideUserGroups() override;
    bool IsAdDocumentPresent(int32_t row) override;
    bool HasVersionFolders(int32_t row) override;
    /// The ad's document exists under the current group; `application`:
    /// 0 QuarkXPress, 1 InDesign.
    bool FindAdDocument(int32_t row, int32_t& application);
    std::vector<int> GetSelectedItems() const override { return CKvListCtrl::GetSelectedItems(); }
    /// Up and Down step from a row selected alone (with several selected they
    /// scroll), Page Up and Page Down select the top or the bottom row on
    /// screen, Home and End the first or the last.
    int RowKeyMovesTo(int keyCode, int modifiers, int from) const override;
    bool RunAssignPriorityDlg(int32_t& priority, const wxString& adNumber, wxString& comment) override;
    bool RunChangeProdMethodDlg(wxString& methodName, const wxString& adNumber, wxString& comment) override;

    // ---- Resize, pickup, reminders and bleed -------------------------------
    void RepaintRow(int32_t row) override { FillRow(row, false); }
    void ShowOrderInfo(int32_t row) override { RefreshDetailPanes(row); }
    void RunResizeDialog(const ResizeDialogArgs& args) override;
    wxString AskPickupNumber() override;
    /// Bleed Information for the one selected row.
    void ShowBleedInfo();
    /// Brings the archived components of a picked-up ad back (parallel lists:
    /// ids, file statuses, production group ids, extensions); false when a
    /// list is empty.
    bool ReactivateComponents(const std::vector<wxString>& ids, const std::vector<wxString>& fileStatuses,
                              const std::vector<wxString>& productionGroupIds, const std::vector<wxString>& extensions);
    /// Assign Complexity for the selected rows, after the right and the order locks.
    void AssignComplexity();
    /// Appends the ad numbers of the joint parents shown open, in row order.
    void CollectJointParents(std::vector<wxString>& numbers) const;

    // ---- Comments and assignment ---------------------------------------------
    /// The Add Comment dialog for the selected rows.
    void AddComment();
    /// Modify AssignedTo / Modify Status for the selected rows, after the
    /// right, the open documents and the order locks.
    void ModifyAssignedTo();
    void ModifyStatus();
    /// The row's "Assigned To" cell as shown (a cell the assignment dialog
    /// wrote keeps its text).
    wxString AssignedToCellOf(int row) const;
    /// Whether Create Final Output is offered for the selected rows.
    bool CanCreateFinalOutput();
    /// Runs the last search again, keeping the open joint ads, and selects
    /// the rows at these positions again (row 0 when none is left).
    void RerunKeepingPositions(const std::vector<int>& selectedRows);

    // ---- Status steps of ad actions -----------------------------------------
    /// Records the opening of row `row`'s ad and sets its status as its group
    /// asks (automatically or through the change-status dialog).
    bool ChangeStatusOnOpen(int row);
    /// The same for the restart of row `row`'s ad.
    bool ChangeStatusOnRestart(int row);

    // ---- Start Ad ---------------------------------------------------------------
    /// Opens the one selected ad in its layout application.
    void StartAd();
    // ---- Mails, plug-in requests and dropped components ----------------------
    /// The proof mails and the camera-ready mail of the first selected row.
    void EmailProofToSalesRep();
    void EmailProofToCustomer();
    void EmailCameraReady();
    /// The proof mail of an ad (`row` -1: not in the list); `selectRow`
    /// first makes its row the selected one (a plug-in asked).
    void SendEproofMail(bool selectRow, bool preprint, const wxString& adNumber, int row, bool toCustomer,
                        bool toSalesRep, int appKind);
    void SendCameraReadyMail(bool preprint, const wxString& adNumber, int row);
    void AssociateComponent(const wxString& text, int row, int cameraReady);
    /// Hands a plug-in's import (4444) or mail (5555) request to the list as
    /// its command; the list owns it from then on. No list: dropped; at quit
    /// (the command would never come) logged as not handled.
    static void PostPluginRequest(int command, std::unique_ptr<ARequest> request);

    /// The ad number of the row last selected alone.
    const wxString& GetCurrentAdNumber() const { return m_currentAdNumber; }
    int GetSelectedPrintRow() const { return m_selectedPrintRow; }

    // ---- What the menus ask of the selection (PrintAdCommands.cpp) -----------
    CPrintAdController& Controller() { return m_controller; }
    /// The ad has a folder with its document or output files.
    bool AdContentExists(int row);
    /// The ad's document exists.
    bool AdDocumentExists(int row);
    /// The row's changes say the ad's document is open (the "K" change).
    bool IsDocumentOpen(int row) const;
    /// The row has changes to resolve other than an open document.
    bool CanMarkResolved(int row) const;
    /// A reminder lies ahead for the row (reminders on, an ad, first run date to come).
    bool IsReminderDue(int row) const;
    /// The row lies outside the user's production groups; false for -1.
    bool IsOutsideGroups(int row) const;
    bool AnySelectedPreprint();
    bool NoSelectedRowOutsideGroups();
    /// Exactly one row selected, and it bleeds.
    bool HasBleedInfo() const;
    /// The complexity dialog for the selected rows, once the checks passed.
    void ShowComplexityDialog();

private:
    /// Ids of the column menu's items (a menu of its own).
    static constexpr int kMenuReorderColumns = 6;
    static constexpr int kMenuResetColumns = 7;

    CPrintAdView(wxWindow* parent, CPrintAdController& controller, IPrintListHost* host);

    void BuildImageList();
    void BuildMenus();
    void FitColumnsToRows();
    /// Widens the ad number and the columns fitted to the first page to these
    /// rows too (joint children shown below their parent, their numbers indented).
    void FitFittedColumnsTo(int first, int count);
    std::vector<int32_t> Selection() const;
    /// The ad number of row `row`; empty outside the rows.
    wxString AdNumberOf(int row) const;
    /// The open joint parents, by AdKeyOf.
    std::vector<wxString> ExpandedParentKeys() const;
    /// Opens the joint parents of these keys again.
    void ReExpand(const std::vector<wxString>& parentKeys);
    /// Fetches the rows again, opens the same joint ads, and leaves nothing selected.
    void RefetchKeepingExpansion(const std::vector<wxString>& parentKeys);
    void SetStatus(const wxString& text);

    void OnSearchDone(wxCommandEvent& event);
    void OnColumnMoved(wxCommandEvent& event);
    void OnColumnSort(wxGridEvent& event);
    void OnListLeftDown(wxGridEvent& event);
    void OnRightDown(wxGridEvent& event);
    void OnCellRightDoubleClick(wxGridEvent& event);
    void OnColRightClick(wxGridEvent& event);
    void OnRangeSelected(wxGridRangeSelectEvent& event);
    void OnColumnSized(wxGridSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnGridMouse(wxMouseEvent& event);
    void OnResetColumns(wxCommandEvent& event);
    void OnReorderColumns(wxCommandEvent& event);
    void OnForwardToFrame(wxCommandEvent& event);
    /// Runs a command of the main window; false when it has none by that id.
    bool ForwardToMainWindow(int command);
    bool IsSearchRunning() const;
    void OnNotAvailable(wxCommandEvent& event);
    void OnOutsourcer(wxCommandEvent& event);
    void OnAssignPriority(wxCommandEvent& event);
    void OnChangeProdMethod(wxCommandEvent& event);
    void OnRevertToVersion(wxCommandEvent& event);
    void OnBleedInfo(wxCommandEvent& event);
    void OnMarkResolved(wxCommandEvent& event);
    void OnSendReminder(wxCommandEvent& event);
    void OnDisableReminder(wxCommandEvent& event);
    void OnAssignComplexity(wxCommandEvent& event);
    void OnRestartAd(wxCommandEvent& event);
    void OnLocateAd(wxCommandEvent& event);
    void OnCreateFinalOutput(wxCommandEvent& event);
    void OnAddComment(wxCommandEvent& event);
    void OnViewAdSchedules(wxCommandEvent& event);
    void OnImportJobJacket(wxCommandEvent& event);
    void OnStartAd(wxCommandEvent& event);
    void OnModifyAssignedTo(wxCommandEvent& event);
    void OnModifyStatus(wxCommandEvent& event);
    void OnMouseDoubleClick(wxGridEvent& event);
    bool OrderLocksAllow();
    void OnEmailProofToSalesRep(wxCommandEvent& event);
    void OnEmailProofToCustomer(wxCommandEvent& event);
    void OnEmailCameraReady(wxCommandEvent& event);
    void OnEproofMailRequest(wxCommandEvent& event);
    /// A plug-in's e-proof mail, once nothing else runs.
    void RunEproofMailRequest(const CMailRequest& request, int appKind);
    void OnImportComponentRequest(wxCommandEvent& event);
    void OnImportTimer(wxTimerEvent& event);
    void MinimiseMainWindow();
    /// Restores the main window MinimiseMainWindow minimised, once no
    /// plug-in request waits.
    void RestoreMainWindow();
    bool m_minimisedForPlugin = false;
    // Restored by this list, which the window manager has not told yet: its
    // word that the window is minimised may still be of the minimising
    // before.
    bool m_restoreUntold = false;
    // Minimised by this list, which the window manager has not told yet:
    // its word that the window is minimised is this list's, not the user's.
    bool m_minimiseUntold = false;
    bool m_watchingMainWindow = false;
    void OnMainWindowIconized(wxIconizeEvent& event);
    void OnMainWindowActivated(wxActivateEvent& event);

    static CPrintAdView* s_instance;

    CPrintAdController& m_controller;
    IPrintListHost* m_host;
    std::unique_ptr<IAdListView> m_pane;
    /// The list as the production actions see it, installed while the view lives.
    std::unique_ptr<CPrintActionHost> m_actionHost;
    /// Row notices reach this list while it lives.
    std::unique_ptr<CPrintRowNoticeReceiver> m_rowNotices;

    CPrintListData* m_data;
    wxMenu* m_adMenu = nullptr;
    wxMenu* m_versioningMenu = nullptr;
    wxMenu* m_columnMenu = nullptr;
    std::unique_ptr<wxImageList> m_images;
    wxTimer* m_componentTimer = nullptr;
    std::unique_ptr<IImportTimer> m_importTimer;
    std::unique_ptr<CImportRequestQueue> m_importQueue;
    wxString m_currentAdNumber;
    /// The same ad by kind and id: what finds it again.
    wxString m_currentAdKey;
    wxString m_sortHeader;
    bool m_ctrlDown = false;
    int m_selectedPrintRow = -1;
    bool m_handlingSelection = false;
    wxPoint m_headerPress;
    std::set<wxString> m_fittedColumns;
    bool m_headerSorted = false;
    // Dragging selected ads out of the list.
    wxPoint m_dragStart;
    bool m_dragArmed = false;

    wxDECLARE_EVENT_TABLE();
};
