// Two workstations' operations on one saved search (save, replace, delete,
// load; every pair, each way round), walked through the orders the service
// may run their statements in. In an order the second workstation's whole
// operation runs before one statement of the first, and at most one
// statement of either meets a fault: it is refused, its answer is lost, or
// it is held past the client's time-out and runs later (before the other
// workstation's next statement, once the other's operation is over, or at
// the end); or, from that statement on, the service refuses or holds all
// that workstation sends. Every such order is walked, save ones that repeat
// another: a lost answer or a late run that changed nothing (its refusal),
// the second starting before the first's first statement (the pair the other
// way round) or among its statements once it is down or stalled (they do
// nothing then), and beside a load, which changes nothing, the other
// operation's faults.
//
// After every statement, and for every answer:
//   - a deleted search never comes back: the name goes from nothing to a
//     search only by a new save;
//   - "Saved" only when the name held the new search whole, and any other
//     answer only when it never went in, unless the client logged that it
//     could not learn which; and it may log that only when its rows were
//     gone or the service had stopped answering it (one failed read is read
//     again);
//   - the name never holds pieces of two saves, part of one, or a group
//     search without its links;
//   - nothing parked, retired, withdrawn or orphaned outlives the name's next
//     operation (a delete), nor a pair whose every statement was answered.
// The service is the local test service over a pipe, so that the test
// decides when each statement reaches it; the first breach is printed with
// its order, statement by statement.
#include "tests/support/PipedWalkBackend.h"
#include "tests/support/WalkHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/SavedSearch.h"
#include "webservice/WsOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum class Op
{
    Save,
    Replace,
    Delete,
    Load
};

const char* OpName(Op op)
{
    static const char* const names[] = {"save", "replace", "delete", "load"};
    return names[static_cast<int>(op)];
}

/// What the name holds live: nothing, one of the three searches whole
/// (the one there before, the first workstation's, the second's), or
/// anything else.
enum class Holds
{
    Nothing,
    Old,
    First,
    Second,
    Broken
};

const char* HoldsName(Holds holds)
{
    static const char* const names[] = {"nothing", "the old search", "the first's search", "the second's search",
                                        "a broken search"};
    return names[static_cast<int>(holds)];
}

const int kFirst = 0;
const int kSecond = 1;
const int kCheck = 2;  // the operation that follows a walked pair; never faulted

const std::string kName = "Walk.kvx";

/// What every answer of the service carries: first a text of every row and
/// link (to tell a statement that changed nothing), then the name's live rows
/// with the number of their links to the group.
const std::string kWatch =
    "SELECT 0, IFNULL((SELECT group_concat(x, ';') FROM (SELECT ID || ':' || PROGRAMID || ':' || IFNULL(USERID, '') "
    "|| ':' || VARVALUE AS x FROM SHAPPSETTINGS ORDER BY ID)), '') || '|' || IFNULL((SELECT group_concat(y, ';') FROM "
    "(SELECT ID || ':' || IFNULL(PRODUCTIONGROUPID, '') || ':' || SHAPPSETTINGID AS y FROM KV_PRODGROUPSHAPPSETTINGS "
    "ORDER BY ID)), ''), '' UNION ALL SELECT s.ID, s.VARVALUE, (SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS l "
    "WHERE l.SHAPPSETTINGID = s.ID AND l.PRODUCTIONGROUPID = 1) FROM SHAPPSETTINGS s WHERE s.PROGRAMID = 161 AND "
    "s.VARNAME = '" + kName + "' ORDER BY 1";

/// One pair of operations: the first workstation's, the one of the second
/// that runs inside it, and whether the name starts empty (else it holds
/// the old search).
struct Pair
{
    Op first;
    Op second;
    bool startsEmpty;
};

class Walk : public InterleavingWalk
{
public:
    explicit Walk(TestServiceProcess& service) : m_service(service)
    {
        // The first workstation's search is cut in two pieces, the others are one.
        m_docs[static_cast<int>(Holds::Old)] = "O";
        m_docs[static_cast<int>(Holds::First)] = "F-" + std::string(68, 'f');
        m_docs[static_cast<int>(Holds::Second)] = "S";
    }

