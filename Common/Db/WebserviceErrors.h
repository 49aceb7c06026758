#pragma once
/// How failed calls to the service reach the user: one box per failure,
/// and one per piece of work while the service is gone.
#include <atomic>
#include <memory>

/// The one failure box of the database layer. Safe on any thread: it only
/// goes through the prompt seam. One failure gives one box: while such a box
/// is open (on any thread), and after the first box of a CWebserviceErrorScope,
/// further failures are only logged.
void ShowWebserviceError();

/// One piece of work whose parts run on more than one thread: a row click
/// loads the detail page on the UI thread and the preview on a worker. Its
/// parts share one box. Copies name the same piece of work.
class CWebserviceWork
{
public:
    CWebserviceWork();

private:
    friend class CWebserviceErrorScope;
    std::shared_ptr<std::atomic<bool>> m_reported;
};

/// One piece of work (loading a page, a preview) whose failed calls are
/// reported with one box: when the service is gone every call of it fails.
/// Scopes belong to the thread that makes them and may nest (the outermost counts).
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
