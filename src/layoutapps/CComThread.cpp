#include "src/layoutapps/CComThread.h"

CComThread::CComThread(wxMutex& mutex, wxCondition& condition)
    : wxThread(wxTHREAD_JOINABLE), m_mutex(mutex), m_condition(condition), m_loopWake(m_loopLock)
{
}

wxThread::ExitCode CComThread::Entry()
{
    {
        wxMutexLocker lock(m_loopLock);
        while (!m_stopRequested)
            m_loopWake.Wait();
    }
    // The loop has ended: wait for the application's release, as the
    // application expects before it lets the thread go.
    wxMutexLocker lock(m_mutex);
    while (!m_released)
        m_condition.Wait();
    return nullptr;
}

wxThreadError CComThread::Start()
{
    wxThreadError error = Create();
    if (error == wxTHREAD_NO_ERROR)
        error = Run();
    m_started = error == wxTHREAD_NO_ERROR;
    return error;
}

void CComThread::StopAndJoin()
{
    if (!m_started || m_joined.exchange(true))
        return;
    {
        wxMutexLocker lock(m_loopLock);
        m_stopRequested = true;
        m_loopWake.Signal();
    }
    {
        wxMutexLocker lock(m_mutex);
        m_released = true;
        m_condition.Broadcast();
    }
    // Always: a thread that has just left Entry is neither running nor
    // alive, yet wx still touches this object until it is joined.
    Wait();
    m_waited = true;
}