    /// One statement of a workstation, on its way to the service: what it
    /// meets there and on the way back. False when the client gets no
    /// answer (refused, lost, or held past its time-out).
    bool Send(const std::string& request, bool write, const std::string& text, std::string& reply)
    {
        const int who = m_who.back();
        if (who == kCheck)
        {
            reply = Run(request, who, write, text, "");
            return true;
        }
        if (m_pruned)
            return false;
        // The second starts before one of the first's statements, but not its
        // first: that order is the pair the other way round, with the second
        // after the first. Once the first is down or stalled its statements
        // do nothing until they are released, so where among them the second
        // starts makes no difference: it starts when the first has given up.
        if (who == kFirst && m_sentFirst++ > 0 && !m_started[kSecond] && !m_down[kFirst] && !m_stalled[kFirst] &&
            m_orders.Choose(2) == 1)
            RunOp(kSecond);
        MaybeRelease(who);

        enum Fate
        {
            Answered,
            Refused,
            Lost,
            Held,
            Down,
            Stalled
        };
        Fate fate = Answered;
        if (m_down[who])
            fate = Refused;
        else if (m_stalled[who])
            fate = Held;
        else if (!m_faulted && MayFault(who))
        {
            // A read that fails does nothing, whether refused, lost or held.
            static const Fate writes[] = {Answered, Refused, Lost, Held, Down, Stalled};
            static const Fate reads[] = {Answered, Refused, Down, Stalled};
            fate = write ? writes[m_orders.Choose(6)] : reads[m_orders.Choose(4)];
            m_faulted = fate != Answered;
            if (fate == Down)
            {
                m_down[who] = true;
                fate = Refused;
            }
            if (fate == Stalled)
            {
                m_stalled[who] = true;
                fate = Held;
            }
        }
        if (fate == Refused)
        {
            Note(who, "refused", text);
            return false;
        }
        if (fate == Held)
        {
            if (write && m_held.empty())
            {
                // Where it may run: before the other workstation's next
                // statement, once the other's operation is over, or at the
                // end. Run before anything else has (its own workstation's
                // next statement, say), it is the order where its answer
                // was lost.
                m_releaseOtherNext = true;
                m_releaseAfterOther = !m_returned[1 - who];
                m_heldAfter = m_statements;
            }
            if (write)
                m_held.push_back({who, request, text});
            Note(who, "held past the time-out", text);
            return false;
        }
        const std::string before = m_digest;
        reply = Run(request, who, write, text, fate == Lost ? "answer lost" : "");
        if (m_ops[who] == Op::Load)
            m_loadSaw = m_holds;
        // A lost answer to a statement that changed nothing is the same order
        // as its refusal, walked already.
        if (fate == Lost && m_digest == before)
            m_pruned = true;
        return fate != Lost;
    }

    /// Walks every order of one pair; false at the first breach (see Report).
    bool WalkPair(const Pair& pair)
    {
        m_pair = pair;
        return WalkEveryOrder([this] { RunOnce(); });
    }

    std::string Report() const
    {
        return BreachReport("The first breach, " + std::string(OpName(m_pair.first)) + " on the first workstation, " +
                            OpName(m_pair.second) + " on the second, the name holding " +
                            (m_pair.startsEmpty ? "nothing" : "the old search") + " at first:");
    }

    /// A settings row the current workstation wrote and was told the id of.
    void Wrote(const std::string& id)
    {
        if (m_who.back() != kCheck)
            m_wrote[m_who.back()].push_back(id);
    }

private:
    // ---- one order ------------------------------------------------------------

    /// Beside a load, only the load's statement meets faults: a load changes
    /// nothing, so the other operation's faults make the states its pairs
    /// with the other operations walk already, and those are checked after
    /// every statement.
    bool MayFault(int who) const
    {
        return m_ops[who] == Op::Load || m_ops[1 - who] != Op::Load;
    }

