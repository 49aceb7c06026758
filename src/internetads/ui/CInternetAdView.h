#pragma once
/// The list of internet ads on the "Internet Ads" page of the catalog
/// notebook: one row per row of the internet-ad model, in its order, one
/// column per shown record of the internet column set. The list keeps no
/// copy of the rows; its cells are worked out from the controller as they
/// are painted (CInternetListData).
///
/// It answers the search's "results ready" command (3333) and the column
/// moves of its control (6100), sorts on a header click, keeps column
/// widths, copies the selected campaign numbers with Ctrl+C and makes the
/// row selected alone the current ad: its production group becomes current
/// and the main window loads the detail page on show for it.
#include "Common/Base/CSingleton.h"
#include "Common/Prefs/CListColumn.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/IInternetAdListView.h"
#include "src/internetads/InternetListData.h"
#include "src/lists/AdRowChange.h"
#include "src/lists/ui/AdListView.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/internetads/ui/ResultListHelpers.h"

#include <wx/arrstr.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <vector>

class CInternetAdController;
class IPrintListHost;

class CInternetAdView : public CKvListCtrl, public CSingleton, public IInternetAdListView
{
public:
    /// The process's view; made with `parent` on the first call, in the main
    /// window `host` (none: on its own). Null without a parent when none exists.
    static CInternetAdView* Instance(wxWindow* parent = nullptr, IPrintListHost* host = nullptr);
    ~CInternetAdView() override;
    /// Its keys move as a result list's (ResultListMoveRow).
    int RowKeyMovesTo(int keyCode, int modifiers, int from) const override;

    CInternetListData& ListData() { return *m_data; }
    /// The list as the main window sees it.
    IAdListView* GetPane() { return m_pane.get(); }

    /// The column commands of the header menu: `open` shows the column
    /// lists (a page of the preferences dialog), `reset` puts the stored
    /// column set back to the default.
    static void SetColumnDialog(std::function<void(wxWindow* parent)> open, std::function<void()> reset);

    // ---- Columns and rows ---------------------------------------------------
    /// Rebuilds the columns from the internet column set.
    void InsertColumns();
    /// Rebuilds columns and rows from the model; selects the first row, or
    /// clears the detail pages when there is none. The focus stays where the
    /// user has it.
    void FillList();
    /// Rebuilds as FillList does for a caller that selects its own rows next
    /// (SelectByUnitKeys): the first row is selected without loading the
    /// detail pages, which would read that ad first.
    void FillListForReselect();
    /// Repaints every item from its model row, with no row selected.
    void RefreshRows();
    /// Reads ad `a` again from the database and repaints its item; selects it.
    /// False when the service did not answer (the item shows what it showed).
    bool RefreshRow(int a);
    /// Runs the last internet search again and refills.
    bool RerunLastSearch();
    /// The whole list again: the last search, its sort, its selection.
    void RefreshSelected();
    /// Empties the model and the list (a search starts).
    void RefreshIfShown();
    /// The shown column headed `title`; -1 when none.
    int FindColumnByTitle(const wxString& title) const;
    /// Appends the campaign number of every selected row, in item order.
    void GetSelectedCampaignNumbers(wxArrayString& numbers) const;
    /// Appends the campaign unit id of every selected row, as text: what
    /// finds the same units again after a refill, two units of one campaign
    /// told apart.
    void GetSelectedUnitKeys(wxArrayString& keys) const;

    // ---- Selection ------------------------------------------------------------
    /// Row `a` selected alone becomes the current ad.
    void OnItemSelectedAd(int a);
    /// -1 clears the detail pages; a row loads them for the selection.
    void ShowAdDetails(int a);
    /// Writes a cell after an action changed the ad; "Status" also goes to
    /// the order panel.
    void SetCellByColumnTitle(int a, const wxString& title, const wxString& text) override;
    const wxString& GetSelectedCampaignNumber() const { return m_selectedCampaign; }
    /// Selects exactly `row` and shows it.
    void SelectOnly(int row);
    /// The same, and with `current` the row becomes the current ad.
    void SelectAlone(int row, bool current = true);

