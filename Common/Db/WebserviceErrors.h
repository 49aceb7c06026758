#pragma once
/// How failed calls to the service reach the user: one box per failure,
/// and one per piece of work while the service is gone.
#include <wx/defs.h>
#include <wx/string.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

/// The one failure box of the database layer. Safe on any thread: it only
/// goes through the prompt seam. One failure gives one box: while such a box
/// is open (on any thread), and after the first box of a CWebserviceErrorScope,
/// further failures are only logged.
void ShowWebserviceError();

/// Names in the main log why the calling thread's last call failed (HTTP
/// status, certificate, connection, time-out, cancel), when it did.
void LogWebserviceFailure();

/// How many failure boxes were shown so far. A reading of the service's
/// state that finds it gone tells of the outage only when none was shown
/// since the service was last found reachable: the user knows already.
unsigned WebserviceErrorBoxesShown();

/// How many failed calls were told so far on this thread (by a box, or logged as told
/// already): a piece of work that saw this grow met a failure.
unsigned WebserviceFailuresTold();

/// A road's own box that told the failure of the piece of work it is in
/// (a write whose answer was lost is not known): the road's words after it
/// (ShowDatabaseFailure) stay quiet, as after the failure box.
void CountAsFailureBox();

/// The box of a road telling that a write's outcome is not known, counted
/// as its failure box (CountAsFailureBox). Within a piece of work enclosing
/// the road's that had its box already (an outage told), only the log gets it.
void ShowOutcomeNotKnown(const wxString& message);

/// Reads whose failure the road handles itself (the state before a write,
/// a best-effort check): while this lives on its thread, their failure box
/// is not shown, only logged. Writes need none: RunWrite is quiet.
class CQuietReads
{
public:
    CQuietReads();
    ~CQuietReads();
    CQuietReads(const CQuietReads&) = delete;
    CQuietReads& operator=(const CQuietReads&) = delete;
    /// Whether a read failed while this lived, its box held back.
    bool Failed() const;

private:
    bool m_outerHeld;
};

/// A road's own word that its database work failed ("Unable to Update Status
/// in Database"), shown through the prompt seam unless the failure box
/// already told of it: when the piece of work this thread is in had its box
/// (the service failed), a second box would tell the same failure again.
/// A write the service refused without failing is still told. Returns what
/// the box returned, wxOK when none was shown.
int ShowDatabaseFailure(const wxString& message, const wxString& caption = "Message", long style = wxOK | wxCENTRE);

/// One piece of work whose parts run on more than one thread: a row click
/// loads the detail page on the UI thread and the preview on a worker. Its
/// parts share one box. Copies name the same piece of work.
class CWebserviceWork
{
public:
    CWebserviceWork();
    /// The piece of work this thread is in (its innermost scope), for a
    /// worker it starts to be a part of; a piece of its own outside any.
    static CWebserviceWork OfThisThread();

private:
    explicit CWebserviceWork(std::shared_ptr<std::atomic<bool>> reported) : m_reported(std::move(reported)) {}
    friend class CWebserviceErrorScope;
    std::shared_ptr<std::atomic<bool>> m_reported;
};

/// One piece of work (an event the user caused, loading a page, a preview)
/// whose failed calls are reported with one box: when the service is gone
/// every call of it fails. Scopes belong to the thread that makes them and
/// nest: a piece of work done within another is part of it, so one box
/// counts for both (the outer piece's remaining calls, and the inner
/// piece's parts on other threads, stay quiet).
class CWebserviceErrorScope
{
public:
    /// A piece of work of its own.
    CWebserviceErrorScope();
    /// This thread's part of `work`: no box when another part showed one.
    explicit CWebserviceErrorScope(const CWebserviceWork& work);
    ~CWebserviceErrorScope();
    CWebserviceErrorScope(const CWebserviceErrorScope&) = delete;
    CWebserviceErrorScope& operator=(const CWebserviceErrorScope&) = delete;
};

/// A piece of work that tells its failures itself, once, when it is over
/// (the program's start-up: what it could not load is named in one box).
/// While it lives on its thread, a failed call shows no box: it is logged
/// and counted, and a road's own word after it stays quiet as after a box.
class CWebserviceFailuresDeferred
{
public:
    CWebserviceFailuresDeferred();
    ~CWebserviceFailuresDeferred();
    CWebserviceFailuresDeferred(const CWebserviceFailuresDeferred&) = delete;
    CWebserviceFailuresDeferred& operator=(const CWebserviceFailuresDeferred&) = delete;

    /// The piece's one box: the failure box's text followed by `detail`;
    /// counts as a failure box shown.
    void ShowBox(const wxString& detail);

private:
    unsigned m_outerFailures;
    bool m_outerDeferring;
};

/// How many failed calls the CWebserviceFailuresDeferred this thread is in
/// has had so far; 0 outside one.
unsigned DeferredWebserviceFailures();

/// Work done while this object lives on its thread (what the user does in
/// a modal dialog) is not a part of the pieces of work around it: their box
/// does not silence it. When it ends, a box shown within counts for them;
/// without one, what they do next answers the dialog and is work of its
/// own. The failure box's own dialog is neither. Work within it shows its
/// own boxes though the pieces around it defer theirs.
class CWebserviceErrorBoundary
{
public:
    CWebserviceErrorBoundary();
    ~CWebserviceErrorBoundary();
    CWebserviceErrorBoundary(const CWebserviceErrorBoundary&) = delete;
    CWebserviceErrorBoundary& operator=(const CWebserviceErrorBoundary&) = delete;

private:
    std::vector<std::shared_ptr<std::atomic<bool>>> m_outer;
    bool m_outerShown;
    bool m_failureBox;
    bool m_outerDeferring;
};