    void RunOnce()
    {
        m_orders.BeginOrder();
        m_trace.clear();
        m_held.clear();
        m_ops[kFirst] = m_pair.first;
        m_ops[kSecond] = m_pair.second;
        m_ops[kCheck] = Op::Delete;
        for (int who : {kFirst, kSecond})
        {
            m_started[who] = m_returned[who] = m_down[who] = m_stalled[who] = false;
            m_effected[who] = m_effectedInTime[who] = m_sawNothing[who] = false;
            m_notKnown[who] = 0;
            m_answer[who].clear();
            m_wrote[who].clear();
            m_couldTell[who] = false;
        }
        m_faulted = false;
        m_pruned = false;
        m_sentFirst = 0;
        m_notKnownInside = 0;
        m_loadSaw = Holds::Nothing;

        // Ids start again at 1, so that each order sends the texts the
        // orders before it sent.
        std::string script = "DELETE FROM SHAPPSETTINGS; DELETE FROM KV_PRODGROUPSHAPPSETTINGS; DELETE FROM "
                             "sqlite_sequence;";
        m_holds = Holds::Nothing;
        if (!m_pair.startsEmpty)
        {
            script += "INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (NULL, 161, '" + kName +
                      "', 'O'); INSERT INTO KV_PRODGROUPSHAPPSETTINGS (PRODUCTIONGROUPID, SHAPPSETTINGID) SELECT 1, "
                      "ID FROM SHAPPSETTINGS;";
            m_holds = Holds::Old;
        }
        if (!m_service.RunScript(script))
            return Breach("the service did not start the order afresh: " + m_service.Error());
        if (m_orders.AtFirst())
        {
            const auto start = Sql(kWatch);
            m_startDigest = start.empty() || start[0].size() < 2 ? std::string() : start[0][1];
        }
        m_digest = m_startDigest;

        RunOp(kFirst);
        if (!m_started[kSecond])
            RunOp(kSecond);
        Release();
        if (m_pruned)
            return;
        if (m_breach.empty())
            CheckAnswers();
        if (!m_breach.empty())
            return;
        if (!LeftOver())
            return;
        if (!m_faulted)
            return Breach("with every statement answered, rows set aside or orphan links stay");
        // The name's next operation leaves nothing behind.
        RunOp(kCheck);
        const auto gone =
            Sql("SELECT (SELECT COUNT(*) FROM SHAPPSETTINGS), (SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS)");
        if (gone.empty() || gone[0] != std::vector<std::string>{"0", "0"})
            Breach("rows or links of the name outlive its next delete");
    }

    void RunOp(int who)
    {
        const char* const names[] = {"first", "second", "next"};
        if (m_tracing)
            m_trace.push_back(std::string(names[who]) + " workstation: " + OpName(m_ops[who]) +
                              " starts, the name holds " + HoldsName(m_holds));
        m_started[who] = true;
        if (who != kCheck && m_holds == Holds::Nothing)
            m_sawNothing[who] = true;
        m_who.push_back(who);
        const size_t notKnownBefore = NotKnownLogged();
        const std::string doc = who == kFirst ? m_docs[static_cast<int>(Holds::First)]
                                              : m_docs[static_cast<int>(Holds::Second)];
        std::string answer;
        switch (m_ops[who])
        {
        case Op::Save:
            // The panel's road: the name check, then the store.
            if (SavedSearchExists(kName))
                answer = "NameExists";
            else
                answer = ResultName(StoreSavedSearch(kName, doc, 1, false));
            break;
        case Op::Replace:
            answer = ResultName(ReplaceSavedSearch(kName, doc, 1, false, SavedSearchRows::AnyOwner));
            break;
        case Op::Delete:
            answer = (DeleteSavedSearch(kName, SavedSearchRows::AnyOwner) == DeleteOutcome::Deleted) ? "deleted" : "not deleted";
            break;
        case Op::Load:
        {
            wxString text;
            answer = ReadSavedSearchText(kName, text) ? "read " + text.ToStdString() : "read nothing";
            break;
        }
        }
        m_who.pop_back();
        if (who == kCheck)
            return;
        m_returned[who] = true;
        m_answer[who] = answer;
        // Rows it wrote that are still there would have told it how its
        // save went.
        const std::string rows = ";" + m_digest.substr(0, m_digest.find('|'));
        for (const std::string& id : m_wrote[who])
            if (rows.find(";" + id + ":") != std::string::npos)
                m_couldTell[who] = !m_down[who] && !m_stalled[who];
        // What the second logged inside the first's operation is its own.
        const size_t logged = NotKnownLogged() - notKnownBefore;
        m_notKnown[who] = logged - (who == kFirst ? m_notKnownInside : 0);
        if (who == kSecond && m_started[kFirst] && !m_returned[kFirst])
            m_notKnownInside = logged;
        if (m_tracing)
            m_trace.push_back(std::string(names[who]) + " workstation: " + OpName(m_ops[who]) + " answers " + answer);
    }

