#pragma once
// An in-process stand-in for the web service: canned answers by SQL text,
// every request recorded in order. The ad-lock table behaves as the table
// does (the server's clock, the insert while the ad is free, the read-back,
// the deletes and marks that name a lock), unless a statement is answered.
#include "webservice/WsOperations.h"
#include "soapH.h"
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FakeWsBackend : public IWsBackend
{
public:
    /// The answer to one select (status 0) or its failure status.
    void Answer(const std::string& sql, const std::string& xml) { m_selects[sql] = {0, xml}; }
    /// Answers a select neither named nor prefixed (a read whose answer
    /// follows what the test's fakes hold): true with `xml` when it does.
    std::function<bool(const std::string& sql, std::string& xml)> answerBy;
    /// Every select not named that starts with `prefix` (a read-back whose
    /// filters the test does not spell out) is answered with `xml`.
    void AnswerStartingWith(const std::string& prefix, const std::string& xml)
    {
        m_selectPrefixes.emplace_back(prefix, xml);
    }
    void Fail(const std::string& sql, int status = 28) { m_selects[sql] = {status, std::string()}; }
    /// Every select not named fails with this status (0: answers empty).
    void FailUnknown(int status) { m_unknownStatus = status; }
    /// Answer of a write: status and update flag.
    void AnswerWrite(const std::string& sql, int status, bool updated) { m_writes[sql] = {status, updated}; }
    /// Writes not named that start with `prefix` are answered done, as the
    /// service answers every statement that ran (others not named keep the
    /// unknown answer: status as FailUnknown, update flag untouched).
    void AnswerWritesStartingWith(const std::string& prefix) { m_donePrefixes.push_back(prefix); }

    /// A procedure's call status for a request no byte of which left (the
    /// service out of reach): the call fails as the transport's would.
    static constexpr int kNotSent = -28;
    /// A stored procedure's answer: call status, the service's error flag and
    /// text, and the output values (names "P1", "P2" ...).
    void AnswerProcedure(const std::string& name, int status, int isError, std::vector<std::string> outputs,
                         const std::string& errorDescription = std::string());
    /// An answer for the next call of the procedure only; queued ones come
    /// first, in order, then the standing answer.
    void AnswerProcedureOnce(const std::string& name, int status, std::vector<std::string> outputs);
    /// The procedure calls received, in order.
    std::vector<CProcedureCall> Procedures() const;
    /// Answers of the typed requests (status 0 unless set).
    int restartStatus = 0;
    int restartRet = 0;
    CWsErrorReport restartReport;
    CRestartAdCall lastRestart;
    int revertStatus = 0;
    CRevertStatusResult revertResult;
    CWsErrorReport revertReport;
    CRevertStatusCall lastRevert;
    int preflightStatus = 0;
    CCompPreflightResult preflightResult;
    CCompPreflightCall lastPreflight;

    /// Runs as a select or write arrives, before its answer: what happens
    /// while the call is waited for (a search that ends and refills a list).
    std::function<void(const std::string& sql)> whileWaited;
    /// The long texts' answer; none: the call fails as with no service.
    std::optional<CBlobTexts> blobTexts;

    /// Procedures (by name) and statements (by their start) whose requests
    /// never leave, as with the service out of reach: they fail with 28.
    std::vector<std::string> notLeaving;

    /// The server's time the lock statements see.
    static constexpr const char* kServerTime = "2026-01-01 10:00:00";
    /// The ad locks the fake table holds: "object|kind|unit" -> "user|time|reason".
    std::map<std::string, std::string> AdLocks() const;
    void SetAdLock(const std::string& key, const std::string& row);

    std::vector<std::string> Sent() const;
    std::vector<std::string> Urls() const;
    void ClearSent();

    int UserLogon(const char*, const std::string&, const std::string&, int&, std::string&) override { return 28; }
    int IsOracleDSN(const char*, bool&) override { return 28; }
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override;
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override;
    int GetPreview(const char*, const std::string&, std::string&) override { return 28; }
    int GetAdBlobData(const char* url, const CBlobDataCall& call, CBlobTexts& texts, const std::string& userId,
                      CWsErrorReport* report) override;
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override;
    int HandleRestartAd(const char* url, const CRestartAdCall& call, int& ret, CWsErrorReport* report) override;
    int RevertStatus(const char* url, const CRevertStatusCall& call, CRevertStatusResult& result,
                     CWsErrorReport* report) override;
    int DoCompPreflight(const char* url, const CCompPreflightCall& call, CCompPreflightResult& result,
                        CWsErrorReport* report) override;

private:
    struct Select
    {
        int status;
        std::string xml;
    };
    struct Write
    {
        int status;
        bool updated;
    };
    struct Procedure
    {
        int status;
        int isError;
        std::vector<std::string> outputs;
        std::string errorDescription;
    };
    std::map<std::string, Procedure> m_procedures;
    std::map<std::string, std::deque<Procedure>> m_procedureQueue;
    std::vector<CProcedureCall> m_procedureCalls;
    mutable std::mutex m_lock;
    bool AdLockSelect(const std::string& sql, std::string& xml);
    bool AdLockWrite(const std::string& sql);
    /// Whether `request` is one named in notLeaving (noted as not sent).
    bool NotLeaving(const std::string& request) const;

    std::map<std::string, Select> m_selects;
    std::vector<std::pair<std::string, std::string>> m_selectPrefixes;
    std::map<std::string, Write> m_writes;
    std::vector<std::string> m_donePrefixes;
    std::map<std::string, std::string> m_adLocks;
    std::vector<std::string> m_sent;
    std::vector<std::string> m_urls;
    int m_unknownStatus = 0;
};

