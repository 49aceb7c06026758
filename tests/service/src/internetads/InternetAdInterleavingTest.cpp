// Two workstations on one internet ad (unit 4110 of W4001): Start Ad in
// Photoshop (the desktop opening the script, giving up on it at once, or
// giving up a moment after the start returned; or the lock dialogs taking
// the other's lock over, a forced check-in), Restart Ad (its status set by
// itself, or asked in the group's dialog, which may be cancelled), Change
// Status, Assign Priority, Assign To, Assign Complexity and the unit's
// e-proof mail, walked through the orders the service may run their
// statements in.
//
// In an order the second workstation's whole operation runs just before or
// just after one statement of the first, and at most one statement meets a
// fault: it is refused, its answer is lost, or it is held past the client's
// time-out and runs later (before the other's next statement, once the
// other's operation is over, or at the end). The places for the other
// operation and for faults are the statements that touch what the two
// share (the lock, the status, the priority, the assigned user, the
// complexity, the procedures that write them); every other statement is
// answered as it comes. Orders that repeat another are cut short, as in the
// print ad's walk.
//
// After every statement:
//   - the ad has at most one lock, and a lock goes only by a statement of
//     the workstation holding it, or of a forced check-in whose dialogs
//     showed that very lock;
//   - the ad's document and its delivered output go only while a restart
//     holds the lock.
// After every order:
//   - a lock stands only in the name of a workstation that has the ad open
//     (none in the name of a start that failed or whose script the desktop
//     gave up on), and a workstation that has the ad open holds its lock
//     unless the other took that lock over;
//   - what each operation answered is what happened: a restart told
//     completed took the document and recorded its status and its restart;
//     one told failed kept the document (unless the other's restart took
//     it) and its restart record is not there; a status, priority,
//     assignment or complexity told written is in the database (unless
//     the other's assignment or complexity came after it), one told
//     refused is not;
//   - a failure is told: an operation that failed showed a message (the
//     group's restart dialog cancelled by the user excepted);
//   - a mail told sent went once, one told failed did not go, and one whose
//     answer never came was told as not known (and is not sent again);
//   - a failed operation done again with every statement answered succeeds
//     unless the other workstation stands in its way, and the restart
//     records no more restarts than were told completed.
// A held stored procedure that runs after its client gave up is the one
// thing no client can call back or guard: from the moment it runs late the
// order is held to the answers only.
//
// The table at the end holds the faults the mends were written for.
#include "tests/support/LocalPaths.h"
#include "tests/support/FakeInternetAdListView.h"
#include "tests/support/PipedWalkBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestServiceProcess.h"
#include "tests/support/WalkHarness.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/WebserviceHoldSetAside.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/WorkerMailbox.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/StartupLoaders.h"
#include "platform/PathMap.h"
#include "platform/ShellOpen.h"
#include "platform/SystemPaths.h"
#include "src/actions/AdLockStatus.h"
#include "src/actions/AssignedTo.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/AdLocks.h"
#include "src/dialogmodels/EProofMail.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/InternetAdRules.h"
#include "webservice/WsCallTimeout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
enum class NetOp
{
    None,
    StartAd,           ///< Photoshop opens the script
    StartAdRefused,    ///< the desktop gives up on the script at once
    StartAdGivenUp,    ///< the desktop gives up a moment after the start returned
    Restart,           ///< the restart status set by itself
    RestartAsked,      ///< the restart status asked in the group's dialog, OK
    RestartCancelled,  ///< the same dialog cancelled
    ChangeStatus,      ///< to "Final"
    Priority,          ///< to 9
    AssignTo,          ///< the first workstation to John, the second to nobody
    StartAdForced,     ///< Start Ad whose lock dialogs take a lock they show over
    Complexity,        ///< the first workstation to "Simple", the second to "Complex"
    ProofMail          ///< the unit's e-proof mail, each workstation to its own address
};

const char* NetOpName(NetOp op)
{
    static const char* const names[] = {"nothing",
                                        "Start Ad",
                                        "Start Ad whose script the desktop refuses",
                                        "Start Ad whose script the desktop gives up on later",
                                        "Restart Ad",
                                        "Restart Ad asking its status",
                                        "Restart Ad whose status dialog is cancelled",
                                        "Change Status",
                                        "Assign Priority",
                                        "Assign To",
                                        "Start Ad taking the lock over",
                                        "Assign Complexity",
                                        "e-proof mail"};
    return names[static_cast<int>(op)];
}

bool IsStart(NetOp op)
{
    return op == NetOp::StartAd || op == NetOp::StartAdRefused || op == NetOp::StartAdGivenUp ||
           op == NetOp::StartAdForced;
}
bool IsRestart(NetOp op)
{
    return op == NetOp::Restart || op == NetOp::RestartAsked || op == NetOp::RestartCancelled;
}

enum Shares : unsigned
{
    kLock = 1,
    kStatus = 2,
    kPriority = 4,
    kAssigned = 8,
    kComplexity = 32,
    /// The mails the service sends for the unit.
    kMail = 64,
    /// The addresses Start Ad hands the plug-in (deliveries, proof and
    /// contact addresses): walked only where a case asks.
    kAddresses = 128,
    /// The ad's history entries, which settle a lost answer of a procedure
    /// that writes one: never cached, and walked only where a case asks
    /// (the other's operation before or after them is one before or after
    /// the procedure they settle).
    kHistory = 16
};

struct NetPair
{
    NetOp first;
    NetOp second;
    unsigned shares;
};

const int kFirst = 0;
const int kSecond = 1;
const int kAgain = 2;
const int kOutside = 3;
const int32_t kUserOf[2] = {1, 2};
const int32_t kCampaign = 4001;
const int32_t kUnit = 4110;
const char* const kCampaignNumber = "W4001";
const int kStartStatus = 3;    // Proof Sent
const int kRestartStatus = 1;  // New
const int kFinalStatus = 5;
const int kPriorityChosen = 9;
const int kAssignedChosen[2] = {2, 0};  // John; nobody (Mary has it at the start)
const int kComplexityChosen[2] = {1, 3};  // Simple; Complex ("Medium" at the start)
const char* const kMailTo[2] = {"art1@bakery.example.invalid", "art2@bakery.example.invalid"};
const char* const kMailNotKnown = "The service did not answer: whether the mail was sent is not known.";
const char* const kStatusNotKnown = "The service did not answer: whether the status was changed is not known.";

/// The unit's lock rows, status, priority, its history entries, the restart
/// records, the status entries of Change Status, the assigned user and the
/// complexity.
const std::string kNetWatch =
    "SELECT IFNULL((SELECT group_concat(x, ';') FROM (SELECT USERID || '|' || TO_CHAR(LOCKTIME, 'yyyy-mm-dd "
    "hh24:mi:ss') || '|' || REASON AS x FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 4001 AND ISPREPRINT = 2 "
    "AND CAMPAIGNUNITID = 4110 ORDER BY ID)), ''), (SELECT IFNULL(STATUSID, '') FROM KV_INTERNETADINFO WHERE "
    "CAMPAIGNID = 4001 AND CAMPAIGNUNITID = 4110), (SELECT IFNULL(PRIORITY, '') FROM KV_INTERNETADINFO WHERE "
    "CAMPAIGNID = 4001 AND CAMPAIGNUNITID = 4110), (SELECT COUNT(*) FROM KV_INTERNETADHISTORY WHERE CAMPAIGNUNITID = "
    "4110), (SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_RESTARTINTAD' AND CAMPAIGNUNITID = 4110), "
    "(SELECT COUNT(*) FROM KV_INTERNETADHISTORY WHERE CAMPAIGNUNITID = 4110 AND ACTIONID = 62), (SELECT "
    "IFNULL(ASSIGNEDTO, 0) FROM KV_INTERNETADINFO WHERE CAMPAIGNID = 4001 AND CAMPAIGNUNITID = 4110), (SELECT "
    "IFNULL(COMPLEXITYID, 0) FROM KV_INTERNETADINFO WHERE CAMPAIGNID = 4001 AND CAMPAIGNUNITID = 4110), (SELECT "
    "COUNT(*) FROM KV_SERVICEMAILS WHERE ADNUMBER = 'W4001-4110')";

