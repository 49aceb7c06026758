#pragma once
/// The operation wrappers: one self-contained SOAP call each. Texts crossing
/// this interface are 8-bit byte strings (UTF-8 for SQL and free text).
/// Results: 0 on success, otherwise the transport's error code (exceptions
/// noted per wrapper). Wrappers never log and never show anything.
#include <memory>
#include <string>

int WsUserLogon(const char* url, const std::string& user, const std::string& password,
                int& retCode, std::string& userOut);
int WsIsOracleDSN(const char* url, bool& isOracle);
int WsExecuteSelect(const char* url, const std::string& sql, std::string& xml);
int WsDoDatabaseWrite(const char* url, const std::string& sql, bool& updated);
int WsGetPreview(const char* url, const std::string& sql, std::string& xml);

/// Test seam: while a backend is installed the wrappers hand their calls to
/// it instead of the network. Unit tests of the database layers use it.
class IWsBackend
{
public:
    virtual ~IWsBackend() = default;
    virtual int UserLogon(const char* url, const std::string& user, const std::string& password,
                          int& retCode, std::string& userOut) = 0;
    virtual int IsOracleDSN(const char* url, bool& isOracle) = 0;
    virtual int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) = 0;
    virtual int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) = 0;
    virtual int GetPreview(const char* url, const std::string& sql, std::string& xml) = 0;
};

/// Installs `backend` (null: the network again); returns the previous one.
std::shared_ptr<IWsBackend> SetWsBackend(std::shared_ptr<IWsBackend> backend);
/// The installed backend, or null.
std::shared_ptr<IWsBackend> GetWsBackend();