/// The service with the first answer to each of the named statements
/// (selects and writes) lost after the statement ran.
class FirstAnswersLostBackend : public FakeWsBackend
{
public:
    explicit FirstAnswersLostBackend(std::set<std::string> statements) : m_pending(std::move(statements)) {}
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        const int status = FakeWsBackend::ExecuteSelect(url, sql, xml);
        return m_pending.erase(sql) ? 28 : status;
    }
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
    {
        const int status = FakeWsBackend::DoDatabaseWrite(url, sql, updated);
        return m_pending.erase(sql) ? 28 : status;
    }

private:
    std::set<std::string> m_pending;
};

/// A text for a typed search record a test builds: records hold bare
/// pointers, so the text lives as long as the test program.
char* RecordText(const std::string& text);

/// The typed search selects answered with canned records (and `status`; a
/// failed select hands over no row, as the wrappers do); every statement
/// received is kept in `sent`.
class TypedSearchBackend : public FakeWsBackend
{
public:
    int ExecuteDigitalSelect(const char*, const std::string& sql,
                             const WsRowSink<Kestrovan__Digital_USCORETableRow>& each, CWsErrorReport*) override
    {
        return HandOver(sql, digital, each);
    }
    int ExecutePrePrintSelect(const char*, const std::string& sql,
                              const WsRowSink<Kestrovan__PrePrint_USCORETableRow>& each, CWsErrorReport*) override
    {
        return HandOver(sql, preprint, each, preprintStatus);
    }
    int ExecuteInternetSelect(const char*, const std::string& sql,
                              const WsRowSink<Kestrovan__Internet_USCORETableRow>& each, CWsErrorReport*) override
    {
        return HandOver(sql, internet, each);
    }
    int status = 0;
    /// The preprint select's answer when not 0 (one fetch of a search failing).
    int preprintStatus = 0;
    std::vector<std::string> sent;
    std::vector<Kestrovan__Digital_USCORETableRow> digital;
    std::vector<Kestrovan__PrePrint_USCORETableRow> preprint;
    std::vector<Kestrovan__Internet_USCORETableRow> internet;

private:
    template <class Row>
    int HandOver(const std::string& sql, const std::vector<Row>& rows, const WsRowSink<Row>& each, int own = 0)
    {
        sent.push_back(sql);
        const int answer = own != 0 ? own : status;
        if (answer == 0)
            for (const Row& row : rows)
                each(row);
        return answer;
    }
};

/// Result XML with one Table element per row of (name, value) columns.
std::string ResultXml(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows);
