#pragma once
/// The panes of the main window that other areas of the program supply, as
/// the shell sees them, and the slots through which those areas hand them in.
///
/// The main window creates every pane where its place is (the catalog
/// notebook its three lists, the detail notebook its eight pages, the
/// preview-pane splitter the saved-search tree and the preview). It asks
/// KvShellPanes() for each one; an area that has built its pane installs its
/// factory there before the frame is created (the application object does the
/// wiring). Until then a slot makes a plain empty panel. The frame needs no
/// more of a pane than the interface here, so a pane can be replaced without
/// touching the frame, and the areas never include the frame's headers.
#include <wx/panel.h>

#include <functional>
#include <vector>

class wxWindow;

/// A result list of the catalog notebook: print ads, internet ads, all ads.
class IAdListView
{
public:
    virtual ~IAdListView() = default;
    virtual wxWindow* GetWindow() = 0;

    /// Rows the list shows.
    virtual int GetItemCount() const = 0;
    /// Rows the list's controller holds (the ad count of the status bar).
    virtual long GetRowCount() const { return GetItemCount(); }
    /// Selected rows, ascending.
    virtual std::vector<int> GetSelectedRows() const = 0;
    virtual void SelectRow(int row) = 0;
    /// Gives the row the focus and scrolls it into view.
    virtual void FocusRow(int row) = 0;
    /// The list's reaction to its row being selected (the print list makes it
    /// the current ad, the all-ads list selects it in its own list without
    /// turning the catalog page).
    virtual void OnRowSelected(int row) = 0;

    /// All-ads list: the ad kind stored with a row (0 or 1 print, 2 internet).
    virtual long GetRowKind(int /*row*/) const { return -1; }
    /// All-ads list: the row of the print or internet list a row stands for.
    virtual int GetPageRow(int /*row*/) const { return -1; }

    /// Print list: re-runs its last search; internet list: re-reads its selected ads.
    virtual void RefreshAll() {}
    virtual void RefreshSelected() {}
    /// Print list: runs the user's default search, once after the frame is
    /// built; the search area builds and starts it.
    virtual void RunDefaultSearch();
    /// Print list: one field of a row (6 is the production status name).
    virtual wxString GetColumnText(int /*row*/, int /*field*/) const { return wxString(); }

    // ---- Ad commands the frame hands to the list -------------------------
    // Each returns false when the list does not carry the command (the
    // frame then says so); true once the list has taken it, whatever came of it.
    /// Print list: start or open the selected ad, with all its checks.
    virtual bool StartAd() { return false; }
    virtual bool LocateAd() { return false; }
    virtual bool ExportPdfSelected(const wxString& /*folder*/) { return false; }
    virtual bool ShowBleedInfo() { return false; }
    virtual bool EmailProofToSalesRep() { return false; }
    virtual bool EmailProofToCustomer() { return false; }
    virtual bool EmailCameraReady() { return false; }
    virtual bool OutsourceAd() { return false; }
    virtual bool ImportJobJacket() { return false; }
    virtual bool ShowRevertToVersion() { return false; }
    /// Print and internet lists: through their controllers.
    virtual bool AssignPriority() { return false; }
    virtual bool ChangeProductionMethod() { return false; }
    virtual bool CreateFinalOutput() { return false; }
    /// Internet list.
    virtual bool OnStartAdLaunch() { return false; }
    virtual bool OnLocateAd() { return false; }
    virtual bool SendProofMail(bool /*toCustomer*/, bool /*toSalesRep*/) { return false; }
    virtual bool OnOutsource() { return false; }
    virtual bool OnImportJobJacket() { return false; }

    // ---- What the menu rules and the commands ask about the selection -------
    // A list that cannot tell answers false, which leaves the command disabled.
    virtual bool IsStationActionAllowed() const { return false; }
    virtual bool AdContentExists(int /*row*/) const { return false; }
    virtual bool AdDocumentExists(int /*row*/) const { return false; }
    virtual bool HasVersionFolders(int /*row*/) const { return false; }
    virtual bool IsDocumentOpen(int /*row*/) const { return false; }
    virtual bool CanMarkResolved(int /*row*/) const { return false; }
    virtual bool IsReminderDue(int /*row*/) const { return false; }
    /// Makes the row's production group current.
    virtual bool GetReminderSettings(int /*row*/) { return false; }
    virtual bool HasBleed(int /*row*/) const { return false; }
    virtual bool IsPreprint(int /*row*/) const { return false; }
    virtual bool AnySelectedPreprint() const { return false; }
    virtual bool NoSelectedRowOutsideGroups() const { return false; }
    /// Internet list.
    virtual bool NoSelectedRowWithThirdFlag() const { return false; }
    virtual bool SelectionHasOneProdGroup() const { return false; }
    virtual bool IsAdFolderPresent() const { return false; }
    virtual bool HasProofFile() const { return false; }
};

