#pragma once
// A web service for the benchmarks that answers every select with one canned
// document and refuses everything else.
#include "webservice/WsOperations.h"

#include <string>

class CannedService : public IWsBackend
{
public:
    explicit CannedService(const std::string& answer) : m_answer(answer) {}
    int UserLogon(const char*, const std::string&, const std::string&, int&, std::string&) override { return 28; }
    int IsOracleDSN(const char*, bool&) override { return 28; }
    int ExecuteSelect(const char*, const std::string&, std::string& xml) override
    {
        xml = m_answer;
        return 0;
    }
    int DoDatabaseWrite(const char*, const std::string&, bool&) override { return 28; }
    int GetPreview(const char*, const std::string&, std::string&) override { return 28; }

private:
    const std::string& m_answer;
};
