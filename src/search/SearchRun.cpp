#include "src/search/SearchRun.h"

#include "Common/Base/SessionState.h"
#include "Common/Base/WorkerMailbox.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/search/SearchState.h"
#include "webservice/CWsCallContext.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace
{
/// What the worker leaves for the UI thread, run there in the order posted.
CWorkerMailbox& Mailbox()
{
    static CWorkerMailbox mailbox;
    return mailbox;
}

/// The one message of a finished worker: its outcome and its rows.
struct SearchResults
{
    uint64_t run = 0;
    bool found = false;
    bool searchPrint = false;
    bool searchInternet = false;
    bool internetAllowed = false;
    /// The lists kept the previous search's rows on show while this one ran
    /// (the toolbar's quick search): the kinds it does not look for are
    /// emptied when it hands over, so each list shows this search.
    bool listsKept = false;
    bool askedPrint = false;
    bool askedInternet = false;
    std::vector<CPrintAdSearch> print;
    std::vector<CInternetAdSearch> internet;
    /// The internet query the rows came from.
    wxString internetQuery;
    /// The search is one piece of work: the event that started it, the
    /// worker's fetches and what the lists and the frame do with the end
    /// (a failed search switches the catalog page, whose row loads its
    /// pages) share one failure box.
    CWebserviceWork work;
};

/// Shows the running search in the main window for its lifetime: saves the
/// status field's text and writes its own, and disables the controls that
/// must wait for the search. Built on the worker; its steps run on the UI thread.
class CSearchStatusGuard
{
public:
    CSearchStatusGuard(int field, const wxString& text) : m_field(field), m_saved(std::make_shared<wxString>())
    {
        auto saved = m_saved;
        Mailbox().Post([field, text, saved] {
            const SearchRunTargets& targets = SearchTargets();
            if (targets.getStatusText)
                *saved = targets.getStatusText(field);
            if (targets.setStatusText)
                targets.setStatusText(text, field);
            if (targets.enableSearchControls)
                targets.enableSearchControls(false);
        });
    }

    ~CSearchStatusGuard()
    {
        const int field = m_field;
        auto saved = m_saved;
        Mailbox().Post([field, saved] {
            const SearchRunTargets& targets = SearchTargets();
            if (targets.setStatusText)
                targets.setStatusText(*saved, field);
            if (targets.enableSearchControls)
                targets.enableSearchControls(true);
        });
    }

    CSearchStatusGuard(const CSearchStatusGuard&) = delete;
    CSearchStatusGuard& operator=(const CSearchStatusGuard&) = delete;

private:
    int m_field;
    std::shared_ptr<wxString> m_saved;  // touched on the UI thread only
};

void DeliverResults(SearchResults& results, bool cancelled);

/// The search worker. Joinable: the UI thread waits for it and deletes it,
/// so no thread outlives a stop or the program.
class CDBThread : public wxThread
{
public:
    CDBThread(const CSearchAdsHelper& search, const SearchFetchers& fetchers,
              std::shared_ptr<std::atomic<bool>> cancel, uint64_t run, bool searchPrint, bool searchInternet,
              bool internetAllowed, bool listsKept)
        : wxThread(wxTHREAD_JOINABLE)
        , m_search(search)
        , m_fetchers(fetchers)
        , m_cancel(std::move(cancel))
        , m_results(std::make_shared<SearchResults>())
    {
        m_results->run = run;
        m_results->searchPrint = searchPrint;
        m_results->searchInternet = searchInternet;
        m_results->internetAllowed = internetAllowed;
        m_results->listsKept = listsKept;
        m_results->askedPrint = searchPrint;
        m_results->askedInternet = searchInternet && internetAllowed;
        m_results->work = CWebserviceWork::OfThisThread();
    }

protected:
    ExitCode Entry() override
    {
        // A Stop ends the fetch the service holds, not only the next one:
        // the window waits for this thread's end.
        const CWsCallsStopWhen stopped(*m_cancel);
        const CWebserviceErrorScope searchPart(m_results->work);
        CSearchStatusGuard guard(kSearchStatusField, "Accessing Webmethods .....");
        g_nLargestFetchCount = 0;

        SearchResults& results = *m_results;
        bool printOk = false;
        if (results.searchPrint)
        {
            results.print.clear();
            printOk = SearchPrintAds(m_search, results.print, *m_cancel, m_fetchers);
        }
        bool internetOk = false;
        if (results.internetAllowed && results.searchInternet && !*m_cancel)
        {
            results.internet.clear();
            internetOk = SearchInternetAds(m_search, results.internet, m_fetchers, results.internetQuery);
        }
        results.found = printOk || internetOk;
        // A half whose fetch failed hands nothing over: its list keeps what
        // it showed, beside the failure's message.
        results.searchPrint = results.searchPrint && printOk;
        results.searchInternet = results.searchInternet && internetOk;
        return 0;
    }

    void OnExit() override
    {
        auto results = m_results;
        auto cancel = m_cancel;
        Mailbox().Post([results, cancel] { DeliverResults(*results, *cancel); });
    }

private:
    CSearchAdsHelper m_search;
    SearchFetchers m_fetchers;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<SearchResults> m_results;
};

/// The worker of the current search; UI thread only.
struct CurrentRun
{
    CDBThread* thread = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel;
    uint64_t id = 0;
    bool stopping = false;
};

CurrentRun& Run()
{
    static CurrentRun run;
    return run;
}

/// Waits for the worker's thread and deletes it.
void ReapThread()
{
    CurrentRun& run = Run();
    if (!run.thread)
        return;
    run.thread->Wait(wxTHREAD_WAIT_BLOCK);
    delete run.thread;
    run.thread = nullptr;
    run.cancel.reset();
}

/// Waits until the worker's thread has ended; a box that a failing fetch
/// asks the UI thread to show is shown meanwhile, so the wait cannot hang.
/// With `userMayEnd` the wait is the UI thread's as a call's is: shown after
/// a moment, with Cancel; false when the user ended it, the thread still
/// running (it is reaped when its end reaches the mailbox).
bool WaitForThreadEnd(bool userMayEnd)
{
    CurrentRun& run = Run();
    std::unique_ptr<CLocalWorkWait> wait;
    if (userMayEnd)
        wait = std::make_unique<CLocalWorkWait>(
            std::string(wxString(_("Waiting for the search to stop...")).utf8_str().data()));
    while (run.thread && run.thread->IsRunning())
    {
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->ProcessPendingEvents();
        if (wait && !wait->GoOn())
            return false;
        wxMilliSleep(2);
    }
    ReapThread();
    return true;
}

void SetSearchKinds(bool print, bool internet)
{
    CSearchState::Instance().SearchingPrintAds = print;
    CSearchState::Instance().SearchingInternetAds = internet;
}

void DeliverResults(SearchResults& results, bool cancelled)
{
    const CWebserviceErrorScope searchPart(results.work);
    CurrentRun& run = Run();
    // The worker has posted its last step; its thread ends now.
    if (run.id == results.run && !run.stopping)
        ReapThread();

    const SearchRunTargets& targets = SearchTargets();
    const bool handOver = !cancelled && results.found;
    const bool internetRows = handOver && results.internetAllowed && results.searchInternet;
    if (handOver && results.listsKept)
    {
        if (!results.askedPrint && targets.clearPrintRows)
            targets.clearPrintRows();
        if (!results.askedInternet && targets.clearInternetRows)
            targets.clearInternetRows();
    }
    if (handOver)
    {
        if (results.searchPrint && targets.takePrintRows)
            targets.takePrintRows(std::move(results.print));
        if (internetRows)
        {
            // A refresh of the internet list repeats the query of the rows it shows.
            CSearchState::Instance().SetLastInternetSearch(results.internetQuery);
            if (targets.takeInternetRows)
                targets.takeInternetRows(std::move(results.internet));
        }
    }

    // The finished search's kinds end before the lists and the frame hear of it.
    SetSearchKinds(false, false);
    CSearchState::Instance().SetAllAdsSearch(false);

    if (handOver)
    {
        if (internetRows && targets.refillInternetList)
            targets.refillInternetList();
        if (targets.refillPrintList)
            targets.refillPrintList();
        if (targets.refillAllAdsList)
            targets.refillAllAdsList();
    }
    else if (targets.repaintLists)
    {
        targets.repaintLists();
    }
    if (targets.searchFinished)
        targets.searchFinished();
}

/// Sets the worker's cancel flag and waits for its end (see WaitForThreadEnd).
bool StopWorker(bool userMayEnd)
{
    CurrentRun& run = Run();
    bool ended = true;
    if (run.thread && !run.stopping)
    {
        run.cancel->store(true);
        run.stopping = true;
        ended = WaitForThreadEnd(userMayEnd);
        run.stopping = false;
    }
    ProcessSearchMailbox();
    return ended;
}
} // namespace

