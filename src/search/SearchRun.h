#pragma once
/// Running a search: StartSearch prepares the search on the UI thread and
/// hands a copy to the one search worker; the worker runs the fetches and
/// never touches a window. Everything the worker wants shown (status text,
/// disabled controls, the found rows, the finished-search commands) goes
/// into its CWorkerMailbox, which the UI thread empties in order, so the
/// lists refill before the frame hears that the search has finished.
///
/// The areas that receive a search plug into SearchTargets(); every slot may
/// stay empty, and all are called on the UI thread only.
#include "Common/Db/CInternetAdSearch.h"
#include "Common/Db/CPrintAdSearch.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/PrintAdSearchStep.h"

#include <wx/string.h>

#include <functional>
#include <vector>

/// Status-bar field that shows "Accessing Webmethods ....." while a search runs.
constexpr int kSearchStatusField = 3;

struct SearchRunTargets
{
    // ---- Emptied when a search starts ---------------------------------------
    /// Internet list: its model and its items.
    std::function<void()> clearInternetRows;
    /// Print list: the controller's rows and the list's items.
    std::function<void()> clearPrintRows;
    /// All-ads list: its items.
    std::function<void()> clearAllAdsList;

    // ---- The rows of a search that was not cancelled and succeeded ----------
    std::function<void(std::vector<CPrintAdSearch> rows)> takePrintRows;
    std::function<void(std::vector<CInternetAdSearch> rows)> takeInternetRows;

    // ---- The search commands (the wiring sends the command ids) -------------
    /// Command 3333 to a list that exists: its controller holds the new rows.
    /// The internet list hears it only when it received rows.
    std::function<void()> refillInternetList;
    std::function<void()> refillPrintList;
    std::function<void()> refillAllAdsList;
    /// Command 3334 to the frame, when it exists, after the lists: the search has finished.
    std::function<void()> searchFinished;
    /// Repaints the lists that exist, after a search that hands nothing over.
    std::function<void()> repaintLists;

    // ---- The window state of a running search ------------------------------
    std::function<wxString(int field)> getStatusText;
    std::function<void(const wxString& text, int field)> setStatusText;
    /// false when a search starts, true when it ends: the splitter, the
    /// File, View and Actions menus and the frame's search tools.
    std::function<void(bool enable)> enableSearchControls;

    /// The fetches the worker runs.
    SearchFetchers fetchers;
};

/// The slots (the application wires them; tests install fakes).
SearchRunTargets& SearchTargets();
/// Empties every slot; waits for a running search first.
void ResetSearchTargets();

/// Starts a search that is not an All-Ads search: from `search`, or from the
/// global criteria list when null. Ignored while a search runs.
void StartSearch(const CSearchAdsHelper* search = nullptr);

/// The common tail of every search start (UI thread): empties the three
/// lists (unless `emptyLists` is false: the toolbar's quick search keeps the
/// old rows on show until the new ones arrive) and starts the worker with a
/// copy of `search`. The caller has set the search-kind bytes and checked
/// that no search runs.
void StartSearchWorker(const CSearchAdsHelper& search, bool emptyLists = true);

/// A worker exists and its thread still runs.
bool IsSearchRunning();

/// For the search starts (UI thread): hands over a search whose worker has
/// ended but whose results still wait in the mailbox, then tells whether a
/// new search may start (no worker runs).
bool PrepareSearchStart();

/// Stop Search: sets the worker's cancel flag and waits until its thread has
/// ended. The flag ends the worker's call in flight within a moment (a
/// stalled service holds neither the worker nor the window) and refuses its
/// later ones, untold as failures. Nothing is handed over; the lists are
/// repainted and the frame hears that the search has finished. The wait is
/// the UI thread's wait on the service: shown after a moment, with Cancel.
/// False when the user ended that wait: the search still runs, stopped, and
/// ends as stopped searches do once its thread gets there. True otherwise,
/// and when no worker exists.
bool CancelSearch();

/// Runs, on the UI thread, what the worker has left in the mailbox. The
/// worker wakes the application for it; tests and the quitting program may
/// call it directly.
void ProcessSearchMailbox();

/// Waits for the running worker to end (without cancelling it) and runs its
/// mailbox; for tests and for the program's end.
void WaitForSearch();
