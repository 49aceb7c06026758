#pragma once
/// Opened by the code that settles or undoes a write whose answer is not
/// known (the read-back, the release of the caller's own row): its calls go
/// out even once the user ended the wait of the work, else a row that did go
/// in would stay. They are still watched: a Cancel of one ends it and every
/// later call of the scope at once. Scopes opened within one are a part of it.
class CWsSettlingCalls
{
public:
    CWsSettlingCalls();
    ~CWsSettlingCalls();
    CWsSettlingCalls(const CWsSettlingCalls&) = delete;
    CWsSettlingCalls& operator=(const CWsSettlingCalls&) = delete;

    /// Whether the user ended the wait of one of the scope's calls: what it
    /// was to settle may be left as it was.
    bool Cancelled() const;
    /// Whether the user ended the wait of the work the calling thread does
    /// (its later calls outside a scope fail at once).
    static bool WorkCancelled();
    /// Whether the calling thread is within a scope none of whose calls was
    /// cancelled: its other waits on a server (an FTP rename) go out as its
    /// calls do.
    static bool ThreadSettles();
};
