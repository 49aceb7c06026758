#include "src/layoutapps/CKVComServer.h"

#include "Common/Log/CLogWriter.h"
#include "Common/Text/CodePage.h"
#include "src/dblayer/AdLocks.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/layoutapps/PluginRequests.h"

#include <wx/string.h>

#include <memory>

std::atomic<long> g_comServerCount{0};

namespace
{
/// A report about an ad names it by number: one whose Order is no ad number
/// could only be dropped later, so the plug-in hears now that it was not taken.
bool NamesItsAd(const ARequest& message)
{
    std::string order;
    if (const auto* status = dynamic_cast<const CChangeStatusRequest*>(&message))
        order = status->m_order;
    else if (const auto* closed = dynamic_cast<const CQxpIndnDocQuitRequest*>(&message))
        order = closed->m_order;
    else
        return true;
    const wxString number = FromSystemCodePage(order);
    if (IsAdNumberForm(number))
        return true;
    KVLOG("Plug-in report refused: Order is not an ad number", number);
    return false;
}

/// Methods 4 to 7: the result says whether the message was read; only a
/// read message is handed on. One the UI thread has no room for is not
/// taken, and the plug-in is told the server is busy.
template <class T, class... Args>
HRESULT ReadAndHandOn(const char* xml, int32_t* result, bool answerRead, Args... args)
{
    if (!result)
        return E_POINTER;
    auto message = std::make_unique<T>(args...);
    const bool read = message->FromXml(xml ? xml : "") && NamesItsAd(*message);
    if (read && !PostToCallbackHandler(std::move(message)))
    {
        *result = 0;
        return RPC_E_SERVERCALL_RETRYLATER;
    }
    if (!read)
        KVLOG("Plug-in message not readable or naming no ad, dropped:", RequestTypeName(message->GetType()));
    *result = answerRead ? (read ? 1 : 0) : 1;
    return S_OK;
}
}  // namespace

// ---- CKVComServer ------------------------------------------------------------------------

CKVComServer::CKVComServer() : TComObject(IID_IKVComServer)
{
    ++g_comServerCount;
}

CKVComServer::~CKVComServer()
{
    --g_comServerCount;
}

HRESULT CKVComServer::Ping(const char*, int32_t* result)
{
    if (!result)
        return E_POINTER;
    *result = 1;
    return S_OK;
}

HRESULT CKVComServer::AddComment(const char* xml, int32_t* result)
{
    return ReadAndHandOn<CChangeStatusRequest>(xml, result, true, ADDCOMMENT_REQUEST);
}

HRESULT CKVComServer::ChangeStatus(const char* xml, int32_t* result)
{
    return ReadAndHandOn<CChangeStatusRequest>(xml, result, true, CHANGESTATUS_REQUEST);
}

HRESULT CKVComServer::ApplicationQuit(const char* xml, int32_t* result)
{
    return ReadAndHandOn<CQxpIndnQuitRequest>(xml, result, true);
}

HRESULT CKVComServer::DocumentQuit(const char* xml, int32_t* result)
{
    return ReadAndHandOn<CQxpIndnDocQuitRequest>(xml, result, true);
}

HRESULT CKVComServer::ImportComponent(const char* xml, int32_t* result)
{
    return ReadAndHandOn<CImportRequest>(xml, result, false);
}

HRESULT CKVComServer::EproofMail(const char* xml, int32_t* result)
{
    return ReadAndHandOn<CMailRequest>(xml, result, false);
}

// ---- ClassFactory ------------------------------------------------------------------------


HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* server = new CKVComServer;
    server->AddRef();
    const HRESULT hr = server->QueryInterface(riid, object);
    // Our own reference goes; the caller's, when it got one, keeps the object.
    server->Release();
    return hr;
}

HRESULT ClassFactory::LockServer(BOOL lock)
{
    if (lock)
        ++g_comServerCount;
    else
        --g_comServerCount;
    return S_OK;
}

// ---- Calls arriving on the wire ----------------------------------------------------------

HRESULT DispatchComCall(IUnknown& object, int32_t kind, const std::string& xml, int32_t& result)
{
    IKVComServer* server = nullptr;
    if (FAILED(object.QueryInterface(IID_IKVComServer, reinterpret_cast<void**>(&server))) || !server)
        return E_NOINTERFACE;
    // The text ends at its first NUL, as a narrow string parameter does.
    const char* text = xml.c_str();
    HRESULT hr = E_NOTIMPL;
    result = 0;
    switch (kind)
    {
    case kPingCall:
        hr = server->Ping(text, &result);
        break;
    case ADDCOMMENT_REQUEST:
        hr = server->AddComment(text, &result);
        break;
    case CHANGESTATUS_REQUEST:
        hr = server->ChangeStatus(text, &result);
        break;
    case QXPINDNQUIT_REQUEST:
        hr = server->ApplicationQuit(text, &result);
        break;
    case QXPINDNDOCQUIT_REQUEST:
        hr = server->DocumentQuit(text, &result);
        break;
    case IMPORTCOMPONENT_REQUEST:
        hr = server->ImportComponent(text, &result);
        break;
    case EPROOFMAIL_REQUEST:
        hr = server->EproofMail(text, &result);
        break;
    default:
        break;
    }
    server->Release();
    return hr;
}
