#include "src/layoutapps/CComThread.h"

#include "Common/Base/Prompt.h"
#include "Common/Log/CLogWriter.h"
#include "platform/PluginConnector.h"
#include "src/layoutapps/CKVComServer.h"
#include "src/layoutapps/CallbackHandlers.h"

#include <wx/intl.h>

namespace
{
/// Without the server nothing a plug-in reports arrives: the user hears of
/// it once, on the UI thread, when the thread gives up.
void TellNothingReportsBack(const wxString& why)
{
    PostCallbackNotice([why] {
        const wxString text = _("The layout applications cannot report back to this program: status changes, "
                                "comments, component imports and e-proof mails sent from their plug-ins will not "
                                "arrive.");
        ShowMessage(why.empty() ? text + " " + _("The log says why.") : text + " " + wxString::Format(_("Cause: %s."), why),
                    _("Com Error"), wxOK | wxICON_EXCLAMATION);
    });
}
}  // namespace

CComThread::CComThread(wxMutex& mutex, wxCondition& condition)
    : wxThread(wxTHREAD_JOINABLE), m_mutex(mutex), m_condition(condition)
{
}

CComThread::~CComThread()
{
    // The thread has been joined (or never ran): the host and the factory
    // are no longer in use.
    m_host.Revoke(m_cookie);
    if (ClassFactory* factory = m_factory.exchange(nullptr))
        factory->Release();
}

wxThread::ExitCode CComThread::Entry()
{
    try
    {
        RunServer();
    }
    catch (...)
    {
    }
    return nullptr;
}

void CComThread::RunServer()
{
    if (!RegisterTypeLibrary())
    {
        KVLOG("Callback server not started: type library not registered", "");
        return TellNothingReportsBack(wxString());
    }
    auto* factory = new ClassFactory;
    factory->AddRef();
    m_factory = factory;
    uint32_t cookie = 0;
    if (!m_host.RegisterClassObject(CLSID_KVComServer, factory, IID_IKVComServer, DispatchComCall, cookie))
    {
        // No private folder, a server of this user already answering there,
        // or a socket that could not be made.
        KVLOG("Callback server not started", m_host.Refusal());
        return TellNothingReportsBack(m_host.Refusal());
    }
    m_cookie = cookie;
    m_serving = true;
    m_host.RunLoop();
    m_serving = false;
    // Nobody is served once the loop has ended.
    m_host.Revoke(cookie);
    m_cookie = 0;

    wxMutexLocker lock(m_mutex);
    m_condition.Broadcast();
    while (!m_released)
        m_condition.Wait();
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
    m_host.Quit();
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
