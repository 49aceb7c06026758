#pragma once
/// The program's callback server: the object each plug-in creates to report
/// back (status changes, comments, quits, component imports, e-proof mails),
/// and its class factory. Every method answers from the message alone, on
/// the server's thread; what the message asks for is handed to the UI
/// thread (CallbackHandlers.h), or refused as "busy" while too many wait
/// and once the program quits.
#include "platform/ComTypes.h"

#include <atomic>
#include <cstdint>
#include <string>

/// {4D65AA2F-6C65-4642-B594-BBB6E701908D}
constexpr CLSID CLSID_KVComServer = {0x4D65AA2F, 0x6C65, 0x4642, {0xB5, 0x94, 0xBB, 0xB6, 0xE7, 0x01, 0x90, 0x8D}};
/// {0BD04290-CB18-4BD9-99FC-8FDBFDFE4A5A}
constexpr IID IID_IKVComServer = {0x0BD04290, 0xCB18, 0x4BD9, {0x99, 0xFC, 0x8F, 0xDB, 0xFD, 0xFE, 0x4A, 0x5A}};

/// The seven methods in their slot order; each takes the XML text and
/// returns S_OK with its result in `result`.
struct IKVComServer : IUnknown
{
    virtual HRESULT Ping(const char* xml, int32_t* result) = 0;
    virtual HRESULT AddComment(const char* xml, int32_t* result) = 0;
    virtual HRESULT ChangeStatus(const char* xml, int32_t* result) = 0;
    virtual HRESULT ApplicationQuit(const char* xml, int32_t* result) = 0;
    virtual HRESULT DocumentQuit(const char* xml, int32_t* result) = 0;
    virtual HRESULT ImportComponent(const char* xml, int32_t* result) = 0;
    virtual HRESULT EproofMail(const char* xml, int32_t* result) = 0;
};

/// Server locks and live server objects; nothing decides by it.
extern std::atomic<long> g_comServerCount;

/// IUnknown of an object with one interface of its own: counted
/// references, deleted at the last Release.
template <class Interface>
class TComObject : public Interface
{
public:
    explicit TComObject(const IID& own) : m_own(own) {}
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, m_own))
            return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ~TComObject() override = default;

private:
    IID m_own;
    ULONG m_refs = 0;
};

class CKVComServer : public TComObject<IKVComServer>
{
public:
    CKVComServer();

    /// Result 1, whatever the text.
    HRESULT Ping(const char* xml, int32_t* result) override;
    /// Result 1 when the text was read as the message (then handed on),
    /// else 0 and nothing happens. These four and the two below answer
    /// RPC_E_SERVERCALL_RETRYLATER with result 0 while too many reports wait
    /// for the UI thread (kMaxWaitingReports), and from the program's close
    /// on: the report was not taken, and the plug-in may send it again.
    HRESULT AddComment(const char* xml, int32_t* result) override;
    HRESULT ChangeStatus(const char* xml, int32_t* result) override;
    HRESULT ApplicationQuit(const char* xml, int32_t* result) override;
    HRESULT DocumentQuit(const char* xml, int32_t* result) override;
    /// Result 1 always, as the plug-ins expect; a message that could not be
    /// read is not handed on, so no import or mail starts from half a message.
    HRESULT ImportComponent(const char* xml, int32_t* result) override;
    HRESULT EproofMail(const char* xml, int32_t* result) override;

protected:
    ~CKVComServer() override;
};

class ClassFactory : public TComObject<IClassFactory>
{
public:
    ClassFactory() : TComObject(IID_IClassFactory) {}
    /// A fresh server object per call; no aggregation.
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT LockServer(BOOL lock) override;
};

/// The kinds of the frames that call the methods: 0 Ping, then each
/// method's message kind (5, 4, 8, 9, 12, 14).
constexpr int32_t kPingCall = 0;
/// Calls the method `kind` names on `object` (asked for IKVComServer);
/// E_NOTIMPL for any other kind. The host's dispatch for this class.
HRESULT DispatchComCall(IUnknown& object, int32_t kind, const std::string& xml, int32_t& result);