namespace
{
// The wiring belongs to the session that installed it.
const bool g_targetsReset = (RegisterSessionReset(ResetSearchTargets), true);
}

SearchRunTargets& SearchTargets()
{
    static SearchRunTargets targets;
    return targets;
}

void ResetSearchTargets()
{
    SearchTargets() = SearchRunTargets();
    // No worker outlives its session: its calls end by the flag, and the
    // program's end has cut them off already.
    StopWorker(false);
}

bool IsSearchRunning()
{
    const CurrentRun& run = Run();
    return run.thread && !run.stopping && run.thread->IsRunning();
}

bool PrepareSearchStart()
{
    CurrentRun& run = Run();
    if (run.stopping)
        return false;
    if (run.thread && run.thread->IsRunning())
        return false;
    // An ended worker whose results still wait is finished first, so that its
    // hand-over cannot land on the new search.
    if (run.thread)
        ReapThread();
    ProcessSearchMailbox();
    return true;
}

void StartSearch(const CSearchAdsHelper* given)
{
    // Refused before the criteria walk, whose flags the running search reads.
    if (!PrepareSearchStart())
        return;

    CSearchAdsHelper search;
    if (!given)
    {
        if (!search.BuildFromCriteria())
            return;
    }
    else
    {
        search = *given;
    }
    // Outside an All-Ads search the normal print search lists ads without a joint ad number.
    if (!CSearchState::Instance().IsCollectionAdsSearch())
        search.AddCriterion(kCritJointAdNumber, "NULL", -1, wxString());

    bool print = true;
    bool internet = true;
    if (search.m_internetOnly)
        print = false;
    else if (search.m_preprintsOnly)
        internet = false;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (CSearchState::Instance().IsAllAdsSearch())
        internet = true;
    else if (!search.m_internetOnly && !(prefs && prefs->Flag(CReadPrefs::PrefsIsSearchInternetAd)))
        internet = false;
    SetSearchKinds(print, internet);

    StartSearchWorker(search);
    CSearchState::Instance().SetCollectionAdsSearch(false);
}