/// A page of the detail notebook.
class IDetailPage
{
public:
    virtual ~IDetailPage() = default;
    virtual wxWindow* GetWindow() = 0;
    /// Loads the page for a row of the current catalog page; -1 clears it.
    /// The two search panels load nothing.
    virtual void LoadForRow(int /*row*/) {}
    /// The two search panels: back to no criteria.
    virtual void ClearCriteria() {}
};

/// The ad preview below the saved-search tree.
class IPreviewPane
{
public:
    virtual ~IPreviewPane() = default;
    virtual wxWindow* GetWindow() = 0;
    virtual void ShowNoPreview() {}
    /// The full view of the shown preview; false when the pane has none.
    virtual bool OpenPreviewDialog() { return false; }
};

/// Page indexes of the detail notebook.
enum KvDetailPage
{
    kDetailOrderInfo,
    kDetailHistory,
    kDetailSchedule,
    kDetailProofing,
    kDetailComponents,
    kDetailSearch,
    kDetailAdvancedSearch,
    kDetailCustomerInfo
};

/// What the frame asks of the areas that are not panes.
struct KvShellServices
{
    /// The search worker exists and its thread runs.
    std::function<bool()> isSearchRunning;
    /// Sets the worker's cancel flag and deletes it, waiting for its thread.
    std::function<void()> cancelSearch;
    /// Prunes the open-document lists of applications that no longer run and
    /// tells whether any document is still open.
    std::function<bool()> hasOpenDocuments;
    /// The add-comment dialog for the selected print ads (status text of the
    /// single selected row, or empty for several).
    std::function<void(wxWindow* parent, const wxString& status)> addComment;
    /// Reads the service states now and sets the status-bar dots.
    std::function<void()> updateServiceStatus;
    /// The action manager's resize and pickup-number commands, the password
    /// and preferences dialogs; an empty slot makes the frame say the
    /// command is not available.
    std::function<void()> resizeAd;
    std::function<void()> editPickupNumber;
    std::function<void(wxWindow* parent)> changePassword;
    std::function<void(wxWindow* parent)> preferences;
    /// Height of the quick search panel's filters; the start-up places the
    /// search and preview sashes by it when none is stored.
    std::function<int()> searchFiltersHeight;
};

struct KvShellPaneFactories
{
    std::function<IAdListView*(wxWindow* parent)> allAds, printAds, internetAds;
    std::function<IDetailPage*(wxWindow* parent)> detailPages[8];
    std::function<wxWindow*(wxWindow* parent)> savedSearchTree;
    std::function<IPreviewPane*(wxWindow* parent)> preview;
    KvShellServices services;
};

/// The slots; empty ones make placeholders.
KvShellPaneFactories& KvShellPanes();
/// Empties every slot (tests).
void ResetShellPanes();

/// The panel that stands in a pane's place until its area supplies it.
class CPlaceholderPane : public wxPanel, public IAdListView, public IDetailPage, public IPreviewPane
{
public:
    CPlaceholderPane(wxWindow* parent, const wxString& name);
    wxWindow* GetWindow() override { return this; }
    int GetItemCount() const override { return 0; }
    std::vector<int> GetSelectedRows() const override { return {}; }
    void SelectRow(int) override {}
    void FocusRow(int) override {}
    void OnRowSelected(int) override {}
};

IAdListView* CreateAllAdsPane(wxWindow* parent);
IAdListView* CreatePrintAdsPane(wxWindow* parent);
IAdListView* CreateInternetAdsPane(wxWindow* parent);
IDetailPage* CreateDetailPage(int page, wxWindow* parent);
wxWindow* CreateSavedSearchTree(wxWindow* parent);
IPreviewPane* CreatePreviewPane(wxWindow* parent);
