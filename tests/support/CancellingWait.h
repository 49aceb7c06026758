#pragma once
// A thread's wait on the service that the user ends once it has waited
// `after`: what the UI thread's wait window does when Cancel is pressed.
#include "webservice/CWsCallContext.h"

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <utility>

class CancellingWait : public IWsCallWait
{
public:
    explicit CancellingWait(std::chrono::milliseconds after) : m_after(after) {}
    bool MayCall() override { return !m_cancelled; }
    bool Waiting(std::chrono::milliseconds waited) override
    {
        ++asked;
        if (waited < m_after)
            return true;
        m_cancelled = true;
        return false;
    }
    void WaitOver() override { ++over; }

    int asked = 0;
    int over = 0;

private:
    std::chrono::milliseconds m_after;
    bool m_cancelled = false;
};

// The user's Cancel during the thread's `n`th call, once that call reached
// the service: it lands, and every later call of the work is refused unless
// it settles a write (CWsSettlingCalls).
class CancelledDuringCall : public IWsCallWait
{
public:
    explicit CancelledDuringCall(int n) : m_n(n) {}
    bool MayCall() override { return m_begun++ < m_n; }
    bool Waiting(std::chrono::milliseconds) override { return true; }
    void WaitOver() override {}

private:
    int m_n;
    int m_begun = 0;
};

// The UI thread's wait once the user pressed Cancel in the wait of some
// call, which that call alone was told (Press, from a fake service): no later
// call of the work goes out, and a wait asked later goes on as the window does.
class CancelPressedWait : public IWsCallWait
{
public:
    void Press() { m_pressed = true; }
    bool MayCall() override { return !m_pressed; }
    bool Waiting(std::chrono::milliseconds) override { return true; }
    void WaitOver() override {}

private:
    bool m_pressed = false;
};

// The user's Cancel in the wait of the first local work (a copy, a scan)
// whose wait says `words`: a file's name, "Copying /" for a local file's copy.
class CancelAtWaitSaying : public IWsCallWait
{
public:
    explicit CancelAtWaitSaying(wxString words) : m_words(std::move(words)) {}
    bool MayCall() override { return !m_cancelled; }
    bool Waiting(std::chrono::milliseconds) override
    {
        m_cancelled = m_cancelled || wxString::FromUTF8(CWaitSubject::Current().c_str()).Contains(m_words);
        return !m_cancelled;
    }
    void WaitOver() override {}

private:
    wxString m_words;
    bool m_cancelled = false;
};

// The user's one Cancel, in the first wait asked once `now` holds (the
// server received a command, say): tied to where the work is, not to how
// long it took, which a loaded machine stretches past any bound. Later waits
// (of what gives back what the work took) go on, as the wait window's do.
class CancelWhen : public IWsCallWait
{
public:
    explicit CancelWhen(std::function<bool()> now) : m_now(std::move(now)) {}
    bool MayCall() override { return !cancelled; }
    bool Waiting(std::chrono::milliseconds) override
    {
        if (cancelled || !m_now())
            return true;
        cancelled = true;
        return false;
    }
    void WaitOver() override {}

    bool cancelled = false;

private:
    std::function<bool()> m_now;
};

/// Installs a wait for the calling thread while it lives.
class ScopedCallWait
{
public:
    explicit ScopedCallWait(IWsCallWait* wait) : m_previous(ReplaceThreadCallWait(wait)) {}
    ~ScopedCallWait() { ReplaceThreadCallWait(m_previous); }
    ScopedCallWait(const ScopedCallWait&) = delete;
    ScopedCallWait& operator=(const ScopedCallWait&) = delete;

private:
    IWsCallWait* m_previous;
};