void StartSearchWorker(const CSearchAdsHelper& search, bool emptyLists)
{
    const SearchRunTargets& targets = SearchTargets();
    if (emptyLists && targets.clearInternetRows)
        targets.clearInternetRows();
    if (emptyLists && targets.clearPrintRows)
        targets.clearPrintRows();
    if (emptyLists && targets.clearAllAdsList)
        targets.clearAllAdsList();

    CurrentRun& run = Run();
    ReapThread();
    const bool print = CSearchState::Instance().SearchingPrintAds;
    const bool internet = CSearchState::Instance().SearchingInternetAds;
    const CUser* user = CUser::Get();
    const bool internetAllowed = user && user->CanAccessInternetAds();

    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto* thread = new CDBThread(search, targets.fetchers, cancel, run.id + 1, print, internet, internetAllowed,
                                 !emptyLists);
    if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR)
    {
        // No worker will end this search: nothing runs and nothing is shown.
        delete thread;
        SetSearchKinds(false, false);
        CSearchState::Instance().SetAllAdsSearch(false);
        return;
    }
    run.thread = thread;
    run.cancel = std::move(cancel);
    ++run.id;
}

bool CancelSearch()
{
    return StopWorker(true);
}

void ProcessSearchMailbox()
{
    Mailbox().Drain();
}

void WaitForSearch()
{
    if (!Run().stopping)
        WaitForThreadEnd(false);
    ProcessSearchMailbox();
}