    /// Whether the last answer's watch shows a row that is not live, or a
    /// link that is not of a live row.
    bool LeftOver() const
    {
        const size_t bar = m_digest.find('|');
        std::vector<std::string> live;
        size_t start = 0;
        for (size_t end = 0; start < bar; start = end + 1)
        {
            end = std::min(m_digest.find(';', start), bar);
            const std::string row = m_digest.substr(start, end - start);
            const size_t colon = row.find(':');
            if (row.compare(colon + 1, 4, "161:") != 0)
                return true;
            live.push_back(row.substr(0, colon));
        }
        for (start = bar + 1; start < m_digest.size();)
        {
            const size_t end = std::min(m_digest.find(';', start), m_digest.size());
            const std::string link = m_digest.substr(start, end - start);
            if (std::find(live.begin(), live.end(), link.substr(link.rfind(':') + 1)) == live.end())
                return true;
            start = end + 1;
        }
        return false;
    }

    static std::string ResultName(SaveSearchResult result)
    {
        return result == SaveSearchResult::Saved ? "Saved"
               : result == SaveSearchResult::NameExists ? "NameExists"
                                                        : "Failed";
    }

    // ---- statements -----------------------------------------------------------

    std::string Run(const std::string& request, int who, bool write, const std::string& text, const std::string& how)
    {
        const std::string reply = m_service.Exchange(request);
        ++m_statements;
        if (who != kCheck)
        {
            Note(who, how.empty() ? "answered" : how, text);
            const auto rows = TestServiceProcess::WatchedRows(reply);
            if (rows.empty() || rows[0].size() < 2)
            {
                Breach("the service's answer carries no rows to watch");
                return reply;
            }
            m_digest = rows[0][1];
            if (write)
                Observe(who, Classify(rows));
        }
        return reply;
    }

    /// Before a statement of `next`: the held statements may run now, at the
    /// points they were given when held. A stalled workstation's statements
    /// wait until its operation has given up on all of them.
    void MaybeRelease(int next)
    {
        if (m_held.empty())
            return;
        const int who = m_held.front().who;
        const int other = 1 - who;
        if (m_stalled[who] && !m_returned[who])
            return;
        bool point = false;
        if (m_releaseAfterOther && m_returned[other])
        {
            m_releaseAfterOther = false;
            point = true;
        }
        if (m_releaseOtherNext && next == other)
        {
            m_releaseOtherNext = false;
            point = true;
        }
        if (point && !m_stalled[who] && m_statements == m_heldAfter)
            point = false;
        if (point && m_orders.Choose(2) == 1)
            Release();
    }

    void Release()
    {
        if (m_held.empty() || m_pruned)
            return;
        const std::vector<HeldStatement> held = std::move(m_held);
        m_held.clear();
        const std::string before = m_digest;
        for (const HeldStatement& statement : held)
            Run(statement.request, statement.who, true, statement.text, "held, runs now");
        // Run now, they changed nothing: the same order as their refusal.
        if (m_digest == before)
            m_pruned = true;
    }

    void Note(int who, const std::string& how, const std::string& text)
    {
        if (m_tracing)
            m_trace.push_back(std::string(who == kFirst ? "first" : "second") + ": " + text + "  [" + how + "]");
    }

    TestServiceProcess::Rows Sql(const std::string& sql) { return m_service.RunSql(sql); }

    // ---- the rules --------------------------------------------------------------

