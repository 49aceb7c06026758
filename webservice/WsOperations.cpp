// Backend seam of the operation wrappers. The network half of each wrapper
// arrives with the generated message code.
#include "webservice/WsOperations.h"

#include <mutex>

namespace
{
std::mutex g_lock;
std::shared_ptr<IWsBackend> g_backend;
// Until the SOAP transport is linked in, a call without a backend fails the
// way an unreachable service does.
constexpr int kNotConnected = 28;  // SOAP_TCP_ERROR
}

std::shared_ptr<IWsBackend> SetWsBackend(std::shared_ptr<IWsBackend> backend)
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::swap(g_backend, backend);
    return backend;
}

std::shared_ptr<IWsBackend> GetWsBackend()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_backend;
}

int WsUserLogon(const char* url, const std::string& user, const std::string& password, int& retCode,
                std::string& userOut)
{
    if (auto b = GetWsBackend())
        return b->UserLogon(url, user, password, retCode, userOut);
    retCode = kNotConnected;
    return -2;
}

int WsIsOracleDSN(const char* url, bool& isOracle)
{
    if (auto b = GetWsBackend())
        return b->IsOracleDSN(url, isOracle);
    return kNotConnected;
}

int WsExecuteSelect(const char* url, const std::string& sql, std::string& xml)
{
    if (auto b = GetWsBackend())
        return b->ExecuteSelect(url, sql, xml);
    return kNotConnected;
}

int WsDoDatabaseWrite(const char* url, const std::string& sql, bool& updated)
{
    if (auto b = GetWsBackend())
        return b->DoDatabaseWrite(url, sql, updated);
    return kNotConnected;
}

int WsGetPreview(const char* url, const std::string& sql, std::string& xml)
{
    if (auto b = GetWsBackend())
        return b->GetPreview(url, sql, xml);
    return kNotConnected;
}
