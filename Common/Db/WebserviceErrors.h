#pragma once
/// How failed calls to the service reach the user: one box per failure,
/// and one per piece of work while the service is gone.

/// The one failure box of the database layer. Safe on any thread: it only
/// goes through the prompt seam. One failure gives one box: while such a box
/// is open (on any thread), and after the first box of a CWebserviceErrorScope,
/// further failures are only logged.
void ShowWebserviceError();

/// One piece of work (loading a page, a preview) whose failed calls are
/// reported with one box: when the service is gone every call of it fails.
/// Scopes belong to the thread that makes them and may nest (the outermost counts).
class CWebserviceErrorScope
{
public:
    CWebserviceErrorScope();
    ~CWebserviceErrorScope();
    CWebserviceErrorScope(const CWebserviceErrorScope&) = delete;
    CWebserviceErrorScope& operator=(const CWebserviceErrorScope&) = delete;
};