bool Has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct NetStatement
{
    std::string text;
    bool procedure = false;
    unsigned touches = 0;
    bool cacheable = false;
};

NetStatement ClassifyNet(const WalkStatement& sent)
{
    NetStatement statement;
    statement.text = sent.text;
    // A mail cannot be called back either: the service sends it as it runs.
    if (sent.operation.rfind("WS_SendMail", 0) == 0)
    {
        statement.procedure = true;
        statement.touches = kMail;
        return statement;
    }
    if (sent.operation == "WS_ExecuteProcedureRequest")
    {
        const std::string name = sent.text.substr(0, sent.text.find(' '));
        statement.procedure = true;
        statement.touches = name == "PDU_KV_UPDATEINTERNETPRIORITY"  ? kPriority
                            : name == "PDU_KV_UPDATESESSIONANDUNLOCK" ? kLock
                            : name == "PDU_KV_INTERNETASSIGNTEDTO"    ? kAssigned
                                                                      : kStatus;
        return statement;
    }
    const std::string upper = Upper(sent.text);
    if (Has(upper, "KV_LOCKOBJECT"))
        statement.touches |= kLock;
    if (Has(upper, "KV_INTERNETADINFO"))
        statement.touches |= kStatus | kPriority | kAssigned | kComplexity;
    if (Has(upper, "KV_INTERNETADHISTORY"))
        statement.touches |= kHistory;
    if (Has(upper, "AOADORDER.ADORDERNUMBER =") || Has(upper, "KV_CUSTOMERPROOFEMAIL") ||
        Has(upper, "FROM CONTACTPERSON CP"))
        statement.touches |= kAddresses;
    const bool clock = Has(upper, "SYSDATE AS COL") || Has(upper, "GETDATE() AS COL");
    statement.cacheable = !sent.write && statement.touches == 0 && !clock;
    return statement;
}

struct NetSeen
{
    std::string digest;
    std::vector<CAdLock> locks;
    int status = -1;
    int priority = -1;
    int entries = 0;
    int restarts = 0;
    int changes = 0;
    int assigned = -1;
    int complexity = -1;
    int mails = 0;
    bool document = false;
    bool output = false;
    bool Same(const NetSeen& other) const
    {
        return digest == other.digest && document == other.document && output == other.output;
    }
};

struct NetStation
{
    NetOp op = NetOp::None;
    bool started = false;
    bool returned = false;
    bool succeeded = false;
    bool again = false;
    bool againSucceeded = false;
    std::string answer;
    std::vector<wxString> messages;
    NetSeen startSeen;
    CAdLock shown;  ///< the lock its lock dialogs showed
    bool sawNoDocument = false;
    bool sawRestartStatus = false;
};

/// How a case of the table lays an order down (see the print ad's walk).
struct NetScript
{
    const char* secondAt = nullptr;
    bool before = false;
    const char* faultAt = nullptr;
    int faultWho = kFirst;
    int fate = 0;  // 1 refused, 2 lost, 3 held
    bool releaseEarly = false;
    /// A statement of `faultWho` containing this text is refused besides
    /// (a read before the fault that leaves its write nothing to settle by).
    const char* refusedBefore = nullptr;
    /// How many statements containing `refusedBefore` go through before it.
    int refusedAfter = 0;
};

/// The desktop's opener as each workstation's start meets it.
class WalkOpener : public IShellOpen
{
public:
    enum Mode
    {
        Opens,
        RefusesNow,
        GivesUpLater
    };
    Mode mode = Opens;
    Failed later;
    bool Open(const wxString&, const std::vector<wxString>&) override { return mode != RefusesNow; }
    bool OpenWatched(const wxString& path, const std::vector<wxString>& args, Failed failed) override
    {
        if (mode == RefusesNow)
        {
            if (failed)
                failed("no program on this computer opens \"" + path + "\"");
            return false;
        }
        if (mode == GivesUpLater)
            later = failed;
        return Open(path, args);
    }
};

class NetWalk : public IPromptHandler, public IWalkRouter, public InterleavingWalk
{
public:
    NetWalk(TestServiceProcess& service, TempDir& share) : m_service(service), m_share(share) {}

    void SetFiles(const wxString& adNumber, const wxString& adFolder)
    {
        m_documentLocal = (LocalPathOf(adFolder) + adNumber + ".psd").ToStdString();
        m_outputLocal = LocalPathOf("M:\\spec\\W4001.pdf").ToStdString();
        m_adFolderLocal = LocalPathOf(adFolder).ToStdString();
    }
    std::shared_ptr<WalkOpener> Opener() const { return m_opener; }
    FakeInternetAdListView& View() { return m_view; }

    bool Route(const WalkStatement& sent, std::string& reply) override
    {
        reply = Respond(sent.request, ClassifyNet(sent));
        return !reply.empty();
    }

    std::string Respond(const std::string& request, const NetStatement& statement)
    {
        const int who = m_who.empty() ? kOutside : m_who.back();
        const bool relevant = (statement.touches & m_pair.shares) != 0;
        if (who == kOutside || who == kAgain || m_pruned || !relevant)
        {
            if (statement.cacheable && who != kOutside)
            {
                const auto cached = m_cache.find(statement.text);
                if (cached != m_cache.end())
                    return cached->second;
            }
            if (m_pruned && who != kOutside && who != kAgain)
                return std::string();
            const std::string reply = Run(request, who, statement, "");
            if (statement.cacheable && who != kOutside)
                m_cache[statement.text] = reply;
            return reply;
        }
        const bool first = who == kFirst && !m_station[kSecond].started;
        if (first && (m_relevantFirst++ > 0 || m_script))
            MaybeStartSecond(statement, true);
        MaybeRelease(who, statement);
        if (m_script && m_script->refusedBefore && who == m_script->faultWho && !m_refusedBefore &&
            Has(statement.text, m_script->refusedBefore) && m_passedBefore++ >= m_script->refusedAfter)
        {
            m_refusedBefore = true;
            Note(who, "refused", statement.text);
            return std::string();
        }
        int fate = 0;
        if (!m_faulted && (m_pair.second != NetOp::None || who == kFirst))
        {
            fate = Decide(0, who, statement, 4);
            m_faulted = fate != 0;
        }
        std::string reply;
        if (fate == 1)
            Note(who, "refused", statement.text);
        else if (fate == 3)
        {
            m_held.push_back({who, request, statement});
            m_releasePoints.Held(m_statements, !m_station[1 - who].returned && m_station[1 - who].started);
            Note(who, "held past the time-out", statement.text);
        }
        else
        {
            const std::string before = m_seen.digest;
            const std::string files = Files();
            reply = Run(request, who, statement, fate == 2 ? "answer lost" : "");
            if (fate == 2)
            {
                if (m_seen.digest == before && Files() == files)
                    m_pruned = true;
            }
        }
        if (first && !m_pruned)
            MaybeStartSecond(statement, false);
        return fate == 0 ? reply : std::string();
    }

    bool WalkPair(const NetPair& pair)
    {
        m_pair = pair;
        m_script = nullptr;
        return WalkEveryOrder([this] { RunOrder(); });
    }

    std::string RunScripted(const NetPair& pair, const NetScript& script)
    {
        m_pair = pair;
        m_script = &script;
        m_secondMet = m_faultMet = false;
        RunTraced([this] { RunOrder(); });
        m_script = nullptr;
        // A case whose statements never came walked an order it was not written for.
        const std::string missed = ScriptedOrderMissed(script.secondAt, m_secondMet, script.faultAt, m_faultMet);
        if (!missed.empty())
            Breach(missed);
        return TakeBreach();
    }

