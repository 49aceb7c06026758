/*
 * Answers web service requests from tables the test fills, and records selects, writes and
 * procedure calls as they arrive. A statement is recorded, checked against notLeaving, then looked
 * up by its full text; after that come the looser answers, the small ad-lock table and last the
 * unknown status. m_lock guards the tables and the records. The typed requests copy public fields
 * without that lock, so a test sets those before calls run on other threads.
 */
#include "tests/support/FakeWsBackend.h"
#include "webservice/CWsCallContext.h"
#include <deque>
#include <mutex>
#include <regex>

namespace
{
// Gives the key of m_adLocks. Object 55 and kind 0 with "CAMPAIGNUNITID = 7" in the statement give
// "55|0|7"; a statement without a unit gives "55|0|0", so an insert has to carry unit 0 for such a
// statement to find its lock.
std::string LockKeyOf(const std::string& object, const std::string& kind, const std::string& sql)
{
    static const std::regex unit("CAMPAIGNUNITID = (\\d+)");
    std::smatch u;
    return object + "|" + kind + "|" + (std::regex_search(sql, u, unit) ? u[1].str() : "0");
}

std::vector<std::string> SplitBars(const std::string& row)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Both find and the next part begin just past the last bar, so empty parts are kept: "7||x"
    // gives "7", "" and "x", and an empty row gives one empty part.
    for (size_t bar = row.find('|'); bar != std::string::npos; bar = row.find('|', start = bar + 1))
        parts.push_back(row.substr(start, bar - start));
    parts.push_back(row.substr(start));
    return parts;
}

/// Whether a write that names a lock ("userId = N AND ... = 'time' AND REASON = 'r'") names this one.
bool NamesLock(const std::string& sql, const std::string& row)
{
    static const std::regex named("userId = (\\d+) AND .* = '([^']*)' AND REASON = '([^']*)'");
    std::smatch m;
    // A statement that does not spell out user, time and reason applies to whichever lock the key
    // finds.
    if (!std::regex_search(sql, m, named))
        return true;
    const std::vector<std::string> parts = SplitBars(row);
    return parts.size() == 3 && parts[0] == m[1].str() && parts[1] == m[2].str() && parts[2] == m[3].str();
}
}  // namespace

std::map<std::string, std::string> FakeWsBackend::AdLocks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_adLocks;
}

void FakeWsBackend::SetAdLock(const std::string& key, const std::string& row)
{
    // An empty row removes the lock. Another row needs the three parts "user|time|reason", because
    // AdLockSelect reads them with at(), which throws when one is absent.
    std::lock_guard<std::mutex> guard(m_lock);
    if (row.empty())
        m_adLocks.erase(key);
    else
        m_adLocks[key] = row;
}

// Called with m_lock held, so it must not take it again. False means the statement is no lock
// statement and the caller goes on to the unknown status.
bool FakeWsBackend::AdLockSelect(const std::string& sql, std::string& xml)
{
    if (sql == "Select SYSDATE as COL from dual" || sql == "select GETDATE() as COL")
    {
        xml = ResultXml({{{"COL", kServerTime}}});
        return true;
    }
    static const std::regex readBack("^SELECT userId AS COL1, .* FROM KV_LockObject WHERE ObjectType = 2 AND "
                                     "ObjectId = (\\d+) AND ISPREPRINT = (\\d)");
    std::smatch m;
    if (!std::regex_search(sql, m, readBack))
        return false;
    const auto it = m_adLocks.find(LockKeyOf(m[1].str(), m[2].str(), sql));
    if (it == m_adLocks.end())
    {
        // A free ad is a successful read with no rows, not a failure.
        xml = ResultXml({});
        return true;
    }
    const std::vector<std::string> parts = SplitBars(it->second);
    xml = ResultXml({{{"COL1", parts.at(0)}, {"COL2", parts.at(1)}, {"COL3", parts.at(2)}}});
    return true;
}

// Called with m_lock held. True means the statement was understood as one on the lock table, even
// if it changed nothing.
bool FakeWsBackend::AdLockWrite(const std::string& sql)
{
    static const std::regex insert("^Insert Into KV_LockObject .* SELECT 2, (\\d+), (\\d+), .*?"
                                   "'(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)'.*?,(\\d),'([^']*)', "
                                   "'(\\d+)'");
    // A mark sets the reason (a time given with it becomes the lock's).
    static const std::regex object("KV_LockObject (?:SET REASON = '([^']*)'(?:, LockTime = \\w+\\([^']*'"
                                   "(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)'[^)]*\\))? )?WHERE "
                                   "ObjectType = 2 AND ObjectId = (\\d+) AND ISPREPRINT = (\\d)");
    std::smatch m;
    if (std::regex_search(sql, m, insert))
    {
        // The groups are object, user, time, kind, reason and unit. Object 55, user 7, kind 0,
        // reason E and unit 0 give the key "55|0|0" and a row of "7|", the time and "|E".
        const std::string key = m[1].str() + "|" + m[4].str() + "|" + m[6].str();
        // A lock already there stays as it is, and the write still counts as done; only the
        // read-back shows who holds the ad.
        if (!m_adLocks.count(key))
            m_adLocks[key] = m[2].str() + "|" + m[3].str() + "|" + m[5].str();
        return true;
    }
    if (!std::regex_search(sql, m, object))
        return false;
    const auto it = m_adLocks.find(LockKeyOf(m[3].str(), m[4].str(), sql));
    // No lock, or a lock other than the one named, is a statement that ran and matched no row.
    if (it == m_adLocks.end() || !NamesLock(sql, it->second))
        return true;
    if (sql.rfind("DELETE", 0) == 0)
        m_adLocks.erase(it);
    else
    {
        const std::vector<std::string> parts = SplitBars(it->second);
        // A mark keeps the user, and keeps the old time unless it brings a new one.
        it->second = parts.at(0) + "|" + (m[2].matched ? m[2].str() : parts.at(1)) + "|" + m[1].str();
    }
    return true;
}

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

