#pragma once
/// The program's one top-level window: menu bar, toolbar with the quick
/// search, status bar and, below the toolbar, the splitters that hold every
/// pane. It routes all menu and tool commands through its event table.
///
/// The application object makes it once after the login:
///     CFrame* frame = CFrame::Instance(title);  // saved geometry, fitted to the screens
///     frame->ShowAtStartup();                   // show; maximised when saved so
///     RestoreSplitterSashes();                  // Splitters.h
///     frame->FitMinimumSizeToPanes();           // no smaller than the panes need
///     NudgeSearchSash();                        // the start-up move, not saved
#include "Common/Base/CSingleton.h"

#include <wx/frame.h>

#include <vector>

class wxBoxSizer;
class wxChoice;
class wxHtmlEasyPrinting;
class CHtmlPrinting;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;
class wxMenuBar;
class wxMenuEvent;

class CFrame : public wxFrame, public CSingleton
{
public:
    /// Creates the frame on the first call, at the saved geometry fitted to the
    /// screens that exist now, then runs the user's default search; returns the
    /// frame (the existing one on later calls).
    static CFrame* Instance(const wxString& title);
    /// The frame, or null when there is none.
    static CFrame* Get();

    CFrame(wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size);
    /// Stores the geometry in the preferences.
    ~CFrame() override;

    /// Shows the frame, maximised when the preferences say so (on this
    /// platform a maximised window with its caption stands for a full screen).
    void ShowAtStartup();

    /// Raises the frame's least size to what its panes need at their least
    /// sizes (PanesLeastSize) below the two rows of toolbars, and to the
    /// width of the quick-search row, as far as the screen holds it; never
    /// below 400 x 300. Call once the frame is shown; the least inside found
    /// then stays, whatever size the panes are laid out at later.
    void FitMinimumSizeToPanes();

    /// A new menu bar with the menus "File", "View" and "Actions".
    wxMenuBar* CreateMenuBar();

    /// Puts the tools and the quick-search controls into their state for a
    /// running search or for none. Any thread may call it.
    void SetSearchState(bool running);
    /// The tools that depend on the catalog page (the idle handler calls it
    /// with (page is 0, page)). A running search keeps its tools disabled.
    void EnableToolsForPage(bool allAdsPage, int page);
    /// The index of the ad-kind choice (0 "Normal Ads" ... 6 "All Ads").
    int GetAdKindSelection() const;
    /// Whether a search runs (the Stop Search tool is enabled).
    bool IsStopSearchEnabled() const;

    /// Status text through the status bar's lock; any thread may call it.
    void SetStatusText(const wxString& text, int field = 0) override;

    wxToolBar* GetMainToolBar() const { return m_toolbar; }
    /// The toolbar of the quick-search and production-group controls: beside
    /// the main one where the window is wide enough for both, below it where not.
    wxToolBar* GetQuickSearchToolBar() const { return m_quickBar; }
    wxChoice* GetSearchByChoice() const { return m_searchBy; }
    wxChoice* GetAdKindChoice() const { return m_adKind; }
    wxChoice* GetProdGroupChoice() const { return m_prodGroup; }
    wxTextCtrl* GetQuickSearchText() const { return m_quickSearchText; }
    wxHtmlEasyPrinting* GetHtmlPrinter() const;
    /// The proof page of one image of the first selected print row; empty
    /// when no print row is selected.
    wxString BuildProofHtml(const wxString& imagePath, const wxString& tooLarge = wxString());
    wxStaticText* GetToolbarSpacer() const { return m_spacer; }
    /// The length limit of the quick-search text (13, 20 or 25).
    int GetQuickSearchLimit() const { return m_quickSearchLimit; }

    /// A shortcut key of the menu bar: the item's id, the modifiers
    /// (wxMOD_ALT, wxMOD_CONTROL, wxMOD_SHIFT) and the key code.
    struct MenuShortcut
    {
        int id;
        int modifiers;
        int keyCode;
    };

private:
    void BuildToolBar();
    /// Enables the menu items and sets Start Ad's label by the menu rules,
    /// for the selections and the page of this moment: when a menu opens and
    /// before a shortcut runs.
    void ApplyMenuRules();
    /// The shortcuts the menu bar's labels carry.
    void CollectMenuShortcuts();
    /// Prints or previews the proof pages of the selected print ad; the images used.
    std::vector<wxString> PrintProofPages(bool preview);
    /// One row for both toolbars where they fit side by side, two where not;
    /// the spacer then puts the production groups at the right end.
    void ArrangeToolBars(int width);
    /// Makes m_leastInside the window's least size with the frame and bars
    /// around it as they stand now: a window manager draws a maximised
    /// window with less frame, so the outer size changes with the state.
    void ApplyLeastSize();
    /// The print list's default search (CPrintAdView::RunDefaultSearch), run
    /// once after the frame is built and by Remove Search Filter.
    void RunDefaultSearchOfPrintList();

