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
/// more of a pane than the interfaces of src/lists/ui, so a pane can be
/// replaced without touching the frame.
#include "src/lists/ui/AdListView.h"
#include "src/lists/ui/DetailPage.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class wxWindow;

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
    /// Sets the worker's cancel flag and deletes it, waiting for its thread;
    /// false when the user ended that wait and the stopped search still runs.
    std::function<bool()> cancelSearch;
    /// Prunes the open-document lists of applications that no longer run and
    /// tells whether any document is still open.
    std::function<bool()> hasOpenDocuments;
    /// The add-comment dialog for the selected print ads (status text of the
    /// single selected row, or empty for several).
    std::function<void(wxWindow* parent, const wxString& status)> addComment;
    /// Runs the user's default search (the search area's); empty: the
    /// search area's own.
    std::function<void()> runDefaultSearch;
    /// Reads the service states now and sets the status-bar dots.
    std::function<void()> updateServiceStatus;
    /// Reads the saved searches of the searches tree again.
    std::function<void()> reloadSavedSearches;
    /// The password and preferences dialogs; an empty slot makes the frame
    /// say the command is not available.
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
    AdReference GetAdReference(int) const override { return AdReference(); }
    void RefreshList() override {}
    void LoadAd(const AdReference&) override {}
    void ShowNoPreview() override {}
    bool OpenPreviewDialog() override { return false; }
    // A stand-in shows no preview.
    void ShowPreview(const AdReference&, const CWebserviceWork&) override {}
};

IAdListView* CreateAllAdsPane(wxWindow* parent);
IAdListView* CreatePrintAdsPane(wxWindow* parent);
IAdListView* CreateInternetAdsPane(wxWindow* parent);
IDetailPage* CreateDetailPage(int page, wxWindow* parent);
wxWindow* CreateSavedSearchTree(wxWindow* parent);
IPreviewPane* CreatePreviewPane(wxWindow* parent);
