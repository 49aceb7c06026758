#pragma once
// A test backend that sends every call on to the service over the network:
// a test derives from it and overrides only the calls it scripts, sending
// those on through Network() where it wants them to run.
#include "webservice/WsOperations.h"

#include <functional>
#include <string>

class NetworkBackend : public IWsBackend
{
public:
    int UserLogon(const char* url, const std::string& user, const std::string& password, int& id,
                  std::string& text) override
    {
        return Network([&] { return WsUserLogon(url, user, password, id, text); });
    }
    int IsOracleDSN(const char* url, bool& oracle) override
    {
        return Network([&] { return WsIsOracleDSN(url, oracle); });
    }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        return Network([&] { return WsExecuteSelect(url, sql, xml); });
    }
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
    {
        return Network([&] { return WsDoDatabaseWrite(url, sql, updated); });
    }
    int GetPreview(const char* url, const std::string& sql, std::string& xml) override
    {
        return Network([&] { return WsGetPreview(url, sql, xml); });
    }
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        return Network([&] { return WsExecuteProcedureRequest(url, call, outputs, report); });
    }

protected:
    /// Runs `call` with this backend taken out: its call goes over the network.
    static int Network(const std::function<int()>& call)
    {
        const auto self = IWsBackend::Replace(nullptr);
        const int rc = call();
        IWsBackend::Replace(self);
        return rc;
    }
};