int FakeWsBackend::GetAdBlobData(const char* url, const CBlobDataCall& call, CBlobTexts& texts,
                                 const std::string& userId, CWsErrorReport* report)
{
    // Without texts set by the test, the interface's own implementation answers.
    if (!blobTexts)
        return IWsBackend::GetAdBlobData(url, call, texts, userId, report);
    texts = *blobTexts;
    return 0;
}

int FakeWsBackend::ExecuteSelect(const char* url, const std::string& sql, std::string& xml)
{
    // Runs before m_lock is taken, so the hook may call Sent() or SetAdLock() on this fake without
    // blocking itself.
    if (whileWaited)
        whileWaited(sql);
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.push_back(sql);
    m_urls.push_back(url ? url : "");
    if (NotLeaving(sql))
        return 28;
    auto it = m_selects.find(sql);
    // Prefixes are tried in the order they were added and the first match wins, so a longer prefix
    // has to be added before a shorter one that covers it.
    if (it == m_selects.end())
        for (const auto& prefixed : m_selectPrefixes)
            if (sql.compare(0, prefixed.first.size(), prefixed.first) == 0)
            {
                xml = prefixed.second;
                return 0;
            }
    // Runs with m_lock held: answerBy must not call members that take the lock.
    if (it == m_selects.end() && answerBy && answerBy(sql, xml))
        return 0;
    if (it == m_selects.end())
        return AdLockSelect(sql, xml) ? 0 : m_unknownStatus;
    // On a failure status the caller's xml stays untouched.
    if (it->second.status == 0)
        xml = it->second.xml;
    return it->second.status;
}

int FakeWsBackend::DoDatabaseWrite(const char* url, const std::string& sql, bool& updated)
{
    if (whileWaited)
        whileWaited(sql);
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.push_back(sql);
    m_urls.push_back(url ? url : "");
    if (NotLeaving(sql))
        return 28;
    const auto it = m_writes.find(sql);
    // The lock table comes before the prefixes here, so a prefix cannot replace the answer to a
    // lock statement; only AnswerWrite with the full text can.
    if (it == m_writes.end() && AdLockWrite(sql))
    {
        updated = true;
        return 0;
    }
    if (it == m_writes.end())
        for (const std::string& prefix : m_donePrefixes)
            if (sql.compare(0, prefix.size(), prefix) == 0)
            {
                updated = true;
                return 0;
            }
    if (it == m_writes.end())
        return m_unknownStatus;
    if (it->second.status == 0)
        updated = it->second.updated;
    return it->second.status;
}

bool FakeWsBackend::NotLeaving(const std::string& request) const
{
    // An empty name would match every request, so it is skipped. Procedure names are compared by
    // their start too: "Save" also stops "SaveAll".
    for (const std::string& name : notLeaving)
        if (!name.empty() && request.compare(0, name.size(), name) == 0)
        {
            // The note sets this 28 apart from the 28 of a request that left and failed. The
            // request is in the test's records even so.
            WsNoteRequestNotSent();
            return true;
        }
    return false;
}

void FakeWsBackend::AnswerProcedure(const std::string& name, int status, int isError, std::vector<std::string> outputs,
                                    const std::string& errorDescription)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_procedures[name] = {status, isError, std::move(outputs), errorDescription};
}

void FakeWsBackend::AnswerProcedureOnce(const std::string& name, int status, std::vector<std::string> outputs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Queued answers carry no service error; a test that needs one uses AnswerProcedure.
    m_procedureQueue[name].push_back({status, 0, std::move(outputs), std::string()});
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
    if (NotLeaving(call.procedureName))
        return 28;
    Procedure once;
    const Procedure* found = nullptr;
    auto queued = m_procedureQueue.find(call.procedureName);
    if (queued != m_procedureQueue.end() && !queued->second.empty())
    {
        // Copied before the pop, which destroys the queued element; found then points to the local
        // copy.
        once = queued->second.front();
        queued->second.pop_front();
        found = &once;
    }
    else
    {
        const auto it = m_procedures.find(call.procedureName);
        if (it == m_procedures.end())
            return m_unknownStatus;
        found = &it->second;
    }
    const Procedure& answer = *found;
    if (answer.status == kNotSent)
    {
        WsNoteRequestNotSent();
        return 28;
    }
    if (answer.status != 0)
        return answer.status;
    // Filled before the error check, so the caller gets the error text. With isError 1 the call
    // itself still returns 0 and outputs keeps what it held.
    if (report)
    {
        report->isError = answer.isError;
        report->errorDescription = answer.errorDescription;
    }
    if (answer.isError == 1)
        return 0;
    outputs.items.clear();
    // Outputs "0" and "OK" come back as P1 = "0" and P2 = "OK".
    for (size_t i = 0; i < answer.outputs.size(); ++i)
        outputs.items.push_back({"P" + std::to_string(i + 1), answer.outputs[i]});
    return 0;
}

int FakeWsBackend::HandleRestartAd(const char*, const CRestartAdCall& call, int& ret, CWsErrorReport* report)
{
    // The call is kept even when a failure status follows; ret and report are then left alone.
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

// No rows give a bare Response element, the answer of a select that finds nothing. Names and
// values go in unescaped, so a value with an ampersand must come already escaped.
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
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid. In a vector, short texts stored inside the string objects would move.
    static std::deque<std::string> kept;
    std::lock_guard<std::mutex> guard(lock);
    return kept.emplace_back(text).data();
}
