#include "tests/support/FakeWsBackend.h"
#include <deque>
#include <mutex>

std::vector<std::string> FakeWsBackend::Sent() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sent;
}

std::vector<std::string> FakeWsBackend::Urls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_urls;
}

void FakeWsBackend::ClearSent()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.clear();
    m_urls.clear();
}

int FakeWsBackend::ExecuteSelect(const char* url, const std::string& sql, std::string& xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.push_back(sql);
    m_urls.push_back(url ? url : "");
    const auto it = m_selects.find(sql);
    if (it == m_selects.end())
        return m_unknownStatus;
    if (it->second.status == 0)
        xml = it->second.xml;
    return it->second.status;
}

int FakeWsBackend::DoDatabaseWrite(const char* url, const std::string& sql, bool& updated)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.push_back(sql);
    m_urls.push_back(url ? url : "");
    const auto it = m_writes.find(sql);
    if (it == m_writes.end())
        return m_unknownStatus;
    if (it->second.status == 0)
        updated = it->second.updated;
    return it->second.status;
}

void FakeWsBackend::AnswerProcedure(const std::string& name, int status, int isError, std::vector<std::string> outputs,
                                    const std::string& errorDescription)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_procedures[name] = {status, isError, std::move(outputs), errorDescription};
}

std::vector<CProcedureCall> FakeWsBackend::Procedures() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_procedureCalls;
}

int FakeWsBackend::ExecuteProcedureRequest(const char*, const CProcedureCall& call, CProcOutputList& outputs,
                                           CWsErrorReport* report)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_procedureCalls.push_back(call);
    const auto it = m_procedures.find(call.procedureName);
    if (it == m_procedures.end())
        return m_unknownStatus;
    const Procedure& answer = it->second;
    if (answer.status != 0)
        return answer.status;
    if (report)
    {
        report->isError = answer.isError;
        report->errorDescription = answer.errorDescription;
    }
    if (answer.isError == 1)
        return 0;
    outputs.items.clear();
    for (size_t i = 0; i < answer.outputs.size(); ++i)
        outputs.items.push_back({"P" + std::to_string(i + 1), answer.outputs[i]});
    return 0;
}

int FakeWsBackend::HandleRestartAd(const char*, const CRestartAdCall& call, int& ret, CWsErrorReport* report)
{
    lastRestart = call;
    if (restartStatus != 0)
        return restartStatus;
    ret = restartRet;
    if (report)
        *report = restartReport;
    return 0;
}

int FakeWsBackend::RevertStatus(const char*, const CRevertStatusCall& call, CRevertStatusResult& result,
                                CWsErrorReport* report)
{
    lastRevert = call;
    if (revertStatus != 0)
        return revertStatus;
    result = revertResult;
    if (report)
        *report = revertReport;
    return 0;
}

int FakeWsBackend::DoCompPreflight(const char*, const CCompPreflightCall& call, CCompPreflightResult& result,
                                   CWsErrorReport*)
{
    lastPreflight = call;
    if (preflightStatus != 0)
        return preflightStatus;
    result = preflightResult;
    return 0;
}

std::string ResultXml(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows)
{
    std::string xml = "<Response>";
    for (const auto& row : rows)
    {
        xml += "<Table>";
        for (const auto& [name, value] : row)
            xml += "<" + name + ">" + value + "</" + name + ">";
        xml += "</Table>";
    }
    return xml + "</Response>";
}

char* RecordText(const std::string& text)
{
    static std::mutex lock;
    static std::deque<std::string> kept;
    std::lock_guard<std::mutex> guard(lock);
    return kept.emplace_back(text).data();
}