    std::string Report() const
    {
        return BreachReport(std::string("The first breach, ") + NetOpName(m_pair.first) + " on the first workstation, " +
                            NetOpName(m_pair.second) + " on the second:");
    }

    const NetStation& Station(int who) const { return m_station[who]; }
    const NetSeen& Left() const { return m_beforeAgain; }

    int Show(const wxString& message, const wxString& caption, long style) override
    {
        std::lock_guard<std::mutex> guard(m_shownLock);
        if (!m_shown.empty())
            m_shown.back().push_back(message);
        if (m_tracing)
            m_trace.push_back(Name(m_current) + " sees \"" + message.ToStdString() + "\" (" + caption.ToStdString() +
                              ")");
        return (style & wxYES_NO) ? wxYES : wxOK;
    }

    void SetBaseline(const std::string& history, const std::string& internetHistory)
    {
        m_baseline[0] = history;
        m_baseline[1] = internetHistory;
    }

private:
    struct Held
    {
        int who;
        std::string request;
        NetStatement statement;
    };

    int Decide(int choice, int who, const NetStatement& statement, int alternatives)
    {
        if (!m_script)
            return m_orders.Choose(alternatives);
        const NetScript& script = *m_script;
        switch (choice)
        {
        case 0:  // fate
        {
            const bool faults = script.faultAt && who == script.faultWho && Has(statement.text, script.faultAt);
            m_faultMet = m_faultMet || faults;
            return faults ? script.fate : 0;
        }
        case 1:  // the second starts here
        {
            const bool starts = script.secondAt && Has(statement.text, script.secondAt) && m_scriptBefore == script.before;
            m_secondMet = m_secondMet || starts;
            return starts ? 1 : 0;
        }
        default:  // a held statement runs now
            return script.releaseEarly ? 1 : 0;
        }
    }

    void MaybeStartSecond(const NetStatement& statement, bool before)
    {
        if (m_pair.second == NetOp::None || m_station[kSecond].started)
            return;
        if (before)
        {
            // The same order as after the statement before, which the walk
            // tries there; a case of the table starts the second where it says.
            if (!m_script && m_statements == m_afterStatements && Files() == m_afterFiles)
                return;
        }
        else
        {
            m_afterStatements = m_statements;
            m_afterFiles = Files();
        }
        m_scriptBefore = before;
        if (Decide(1, kFirst, statement, 2) == 1)
        {
            if (m_tracing)
                m_trace.push_back(std::string("(the second starts ") + (before ? "before" : "after") + " that)");
            RunOp(kSecond);
        }
    }

    void MaybeRelease(int next, const NetStatement& statement)
    {
        if (m_held.empty())
            return;
        const int who = m_held.front().who;
        if (m_releasePoints.Reached(who, next, m_station[1 - who].returned, m_statements) &&
            Decide(2, next, statement, 2) == 1)
            Release();
    }

    void Release()
    {
        if (m_held.empty() || m_pruned)
            return;
        const std::vector<Held> held = std::move(m_held);
        m_held.clear();
        m_service.AdvanceClock(kWsCallTimeoutSeconds + 1);
        const NetSeen before = m_seen;
        for (const Held& statement : held)
        {
            m_late = statement.statement.procedure;
            Run(statement.request, statement.who, statement.statement, "held, runs now");
            m_late = false;
            if (statement.statement.procedure && !m_seen.Same(before))
                m_excused = true;
        }
        if (m_seen.Same(before))
            m_pruned = true;
    }

    // ---- one order -------------------------------------------------------------------

    void RunOrder()
    {
        m_orders.BeginOrder();
        // Each order's workstations are new clients: nothing an earlier order gave up is theirs.
        ResetAbandonedLockInserts();
        m_trace.clear();
        m_held.clear();
        m_faulted = m_pruned = m_excused = m_late = m_refusedBefore = false;
        m_passedBefore = 0;
        m_relevantFirst = 0;
        m_afterStatements = static_cast<size_t>(-1);
        for (NetStation& station : m_station)
            station = NetStation();
        m_station[kFirst].op = m_pair.first;
        m_station[kSecond].op = m_pair.second;
        if (!Reset())
            return;
        RunOp(kFirst);
        if (!m_station[kSecond].started && m_pair.second != NetOp::None)
            RunOp(kSecond);
        Release();
        if (m_pruned || !m_breach.empty())
            return;
        CheckEnd();
        m_beforeAgain = m_seen;
        if (!m_breach.empty())
            return;
        for (int who : {kFirst, kSecond})
            if (m_station[who].op != NetOp::None && !m_station[who].succeeded &&
                m_station[who].op != NetOp::RestartCancelled && m_station[who].answer != "not known")
                CheckRepeat(who);
        if (m_breach.empty() && !m_excused)
            CheckRecords();
    }

