#pragma once
/// The thread that hosts the program's callback server for the layout
/// applications. It runs until told to stop, then waits on the application's
/// condition until the application releases it; the application joins it
/// before deleting it, so the object never goes while its thread runs.
#include <wx/thread.h>

#include <atomic>

class CComThread : public wxThread
{
public:
    CComThread(wxMutex& mutex, wxCondition& condition);

    /// Creates and runs the thread; only a thread started here is joined.
    wxThreadError Start();
    /// Ends the loop, releases the thread from its wait on the condition and
    /// joins it, once, however far it got by itself. Safe to call more than
    /// once; nothing for a thread that was never started.
    void StopAndJoin();
    /// Whether StopAndJoin has joined the thread.
    bool IsJoined() const { return m_waited; }

protected:
    ExitCode Entry() override;

private:
    wxMutex& m_mutex;
    wxCondition& m_condition;
    wxMutex m_loopLock;
    wxCondition m_loopWake;
    bool m_stopRequested = false;  // under m_loopLock
    bool m_released = false;       // under m_mutex
    bool m_started = false;
    std::atomic<bool> m_joined{false};
    bool m_waited = false;
};