    /// After a write of `who`: what the name holds now, and whether its
    /// operation could have made that of what it held.
    void Observe(int who, Holds now)
    {
        if (now == Holds::Broken)
            return Breach("the name holds pieces of two saves, part of one, or a group search without its links");
        if (now == m_holds)
            return;
        const Holds own = who == kFirst ? Holds::First : Holds::Second;
        bool legal = false;
        switch (m_ops[who])
        {
        case Op::Save:
            legal = m_holds == Holds::Nothing && now == own;
            break;
        case Op::Replace:
            legal = m_holds != Holds::Nothing && now == own;
            break;
        case Op::Delete:
            legal = now == Holds::Nothing;
            break;
        case Op::Load:
            break;
        }
        if (!legal)
            return Breach(std::string("the ") + OpName(m_ops[who]) + " of the " + (who == kFirst ? "first" : "second") +
                          " changed " + HoldsName(m_holds) + " into " + HoldsName(now) +
                          (m_ops[who] == Op::Replace && m_holds == Holds::Nothing ? ": a deleted search came back"
                                                                                  : ""));
        m_effected[who] = true;
        m_effectedInTime[who] = m_effectedInTime[who] || !m_returned[who];
        m_holds = now;
        if (m_tracing)
            m_trace.push_back("  the name now holds " + std::string(HoldsName(now)));
        if (now == Holds::Nothing)
            for (int active : {kFirst, kSecond})
                if (m_started[active] && !m_returned[active])
                    m_sawNothing[active] = true;
    }

    /// What the watched rows (after the first) say the name holds.
    Holds Classify(const TestServiceProcess::Rows& rows) const
    {
        if (rows.size() == 1)
            return Holds::Nothing;
        std::string text;
        for (size_t i = 1; i < rows.size(); ++i)
        {
            if (rows[i].size() != 3 || rows[i][2] != "1")
                return Holds::Broken;
            text += rows[i][1];
        }
        for (Holds holds : {Holds::Old, Holds::First, Holds::Second})
        {
            const std::string& doc = m_docs[static_cast<int>(holds)];
            if (text == doc && rows.size() - 1 == CutSavedSearchText(doc).size())
                return holds;
        }
        return Holds::Broken;
    }

    void CheckAnswers()
    {
        for (int who : {kFirst, kSecond})
        {
            const std::string& answer = m_answer[who];
            const std::string name = std::string("the ") + (who == kFirst ? "first" : "second") + "'s " +
                                     OpName(m_ops[who]) + " answered " + answer;
            switch (m_ops[who])
            {
            case Op::Save:
            case Op::Replace:
                if (m_notKnown[who] > 0 && m_couldTell[who])
                    return Breach(name + " and logged that it could not tell, while its rows were there to read "
                                  "again and the service answered");
                if (answer == "Saved" && !m_effectedInTime[who])
                    return Breach(name + ", but the name never held its search whole");
                if (answer != "Saved" && m_effected[who] && m_notKnown[who] == 0)
                    return Breach(name + ", but its search went in (and the log does not say it could not tell)");
                break;
            case Op::Delete:
                if (answer == "deleted" && !m_sawNothing[who])
                    return Breach(name + ", but the name held a search all the while");
                break;
            case Op::Load:
                if (answer.rfind("read ", 0) == 0 && answer != "read nothing" &&
                    (m_loadSaw == Holds::Nothing || answer != "read " + m_docs[static_cast<int>(m_loadSaw)]))
                    return Breach(name + ", while the name held " + HoldsName(m_loadSaw));
                break;
            }
        }
    }

    /// How many times the log has said so far that an outcome is not known.
    size_t NotKnownLogged()
    {
        CLogWriter* log = CLogWriter::Get();
        if (!log)
            return 0;
        std::ifstream file(LocalPathOf(log->GetPath()).utf8_string(), std::ios::binary);
        file.seekg(static_cast<std::streamoff>(m_logRead));
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // The protocol's own word that it could not learn; the write
        // runner's lines about a statement it settled are not that.
        for (const char* word : {"Whether a saved search was saved is not known",
                                 "No stop of a saved search's switch was answered"})
            for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
                ++m_notKnownSeen;
        m_logRead += text.size();
        return m_notKnownSeen;
    }