    bool Reset()
    {
        const std::string script =
            "DELETE FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 4001 AND CAMPAIGNUNITID = 4110; UPDATE "
            "KV_INTERNETADINFO SET STATUSID = 3, PRIORITY = 0, ASSIGNEDTO = 3, COMPLEXITYID = 2 WHERE CAMPAIGNID = 4001 AND "
            "CAMPAIGNUNITID = 4110; DELETE FROM KV_SERVICEMAILS WHERE ADNUMBER = 'W4001-4110'; "
            "DELETE FROM KV_HISTORY WHERE ID > " + m_baseline[0] + "; DELETE FROM KV_INTERNETADHISTORY WHERE ID > " +
            m_baseline[1] + ";";
        if (!m_service.RunScript(script))
        {
            Breach("the service did not start the order afresh: " + m_service.Error());
            return false;
        }
        namespace fs = std::filesystem;
        const fs::path share(m_share.Path().ToStdString());
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(share, ignored))
            fs::remove_all(entry.path(), ignored);
        fs::create_directories(share / "spec", ignored);
        fs::create_directories(m_adFolderLocal, ignored);
        std::ofstream(m_documentLocal) << "psd";
        if (!Exists(m_documentLocal))
        {
            Breach("the document could not be made at " + m_documentLocal.string());
            return false;
        }
        std::ofstream(m_outputLocal) << "pdf";
        CInternetAdSearch row(2);
        row.m_strAdNumber = kCampaignNumber;
        row.m_nCampaignId = kCampaign;
        row.m_nCampaignUnitId = kUnit;
        row.m_strOrderNumber = "O-510";
        row.m_nProdGroupId = 1;
        row.m_nStatusId = kStartStatus;
        row.m_strCustomerName = "Harbour Bakery";
        CInternetAdController::Instance()->CopyRows({row});
        m_current = kOutside;
        LoggedInUserId = kUserOf[kFirst];
        const auto start = m_service.RunSql(kNetWatch);
        if (start.empty())
        {
            Breach("the watch read nothing");
            return false;
        }
        m_seen = Parse(start[0]);
        if (m_tracing)
            m_trace.push_back("the ad starts with status " + std::to_string(m_seen.status) + ", no lock");
        return true;
    }

    void RunOp(int who)
    {
        // Each workstation's operation is work of its own, though the walk
        // runs the second's within a call of the first's (its read-back too).
        const CWebserviceHoldSetAside ownWork;
        const int previous = m_current;
        const int station = who == kAgain ? m_againOf : who;
        m_current = station;
        LoggedInUserId = kUserOf[station];
        m_who.push_back(who);
        NetStation& ws = m_station[station];
        if (who != kAgain)
        {
            ws.started = true;
            ws.startSeen = m_seen;
        }
        if (m_tracing)
            m_trace.push_back(Name(who) + " workstation: " + NetOpName(ws.op) + " starts");
        {
            std::lock_guard<std::mutex> guard(m_shownLock);
            m_shown.emplace_back();
        }
        CInternetAdController& rows = *CInternetAdController::Instance();
        // Every operation finds the ad's row afresh, as its list would after a search.
        m_view.selected = {0};
        // Done again after its box, from the list as it reads the ad's status
        // now (a write held past its time-out may have landed since).
        if (who == kAgain)
            rows.SetStatusId(rows.FindRowByUnit(kUnit),
                             std::stoi(m_service.RunSql("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = " +
                                                        std::to_string(kUnit))
                                           .at(0)
                                           .at(0)));
        m_view.lockNotices.clear();
        bool succeeded = false;
        std::string answer;
        const NetOp op = who == kAgain && IsStart(ws.op) ? NetOp::StartAd : ws.op;
        switch (op)
        {
        case NetOp::None:
            break;
        case NetOp::StartAd:
        case NetOp::StartAdRefused:
        case NetOp::StartAdGivenUp:
        case NetOp::StartAdForced:
        {
            // The lock dialogs take over what they may (a user's open ad), as a user with the right does.
            if (op == NetOp::StartAdForced)
                m_view.lockDialog = [&ws](const AdReference& ad, const CAdLock& shown, CAdLock& taken) {
                    ws.shown = shown;
                    if (!AdLockActionsFor(shown.reason, IsAbandonedAdLock(shown), true, true).forceCheckin)
                        return -1;
                    return ForceCheckin(ad, shown, taken) ? 1 : -1;
                };
            m_opener->mode = op == NetOp::StartAdRefused   ? WalkOpener::RefusesNow
                             : op == NetOp::StartAdGivenUp ? WalkOpener::GivesUpLater
                                                           : WalkOpener::Opens;
            m_opener->later = nullptr;
            succeeded = rows.BuildInternetAd(rows.FindRowByUnit(kUnit), 0);
            m_view.lockDialog = nullptr;
            if (m_opener->later)
            {
                // The desktop gives up on its own thread; the UI thread then gives the lock up.
                std::thread watch(m_opener->later, wxString("no program on this computer opens it"));
                watch.join();
                m_opener->later = nullptr;
                LaunchFailureMailbox().Drain();
                succeeded = false;
            }
            rows.ApplyOpenRestartStatus(rows.FindRowByUnit(kUnit), false);
            answer = succeeded ? "opened" : "not opened";
            break;
        }
        case NetOp::Restart:
        case NetOp::RestartAsked:
        case NetOp::RestartCancelled:
        {
            ProdGroupSettingsList[0].Set(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck,
                                         op == NetOp::Restart ? "1" : "0");
            CReadPrefs::Instance()->LoadGroupSettings(0);
            const bool cancel = op == NetOp::RestartCancelled;
            m_view.changeStatus = [this, cancel](const wxString& statusName, const wxString& action) {
                if (cancel)
                    return StatusDialogEnd::Cancelled;
                return RunStatusDialog(statusName, action) ? StatusDialogEnd::Written : StatusDialogEnd::NotWritten;
            };
            const InternetRestartOutcome outcome = rows.OnRestartAd();
            m_view.changeStatus = nullptr;
            ProdGroupSettingsList[0].Set(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1");
            CReadPrefs::Instance()->LoadGroupSettings(0);
            static const char* const names[] = {"refused", "reverted", "committed", "status failed"};
            answer = names[static_cast<int>(outcome)];
            succeeded = outcome == InternetRestartOutcome::Committed;
            // A status or record that may still land: neither done nor failed.
            std::lock_guard<std::mutex> guard(m_shownLock);
            const std::vector<wxString>& seen = m_shown.back();
            if (!succeeded && std::any_of(seen.begin(), seen.end(), [](const wxString& message) {
                    return message.StartsWith("The service did not answer: whether ");
                }))
                answer = "not known";
            break;
        }
        case NetOp::ChangeStatus:
        {
            succeeded = RunStatusDialog("Final", kActionChangeStatus);
            std::lock_guard<std::mutex> guard(m_shownLock);
            const std::vector<wxString>& seen = m_shown.back();
            const bool notKnown = std::any_of(seen.begin(), seen.end(), [](const wxString& message) {
                return message.StartsWith(kStatusNotKnown);
            });
            answer = succeeded ? "written" : notKnown ? "not known" : "not written";
            break;
        }
        case NetOp::AssignTo:
        {
            const int32_t chosen = kAssignedChosen[station];
            const AssignChoice choice = chosen > 0 ? AssignChoice{"jdoe", chosen} : AssignChoice{" ", -1};
            CAdRowChanges changes;
            succeeded = WriteInternetAssignment({rows.AdReferenceOf(rows.FindRowByUnit(kUnit))}, choice, "rota",
                                                changes);
            answer = succeeded ? "written" : "not written";
            break;
        }
        case NetOp::Complexity:
        {
            // As the Assign Complexity dialog does: the complexity, then its history entry.
            const std::vector<InternetComplexityRow> units = {{0, "4001", kUnit}};
            succeeded = UpdateInternetComplexity(units, kComplexityChosen[station]);
            if (succeeded)
                RecordInternetComplexityAction(units, "harder");
            answer = succeeded ? "written" : "not written";
            break;
        }
        case NetOp::ProofMail:
        {
            // What the list's e-proof command sends once the dialog's Send is pressed.
            CEProofMailRequest request;
            request.adNumber = "W4001-4110";
            request.internet = true;
            const CEProofMailOutcome outcome = SendProofMail(request, "proof", {kMailTo[station]}, {}, {});
            succeeded = outcome.close && outcome.result > 0;
            answer = succeeded ? "sent" : outcome.close && outcome.result == -1 ? "not known" : "failed";
            break;
        }
        case NetOp::Priority:
        {
            m_view.chosenPriority = kPriorityChosen;
            m_view.chosenComment = "rush";
            rows.AssignPriority();
            succeeded = rows.Model().GetPriority(0) == kPriorityChosen;
            answer = succeeded ? "written" : "not written";
            break;
        }
        }
        m_who.pop_back();
        std::vector<wxString> shown;
        {
            std::lock_guard<std::mutex> guard(m_shownLock);
            shown = std::move(m_shown.back());
            m_shown.pop_back();
        }
        // The lock dialogs tell of a lock that keeps the ad closed.
        for (const wxString& reason : m_view.lockNotices)
            shown.push_back("the lock dialogs, " + reason);
        m_view.lockNotices.clear();
        // A priority says nothing when written: the row may show the one the
        // other workstation wrote while this one's was on its way.
        if (ws.op == NetOp::Priority && !shown.empty())
        {
            succeeded = false;
            answer = "not written";
        }
        m_current = previous;
        LoggedInUserId = kUserOf[previous == kSecond ? kSecond : kFirst];
        if (who == kAgain)
        {
            ws.againSucceeded = succeeded;
            return;
        }
        ws.returned = true;
        ws.succeeded = succeeded;
        ws.answer = answer;
        ws.messages = shown;
        if (m_tracing)
            m_trace.push_back(Name(who) + " workstation: " + NetOpName(ws.op) + " answers " + answer);
    }

    /// The change-status dialog over the ad, OK pressed with `statusName`.
    bool RunStatusDialog(const wxString& statusName, const wxString& action)
    {
        CInternetAdController& rows = *CInternetAdController::Instance();
        CChangeStatusModel model(action, CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
        model.SetInternetAds({rows.AdReferenceOf(rows.FindRowByUnit(kUnit))});
        model.Prepare(rows.GetStatusName(rows.GetStatusId(0)), action, true);
        model.ChooseStatus(statusName);
        model.Ok();
        // The list shows the statuses the dialog hands it, as its view does.
        for (const CAdRowChange& change : model.RowChanges())
            if (change.statusId && *change.statusId >= 0)
                rows.SetStatusId(rows.FindRowByUnit(change.campaignUnitId), *change.statusId);
        return model.IsInternetWritten();
    }

    // ---- statements ------------------------------------------------------------------

    std::string Run(const std::string& request, int who, const NetStatement& statement, const std::string& how)
    {
        const std::string reply = m_service.Exchange(request);
        ++m_statements;
        if (who == kOutside)
            return reply;
        if (m_tracing && (statement.touches != 0 || !how.empty()))
            m_trace.push_back(Name(who) + ": " + statement.text + "  [" + (how.empty() ? "answered" : how) + "]");
        const auto rows = TestServiceProcess::WatchedRows(reply);
        if (rows.empty())
        {
            Breach("the service's answer carries no rows to watch");
            return reply;
        }
        if (who != kAgain)
            Observe(who, Parse(rows[0]));
        else
            m_seen = Parse(rows[0]);
        return reply;
    }

    NetSeen Parse(const std::vector<std::string>& row) const
    {
        NetSeen seen;
        if (row.size() < 8)
            return seen;
        for (const std::string& text : row)
            seen.digest += text + "/";
        size_t start = 0;
        const std::string& locks = row[0];
        while (start < locks.size())
        {
            const size_t end = std::min(locks.find(';', start), locks.size());
            const std::string lock = locks.substr(start, end - start);
            const size_t bar = lock.find('|');
            const size_t second = lock.find('|', bar + 1);
            seen.locks.push_back(AdLockOf(lock.substr(0, bar), lock.substr(bar + 1, second - bar - 1),
                                          lock.substr(second + 1))
                                     .value());
            start = end + 1;
        }
        seen.status = row[1].empty() ? -1 : std::stoi(row[1]);
        seen.priority = row[2].empty() ? -1 : std::stoi(row[2]);
        seen.entries = std::stoi(row[3]);
        seen.restarts = std::stoi(row[4]);
        seen.changes = std::stoi(row[5]);
        seen.assigned = std::stoi(row[6]);
        seen.complexity = std::stoi(row[7]);
        seen.mails = row.size() > 8 ? std::stoi(row[8]) : 0;
        seen.document = Exists(m_documentLocal);
        seen.output = Exists(m_outputLocal);
        return seen;
    }

    static bool Exists(const std::filesystem::path& path)
    {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }
    std::string Files() const
    {
        return std::string(Exists(m_documentLocal) ? "d" : "") + (Exists(m_outputLocal) ? "o" : "");
    }

    // ---- the rules -----------------------------------------------------------------------

    static int StationOfUser(int32_t userId)
    {
        return userId == kUserOf[kFirst] ? kFirst : userId == kUserOf[kSecond] ? kSecond : -1;
    }

    void Observe(int who, const NetSeen& now)
    {
        const NetSeen before = m_seen;
        m_seen = now;
        NetStation& own = m_station[who];
        own.sawNoDocument = own.sawNoDocument || !now.document;
        own.sawRestartStatus = own.sawRestartStatus || now.status == kRestartStatus;
        if (m_tracing && !now.Same(before))
            m_trace.push_back("  now: lock [" + LocksText(now.locks) + "], status " + std::to_string(now.status) +
                              ", priority " + std::to_string(now.priority) + ", assigned " +
                              std::to_string(now.assigned) + ", restart records " +
                              std::to_string(now.restarts) + (now.document ? ", document" : ", no document"));
        if (m_excused)
            return;
        if (now.locks.size() > 1)
            return Breach("the ad has two locks");
        if (!before.locks.empty() && !m_late)
        {
            const CAdLock& held = before.locks.front();
            const bool gone = now.locks.empty() || !now.locks.front().SameLock(held);
            const bool takenOver = own.op == NetOp::StartAdForced && own.shown.SameLock(held);
            if (gone && StationOfUser(held.userId) != who && !takenOver)
                return Breach("the lock of the " + Name(StationOfUser(held.userId)) + " workstation went by a "
                              "statement of the " + Name(who) + " workstation");
        }
        const bool filesGone = (before.document && !now.document) || (before.output && !now.output);
        if (filesGone && (before.locks.empty() || before.locks.front().reason != kRestartLockReason))
            Breach(std::string("the document or the output went while ") +
                   (before.locks.empty() ? "nobody held the ad" : "a lock other than a restart's stood"));
    }

    void CheckEnd()
    {
        if (m_excused)
            return;
        const NetSeen& now = m_seen;
        if (!now.locks.empty())
        {
            const int holder = StationOfUser(now.locks.front().userId);
            if (holder < 0 || !IsStart(m_station[holder].op) || !m_station[holder].succeeded)
                return Breach("a lock stands in the name of the " + Name(holder) + " workstation (" +
                              now.locks.front().reason.ToStdString() + "), and nobody has the ad open with it");
        }
        for (int who : {kFirst, kSecond})
        {
            const NetStation& ws = m_station[who];
            const std::string name = "the " + Name(who) + "'s " + NetOpName(ws.op) + " answered " + ws.answer;
            const NetStation& taker = m_station[1 - who];
            const bool takenOver = taker.op == NetOp::StartAdForced && StationOfUser(taker.shown.userId) == who;
            if (IsStart(ws.op) && ws.succeeded && !takenOver &&
                (now.locks.empty() || StationOfUser(now.locks.front().userId) != who))
                return Breach(name + ", and holds no lock");
            if (ws.op != NetOp::None && !ws.succeeded && ws.op != NetOp::RestartCancelled && ws.messages.empty())
                return Breach(name + ", and nothing was said");
            if (IsRestart(ws.op))
            {
                // Cancel in the status dialog leaves the status, and records no restart.
                const bool statusAndRecord =
                    ws.op == NetOp::RestartCancelled || (ws.sawRestartStatus && now.restarts > 0);
                if (ws.succeeded && (!ws.sawNoDocument || !statusAndRecord))
                    return Breach(name + ", and its document, status or record is not as a restart leaves them");
                const NetStation& other = m_station[1 - who];
                const bool otherRestarted = IsRestart(other.op) && other.succeeded;
                if (!ws.succeeded && !now.document && !otherRestarted)
                    return Breach(name + ", and the document is gone");
            }
            if (ws.op == NetOp::ChangeStatus)
            {
                const bool otherAfter = m_station[1 - who].op == NetOp::ChangeStatus;
                if (ws.succeeded && now.changes == 0)
                    return Breach(name + ", and no status entry of it is there");
                if (!ws.succeeded && now.changes > 0 && !otherAfter && ws.answer != "not known")
                    return Breach(name + ", and its status entry is there");
            }
            if (ws.op == NetOp::AssignTo)
            {
                const NetStation& other = m_station[1 - who];
                const bool othersAfter = other.op == NetOp::AssignTo && now.assigned == kAssignedChosen[1 - who];
                if (ws.succeeded && now.assigned != kAssignedChosen[who] && !othersAfter)
                    return Breach(name + ", and the ad is assigned to " + std::to_string(now.assigned));
                if (!ws.succeeded && now.assigned == kAssignedChosen[who])
                    return Breach(name + ", and the assignment is written");
            }
            if (ws.op == NetOp::Complexity)
            {
                const NetStation& other = m_station[1 - who];
                const bool othersAfter = other.op == NetOp::Complexity && now.complexity == kComplexityChosen[1 - who];
                if (ws.succeeded && now.complexity != kComplexityChosen[who] && !othersAfter)
                    return Breach(name + ", and the complexity is " + std::to_string(now.complexity));
                if (!ws.succeeded && now.complexity == kComplexityChosen[who])
                    return Breach(name + ", and the complexity is written");
            }
            if (ws.op == NetOp::ProofMail)
            {
                // Told sent, it went once; told failed, it did not go (the user would
                // send it again); not known, the user was told so and not to send it again.
                const int mails = MailsTo(who);
                if (mails > 1 || (ws.succeeded && mails != 1))
                    return Breach(name + ", and the service sent it " + std::to_string(mails) + " times");
                if (ws.answer == "failed" && mails != 0)
                    return Breach(name + ", and the mail went: sent again, it goes twice");
                if (ws.answer == "not known" &&
                    std::none_of(ws.messages.begin(), ws.messages.end(),
                                 [](const wxString& seen) { return seen.StartsWith(kMailNotKnown); }))
                    return Breach(name + ", without telling the user that it is not known");
            }
            if (ws.op == NetOp::Priority)
            {
                if (ws.succeeded && now.priority != kPriorityChosen)
                    return Breach(name + ", and the priority is " + std::to_string(now.priority));
                // Both choose the same priority: the other's written one, or
                // one told not known (it may land), is no breach.
                const NetStation& other = m_station[1 - who];
                const bool othersWritten = other.op == NetOp::Priority && other.succeeded;
                const bool toldNotKnown = std::any_of(ws.messages.begin(), ws.messages.end(), [](const wxString& seen) {
                    return seen.StartsWith("The service did not answer");
                });
                if (!ws.succeeded && now.priority == kPriorityChosen && !othersWritten && !toldNotKnown)
                    return Breach(name + ", and the priority is written");
            }
        }
        // A restart told failed left no record of a restart behind.
        // One told not known may have left its record.
        int committed = 0;
        for (const NetStation& ws : m_station)
            committed += IsRestart(ws.op) && (ws.succeeded || ws.answer == "not known") ? 1 : 0;
        if (now.restarts > committed)
            Breach(std::to_string(now.restarts) + " restart records, and " + std::to_string(committed) +
                   " restarts told completed");
    }

    void CheckRepeat(int who)
    {
        const NetStation& ws = m_station[who];
        const bool lockedByOther = !m_seen.locks.empty() && StationOfUser(m_seen.locks.front().userId) != who;
        m_againOf = who;
        if (m_tracing)
            m_trace.push_back("done again:");
        RunOp(kAgain);
        m_station[who].again = true;
        if (ws.againSucceeded)
            return;
        bool excused = false;
        if (IsStart(ws.op) || IsRestart(ws.op))
            excused = lockedByOther;
        if (!excused)
            Breach("the " + Name(who) + "'s " + NetOpName(ws.op) + " failed, and failed again when done again");
    }

    /// After the failed operations were done again: no more restarts recorded than told completed.
    void CheckRecords()
    {
        int told = 0;
        for (const NetStation& ws : m_station)
            if (IsRestart(ws.op))
                told += (ws.succeeded || ws.answer == "not known" ? 1 : 0) + (ws.again && ws.againSucceeded ? 1 : 0);
        if (m_seen.restarts > told)
            Breach(std::to_string(m_seen.restarts) + " restart records once done again, and " + std::to_string(told) +
                   " restarts told completed");
        for (int who : {kFirst, kSecond})
            if (m_station[who].op == NetOp::ProofMail && MailsTo(who) > 1)
                Breach("the " + Name(who) + "'s e-proof mail went twice once done again");
    }

    /// The mails the service sent to `who`'s address.
    int MailsTo(int who)
    {
        const auto rows = m_service.RunSql(std::string("SELECT COUNT(*) FROM KV_SERVICEMAILS WHERE ADNUMBER = "
                                                       "'W4001-4110' AND TOLIST = '") +
                                           kMailTo[who] + "'");
        return rows.empty() ? -1 : std::stoi(rows[0][0]);
    }


    static std::string LocksText(const std::vector<CAdLock>& locks)
    {
        std::string text;
        for (const CAdLock& lock : locks)
            text += (text.empty() ? "" : "; ") + std::to_string(lock.userId) + " " + lock.reason.ToStdString();
        return text;
    }

    static std::string Name(int who)
    {
        static const char* const names[] = {"first", "second", "again", "test"};
        return who >= 0 && who <= 3 ? names[who] : "test";
    }

    void Note(int who, const std::string& how, const std::string& text)
    {
        if (m_tracing)
            m_trace.push_back(Name(who) + ": " + text + "  [" + how + "]");
    }

    TestServiceProcess& m_service;
    TempDir& m_share;
    std::shared_ptr<WalkOpener> m_opener = std::make_shared<WalkOpener>();
    FakeInternetAdListView m_view;
    std::filesystem::path m_documentLocal;
    std::filesystem::path m_outputLocal;
    std::filesystem::path m_adFolderLocal;
    std::string m_baseline[2] = {"0", "0"};
    std::map<std::string, std::string> m_cache;

    NetPair m_pair{};
    const NetScript* m_script = nullptr;
    // What of the script the order met.
    bool m_secondMet = false;
    bool m_faultMet = false;
    bool m_scriptBefore = false;

    NetStation m_station[2];
    std::vector<int> m_who;
    std::mutex m_shownLock;
    std::vector<std::vector<wxString>> m_shown;
    int m_current = kOutside;
    int m_againOf = kFirst;
    size_t m_relevantFirst = 0;
    size_t m_afterStatements = 0;
    std::string m_afterFiles;
    bool m_faulted = false;
    bool m_refusedBefore = false;
    int m_passedBefore = 0;
    bool m_excused = false;
    bool m_late = false;
    std::vector<Held> m_held;
    WalkReleasePoints m_releasePoints;
    NetSeen m_seen;
    NetSeen m_beforeAgain;

};

class InternetAdInterleavingTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWalkSession(m_service, m_config.Path(), GetParam())) << m_service.Error();
        m_previousBackend = IWsBackend::Replace(std::make_shared<PipedWalkBackend>(*m_walk));
        m_previousPrompt = IPromptHandler::Replace(m_walk);
        m_previousOpener = IShellOpen::Replace(m_walk->Opener());

        // "Restart an Ad" is the demo's own.
        ASSERT_TRUE(m_service.RunScript("INSERT INTO AOPRODACTION (ID, PROGRAM, NAME) VALUES (62, 161, 'Change "
                                        "Status')"))
            << m_service.Error();
        LoadUsers();
        LoadProdStatuses();
        LoadProdActions();
        CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
        for (const auto& row : m_service.RunSql("SELECT ID, NAME, PRIORITY FROM PRODUCTIONGROUP"))
            CProductionGroupTbl::Instance()->Insert(std::stoi(row[0]), {wxString::FromUTF8(row[1]), std::stoi(row[2])});
        for (const auto& row :
             m_service.RunSql("SELECT PRODUCTIONGROUPID FROM KV_PRODGROUPUSERS WHERE USERID = 1 ORDER BY ROWID"))
            CKvProdGroupUsersTbl::Instance()->AppendGroupId(std::stoi(row[0]));
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        ASSERT_TRUE(LoadProdGroupSettings());
        CReadPrefs::Instance()->LoadAppSettings();
        CUser::Instance("1");

        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}});
        const struct
        {
            CProdGroupPrefs::Entry entry;
            const char* value;
        } settings[] = {
            {CProdGroupPrefs::RootPath, "M:\\ads"},
            {CProdGroupPrefs::AdFolderStruct, "{Root path}\\{Order}"},
            {CProdGroupPrefs::Specified, "M:\\spec"},
            {CProdGroupPrefs::PrefsFinalColorPath, ""},
            {CProdGroupPrefs::PrefsEProofPath, ""},
            {CProdGroupPrefs::PrefsProofColorPath, ""},
            {CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1"},
            {CProdGroupPrefs::PrefsIsOpenAdCheck, "0"},
            {CProdGroupPrefs::PrefsIsRestartAdCheck, "1"},
            {CProdGroupPrefs::PrefsRestartAdStatus, "1"},
        };
        ASSERT_FALSE(ProdGroupSettingsList.empty());
        for (const auto& setting : settings)
            ProdGroupSettingsList[0].Set(setting.entry, setting.value);
        CReadPrefs::Instance()->LoadGroupSettings(0);
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "1");
        CReadPrefs::Instance()->SetPhotoshopVersion(1);
        std::filesystem::create_directories(m_scripts.Path().ToStdString() + "/JSFL");
        std::ofstream(m_scripts.Path().ToStdString() + "/JSFL/runjavascript.vbs") << "' opens the ad";
        SetProgramScriptFolder(m_scripts.Path());
        CInternetAdController::Instance()->SetView(&m_walk->View());
        CInternetAdSearch row(2);
        row.m_strAdNumber = kCampaignNumber;
        row.m_nCampaignUnitId = kUnit;
        const wxString adNumber = CInternetAdController::AdNumberOf(row);
        m_walk->SetFiles(adNumber, BuildAdFolderPath(adNumber, "Harbour Bakery", 1, false));

        const auto ids = m_service.RunSql(
            "SELECT (SELECT IFNULL(MAX(ID), 0) FROM KV_HISTORY), (SELECT IFNULL(MAX(ID), 0) FROM KV_INTERNETADHISTORY)");
        ASSERT_FALSE(ids.empty());
        m_walk->SetBaseline(ids[0][0], ids[0][1]);
        ASSERT_TRUE(m_service.Watch(kNetWatch)) << m_service.Error();
    }
    void TearDown() override
    {
        CInternetAdController::Instance()->SetView(nullptr);
        CInternetAdController::Reset();
        SetProgramScriptFolder(wxString());
        IShellOpen::Replace(m_previousOpener);
        IPromptHandler::Replace(m_previousPrompt);
        IWsBackend::Replace(m_previousBackend);
        CPathMap::SetTable({});
        CUser::Reset();
        CReadPrefs::SetReferenceData(nullptr);
        ProdGroupSettingsList.clear();
        ResetSessionState();
        CSystemPaths::ReplaceUserConfigFolder("");
    }

    TestServiceProcess m_service{GetParam(), true};
    TempDir m_config;
    TempDir m_share;
    TempDir m_scripts;
    std::shared_ptr<NetWalk> m_walk = std::make_shared<NetWalk>(m_service, m_share);
    std::shared_ptr<IWsBackend> m_previousBackend;
    std::shared_ptr<IPromptHandler> m_previousPrompt;
    std::shared_ptr<IShellOpen> m_previousOpener;
};

