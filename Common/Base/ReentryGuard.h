#pragma once
/// Keeps a handler that may show a modal box from running again inside that
/// box: a modal box runs its own event loop, in which idle time and timers
/// go on, so an idle or timer handler would otherwise call itself again and
/// again while the user has not yet pressed OK.
///
///     static bool busy = false;
///     CReentryGuard guard(busy);
///     if (!guard.Entered())
///         return;  // the same handler waits further up the stack
class CReentryGuard
{
public:
    explicit CReentryGuard(bool& busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~CReentryGuard()
    {
        if (m_entered)
            m_busy = false;
    }
    CReentryGuard(const CReentryGuard&) = delete;
    CReentryGuard& operator=(const CReentryGuard&) = delete;

    /// False when the handler already runs further up the stack.
    bool Entered() const { return m_entered; }

private:
    bool& m_busy;
    bool m_entered;
};