    // ---- Columns and keys -------------------------------------------------
    /// What a click on list column `col`'s header does.
    void OnColClick(int col);
    const wxString& GetSortColumnTitle() const { return m_sortTitle; }
    /// Moves the column record, then the list column.
    void MoveColumn(int from, int to);
    /// Text put on the clipboard by Ctrl+C: the selected campaign numbers.
    wxString SelectedCampaignNumbersText() const;
    wxMenu* GetColumnMenu() const { return m_columnMenu; }

    // ---- Proof mails, outsourcing and job jackets ----------------------------
    /// Mails the single selected ad's proof: to the customer's contacts
    /// (allContacts), to the sales rep, or as an e-proof; then its status.
    void OnEmailProof(bool allContacts, bool toSalesRep);
    /// The outsourcing dialog, and the job-jacket import, for the first selected ad.
    void OnOutsource();
    void OnImportJobJacket();

    int32_t GetSelectedCount() override { return static_cast<int32_t>(GetSelectedItems().size()); }
    std::vector<int> GetSelectedRows() override { return GetSelectedItems(); }

    // ---- Context menu and commands ---------------------------------------------
    /// Title, Start/Open label and enabled items for the current selection.
    void PrepareAdMenu();
    wxMenu* GetAdMenu() const { return m_adMenu; }
    bool SelectionHasOneProdGroup() { return m_controller.SelectionHasOneProdGroup(); }
    bool NoSelectedRowWithThirdFlag() { return m_controller.NoSelectedRowWithThirdFlag(); }
    bool IsAdFolderPresent() { return m_controller.IsAdFolderPresent(); }
    bool HasProofFile() { return m_controller.HasProofFile(); }
    void OnChangeStatus();
    void OnModifyAssignedTo();
    void OnAssignComplexity();
    void OnAssignPriority();
    void OnLocateAd() { m_controller.OnLocateAd(); }
    void OnStartAdLaunch() { m_controller.OnStartAdLaunch(); }
    void OnRestartAd() { m_controller.OnRestartAd(); }
    /// The selected ads, as the dialogs on them take them.
    std::vector<AdReference> SelectedAds() const;
    /// Shows what an operation on the selected ads changed of their rows.
    void ApplyRowChanges(const CAdRowChanges& changes);

    // ---- What the controller asks of the window ---------------------------------
    bool RunAssignPriorityDlg(int32_t& priority, const wxString& adText, wxString& comment) override;
    int ShowAdLockStatus(const AdReference& ad, const wxString& name, const wxString& phone, const CAdLock& shown,
                         CAdLock& taken) override;
    int ChooseLaunchApplication() override;
    StatusDialogEnd ShowChangeStatus(const wxString& statusName, const wxString& action) override;
    /// Selects the rows of these units (GetSelectedUnitKeys) again after a refill.
    void SelectByUnitKeys(const wxArrayString& keys);

private:
    void FillList(bool loadFirst);
    CInternetAdView(wxWindow* parent, CInternetAdController& controller, IPrintListHost* host);

    void OnSearchDone(wxCommandEvent& event);
    void OnColumnMoved(wxCommandEvent& event);
    void OnColumnSort(wxGridEvent& event);
    void OnColRightClick(wxGridEvent& event);
    void OnRangeSelected(wxGridRangeSelectEvent& event);
    void OnColEndDrag(wxGridSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnReorderColumns(wxCommandEvent& event);
    void OnResetColumns(wxCommandEvent& event);
    void OnItemRightClick(wxGridEvent& event);
    void OnAdMenuCommand(wxCommandEvent& event);

    static CInternetAdView* s_instance;

    CInternetAdController& m_controller;
    IPrintListHost* m_host;
    std::unique_ptr<IAdListView> m_pane;
    CInternetListData* m_data;
    wxMenu* m_columnMenu = nullptr;
    wxMenu* m_adMenu = nullptr;
    /// The list access installed before this list's share of it.
    wxString m_selectedCampaign;
    wxString m_sortTitle;
    bool m_handlingSelection = false;
    wxPoint m_headerPress;
    bool m_headerSorted = false;

    wxDECLARE_EVENT_TABLE();
};

/// Puts the internet-ad list into the main window: its pane slot and the
/// search's internet slots. The application calls it before it builds the frame.
void InstallInternetAdList(IPrintListHost& host, std::function<IAdListView*(wxWindow* parent)>& paneSlot);