// The enumeration runs in one dialect: the orders it walks are the same in
// both, the dialects differ only in the statements' words, which the
// scripted cases take in both. The walks alternate the dialect they use.
class InternetAdInterleavingEnumeration : public InternetAdInterleavingTest
{
};

TEST_P(InternetAdInterleavingEnumeration, EveryOrderOfTwoWorkstationsKeepsTheRules)
{
    const NetPair pairs[] = {
        // A restart and a start, both ways; a start the desktop gives up on beside a restart and a start.
        {NetOp::Restart, NetOp::StartAd, kLock},
        {NetOp::StartAd, NetOp::Restart, kLock},
        {NetOp::StartAdRefused, NetOp::Restart, kLock},
        {NetOp::StartAdGivenUp, NetOp::StartAd, kLock},
        // A start whose lock dialogs take the other's open ad over.
        {NetOp::StartAd, NetOp::StartAdForced, kLock},
        // A restart's status, set by itself or asked, beside a status change.
        {NetOp::Restart, NetOp::ChangeStatus, kLock | kStatus},
        {NetOp::RestartAsked, NetOp::ChangeStatus, kLock | kStatus},
        {NetOp::RestartCancelled, NetOp::None, kLock | kStatus},
        // A status change and a priority, both ways.
        {NetOp::ChangeStatus, NetOp::Priority, kStatus | kPriority},
        {NetOp::Priority, NetOp::ChangeStatus, kStatus | kPriority},
        // Two workstations assigning the ad to different users, or giving it different complexities.
        {NetOp::AssignTo, NetOp::AssignTo, kAssigned},
        {NetOp::Complexity, NetOp::Complexity, kComplexity},
        // Two workstations mailing the unit's proof.
        {NetOp::ProofMail, NetOp::ProofMail, kMail},
    };
    for (const NetPair& pair : pairs)
        ASSERT_TRUE(m_walk->WalkPair(pair)) << m_walk->Report();
    PrintWalkCounts(*m_walk);
}

