#pragma once
/// The thread that hosts the program's callback server for the layout
/// applications' plug-ins (CKVComServer). It registers the server's class,
/// serves the plug-ins' calls one at a time until told to stop, then signals
/// the application's condition and waits on it until the application
/// releases it; the application joins it before deleting it, so the object
/// never goes while its thread runs.
#include "platform/ComClassHost.h"

#include <wx/thread.h>

#include <atomic>
#include <cstdint>

class ClassFactory;

class CComThread : public wxThread
{
public:
    CComThread(wxMutex& mutex, wxCondition& condition);
    ~CComThread() override;

    /// Creates and runs the thread; only a thread started here is joined.
    wxThreadError Start();
    /// Ends the loop, releases the thread from its wait on the condition and
    /// joins it, once, however far it got by itself. Safe to call more than
    /// once; nothing for a thread that was never started.
    void StopAndJoin();
    /// Whether StopAndJoin has joined the thread.
    bool IsJoined() const { return m_waited; }

    /// Non-zero while the class is registered.
    uint32_t GetRegistrationCookie() const { return m_cookie; }
    /// Null until the thread made it.
    ClassFactory* GetClassFactory() const { return m_factory; }
    /// Whether the plug-ins can reach the server: set once its class is
    /// registered, before the first call is served.
    bool IsServing() const { return m_serving; }

    /// What the server grants its peers (deadlines, connections); set
    /// before Start.
    void SetLimits(const CComClassHost::Limits& limits) { m_host.SetLimits(limits); }

protected:
    ExitCode Entry() override;
    /// Registration, the serving loop, then the hand-shake with the
    /// application. A failed registration ends it at once and quietly.
    void RunServer();
    /// Registers the server's type library ("Kestrovan.tlb"). No marshalling
    /// needs one here, so there is nothing to do; tests make it fail.
    virtual bool RegisterTypeLibrary() { return true; }

private:
    // Start is the only way in: a thread made or run otherwise is never
    // joined by StopAndJoin.
    using wxThread::Create;
    using wxThread::Run;

    wxMutex& m_mutex;
    wxCondition& m_condition;
    CComClassHost m_host;
    std::atomic<uint32_t> m_cookie{0};
    std::atomic<ClassFactory*> m_factory{nullptr};
    std::atomic<bool> m_serving{false};
    bool m_released = false;  // under m_mutex
    bool m_started = false;
    std::atomic<bool> m_joined{false};
    bool m_waited = false;
};