    // Handled here.
    void OnSearchFinished(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnStopSearch(wxCommandEvent& event);
    void OnSearchByChanged(wxCommandEvent& event);
    void OnAddComment(wxCommandEvent& event);
    void OnSelectAllAds(wxCommandEvent& event);
    void OnRefreshAll(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnShowDetailPage(wxCommandEvent& event);

    // The frame's commands; each hands its work to the list, dialog or action
    // it concerns (CFrameCommands.cpp).
    void OnAbout(wxCommandEvent& event);
    void OnPrintAds(wxCommandEvent& event);
    void OnPrintProof(wxCommandEvent& event);
    void OnProofPrintPreview(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnRestartAd(wxCommandEvent& event);
    void OnStartAd(wxCommandEvent& event);
    void OnLocateAd(wxCommandEvent& event);
    void OnExportPdf(wxCommandEvent& event);
    void OnEditPickup(wxCommandEvent& event);
    void OnResizeAd(wxCommandEvent& event);
    void OnMarkResolved(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnExportHtml(wxCommandEvent& event);
    void OnExportCsv(wxCommandEvent& event);
    void OnLogPath(wxCommandEvent& event);
    void OnBleedInfo(wxCommandEvent& event);
    void OnChangePassword(wxCommandEvent& event);
    void OnAssignPriority(wxCommandEvent& event);
    void OnChangeProductionMethod(wxCommandEvent& event);
    void OnCreateFinalOutput(wxCommandEvent& event);
    void OnSendReminder(wxCommandEvent& event);
    void OnDisableReminder(wxCommandEvent& event);
    void OnOutsourcer(wxCommandEvent& event);
    void OnImportJobJacket(wxCommandEvent& event);
    void OnRevertToVersion(wxCommandEvent& event);
    void OnRefreshSelectedAds(wxCommandEvent& event);
    void OnEmailProofToSalesRep(wxCommandEvent& event);
    void OnEmailProofToCustomer(wxCommandEvent& event);
    void OnCameraReadyEmailToCustomer(wxCommandEvent& event);
    void OnEmailAsEproof(wxCommandEvent& event);
    void OnModifyAssignedTo(wxCommandEvent& event);
    void OnModifyStatus(wxCommandEvent& event);
    void OnAssignComplexity(wxCommandEvent& event);
    void OnOpenPreflightFile(wxCommandEvent& event);
    void OnOpenPreflightLog(wxCommandEvent& event);
    void OnEmailAsCameraReady(wxCommandEvent& event);
    void OnAdPreview(wxCommandEvent& event);
    void OnQuickSearch(wxCommandEvent& event);
    void OnRemoveSearchFilter(wxCommandEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    /// Runs a menu shortcut by the rules of the moment it is pressed.
    void OnCharHook(wxKeyEvent& event);

    wxChoice* m_searchBy = nullptr;
    wxChoice* m_adKind = nullptr;
    wxChoice* m_prodGroup = nullptr;
    wxTextCtrl* m_quickSearchText = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxToolBar* m_quickBar = nullptr;
    wxBoxSizer* m_toolRows = nullptr;
    /// The quick bar's width without its spacer.
    int m_quickNeed = 0;
    /// The least inside the panes and toolbars need (FitMinimumSizeToPanes).
    wxSize m_leastInside;
    CHtmlPrinting* m_htmlPrinter = nullptr;
    wxStaticText* m_spacer = nullptr;
    wxStaticText* m_prodGroupLabel = nullptr;
    int m_quickSearchLimit = 20;
    std::vector<MenuShortcut> m_shortcuts;
    /// A command started by a shortcut has not yet returned.
    bool m_runningShortcut = false;

    wxDECLARE_EVENT_TABLE();
};