TEST_P(InternetAdInterleavingTest, EachFaultOfTheIssueKeepsTheRules)
{
    const int refused = 1, lost = 2, held = 3;
    const struct Case
    {
        const char* name;
        NetPair pair;
        NetScript script;
        const char* firstAnswer;
        const char* firstSees;  ///< the start of a message the first saw; "": none but a question
        int status;             ///< the unit's status afterwards
        bool document;          ///< the document afterwards
        int assigned;           ///< the user the unit is assigned to afterwards
    } cases[] = {
        // 1. The desktop gives up on the script, at once or after the start returned: no lock stays.
        {"the script refused at once", {NetOp::StartAdRefused, NetOp::None, kLock}, {}, "not opened",
         "Photoshop could not be started: no program on this computer opens", kStartStatus, true, 3},
        {"the script given up on later", {NetOp::StartAdGivenUp, NetOp::None, kLock}, {}, "not opened",
         "Photoshop could not be started: no program on this computer opens it.", kStartStatus, true, 3},
        // The addresses handed to the plug-in not read: no start on a list a failed read left short.
        {"the deliveries unread", {NetOp::StartAd, NetOp::None, kLock | kAddresses},
         {nullptr, false, "AOADORDER.ADORDERNUMBER =", kFirst, refused}, "not opened",
         "Problem with Webservice", kStartStatus, true, 3},
        // The open rule's action whose answer was lost is read back from the ad's history: nothing to tell.
        {"the opening's entry's answer lost", {NetOp::StartAd, NetOp::None, kLock | kStatus},
         {nullptr, false, "PDU_KV_CHANGEINTERNETSTATUS", kFirst, lost}, "opened", "", kStartStatus, true, 3},
        // 2. The group's restart dialog refused: the files stay. (A request
        // that got no answer may still land: the user hears it is not known.)
        // Cancelled: the status stays, the restart completes.
        {"the asked restart status refused", {NetOp::RestartAsked, NetOp::None, kLock | kStatus},
         {nullptr, false, "PDU_KV_CHANGEINTERNETSTATUS", kFirst, refused}, "not known", kStatusNotKnown,
         kStartStatus, true, 3},
        {"the asked restart status cancelled", {NetOp::RestartCancelled, NetOp::None, kLock | kStatus}, {},
         "committed", "", kStartStatus, false, 3},
        // 3. The automatic status's answer lost: read back, the restart completes;
        // its record refused: the restart is not told completed.
        {"the restart status's answer lost", {NetOp::Restart, NetOp::None, kLock | kStatus},
         {nullptr, false, "PDU_KV_CHANGEINTERNETSTATUS", kFirst, lost}, "committed", "", kRestartStatus, false, 3},
        // The history unread before the restart's record: the record still
        // goes; only its lost answer is then not known, and the files stay.
        {"the history before the restart's record unread", {NetOp::Restart, NetOp::None, kLock | kStatus | kHistory},
         {nullptr, false, "MAX(ID)", kFirst, refused, false, "MAX(ID)"}, "committed", "", kRestartStatus, false, 3},
        {"the history before the restart's record unread, its answer lost",
         {NetOp::Restart, NetOp::None, kLock | kStatus | kHistory},
         {nullptr, false, "PDU_KV_RESTARTINTAD", kFirst, lost, false, "MAX(ID)", 1}, "not known",
         "The service did not answer: whether the restart was recorded is not known.", kRestartStatus, true, 3},
        {"the restart record refused", {NetOp::Restart, NetOp::None, kLock | kStatus},
         {nullptr, false, "PDU_KV_RESTARTINTAD", kFirst, refused}, "not known",
         "The service did not answer: whether the restart was recorded is not known.", kRestartStatus, true, 3},
        // 4. A refused status change and priority are told.
        {"a status change refused", {NetOp::ChangeStatus, NetOp::None, kStatus},
         {nullptr, false, "PDU_KV_CHANGEINTERNETSTATUS", kFirst, refused}, "not known", kStatusNotKnown, kStartStatus,
         true, 3},
        // A status change that never ran is not taken for one that landed
        // because another workstation set the same status meanwhile.
        {"a status change refused after another set it", {NetOp::ChangeStatus, NetOp::ChangeStatus, kStatus},
         {"PDU_KV_CHANGEINTERNETSTATUS", true, "PDU_KV_CHANGEINTERNETSTATUS", kFirst, refused}, "not known",
         kStatusNotKnown, kFinalStatus, true, 3},
        {"a priority refused", {NetOp::Priority, NetOp::None, kPriority},
         {nullptr, false, "PDU_KV_UPDATEINTERNETPRIORITY", kFirst, refused}, "not written",
         "The service did not answer: whether the priority was assigned is not known.", kStartStatus, true, 3},
        // Nor a priority: the other's is in, this workstation's never ran.
        {"a priority refused after another set it", {NetOp::Priority, NetOp::Priority, kPriority},
         {"PDU_KV_UPDATEINTERNETPRIORITY", true, "PDU_KV_UPDATEINTERNETPRIORITY", kFirst, refused}, "not written",
         "The service did not answer: whether the priority was assigned is not known.", kStartStatus, true, 3},
        // The restart's record whose answer was lost is read back: the restart completes.
        {"the restart record's answer lost", {NetOp::Restart, NetOp::None, kLock | kStatus},
         {nullptr, false, "PDU_KV_RESTARTINTAD", kFirst, lost}, "committed", "", kRestartStatus, false, 3},
        // Assign To: refused is told; a lost answer is read back, as is one to nobody.
        // Assign Complexity: a lost answer is read back.
        {"a complexity's answer lost", {NetOp::Complexity, NetOp::None, kComplexity},
         {nullptr, false, "COMPLEXITYID", kFirst, lost}, "written", "", kStartStatus, true, 3},
        // One held past the time-out may not land after the user was told it failed.
        {"a complexity held past the time-out", {NetOp::Complexity, NetOp::None, kComplexity},
         {nullptr, false, "COMPLEXITYID", kFirst, held}, "not written", "Unable to Update Complexity in Database",
         kStartStatus, true, 3},
        {"an assignment refused", {NetOp::AssignTo, NetOp::None, kAssigned},
         {nullptr, false, "PDU_KV_INTERNETASSIGNTEDTO", kFirst, refused}, "not written",
         "The service did not answer: whether the ads were assigned is not known.", kStartStatus, true, 3},
        {"an assignment's answer lost", {NetOp::AssignTo, NetOp::None, kAssigned},
         {nullptr, false, "PDU_KV_INTERNETASSIGNTEDTO", kFirst, lost}, "written", "", kStartStatus, true, 2},
        {"an assignment to nobody whose answer was lost", {NetOp::AssignTo, NetOp::AssignTo, kAssigned},
         {"PDU_KV_INTERNETASSIGNTEDTO", false, "PDU_KV_INTERNETASSIGNTEDTO", kSecond, lost}, "written", "",
         kStartStatus, true, 0},
        // A status change held past the time-out may still land: it is told
        // as not known, neither failed (inviting it again) nor done; without
        // the history read before it, another workstation's same status
        // meanwhile is not taken for its own.
        {"a status change held past the time-out", {NetOp::ChangeStatus, NetOp::None, kStatus},
         {nullptr, false, "PDU_KV_CHANGEINTERNETSTATUS", kFirst, held}, "not known", kStatusNotKnown, kFinalStatus,
         true, 3},
        {"a status change held, unmarked, after another set it", {NetOp::ChangeStatus, NetOp::ChangeStatus,
                                                                  kStatus | kHistory},
         {"PDU_KV_CHANGEINTERNETSTATUS", true, "PDU_KV_CHANGEINTERNETSTATUS", kFirst, held, false, "MAX(ID)"},
         "not known", kStatusNotKnown, kFinalStatus, true, 3},
        // The e-proof mail whose answer was lost went: the user is told it is not known, not to send it again.
        {"the e-proof mail's answer lost", {NetOp::ProofMail, NetOp::None, kMail},
         {nullptr, false, "WS_SendMailForProofing", kFirst, lost}, "not known", kMailNotKnown, kStartStatus, true, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string breach = m_walk->RunScripted(c.pair, c.script);
        const std::string trace = m_walk->TraceText();
        EXPECT_EQ(breach, "") << trace;
        const NetStation& first = m_walk->Station(kFirst);
        EXPECT_EQ(first.answer, c.firstAnswer) << trace;
        if (*c.firstSees)
        {
            EXPECT_TRUE(std::any_of(first.messages.begin(), first.messages.end(),
                                    [&c](const wxString& seen) { return seen.StartsWith(c.firstSees); }))
                << trace;
        }
        else
        {
            // The restart's question excepted.
            EXPECT_TRUE(std::all_of(first.messages.begin(), first.messages.end(), [](const wxString& seen) {
                return seen.StartsWith("Are you sure you want to delete all previous Ad Contents");
            })) << trace;
        }
        EXPECT_EQ(m_walk->Left().status, c.status) << trace;
        EXPECT_EQ(m_walk->Left().document, c.document) << trace;
        EXPECT_EQ(m_walk->Left().assigned, c.assigned) << trace;
        // Only an ad opened keeps its lock.
        EXPECT_EQ(m_walk->Left().locks.size(), first.answer == "opened" ? 1u : 0u) << trace;
    }
}

TEST_P(InternetAdInterleavingTest, ATakeOversEntryIsSettledFromTheHistoryOrTold)
{
    // The second takes the first's open ad over; the entry that records it
    // meets a fault. The take-over stands either way: a lost answer is
    // settled from the history without a word; one the history does not have
    // (refused on its way) may still land, and is told as not known.
    const int refused = 1, lost = 2;
    const wxString dialogs = "the lock dialogs, Ad is Opened";
    const struct
    {
        int fate;
        const char* told;  ///< a box the second saw besides its dialogs; "": none
    } cases[] = {{lost, ""},
                 {refused, "The service did not answer: whether the forced check-in was recorded in the history is not "
                           "known. Look in the ad's history before doing it again."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fate == lost ? "lost" : "refused");
        const NetScript script{nullptr, false, "Forced Checkin by", kSecond, c.fate};
        const std::string breach = m_walk->RunScripted({NetOp::StartAd, NetOp::StartAdForced, kLock | kStatus}, script);
        const std::string trace = m_walk->TraceText();
        EXPECT_EQ(breach, "") << trace;
        const NetStation& second = m_walk->Station(kSecond);
        EXPECT_EQ(second.answer, "opened") << trace;
        std::vector<wxString> boxes;
        for (const wxString& message : second.messages)
            if (message != dialogs)
                boxes.push_back(message);
        if (*c.told)
            EXPECT_NE(std::find(boxes.begin(), boxes.end(), c.told), boxes.end()) << trace;
        else
            EXPECT_EQ(boxes, std::vector<wxString>()) << trace;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, InternetAdInterleavingTest, ::testing::Values("oracle", "sqlserver"));
INSTANTIATE_TEST_SUITE_P(OneDialect, InternetAdInterleavingEnumeration, ::testing::Values("sqlserver"));
}  // namespace