    TestServiceProcess& m_service;
    std::string m_docs[4];
    Pair m_pair{};

    Op m_ops[3] = {};
    std::vector<int> m_who;
    bool m_started[3] = {};
    bool m_returned[2] = {};
    bool m_down[2] = {};
    bool m_stalled[2] = {};
    bool m_faulted = false;
    size_t m_sentFirst = 0;
    std::string m_startDigest;
    std::string m_digest;
    struct HeldStatement
    {
        int who;
        std::string request;
        std::string text;
    };
    std::vector<HeldStatement> m_held;
    bool m_releaseOtherNext = false;
    size_t m_heldAfter = 0;
    bool m_releaseAfterOther = false;
    Holds m_holds = Holds::Nothing;
    Holds m_loadSaw = Holds::Nothing;
    bool m_effected[2] = {};
    bool m_effectedInTime[2] = {};
    bool m_sawNothing[2] = {};
    size_t m_notKnown[2] = {};
    size_t m_notKnownInside = 0;
    std::vector<std::string> m_wrote[2];
    bool m_couldTell[2] = {};
    std::string m_answer[2];

    size_t m_logRead = 0;
    size_t m_notKnownSeen = 0;
};

// ---- The operations' seam ----------------------------------------------------

/// The saved searches' statements, handed to the walk; a stored setting's
/// new id is noted (its rows tell the save how it went).
class WalkBackend : private IWalkRouter, public PipedWalkBackend
{
public:
    explicit WalkBackend(Walk& walk) : PipedWalkBackend(static_cast<IWalkRouter&>(*this)), m_walk(walk) {}

    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        const int status = PipedWalkBackend::ExecuteProcedureRequest(url, call, outputs, report);
        if (status == 0 && call.procedureName == "PI_KV_SHAPPSETTINGS" && !outputs.items.empty())
            m_walk.Wrote(outputs.items.front().parameterValue);
        return status;
    }

private:
    bool Route(const WalkStatement& statement, std::string& reply) override
    {
        return m_walk.Send(statement.request, statement.write, statement.text, reply);
    }

    Walk& m_walk;
};

class SavedSearchInterleavingTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWalkSession(m_service, m_config.Path(), GetParam())) << m_service.Error();
        CPathMap::SetTable({{"C:\\dblogs", m_logs.Path()}});
        CLogWriter::Reset();
        CLogWriter::Instance("C:\\dblogs");
        SetGroupLinkWriter(SaveProdGroupShAppSettings);
        m_previous = IWsBackend::Replace(std::make_shared<WalkBackend>(m_walk));
        ASSERT_TRUE(m_service.Watch(kWatch)) << m_service.Error();
    }
    void TearDown() override
    {
        IWsBackend::Replace(m_previous);
        CLogWriter::Reset();
        CPathMap::SetTable({});
        ResetSessionState();
    }

    TestServiceProcess m_service{GetParam(), false};
    TempDir m_config;
    TempDir m_logs;
    ScopedTestPrompt m_prompt;
    Walk m_walk{m_service};
    std::shared_ptr<IWsBackend> m_previous;
};

TEST_P(SavedSearchInterleavingTest, EveryOrderOfTwoWorkstationsKeepsTheRules)
{
    const Op ops[] = {Op::Save, Op::Replace, Op::Delete, Op::Load};
    for (Op first : ops)
        for (Op second : ops)
        {
            if (first == Op::Load && second == Op::Load)
                continue;
            // Two saves, and a save beside a load, start from a free name.
            const bool startsEmpty =
                (first == Op::Save || second == Op::Save) && (first == second || first == Op::Load || second == Op::Load);
            ASSERT_TRUE(m_walk.WalkPair({first, second, startsEmpty})) << m_walk.Report();
            m_prompt->Clear();
        }
    PrintWalkCounts(m_walk);
}

// One dialect: the orders walked are the same in both, the dialects differ
// only in the statements' words, which the saved searches' scripted cases
// take in both. The walks alternate the dialect they use.
INSTANTIATE_TEST_SUITE_P(OneDialect, SavedSearchInterleavingTest, ::testing::Values("sqlserver"));
} // namespace
