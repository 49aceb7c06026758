// Two workstations on one print ad (A1000, opened in InDesign): Start Ad,
// Start Ad taking the lock over through the lock dialogs (forced check-in),
// Restart Ad, Create Final Output, Mark Resolved, Change Status (to the final
// status, on either workstation) and a plug-in's "Closing an Ad", Assign To, Assign Priority, Add
// Comment (on the ad, or on the ad and a preprint selected with it), Start Ad
// through Abort Preflight and a plug-in's "Create Output" report, walked through the orders the service may run their statements
// in. The ad starts free, or open on one of the two workstations (its lock,
// its open-document list), or open on a third that does nothing, or locked
// by a preflight (which may end by itself).
//
// In an order the second workstation's whole operation runs just before or
// just after one statement of the first (the files each client works on
// between its statements stay between them), and at most one statement of
// either meets a fault: it is refused, its answer is lost, or it is held
// past the client's time-out and runs later (before the other workstation's
// next statement, once the other's operation is over, or at the end; the
// database's clock has then passed the time-out). The places for the other
// operation and for faults are the statements that touch what the two
// operations of the pair share (the ad's lock, its status and assignment,
// its change markers, the procedures that write them); every other
// statement is answered as it comes, a read of nothing the rules watch from
// the first answer to the same text. The other operation also runs before
// the first's first such statement: what the first looked at before it (its
// files, its question) makes that no pair the other way round. Orders that
// repeat another are cut short: a lost answer or a late run that changed
// nothing (its refusal), and the other operation just before a statement
// when nothing happened since the one before it.
//
// After every statement:
//   - the ad has at most one lock;
//   - a lock goes only by a statement of the workstation holding it, or of a
//     forced check-in whose dialog showed that very lock, or of an Abort
//     Preflight of a preflight's lock;
//   - the document and the delivered outputs go only while a restart holds
//     the lock, and a restart resets the ad only while it holds it;
//   - the outputs are not delivered while the other workstation's restart
//     holds the lock;
//   - the change markers are gone only once a Mark Resolved status is written.
// After every order:
//   - what the procedures recorded is true: each session's user and start
//     are those of a lock the ad had (not the time it was ended), each
//     session is recorded once, and each History entry's previous status is
//     the one the entry before left, the last leaving the ad's status;
//   - a plug-in's close that found the final status set just before its
//     write put it back, or said it could not;
//   - an operation that succeeded after a write of it went unanswered did
//     not tell the user of a failure first (the read-back settled it);
//   - a lock is held by a workstation that has the ad open with it (none is
//     left in the name of a workstation whose operation failed), and a
//     workstation that has the ad open holds its lock unless the other took
//     that lock over;
//   - the create-output status ("Approved") only while the outputs exist;
//   - an assignment, a priority, a comment, an output report, a status
//     change and a restart are recorded once, and only by an operation that
//     said it was done (a write that landed is not told as a failure); a
//     comment on the ad and a preprint whose preprint part failed says that
//     the ad has it, and done again as that message invites, each comment is
//     still recorded once;
//   - what each operation answered is what happened: an ad opened holds its
//     lock; a committed restart took the document; a Create Final Output
//     that succeeded left the status and the outputs; a Mark Resolved that
//     failed left the change markers;
//   - every operation that failed succeeds when done again with every
//     statement answered, unless another workstation's open document or
//     restart legitimately stands in its way.
// A held stored procedure that runs after its client gave up is the one
// thing no client can call back or guard (the procedure ends or sets
// whatever the ad has then): from the moment it runs late, the order is held
// to the answers only.
//
// Every pair of the seven operations times every fault is too many for the
// time a test may take; the pairs walked are those that share state (the
// lock, the files, the status, the change markers), both ways round where
// both orders differ. The first breach is printed with its order, statement
// by statement. The table at the end holds the faults the walk was written
// for, one case each, in the order the walk would meet them.
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakePrintAdListView.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/PipedWalkBackend.h"
#include "tests/support/WalkHarness.h"
#include "tests/support/RecordedRowNotices.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestServiceProcess.h"

#include "Common/Db/WebserviceHoldSetAside.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/StartupLoaders.h"
#include "platform/PathMap.h"
#include "platform/Processes.h"
#include "platform/SystemPaths.h"
#include "src/actions/AddComments.h"
#include "src/actions/AdLockStatus.h"
#include "src/actions/AssignedTo.h"
#include "src/actions/CActionManager.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/AdLocks.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/lists/AdReference.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/AdCommandChecks.h"
#include "src/printlist/AdFileCommands.h"
#include "src/printlist/AdFileLookups.h"
#include "src/printlist/AdLockAndGutter.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/OpenAdSend.h"
#include "src/printlist/PluginReports.h"
#include "src/printlist/PrintAdActions.h"
#include "src/printlist/StartAdFlow.h"
#include "src/printlist/StatusSteps.h"
#include "webservice/WsCallTimeout.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/ffile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
/// The open-ad requests the plug-in took: an ad is opened when its request went.
int g_openAdRequestsTaken = 0;
enum class AdOp
{
    None,
    StartAd,
    ForceCheckin,
    Restart,
    FinalOutput,
    MarkResolved,
    ChangeStatus,
    PluginClose,
    AssignTo,
    AssignPriority,
    AddComment,
    AbortPreflight,
    CreateOutputReport,
    PreflightEnds,  ///< the preflight's own client releases its lock
    AddCommentWithPreprint,  ///< Add Comment on the ad and a preprint selected with it
    AssignComplexity,
    ChangeProdMethod
};

const char* AdOpName(AdOp op)
{
    static const char* const names[] = {"nothing",     "Start Ad",    "forced check-in", "Restart Ad",
                                        "Create Final Output", "Mark Resolved", "Change Status", "plug-in close",
                                        "Assign To",   "Assign Priority", "Add Comment", "Abort Preflight",
                                        "plug-in Create Output report", "the preflight's end",
                                        "Add Comment with a preprint", "Assign Complexity",
                                        "Change Production Method"};
    return names[static_cast<int>(op)];
}

/// Who has the ad open when the pair starts.
enum class Opened
{
    Nobody,
    ByFirst,
    BySecond,
    ByThird,
    ByPreflight  ///< a preflight holds it, in a third user's name
};

/// What statements touch: the ad's lock, its status (and assignment), its
/// change markers. A pair's statements are places for the other operation
/// and for faults where they touch what both operations share.
enum Shares : unsigned
{
    kLock = 1,
    kStatus = 2,
    kMarkers = 4,
    kPriority = 8
};

struct AdPair
{
    AdOp first;
    AdOp second;
    Opened opened;
    unsigned shares;
};

const int kFirst = 0;
const int kSecond = 1;
const int kAgain = 2;  // a failed operation done again, every statement answered
const int kOutside = 3;  // set-up and checks: no workstation

const int32_t kUserOf[2] = {1, 2};
const int32_t kThirdUser = 3;
const char* const kAdNumber = "A1000";
const int32_t kAdId = 1000;
// The demo's statuses, and what each operation sets.
const int kNew = 1;
const int kInProduction = 2;
const int kProofSent = 3;
const int kApproved = 4;  // the group's create-output status
const int kFinal = 5;     // the final status
const int kMarkResolvedAction = 60;
const char* const kOpenedLockTime = "2026-01-01 08:00:00";
const char* const kPreflightLockReason = "Preflight";
// What each workstation's Assign To and Assign Priority set.
const int32_t kAssigneeOf[2] = {3, 1};
const int32_t kPriorityOf[2] = {5, 7};
const int kSeededPriority = 2;
// What Add Comment on the ad and a preprint answers when only the ad has it.
const char* const kCommentOnAdAlone = "written to the ad alone";

/// The demo's preprint, selected with the ad.
AdReference WalkPreprint()
{
    AdReference ad;
    ad.kind = kAdRefPreprint;
    ad.adNumber = "PP3000";
    ad.id = 3000;
    ad.print.preprint = true;
    ad.print.fields[PrintAdField::AdNumber] = "PP3000";
    ad.print.fields[PrintAdField::AdId] = "3000";
    return ad;
}

/// What every answer carries: the ad's lock rows, status, assignment, change
/// markers, Mark Resolved status writes, the number of its history rows
/// (the procedures' log and the ad's own), and its priority.
const std::string kWatch =
    "SELECT IFNULL((SELECT group_concat(x, ';') FROM (SELECT USERID || '|' || TO_CHAR(LOCKTIME, 'yyyy-mm-dd "
    "hh24:mi:ss') || '|' || REASON AS x FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1000 AND ISPREPRINT = 0 "
    "ORDER BY ID)), ''), (SELECT IFNULL(PRODSTATUSID, '') FROM AOADINFO WHERE ID = 1000), (SELECT IFNULL(ASSIGNEDTO, "
    "'') FROM AOADINFO WHERE ID = 1000), (SELECT COUNT(*) FROM KV_ADCHANGES WHERE AOADINFOID = 1000), (SELECT COUNT(*) "
    "FROM KV_HISTORY WHERE OBJECTID = 1000 AND PROCEDURENAME = 'PDU_KV_CHANGESTATUS' AND ACTIONID = 60), (SELECT "
    "COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1000), (SELECT IFNULL(MAX(PRIORITY), '') FROM KV_DIGITALADINFO WHERE "
    "ADINFOID = 1000), (SELECT COUNT(*) FROM AOADHISTORY WHERE ADINFOID = 1000), (SELECT COUNT(*) FROM KV_HISTORY WHERE "
    "OBJECTKIND = 1 AND OBJECTID = 3000)";

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

size_t Told(const std::vector<wxString>& messages, const char* message)
{
    return static_cast<size_t>(std::count(messages.begin(), messages.end(), wxString(message)));
}

/// The answer of an operation whose write may still land: it is neither
/// done nor failed, and its message invites nobody to do it again.
const char* const kNotKnown = "not known";

bool ToldNotKnown(const std::vector<wxString>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const wxString& message) {
        return message.StartsWith("The service did not answer: whether ");
    });
}

/// The box of a session's end that may still land: its marked lock stays.
bool ToldSessionEndNotKnown(const std::vector<wxString>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const wxString& message) {
        return message.StartsWith("The service did not answer: whether the editing session of ad ");
    });
}

/// A-Z alone, whatever the locale the test runs in.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    return text;
}

/// One statement as the walk sees it: its operation, the text that says
/// what it does, and what it touches.
struct Statement
{
    std::string operation;
    std::string text;
    bool write = false;
    bool procedure = false;  ///< a stored procedure or typed request: nothing can guard its late run
    unsigned touches = 0;    ///< Shares
    bool cacheable = false;  ///< a read of nothing the rules watch: one answer serves every order
};

Statement Classify(const WalkStatement& sent)
{
    Statement statement;
    statement.operation = sent.operation;
    statement.text = sent.text;
    statement.write = sent.write;
    const std::string& op = sent.operation;
    if (op == "WS_ExecuteProcedureRequest" || op == "WS_HandleRestartAd" || op == "WS_RevertStatus")
    {
        const std::string name = sent.text.substr(0, sent.text.find(' '));
        statement.procedure = true;
        // The restart's reset belongs to the work it does under its lock.
        statement.touches = name == "PDU_KV_UPDATESESSIONANDUNLOCK" || name == "PDU_KV_ABORTPREFLIGHT" ? kLock
                            : name == "PDU_KV_CHANGESTATUS" || name == "PDU_KV_CHANGEASSIGNTO" ||
                                    name == "PI_KV_AUDITDETAIL" ||
                                    Upper(name).find("HISTORY") != std::string::npos || op == "WS_RevertStatus"
                                ? kStatus
                            : name == "PDU_KV_UPDATEPRINTADPRIORITY" ? kPriority
                            : op == "WS_HandleRestartAd"             ? kLock | kStatus
                                                                     : 0;
        return statement;
    }
    const std::string upper = Upper(statement.text);
    if (Contains(upper, "KV_LOCKOBJECT"))
        statement.touches |= kLock;
    // The history the status procedure writes is read back as a part of the status.
    if (Contains(upper, "PRODSTATUSID") || Contains(upper, "ASSIGNEDTO") || Contains(upper, "HISTORY"))
        statement.touches |= kStatus;
    if (Contains(upper, "KV_ADCHANGES"))
        statement.touches |= kMarkers;
    if (Contains(upper, "PRIORITY"))
        statement.touches |= kPriority;
    // The server's clock differs from order to order.
    const bool clock = Contains(upper, "SYSDATE AS COL") || Contains(upper, "GETDATE() AS COL");
    statement.cacheable = !statement.write && statement.touches == 0 && !clock;
    return statement;
}

/// What the watch says after a statement, with the files beside it.
struct Seen
{
    std::string digest;
    std::vector<CAdLock> locks;
    int status = -1;
    int assigned = -1;
    int markers = 0;
    int resolved = 0;
    int priority = -1;
    int adHistory = 0;  ///< the ad's own history entries
    bool document = false;
    bool finalSource = false;
    bool delivered = false;
    bool Same(const Seen& other) const
    {
        return digest == other.digest && document == other.document && finalSource == other.finalSource &&
               delivered == other.delivered;
    }
    std::string Files() const
    {
        return std::string(document ? "document" : "no document") + (finalSource ? ", _Final" : "") +
               (delivered ? ", outputs delivered" : "");
    }
};

/// What one workstation knows and did in one order.
struct Workstation
{
    std::vector<COpenDocInfo> quark;
    std::vector<COpenDocInfo> inDesign;
    AdOp op = AdOp::None;
    bool started = false;
    bool returned = false;
    bool succeeded = false;
    std::string answer;
    std::vector<wxString> messages;
    CAdLock shown;  ///< the lock its lock dialogs showed
    Seen lastOwn;   ///< what its last statement left
    // What its own statements ever left: the locks then standing, the
    // document gone, the create-output status with the outputs there.
    std::vector<CAdLock> locksSeen;
    bool sawNoDocument = false;
    bool sawOutput = false;
    bool againSucceeded = false;
    bool answerLost = false;  ///< a write of its went unanswered: it settles by reading back
    int statements = 0;         ///< its statements run so far
    int statusWhenLooked = -1;  ///< the status its first statement found
};

std::optional<CAdLock> OpenLockOf(const Workstation& station)
{
    for (const auto* list : {&station.quark, &station.inDesign})
        for (const COpenDocInfo& entry : *list)
            if (entry.adNumber == kAdNumber)
                return entry.lock;
    return std::nullopt;
}

/// How a case of the table decides what the walk leaves open.
struct Script
{
    /// The second starts just after (or, `before`, just before) the first's
    /// statement containing this text; null: once the first is over.
    const char* secondAt = nullptr;
    bool before = false;
    /// The statement (of `faultWho`) containing this text meets `fate`
    /// (1 refused, 2 lost, 3 held past the time-out); null: none.
    const char* faultAt = nullptr;
    int faultWho = kFirst;
    int fate = 0;
    /// A held statement runs at the first place it may, else at the end.
    bool releaseEarly = false;
    /// How many statements containing `faultAt` meet `fate`, one after another.
    int faults = 1;
    /// The second is the first's user on the first's workstation (a plug-in
    /// report on another thread of the same client).
    bool sameUser = false;
};

class AdWalk;

/// Start Ad's dialogs: the lock dialogs take the lock over for a forced
/// check-in and are cancelled otherwise; the opening status is the group's.
class WalkStartAdUi : public IStartAdUi
{
public:
    explicit WalkStartAdUi(AdWalk& walk) : m_walk(walk) {}
    int PickGutterSize(int&, wxString&, wxString&) override { return wxID_CANCEL; }
    int ChooseApplication() override { return kInDesignApplication; }
    bool ShowLockDialogs(const wxString&, const wxString&, const CAdLock& shown, CAdLock& taken) override;
    bool ApplyOpeningStatus(int32_t row) override
    {
        CAdRowChanges changes;
        CPrintAdController& rows = *CPrintAdController::Instance();
        const bool done = ChangeStatusOnOpen(rows.AdReferenceOf(row), nullptr, changes);
        for (const CAdRowChange& change : changes)
            if (change.statusId)
                rows.SetStatusId(row, *change.statusId);
        return done;
    }

private:
    AdWalk& m_walk;
};

class AdWalk : public IPromptHandler, public IWalkRouter, public InterleavingWalk
{
public:
    AdWalk(TestServiceProcess& service, TempDir& share) : m_service(service), m_share(share), m_ui(*this)
    {
        m_apps.findQuark = m_apps.findInDesign = [](int32_t, int32_t* found) {
            *found = 9;
            return true;
        };
        m_apps.launchQuark = m_apps.startInDesign = [](int32_t) { return true; };
        m_apps.log = [](const wxString&, const wxString&) {};
    }

    void SetFiles(const wxString& adFolder)
    {
        m_adFolder = adFolder;
        m_adFolderLocal = LocalPathOf(adFolder).ToStdString();
        m_specLocal = LocalPathOf("M:\\spec\\A1000.pdf").ToStdString();
        m_colLocal = LocalPathOf("M:\\col\\A1000.pdf").ToStdString();
    }

    // ---- the service's side ------------------------------------------------------

    /// Each statement of every workstation, as the clients send it.
    bool Route(const WalkStatement& sent, std::string& reply) override
    {
        reply = Respond(sent.request, Classify(sent));
        return !reply.empty();
    }

    std::string Respond(const std::string& request, const Statement& statement)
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
        // Before the first's first statement too: what the first looked at
        // before it (its files, its question) makes it no pair the other way round.
        if (first)
            MaybeStartSecond(statement, true);
        MaybeRelease(who, statement);

        int fate = 0;  // answered
        if (!m_faulted && MayFault(who))
        {
            fate = Decide(Choice::Fate, who, statement, statement.write ? 4 : 2);
            m_faultsMet += fate != 0 ? 1 : 0;
            if (fate >= 2 && statement.write && who != kAgain)
                m_station[who].answerLost = true;
            m_faulted = m_faultsMet >= (m_script ? m_script->faults : 1);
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
            const bool files = Files() == m_seenFiles;
            reply = Run(request, who, statement, fate == 2 ? "answer lost" : "");
            // A lost answer to a statement that changed nothing is its refusal, walked already.
            if (fate == 2 && m_seen.digest == before && files)
                m_pruned = true;
        }
        if (first && !m_pruned)
            MaybeStartSecond(statement, false);
        return fate == 0 ? reply : std::string();
    }

    // ---- the walk ------------------------------------------------------------------

    /// Walks every order of the pair; false at the first breach (see Report).
    bool WalkPair(const AdPair& pair)
    {
        m_pair = pair;
        m_script = nullptr;
        return WalkEveryOrder([this] { RunOrder(); });
    }

    /// One order as `script` lays it down; the breach found, or empty.
    std::string RunScripted(const AdPair& pair, const Script& script)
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
        return BreachReport(std::string("The first breach, ") + AdOpName(m_pair.first) + " on the first workstation, " +
                            AdOpName(m_pair.second) + " on the second, the ad " +
                            (m_pair.opened == Opened::Nobody     ? "free"
                             : m_pair.opened == Opened::ByFirst  ? "open on the first"
                             : m_pair.opened == Opened::BySecond ? "open on the second"
                             : m_pair.opened == Opened::ByThird  ? "open on a third"
                                                                 : "locked by a preflight") +
                            " at first:");
    }

    const Workstation& Station(int who) const { return m_station[who]; }
    /// What the pair left, before any failed operation was done again.
    const Seen& Left() const { return m_beforeAgain; }
    /// What the ad was as the pair started.
    const Seen& AtStart() const { return m_atStart; }

    // ---- what the clients ask of the test ------------------------------------------------

    int Show(const wxString& message, const wxString& caption, long style) override
    {
        const int who = m_current;
        if (!m_shown.empty())
            m_shown.back().push_back(message);
        if (m_tracing)
            m_trace.push_back(Name(who) + " sees \"" + message.ToStdString() + "\" (" + caption.ToStdString() + ")");
        return (style & wxYES_NO) ? wxYES : wxOK;
    }

    bool LockDialogs(const CAdLock& shown, CAdLock& taken)
    {
        Workstation& station = m_station[m_current];
        station.shown = shown;
        if (station.op == AdOp::AbortPreflight && shown.reason == kPreflightLockReason)
        {
            CAdRowChanges changes;
            return AbortPreflightOfSelected(CPrintAdController::Instance()->AdReferenceOf(0), shown, true, changes) ==
                   AbortPreflightOutcome::Aborted;
        }
        // Force Checkin, where the dialog offers it; Cancel otherwise.
        if (station.op != AdOp::ForceCheckin || !AdLockActionsFor(shown.reason, IsAbandonedAdLock(shown), true, false).forceCheckin)
            return false;
        return ForceCheckin(CPrintAdController::Instance()->AdReferenceOf(0), shown, taken);
    }

private:
    enum class Choice
    {
        SecondStarts,
        Fate,
        Release
    };

    struct Held
    {
        int who;
        std::string request;
        Statement statement;
    };

    // ---- the choices of one order ------------------------------------------------------

    int Decide(Choice choice, int who, const Statement& statement, int alternatives)
    {
        if (m_script)
            return Scripted(choice, who, statement);
        return m_orders.Choose(alternatives);
    }

    int Scripted(Choice choice, int who, const Statement& statement) const
    {
        const Script& script = *m_script;
        switch (choice)
        {
        case Choice::SecondStarts:
        {
            const bool starts =
                script.secondAt && Contains(statement.text, script.secondAt) && m_scriptBefore == script.before;
            m_secondMet = m_secondMet || starts;
            return starts ? 1 : 0;
        }
        case Choice::Fate:
        {
            const bool faults = script.faultAt && who == script.faultWho && Contains(statement.text, script.faultAt);
            m_faultMet = m_faultMet || faults;
            return faults ? script.fate : 0;
        }
        case Choice::Release:
            return script.releaseEarly ? 1 : 0;
        }
        return 0;
    }

    /// Beside an operation that only reads or does nothing, the other's faults
    /// make states the walk meets anyway: only the operations that write meet them.
    bool MayFault(int who) const
    {
        return m_pair.second != AdOp::None || who == kFirst;
    }

    void MaybeStartSecond(const Statement& statement, bool before)
    {
        if (m_pair.second == AdOp::None || m_station[kSecond].started)
            return;
        if (before)
        {
            // Nothing since the statement before: the same order as after it,
            // which the walk tries there. A case of the table starts the
            // second where it says.
            if (!m_script && m_statements == m_afterStatements && Files() == m_afterFiles)
                return;
        }
        else
        {
            m_afterStatements = m_statements;
            m_afterFiles = Files();
        }
        m_scriptBefore = before;
        if (Decide(Choice::SecondStarts, kFirst, statement, 2) == 1)
        {
            if (m_tracing)
                m_trace.push_back(std::string("(the second starts ") + (before ? "before" : "after") + " that)");
            RunOp(kSecond);
        }
    }

    void MaybeRelease(int next, const Statement& statement)
    {
        if (m_held.empty())
            return;
        const int who = m_held.front().who;
        if (m_releasePoints.Reached(who, next, m_station[1 - who].returned, m_statements) &&
            Decide(Choice::Release, next, statement, 2) == 1)
            Release();
    }

    void Release()
    {
        if (m_held.empty() || m_pruned)
            return;
        const std::vector<Held> held = std::move(m_held);
        m_held.clear();
        // The client gave up on it a time-out ago.
        m_service.AdvanceClock(kWsCallTimeoutSeconds + 1);
        const Seen before = m_seen;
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

    // ---- one order --------------------------------------------------------------------------

    void RunOrder()
    {
        m_orders.BeginOrder();
        // Each order's workstations are new clients: nothing an earlier order gave up is theirs.
        ResetAbandonedLockInserts();
        m_trace.clear();
        m_held.clear();
        m_faulted = m_pruned = m_excused = m_late = m_finalTaken = false;
        m_faultsMet = 0;
        m_cleanLocks.clear();
        m_afterStatements = static_cast<size_t>(-1);
        for (Workstation& station : m_station)
            station = Workstation();
        m_station[kFirst].op = m_pair.first;
        m_station[kSecond].op = m_pair.second;
        if (!Reset())
            return;
        RunOp(kFirst);
        if (!m_station[kSecond].started && m_pair.second != AdOp::None)
            RunOp(kSecond);
        Release();
        if (m_pruned || !m_breach.empty())
            return;
        CheckEnd();
        m_beforeAgain = m_seen;
        if (!m_breach.empty())
            return;
        for (int who : {kFirst, kSecond})
            if (m_station[who].op != AdOp::None && !m_station[who].succeeded && m_station[who].op != AdOp::PluginClose &&
                m_station[who].op != AdOp::CreateOutputReport && m_station[who].answer != kNotKnown)
                CheckRepeat(who);
        // Done again as its message invited, a comment is still recorded once.
        for (int who : {kFirst, kSecond})
            if (m_breach.empty() && !m_excused && m_station[who].op == AdOp::AddCommentWithPreprint &&
                (CommentsOf(who, 0) > 1 || CommentsOf(who, 1) > 1))
                Breach("the " + Name(who) + "'s " + AdOpName(m_station[who].op) + " answered " +
                       m_station[who].answer + ", and done again as it was told, a comment of it went in twice");
    }

    /// The comments of `who` (without a status) on the ad (kind 0) or the preprint (kind 1).
    int CommentsOf(int who, int kind)
    {
        const auto rows = m_service.RunSql(
            "SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTKIND = " + std::to_string(kind) + " AND OBJECTID = " +
            (kind == 1 ? "3000" : "1000") + " AND ID > " + m_baseline[0] + " AND USERID = " +
            std::to_string(kUserOf[who]) + " AND PROCEDURENAME = 'PDU_KV_CHANGESTATUS' AND STATUSID IS NULL");
        return rows.empty() ? -1 : std::stoi(rows[0][0]);
    }

    /// The ad, its files and both workstations as the pair starts.
    bool Reset()
    {
        // The ad as the pair finds it; the rows and ids the orders before wrote are gone.
        std::string script =
            "DELETE FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1000; UPDATE AOADINFO SET PRODSTATUSID = 2, "
            "ASSIGNEDTO = NULL, FILECREATORID = NULL WHERE ID = 1000; DELETE FROM KV_ADCHANGES WHERE AOADINFOID = 1000; "
            "INSERT INTO KV_ADCHANGES (AOADINFOID, ISDIGITALAD, HASHADCHANGES) VALUES (1000, 1, 1); "
            "DELETE FROM KV_STATUSCHANGES; UPDATE KV_DIGITALADINFO SET PRIORITY = 2 WHERE ADINFOID = 1000;";
        const char* const tables[] = {"KV_HISTORY", "AOADHISTORY", "KV_AOADHISTORY", "KV_SESSIONHISTORY"};
        for (int i = 0; i < 4; ++i)
            script += std::string("DELETE FROM ") + tables[i] + " WHERE ID > " + m_baseline[i] +
                      "; UPDATE sqlite_sequence SET seq = " + m_baseline[i] + " WHERE name = '" + tables[i] + "';";
        CAdLock opened;
        if (m_pair.opened != Opened::Nobody)
        {
            opened.userId = m_pair.opened == Opened::ByFirst    ? kUserOf[kFirst]
                            : m_pair.opened == Opened::BySecond ? kUserOf[kSecond]
                                                                : kThirdUser;
            opened.lockTime = kOpenedLockTime;
            opened.reason = m_pair.opened == Opened::ByPreflight ? kPreflightLockReason : kAdOpenedLockReason;
            script += "INSERT INTO KV_LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME, ISPREPRINT, REASON, "
                      "CAMPAIGNUNITID) VALUES (2, 1000, " + std::to_string(opened.userId) + ", TO_DATE('" +
                      kOpenedLockTime + "', 'yyyy-mm-dd hh24:mi:ss'), 0, '" + opened.reason.ToStdString() + "', 0);";
        }
        if (!m_service.RunScript(script))
        {
            Breach("the service did not start the order afresh: " + m_service.Error());
            return false;
        }
        if (m_pair.opened == Opened::ByFirst || m_pair.opened == Opened::BySecond)
            m_station[m_pair.opened == Opened::ByFirst ? kFirst : kSecond].inDesign.push_back(
                {kAdNumber, "2", PrintAdLockKey("1000", false), opened});
        m_opened = opened;

        // The ad's folder with its document and the plug-in's final output; nothing delivered.
        namespace fs = std::filesystem;
        const fs::path share(m_share.Path().ToStdString());
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(share, ignored))
            fs::remove_all(entry.path(), ignored);
        for (const char* folder : {"spec", "col", "bw", "proofbw", "proofcol", "eproof"})
            fs::create_directories(share / folder, ignored);
        fs::create_directories(m_adFolderLocal, ignored);
        for (const char* name : {"A1000.indd", "A1000_Final.pdf"})
            std::ofstream(m_adFolderLocal / name) << name;
        CPrintAdSearch row(0);
        row.m_strAdNumber = kAdNumber;
        row.m_nAdId = kAdId;
        row.m_strOrderNumber = "O-500";
        row.m_nProdGroupId = 1;
        row.m_nStatusId = kInProduction;
        row.m_nColorId = 1;
        row.m_strCustomerName = "Harbour Bakery";
        // The print ad's change marker, as the search reads it.
        row.m_nAdChanges = 1;
        CPrintAdController::Instance()->TakeRows({row});
        QuarkOpenDocs.Clear();
        InDesignOpenDocs.Clear();
        m_current = kOutside;
        LoggedInUserId = kUserOf[kFirst];
        m_notices.Take();

        const auto start = m_service.RunSql(kWatch);
        if (start.empty())
        {
            Breach("the watch read nothing");
            return false;
        }
        m_seen = Parse(start[0]);
        m_atStart = m_seen;
        m_seenFiles = Files();
        if (m_tracing)
            m_trace.push_back("the ad starts with lock [" + LocksText(m_seen.locks) + "], status " +
                              std::to_string(m_seen.status) + ", " + m_seen.Files());
        return true;
    }

    /// Runs `who`'s operation on its own workstation (its user, its open
    /// documents), inside whatever runs now.
    void RunOp(int who)
    {
        // Each workstation's operation is work of its own, though the walk
        // runs the second's within a call of the first's (its read-back too).
        const CWebserviceHoldSetAside ownWork;
        const int previous = m_current;
        Save(previous);
        const int station = who == kAgain ? m_againOf : who;
        Load(station);
        m_current = station;
        m_who.push_back(who);
        Workstation& ws = m_station[station];
        if (who != kAgain)
        {
            ws.started = true;
            ws.lastOwn = m_seen;
        }
        if (m_tracing)
            m_trace.push_back(Name(who) + " workstation: " + AdOpName(ws.op) + " starts");
        CheckFiles(m_seen);
        m_shown.emplace_back();
        bool succeeded = false;
        std::string answer;
        CPrintAdController& rows = *CPrintAdController::Instance();
        // Done again after its box, from the list as it reads the ad's status
        // now (a write held past its time-out may have landed since).
        if (who == kAgain)
            rows.SetStatusId(0, std::stoi(m_service.RunSql("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000")
                                              .at(0)
                                              .at(0)));
        switch (ws.op)
        {
        case AdOp::None:
            break;
        case AdOp::StartAd:
        case AdOp::ForceCheckin:
        case AdOp::AbortPreflight:
        {
            // A request not built (a read it needed failed) gave its lock
            // back: the ad did not open, whatever the row shows.
            const int taken = g_openAdRequestsTaken;
            succeeded = StartAd({0}, m_ui, m_apps).documentType.has_value() && g_openAdRequestsTaken > taken;
            answer = succeeded ? "opened" : "not opened";
            break;
        }
        case AdOp::Restart:
        {
            const int row = CheckRestartAd(ControllerSelection({0}), [&rows](int candidate) {
                return rows.IsInside(candidate) && HasAdFiles(candidate);
            });
            if (row < 0)
            {
                answer = "nothing to restart";
                break;
            }
            const RestartOutcome outcome = RestartAd(row);
            DeleteGutterSize(row);
            static const char* const names[] = {"refused", "reverted", "committed", "status failed"};
            answer = names[static_cast<int>(outcome)];
            succeeded = outcome == RestartOutcome::Committed;
            break;
        }
        case AdOp::FinalOutput:
            succeeded = CreateFinalOutput({0});
            answer = succeeded ? "delivered" : "not delivered";
            break;
        case AdOp::MarkResolved:
        case AdOp::ChangeStatus:
        {
            const bool resolve = ws.op == AdOp::MarkResolved;
            const wxString action = resolve ? kActionMarkResolved : kActionChangeStatus;
            CChangeStatusModel model(action, CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
            model.SetPrintAds({rows.AdReferenceOf(0)});
            const wxString* current = CAoAdProdStatusTbl::Instance()->GetName(rows.GetStatusId(0));
            model.Prepare(current ? *current : wxString(), action, false);
            model.ChooseStatus(resolve ? "Proof Sent" : "Final");
            model.Ok();
            // The list shows the statuses the dialog hands it, as its view does.
            for (const CAdRowChange& change : model.RowChanges())
                if (change.statusId && *change.statusId >= 0)
                    rows.SetStatusId(rows.FindRowByAdNumberAndKind(change.adNumber, change.preprint), *change.statusId);
            succeeded = true;
            // A status the other workstation stored since the row was read
            // is not written over: told so. Nor is one whose stored status
            // could not be read: the failure box tells it.
            for (const wxString& message : m_shown.back())
                succeeded = succeeded && message != "Unable to Update Status in Database" &&
                            !message.StartsWith("Another workstation changed") &&
                            message != "Problem with Webservice, Please contact your network administrator";
            answer = succeeded ? "written" : "not written";
            break;
        }
        case AdOp::AssignTo:
        {
            CAdRowChanges changes;
            succeeded = WritePrintAssignment({rows.AdReferenceOf(0)}, std::to_string(kAssigneeOf[station]), "walk",
                                             changes);
            answer = succeeded ? "assigned" : "not assigned";
            break;
        }
        case AdOp::AssignPriority:
        {
            FakePrintAdListView view;
            view.selected = {0};
            view.chosenPriority = kPriorityOf[station];
            // The other workstation's list, when this runs inside its operation.
            IPrintAdListView* const outer = rows.GetView();
            rows.SetView(&view);
            rows.AssignPriority();
            rows.SetView(outer);
            succeeded = Told(m_shown.back(), "Unable to Update Comments in Database") == 0;
            answer = succeeded ? "written" : "not written";
            break;
        }
        case AdOp::AssignComplexity:
        {
            // The ad keeps its complexity row; the change and its record.
            const std::vector<ComplexityRow> complexity = {{0, "1000", kAdNumber, "Medium", false}};
            succeeded = UpdatePrintComplexity(complexity, "3") && RecordComplexityAction(complexity, "walk");
            answer = succeeded ? "written" : "not written";
            break;
        }
        case AdOp::ChangeProdMethod:
        {
            FakePrintAdListView view;
            view.selected = {0};
            view.chosenMethod = "Outsourced";
            view.chosenComment = "walk";
            IPrintAdListView* const outer = rows.GetView();
            rows.SetView(&view);
            rows.ChangeProdMethod();
            rows.SetView(outer);
            succeeded = m_shown.back().empty();
            answer = succeeded ? "written" : "not written";
            break;
        }
        case AdOp::AddComment:
            succeeded = WriteComments({rows.AdReferenceOf(0)}, "walk comment", "Comments");
            answer = succeeded ? "written" : "not written";
            break;
        case AdOp::AddCommentWithPreprint:
        {
            // Done again as its message invites: to the preprint alone when the ad has it.
            std::vector<AdReference> ads = {rows.AdReferenceOf(0), WalkPreprint()};
            if (who == kAgain && ws.answer == kCommentOnAdAlone)
                ads.erase(ads.begin());
            std::vector<AdReference> recorded;
            succeeded = WriteComments(ads, "walk comment", "Comments", &recorded);
            answer = succeeded ? "written" : recorded.empty() ? "not written" : kCommentOnAdAlone;
            break;
        }
        case AdOp::CreateOutputReport:
        {
            // The plug-in made the outputs, then reports them.
            std::ofstream(m_specLocal) << "spec";
            std::ofstream(m_colLocal) << "col";
            CChangeStatusRequest request(CHANGESTATUS_REQUEST);
            request.m_order = kAdNumber;
            request.m_action = "Create Output";
            request.m_prodStatus = "Approved";
            request.m_prodComments = "output";
            request.m_skipProof = "1";
            ChangeStatusByAdNumber(&request);
            // Not applied is its own word; the failure box alone says a call
            // failed (the lookup, or the Skip Proof warning before the status).
            const bool notApplied = Told(m_shown.back(), "Unable to Update Comments in Database") != 0;
            const bool callFailed =
                Told(m_shown.back(), "Problem with Webservice, Please contact your network administrator") != 0;
            succeeded = !notApplied && !callFailed;
            answer = notApplied ? "not recorded" : callFailed ? "a call failed" : "recorded";
            break;
        }
        case AdOp::PreflightEnds:
        {
            // Not a client of ours: its statement is the service's, seen as it is.
            succeeded = m_service.RunScript("DELETE FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1000 AND "
                                            "REASON = 'Preflight'");
            const auto rows = m_service.RunSql(kWatch);
            if (!rows.empty())
                m_seen = Parse(rows[0]);
            m_seenFiles = Files();
            answer = succeeded ? "ended" : "not ended";
            break;
        }
        case AdOp::PluginClose:
        {
            CChangeStatusRequest request(CHANGESTATUS_REQUEST);
            request.m_order = kAdNumber;
            request.m_action = "Closing an Ad";
            request.m_prodStatus = "New";
            request.m_prodComments = "closed";
            request.m_revert = "false";
            ChangeStatusByAdNumber(&request);
            succeeded = true;
            for (const wxString& message : m_shown.back())
                succeeded = succeeded && message != "Unable to Update Comments in Database";
            answer = succeeded ? "recorded" : "not recorded";
            break;
        }
        }
        // A take-over stands whatever became of its record, but not when the
        // end of the session it takes over is not known; any other operation
        // told "not known" is neither done nor failed.
        if ((ws.op != AdOp::ForceCheckin || ToldSessionEndNotKnown(m_shown.back())) && ToldNotKnown(m_shown.back()))
        {
            succeeded = false;
            answer = kNotKnown;
        }
        m_who.pop_back();
        const std::vector<wxString> shown = std::move(m_shown.back());
        m_shown.pop_back();
        Save(station);
        Load(previous);
        m_current = previous;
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
            m_trace.push_back(Name(who) + " workstation: " + AdOpName(ws.op) + " answers " + answer);
    }

    void Save(int station)
    {
        if (station < 0 || station > 1)
            return;
        m_station[station].quark = QuarkOpenDocs.Entries();
        m_station[station].inDesign = InDesignOpenDocs.Entries();
    }

    void Load(int station)
    {
        QuarkOpenDocs.Clear();
        InDesignOpenDocs.Clear();
        if (station < 0 || station > 1)
        {
            LoggedInUserId = kUserOf[kFirst];
            return;
        }
        LoggedInUserId = UserOf(station);
        for (const COpenDocInfo& entry : m_station[station].quark)
            QuarkOpenDocs.Add(entry);
        for (const COpenDocInfo& entry : m_station[station].inDesign)
            InDesignOpenDocs.Add(entry);
    }

    // ---- statements -----------------------------------------------------------------------

    std::string Run(const std::string& request, int who, const Statement& statement, const std::string& how)
    {
        const std::string reply = m_service.Exchange(request);
        ++m_statements;
        if (who == kOutside)
            return reply;
        if (m_tracing && (statement.touches != 0 || statement.write || !how.empty()))
            m_trace.push_back(Name(who) + ": " + statement.text + "  [" + (how.empty() ? "answered" : how) + "]");
        const auto rows = TestServiceProcess::WatchedRows(reply);
        if (rows.empty())
        {
            Breach("the service's answer carries no rows to watch");
            return reply;
        }
        if (who != kAgain)
            Observe(who, statement, Parse(rows[0]));
        else
            m_seen = Parse(rows[0]);
        return reply;
    }

    Seen Parse(const std::vector<std::string>& row) const
    {
        Seen seen;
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
        seen.assigned = row[2].empty() ? -1 : std::stoi(row[2]);
        seen.markers = std::stoi(row[3]);
        seen.resolved = std::stoi(row[4]);
        seen.priority = row[6].empty() ? -1 : std::stoi(row[6]);
        seen.adHistory = std::stoi(row[7]);
        seen.document = Has("A1000.indd");
        seen.finalSource = Has("A1000_Final.pdf");
        seen.delivered = Delivered();
        return seen;
    }

    bool Has(const char* name) const
    {
        std::error_code ignored;
        return std::filesystem::exists(m_adFolderLocal / name, ignored);
    }
    bool Delivered() const
    {
        std::error_code ignored;
        return std::filesystem::exists(m_specLocal, ignored) && std::filesystem::exists(m_colLocal, ignored);
    }
    std::string Files() const
    {
        return std::string(Has("A1000.indd") ? "d" : "") + (Has("A1000_Final.pdf") ? "f" : "") +
               (Has("A1000.pdf") ? "p" : "") + (Delivered() ? "o" : "");
    }

    // ---- the rules ----------------------------------------------------------------------------

    /// The user `who` works as.
    int32_t UserOf(int who) const
    {
        return who == kSecond && m_script && m_script->sameUser ? kUserOf[kFirst] : kUserOf[who];
    }

    int StationOfUser(int32_t userId) const
    {
        return userId == kUserOf[kFirst] ? kFirst : userId == kUserOf[kSecond] ? kSecond : -1;
    }

    /// After a statement of `who`: what changed, and whether it may have.
    void Observe(int who, const Statement& statement, const Seen& now)
    {
        const Seen before = m_seen;
        m_seen = now;
        m_seenFiles = Files();
        Workstation& own = m_station[who];
        own.lastOwn = now;
        if (own.statements++ == 0)
            own.statusWhenLooked = before.status;
        if (!now.locks.empty())
            own.locksSeen.push_back(now.locks.front());
        own.sawNoDocument = own.sawNoDocument || !now.document;
        own.sawOutput = own.sawOutput || (now.status == kApproved && now.delivered);
        for (const CAdLock& lock : now.locks)
            if (!IsEnding(lock.reason))
                m_cleanLocks.push_back(lock);
        if (m_tracing && !now.Same(before))
            m_trace.push_back("  now: lock [" + LocksText(now.locks) + "], status " + std::to_string(now.status) +
                              ", markers " + std::to_string(now.markers) + ", " + now.Files());
        // A session's end that lands late ends whatever lock the ad has then:
        // only the one its client marked for it may be there.
        if (m_late && statement.text.rfind("PDU_KV_UPDATESESSIONANDUNLOCK", 0) == 0 && !before.locks.empty() &&
            !IsEnding(before.locks.front().reason))
            return Breach("a session's end that ran late removed the lock of " + HolderName(before.locks.front()) +
                          " (" + before.locks.front().reason.ToStdString() + "), which nobody had marked for it");
        if (m_excused)
            return;
        if (now.locks.size() > 1)
            return Breach("the ad has two locks");
        const Workstation& station = m_station[who];
        if (!before.locks.empty() && !m_late)
        {
            const CAdLock& held = before.locks.front();
            const bool gone = now.locks.empty() || !now.locks.front().SameLock(held);
            const bool byHolder = StationOfUser(held.userId) == who;
            // The take-over's mark gives the lock shown the mark's time: the
            // marked lock is still the one shown.
            const bool markedByIt =
                held.reason.StartsWith("Checkin " + std::to_string(kUserOf[who]) + " ");
            const bool byTakeOver = station.op == AdOp::ForceCheckin && (station.shown.SameLock(held) || markedByIt);
            // An ended preflight hands its lock to the user who ended it.
            const bool byAbort = station.op == AdOp::AbortPreflight && held.reason == kPreflightLockReason;
            if (gone && !byHolder && !byTakeOver && !byAbort)
                return Breach("the lock of " + HolderName(held) + " went by a statement of the " + Name(who) +
                              " workstation (" + AdOpName(station.op) + ")");
        }
        if (statement.operation == "WS_HandleRestartAd" && !m_late &&
            (before.locks.empty() || StationOfUser(before.locks.front().userId) != who ||
             before.locks.front().reason != kRestartLockReason))
            return Breach("a restart reset the ad while it did not hold the lock");
        // A close may find the final status set just before its write, an
        // output report one set after its lookup; each puts it back.
        if (before.status == kFinal && now.status != kFinal && !m_late &&
            (station.op == AdOp::PluginClose ||
             (station.op == AdOp::CreateOutputReport && station.statusWhenLooked != kFinal)))
            m_finalTaken = true;
        if (now.status == kFinal)
            m_finalTaken = false;
        if (!before.delivered && now.delivered && !before.locks.empty() &&
            before.locks.front().reason == kRestartLockReason && StationOfUser(before.locks.front().userId) != who)
            return Breach("the outputs were delivered while the other workstation's restart held the ad");
        if (now.markers == 0 && now.resolved == 0)
            return Breach("the change markers are gone, and no Mark Resolved status was written");
        CheckFiles(before);
    }

    /// Files gone since the observation `before`: only while a restart held the lock then.
    void CheckFiles(const Seen& before)
    {
        if (m_excused || !m_breach.empty())
            return;
        const bool gone = (before.document && !Has("A1000.indd")) || (before.delivered && !Delivered());
        if (gone && (before.locks.empty() || before.locks.front().reason != kRestartLockReason))
            Breach("the document or the outputs went while " +
                   (before.locks.empty() ? std::string("nobody held the ad")
                                         : HolderName(before.locks.front()) + " held the ad"));
    }

    /// The plug-in's reports that keep a final status another workstation set after they looked.
    static bool KeepsFinal(AdOp op) { return op == AdOp::PluginClose || op == AdOp::CreateOutputReport; }

    static bool IsEnding(const wxString& reason)
    {
        return reason.StartsWith("Closing") || reason.StartsWith("Checkin ");
    }

    /// What the procedures recorded: each session's start and user are those
    /// of a lock the ad had (not the time it was ended), each recorded once;
    /// each history entry's previous status is the one the entry before
    /// left, and the last leaves the ad's status.
    void CheckRecords()
    {
        std::vector<std::pair<int32_t, std::string>> sessions = Sessions();
        for (size_t i = 0; i < sessions.size(); ++i)
        {
            bool known = false;
            for (const CAdLock& lock : m_cleanLocks)
                known = known || (lock.userId == sessions[i].first && lock.lockTime == sessions[i].second);
            if (!known)
                return Breach("a session of user " + std::to_string(sessions[i].first) + " recorded as started at " +
                              sessions[i].second + ", when no lock of the ad was taken then");
            for (size_t j = 0; j < i; ++j)
                if (sessions[j] == sessions[i])
                    return Breach("the session started at " + sessions[i].second + " recorded twice");
        }
        int last = kInProduction;
        for (const auto& row :
             m_service.RunSql("SELECT IFNULL(K.PREVPRODSTATUSID, -1), IFNULL(K.NEWPRODSTATUSID, -1), H.ACTION FROM "
                              "AOADHISTORY H JOIN KV_AOADHISTORY K ON K.AOADHISTORYID = H.ID WHERE H.ADINFOID = 1000 AND "
                              "H.ID > " + m_baseline[1] + " ORDER BY H.ID"))
        {
            if (std::stoi(row[0]) != last)
                return Breach("History's entry \"" + row[2] + "\" says the status was " + row[0] + ", and it was " +
                              std::to_string(last));
            last = std::stoi(row[1]);
        }
        if (last != m_seen.status)
            Breach("History's last entry leaves status " + std::to_string(last) + ", and the ad has " +
                   std::to_string(m_seen.status));
    }

    void CheckEnd()
    {
        CheckRecords();
        if (m_excused && m_breach.empty())
            CheckLockGivenBack();
        if (m_excused || !m_breach.empty())
            return;
        // Replaced and not put back, the close or the report says so.
        const std::vector<wxString>& told = m_station[KeepsFinal(m_pair.first) ? kFirst : kSecond].messages;
        if (m_finalTaken && std::find(told.begin(), told.end(), "Unable to Update Status in Database") == told.end() &&
            !ToldNotKnown(told))
            return Breach("a plug-in's report replaced the final status set meanwhile, without a word");
        for (int who : {kFirst, kSecond})
        {
            const Workstation& ws = m_station[who];
            const wxString lost = "Problem with Webservice, Please contact your network administrator";
            if (ws.succeeded && ws.answerLost &&
                std::find(ws.messages.begin(), ws.messages.end(), lost) != ws.messages.end())
                return Breach("the " + Name(who) + "'s " + AdOpName(ws.op) + " answered " + ws.answer +
                              ", after telling the user of a failure");
        }
        if (!CheckEndingLockCanBeForced())
            return;
        const Seen& now = m_seen;
        // Every lock is an open document's, and every open document holds its lock.
        std::optional<CAdLock> open[2] = {OpenLockOf(m_station[kFirst]), OpenLockOf(m_station[kSecond])};
        if (!now.locks.empty())
        {
            const CAdLock& lock = now.locks.front();
            const bool third =
                (m_pair.opened == Opened::ByThird || m_pair.opened == Opened::ByPreflight) && lock.SameLock(m_opened);
            const bool opened = (open[kFirst] && lock.SameLock(*open[kFirst])) ||
                                (open[kSecond] && lock.SameLock(*open[kSecond]));
            if (!third && !opened)
                return Breach("the lock of " + HolderName(lock) + " (" + lock.reason.ToStdString() +
                              ") stands, and nobody has the ad open with it");
        }
        for (int who : {kFirst, kSecond})
        {
            if (!open[who])
                continue;
            const bool holds = !now.locks.empty() && now.locks.front().SameLock(*open[who]);
            const bool takenOver = m_station[1 - who].op == AdOp::ForceCheckin &&
                                   m_station[1 - who].shown.SameLock(*open[who]);
            if (!holds && !takenOver)
                return Breach("the " + Name(who) + " workstation has the ad open, and its lock is gone");
        }
        if (now.status == kApproved && !now.delivered)
            return Breach("the status says the output was created, and the outputs are gone");
        // What the writes the procedures record answered: each recorded once,
        // and only by an operation that said it was done.
        for (int who : {kFirst, kSecond})
        {
            const Workstation& ws = m_station[who];
            if (ws.op == AdOp::AddCommentWithPreprint)
            {
                const std::string name = "the " + Name(who) + "'s " + AdOpName(ws.op) + " answered " + ws.answer;
                const int ad = CommentsOf(who, 0), preprint = CommentsOf(who, 1);
                const bool adTold = ws.succeeded || ws.answer == kCommentOnAdAlone;
                if (ad > 1 || preprint > 1)
                    return Breach(name + ", and a comment of it was recorded twice");
                if (ws.answer == kNotKnown)
                    continue;
                if (adTold != (ad == 1) || ws.succeeded != (preprint == 1))
                    return Breach(name + ", and the database has the comment on " + std::to_string(ad) + " ad and " +
                                  std::to_string(preprint) + " preprint");
                continue;
            }
            const char* recorded = ws.op == AdOp::AssignTo           ? "PROCEDURENAME = 'PDU_KV_CHANGEASSIGNTO'"
                                   : ws.op == AdOp::AssignPriority   ? "PROCEDURENAME = 'PDU_KV_UPDATEPRINTADPRIORITY'"
                                   : ws.op == AdOp::AddComment       ? "PROCEDURENAME = 'PDU_KV_CHANGESTATUS' AND STATUSID IS NULL"
                                   : ws.op == AdOp::CreateOutputReport ? "PROCEDURENAME = 'PDU_KV_CHANGESTATUS' AND STATUSID = 4"
                                   : ws.op == AdOp::ChangeStatus     ? "PROCEDURENAME = 'PDU_KV_CHANGESTATUS' AND STATUSID = 5"
                                   : ws.op == AdOp::Restart          ? "PROCEDURENAME = 'WS_HandleRestartAd'"
                                                                     : nullptr;
            if (!recorded)
                continue;
            const auto rows = m_service.RunSql("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1000 AND ID > " +
                                               m_baseline[0] + " AND USERID = " + std::to_string(UserOf(who)) +
                                               " AND " + recorded);
            const int count = rows.empty() ? -1 : std::stoi(rows[0][0]);
            const std::string name = "the " + Name(who) + "'s " + AdOpName(ws.op) + " answered " + ws.answer;
            if (count > 1)
                return Breach(name + ", and it was recorded " + std::to_string(count) + " times");
            if (!ws.succeeded && count != 0 && ws.answer != "a call failed" && ws.answer != kNotKnown)
                return Breach(name + ", and the database has it: a write that landed, told as a failure");
            if (ws.succeeded && count != 1)
                return Breach(name + ", and the database does not have it");
        }
        // A start that did not open the ad leaves it to whoever did.
        for (int who : {kFirst, kSecond})
        {
            const Workstation& ws = m_station[who];
            if ((ws.op == AdOp::StartAd || ws.op == AdOp::ForceCheckin) && !ws.succeeded && open[1 - who] &&
                now.assigned == kUserOf[who])
                return Breach("the " + Name(who) + "'s " + AdOpName(ws.op) + " did not open the ad, and the ad is "
                              "assigned to it while the " + Name(1 - who) + " has it open");
        }
        for (int who : {kFirst, kSecond})
        {
            const Workstation& ws = m_station[who];
            const Seen& back = ws.lastOwn;
            const std::string name = "the " + Name(who) + "'s " + AdOpName(ws.op) + " answered " + ws.answer;
            switch (ws.op)
            {
            case AdOp::StartAd:
            case AdOp::ForceCheckin:
            {
                // Its lock stood once it had taken it.
                bool held = false;
                for (const CAdLock& lock : ws.locksSeen)
                    held = held || (open[who] && lock.SameLock(*open[who]));
                if (ws.succeeded && !held)
                    return Breach(name + ", without the lock it opened the ad with");
                break;
            }
            case AdOp::Restart:
                if (ws.succeeded && !ws.sawNoDocument)
                    return Breach(name + ", and the document never went");
                break;
            case AdOp::FinalOutput:
                if (ws.succeeded && !ws.sawOutput)
                    return Breach(name + ", and its status and outputs were never there together");
                break;
            case AdOp::MarkResolved:
                // Told not known, its delete may still land.
                if (!ws.succeeded && ws.answer != kNotKnown && back.markers == 0)
                    return Breach(name + ", and the change markers are gone");
                break;
            default:
                break;
            }
        }
    }

    /// A procedure run late may hand a lock to a client that gave it up (an
    /// abort told as not known): no document is open with it, and its
    /// client's next lock read must give it back.
    void CheckLockGivenBack()
    {
        for (int who : {kFirst, kSecond})
        {
            if (m_seen.locks.empty() || StationOfUser(m_seen.locks.front().userId) != who ||
                m_station[who].op == AdOp::None)
                continue;
            const std::optional<CAdLock> open[2] = {OpenLockOf(m_station[kFirst]), OpenLockOf(m_station[kSecond])};
            const CAdLock lock = m_seen.locks.front();
            if ((open[kFirst] && lock.SameLock(*open[kFirst])) || (open[kSecond] && lock.SameLock(*open[kSecond])))
                continue;
            const int32_t user = LoggedInUserId;
            m_who.push_back(kAgain);
            LoggedInUserId = UserOf(who);
            SweepAbandonedLockInserts();
            LoggedInUserId = user;
            m_who.pop_back();
            const auto rows = m_service.RunSql(kWatch);
            if (!rows.empty())
                m_seen = Parse(rows[0]);
            if (!m_seen.locks.empty() && m_seen.locks.front().SameLock(lock))
                return Breach("the lock of " + HolderName(lock) + " (" + lock.reason.ToStdString() +
                              ") stands after its client's next lock read, and nobody has the ad open with it");
        }
    }

    /// A lock marked for a session's end whose client was told it is not
    /// known stays for the end that may still land, but not for good: once
    /// it counts as abandoned, a take-over ends it. False on a breach.
    bool CheckEndingLockCanBeForced()
    {
        if (m_seen.locks.empty() || !IsEnding(m_seen.locks.front().reason))
            return true;
        const CAdLock lock = m_seen.locks.front();
        bool told = false;
        for (int who : {kFirst, kSecond})
            told = told || ToldSessionEndNotKnown(m_station[who].messages);
        if (!told)
            return true;
        m_service.AdvanceClock(12 * kWsCallTimeoutSeconds + 1);
        if (!IsAbandonedAdLock(lock))
        {
            Breach("the lock of " + HolderName(lock) + " (" + lock.reason.ToStdString() +
                   ") marked for a session's end that is not known never counts as abandoned");
            return false;
        }
        const int32_t user = LoggedInUserId;
        m_who.push_back(kOutside);
        LoggedInUserId = kUserOf[kSecond];
        const AdSessionEnd end = UnlockAndEndSession(kAdNumber, wxString(), false, true, PrintAdLockKey("1000", false),
                                                     lock);
        LoggedInUserId = user;
        m_who.pop_back();
        const auto rows = m_service.RunSql(kWatch);
        if (!rows.empty())
            m_seen = Parse(rows[0]);
        if (end != AdSessionEnd::Ended || !m_seen.locks.empty())
        {
            Breach("the lock of " + HolderName(lock) + " (" + lock.reason.ToStdString() +
                   "), abandoned, could not be checked in by force");
            return false;
        }
        return true;
    }

    /// The failed operation of `who`, done again with every statement answered.
    void CheckRepeat(int who)
    {
        const Workstation& ws = m_station[who];
        const std::optional<CAdLock> other = OpenLockOf(m_station[1 - who]);
        const bool lockedByOther = !m_seen.locks.empty() && StationOfUser(m_seen.locks.front().userId) != who;
        // The other's restart, at first or done again, took what this one needs.
        const Workstation& another = m_station[1 - who];
        const bool restartedByOther = another.op == AdOp::Restart && (another.succeeded || another.againSucceeded);
        m_againOf = who;
        if (m_tracing)
            m_trace.push_back("done again:");
        RunOp(kAgain);
        if (ws.againSucceeded)
            return;
        bool excused = false;
        switch (ws.op)
        {
        case AdOp::StartAd:
            excused = lockedByOther;
            break;
        case AdOp::AbortPreflight:
            // No preflight left to abort: its lock went (a late abort's too).
            excused = lockedByOther || m_seen.locks.empty() || m_seen.locks.front().reason != kPreflightLockReason;
            break;
        case AdOp::Restart:
            excused = lockedByOther || restartedByOther;
            break;
        case AdOp::FinalOutput:
            excused = lockedByOther || restartedByOther;
            break;
        default:
            break;
        }
        (void)other;
        if (!excused)
            Breach("the " + Name(who) + "'s " + AdOpName(ws.op) + " failed, and failed again when done again");
    }


    static std::string LocksText(const std::vector<CAdLock>& locks)
    {
        std::string text;
        for (const CAdLock& lock : locks)
            text += (text.empty() ? "" : "; ") + std::to_string(lock.userId) + " " + lock.lockTime.ToStdString() + " " +
                    lock.reason.ToStdString();
        return text;
    }

    std::string HolderName(const CAdLock& lock) const
    {
        const int station = StationOfUser(lock.userId);
        return station < 0 ? "a third workstation" : "the " + Name(station) + " workstation";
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

public:
    /// The ids the history tables had before the first order.
    void SetBaseline(const std::string& history, const std::string& adHistory, const std::string& links,
                     const std::string& sessions)
    {
        m_baseline[0] = history;
        m_baseline[1] = adHistory;
        m_baseline[2] = links;
        m_baseline[3] = sessions;
    }

    /// The sessions the order recorded for the ad: user and start.
    std::vector<std::pair<int32_t, std::string>> Sessions()
    {
        std::vector<std::pair<int32_t, std::string>> sessions;
        for (const auto& row : m_service.RunSql("SELECT USERID, TO_CHAR(STARTDATE, 'yyyy-mm-dd hh24:mi:ss') FROM "
                                                "KV_SESSIONHISTORY WHERE ADINFOID = 1000 AND ID > " +
                                                m_baseline[3] + " ORDER BY ID"))
            sessions.emplace_back(std::stoi(row[0]), row[1]);
        return sessions;
    }

private:
    TestServiceProcess& m_service;
    TempDir& m_share;
    WalkStartAdUi m_ui;
    CLayoutAppLauncher m_apps;
    RecordedRowNotices m_notices;
    wxString m_adFolder;
    std::filesystem::path m_adFolderLocal;
    std::filesystem::path m_specLocal;
    std::filesystem::path m_colLocal;
    std::string m_baseline[4] = {"0", "0", "0", "0"};
    std::map<std::string, std::string> m_cache;

    AdPair m_pair{};
    const Script* m_script = nullptr;
    // What of the script the order met (asked of a const choice).
    mutable bool m_secondMet = false;
    mutable bool m_faultMet = false;
    bool m_scriptBefore = false;

    Workstation m_station[2];
    CAdLock m_opened;
    std::vector<int> m_who;
    std::vector<std::vector<wxString>> m_shown;  ///< what each running operation was shown
    int m_current = kOutside;
    int m_againOf = kFirst;
    size_t m_afterStatements = 0;
    std::string m_afterFiles;
    bool m_faulted = false;
    int m_faultsMet = 0;
    bool m_finalTaken = false;      ///< a close replaced the final status and has not put it back
    std::vector<CAdLock> m_cleanLocks;  ///< the locks seen unmarked: a session's start and user are one's
    bool m_excused = false;
    bool m_late = false;
    std::vector<Held> m_held;
    WalkReleasePoints m_releasePoints;
    Seen m_seen;
    Seen m_atStart;
    Seen m_beforeAgain;
    std::string m_seenFiles;

};

bool WalkStartAdUi::ShowLockDialogs(const wxString&, const wxString&, const CAdLock& shown, CAdLock& taken)
{
    return m_walk.LockDialogs(shown, taken);
}

/// A walk's session in one dialect, on a service of its own.
class AdInterleavingFixture : public ::testing::Test
{
protected:
    explicit AdInterleavingFixture(const char* dialect) : m_dialect(dialect) {}

    void SetUp() override
    {
        ASSERT_TRUE(StartWalkSession(m_service, m_config.Path(), m_dialect)) << m_service.Error();
        m_previousBackend = IWsBackend::Replace(std::make_shared<PipedWalkBackend>(*m_walk));
        m_previousPrompt = IPromptHandler::Replace(m_walk);

        // The actions the operations record, which the demo lacks.
        ASSERT_TRUE(m_service.RunScript("INSERT INTO AOPRODACTION (ID, PROGRAM, NAME) VALUES (60, 161, 'Mark "
                                        "Resolved'), (61, 161, 'Force Checkin'), (62, 161, 'Change Status')"))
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

        // Group 1 (the ad's) on a file server of the test's own, changing
        // statuses by itself; opening assigns the ad to its user.
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}});
        const struct
        {
            CProdGroupPrefs::Entry entry;
            const char* value;
        } settings[] = {
            {CProdGroupPrefs::RootPath, "M:\\ads"},           {CProdGroupPrefs::AdFolderStruct, "{Root path}\\{Order}"},
            {CProdGroupPrefs::Specified, "M:\\spec"},         {CProdGroupPrefs::PrefsFinalColorPath, "M:\\col"},
            {CProdGroupPrefs::PrefsFinalBWPath, "M:\\bw"},    {CProdGroupPrefs::PrefsProofBWPath, "M:\\proofbw"},
            {CProdGroupPrefs::PrefsProofColorPath, "M:\\proofcol"}, {CProdGroupPrefs::PrefsEProofPath, "M:\\eproof"},
            {CProdGroupPrefs::WorkFlow, "PDF"},               {CProdGroupPrefs::Application, "Adobe InDesign"},
            {CProdGroupPrefs::PrefsCreateAdStatus, "4"},      {CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, "1"},
            {CProdGroupPrefs::PrefsIsOpenAdCheck, "1"},       {CProdGroupPrefs::PrefsOpenAdStatus, "2"},
            {CProdGroupPrefs::PrefsIsRestartAdCheck, "1"},    {CProdGroupPrefs::PrefsRestartAdStatus, "1"},
            {CProdGroupPrefs::PrefsIsAutoAssignedToCheck, "1"}, {CProdGroupPrefs::PrefsProofStatus, ""},
            {CProdGroupPrefs::AdPreview, "0"},
        };
        const int group = 0;  // the user's first group: Display, id 1
        ASSERT_FALSE(ProdGroupSettingsList.empty());
        for (const auto& setting : settings)
            ProdGroupSettingsList[group].Set(setting.entry, setting.value);
        CReadPrefs::Instance()->SelectProdGroup(1);
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
        m_walk->SetFiles(BuildAdFolderPath(kAdNumber, "Harbour Bakery", 1, false));

        // InDesign runs, the plug-in takes every open request, the restart
        // status is the group's.
        m_processes->AddProcess(5, "InDesign.exe");
        m_previousProcesses = IProcesses::Replace(m_processes);
        ReplaceOpenAdSender([](int, const COpenAdRequest&) {
            ++g_openAdRequestsTaken;
            return true;
        });
        SetRestartStatusStep([](int32_t row) {
            CAdRowChanges changes;
            return ChangeStatusOnRestart(CPrintAdController::Instance()->AdReferenceOf(row), nullptr, changes);
        });
        m_host = std::make_unique<CPrintActionHost>(*CPrintAdController::Instance());
        CActionManager::SetListHost(m_host.get());

        const auto ids = m_service.RunSql("SELECT (SELECT IFNULL(MAX(ID), 0) FROM KV_HISTORY), (SELECT IFNULL(MAX(ID), "
                                          "0) FROM AOADHISTORY), (SELECT IFNULL(MAX(ID), 0) FROM KV_AOADHISTORY), "
                                          "(SELECT IFNULL(MAX(ID), 0) FROM KV_SESSIONHISTORY)");
        ASSERT_FALSE(ids.empty());
        m_walk->SetBaseline(ids[0][0], ids[0][1], ids[0][2], ids[0][3]);
        ASSERT_TRUE(m_service.Watch(kWatch)) << m_service.Error();
    }
    void TearDown() override
    {
        CActionManager::SetListHost(nullptr);
        CActionManager::Reset();
        SetRestartStatusStep(nullptr);
        ReplaceOpenAdSender(nullptr);
        IProcesses::Replace(m_previousProcesses);
        IPromptHandler::Replace(m_previousPrompt);
        IWsBackend::Replace(m_previousBackend);
        CPrintAdController::Reset();
        QuarkOpenDocs.Clear();
        InDesignOpenDocs.Clear();
        CPathMap::SetTable({});
        CUser::Reset();
        CReadPrefs::SetReferenceData(nullptr);
        ProdGroupSettingsList.clear();
        ResetSessionState();
        CSystemPaths::ReplaceUserConfigFolder("");
    }

    const char* m_dialect;
    TestServiceProcess m_service{m_dialect, true};
    TempDir m_config;
    TempDir m_share;
    ScopedFakeAdLists m_lists;
    std::shared_ptr<AdWalk> m_walk = std::make_shared<AdWalk>(m_service, m_share);
    std::shared_ptr<IWsBackend> m_previousBackend;
    std::shared_ptr<IPromptHandler> m_previousPrompt;
    std::shared_ptr<FakeProcesses> m_processes = std::make_shared<FakeProcesses>();
    std::shared_ptr<IProcesses> m_previousProcesses;
    std::unique_ptr<CPrintActionHost> m_host;
};

class AdInterleavingTest : public AdInterleavingFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    AdInterleavingTest() : AdInterleavingFixture(GetParam()) {}
};

// The enumeration runs in one dialect: the orders it walks are the same in
// both, the dialects differ only in the statements' words, which the
// scripted cases take in both. The walks alternate the dialect they use.
// Its pairs are walked in a few parts, each a case of its own, so that the
// program's shards share them: whole, it took most of a shard's time-out on
// two busy cores.
const int kEnumerationParts = 3;
class AdInterleavingEnumeration : public AdInterleavingFixture, public ::testing::WithParamInterface<int>
{
protected:
    AdInterleavingEnumeration() : AdInterleavingFixture("oracle") {}
};

TEST_P(AdInterleavingEnumeration, EveryOrderOfTwoWorkstationsKeepsTheRules)
{
    const AdPair pairs[] = {
        // Two starts at once, and a take-over of a fresh lock.
        {AdOp::StartAd, AdOp::StartAd, Opened::Nobody, kLock},
        {AdOp::ForceCheckin, AdOp::StartAd, Opened::Nobody, kLock},
        // Two take-overs of one lock; a take-over and the holder's close.
        {AdOp::ForceCheckin, AdOp::ForceCheckin, Opened::ByThird, kLock},
        {AdOp::ForceCheckin, AdOp::PluginClose, Opened::BySecond, kLock},
        // A restart and a start, both ways; a restart and Create Final Output, both ways.
        {AdOp::Restart, AdOp::StartAd, Opened::Nobody, kLock},
        {AdOp::StartAd, AdOp::Restart, Opened::Nobody, kLock},
        {AdOp::Restart, AdOp::FinalOutput, Opened::Nobody, kLock | kStatus},
        {AdOp::FinalOutput, AdOp::Restart, Opened::Nobody, kLock | kStatus},
        // Create Final Output of an ad its maker still has open, beside a restart.
        {AdOp::FinalOutput, AdOp::Restart, Opened::ByFirst, kLock | kStatus},
        // A restart and the holder's close.
        {AdOp::Restart, AdOp::PluginClose, Opened::BySecond, kLock | kStatus},
        // A plug-in's close and the final status set meanwhile.
        {AdOp::PluginClose, AdOp::ChangeStatus, Opened::ByFirst, kLock | kStatus},
        // Mark Resolved beside a status change.
        {AdOp::MarkResolved, AdOp::ChangeStatus, Opened::Nobody, kStatus | kMarkers},
        // A status change beside another workstation's, and beside the close
        // of the workstation that has the ad open.
        {AdOp::ChangeStatus, AdOp::ChangeStatus, Opened::Nobody, kStatus},
        {AdOp::ChangeStatus, AdOp::PluginClose, Opened::BySecond, kLock | kStatus},
        // Each write of one statement (and its read-back) beside the other
        // workstation's operation on the same rows: an assignment and a
        // start's own; two priorities; a comment and a status change; two
        // aborts of one preflight, and one beside the preflight's own end; a
        // plug-in's output report and a status change.
        {AdOp::AssignTo, AdOp::StartAd, Opened::Nobody, kStatus},
        {AdOp::AssignPriority, AdOp::AssignPriority, Opened::Nobody, kPriority},
        {AdOp::AddComment, AdOp::ChangeStatus, Opened::Nobody, kStatus},
        // A comment on the ad and a preprint: either write may fail alone.
        {AdOp::AddCommentWithPreprint, AdOp::ChangeStatus, Opened::Nobody, kStatus},
        {AdOp::AbortPreflight, AdOp::AbortPreflight, Opened::ByPreflight, kLock},
        {AdOp::AbortPreflight, AdOp::PreflightEnds, Opened::ByPreflight, kLock},
        {AdOp::CreateOutputReport, AdOp::ChangeStatus, Opened::ByFirst, kStatus},
    };
    for (size_t i = 0; i < std::size(pairs); ++i)
        if (static_cast<int>(i % kEnumerationParts) == GetParam())
        {
            ASSERT_TRUE(m_walk->WalkPair(pairs[i])) << m_walk->Report();
        }
    PrintWalkCounts(*m_walk);
}

TEST_P(AdInterleavingTest, EachFaultOfTheIssueKeepsTheRules)
{
    const int refused = 1, lost = 2, held = 3;
    const wxString openedByOther = "The Ad you are trying to open is locked,\n because it's opened by other user.";
    // A write that got no answer and that the history does not have may
    // still land (refused on its way or held, the client can't tell): the
    // user hears it is not known.
    const auto notKnown = [](const char* what) {
        return wxString::Format("The service did not answer: whether %s is not known. Look in the ad's history before "
                                "doing it again.",
                                what);
    };
    const wxString commentNotKnown = notKnown("the comment was recorded");
    const struct Case
    {
        const char* name;
        AdPair pair;
        Script script;
        /// What the first's operation answers, and a message it saw ("": none asked for).
        const char* firstAnswer;
        wxString firstSees;
        /// The ad's status and assigned user afterwards (-1: not asked).
        int status;
        int assigned;
        /// The sessions recorded, each the first's from the document's opening (-1: not asked).
        int sessions = -1;
        /// The ad's priority afterwards (-1: not asked).
        int priority = -1;
        /// The first left the ad as it found it: assignment, status, its own history.
        bool adAsFound = false;
    } cases[] = {
        // 1. A lock insert whose answer is lost, or held past the time-out, or
        // whose read-back is refused, is read back: no lock stays in the name
        // of a start that failed, and a start whose lock went in opens.
        {"lock insert's answer lost", {AdOp::StartAd, AdOp::None, Opened::Nobody, kLock},
         {nullptr, false, "Insert Into KV_LockObject", kFirst, lost}, "opened", "", -1, kUserOf[kFirst]},
        {"lock insert held past the time-out", {AdOp::StartAd, AdOp::None, Opened::Nobody, kLock},
         {nullptr, false, "Insert Into KV_LockObject", kFirst, held}, "not opened",
         "Operation could not be completed due to database error", kInProduction, -1},
        {"lock read-back refused", {AdOp::StartAd, AdOp::None, Opened::Nobody, kLock},
         {nullptr, false, "SELECT userId AS COL1", kFirst, refused}, "opened", "", -1, kUserOf[kFirst]},
        // A start whose open-ad request could not read what it needs stops
        // before it writes: the ad is neither assigned nor given a status.
        {"Start Ad's request reads refused", {AdOp::StartAd, AdOp::None, Opened::Nobody, kLock | kStatus},
         {nullptr, false, " SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('Proof", kFirst, refused}, "not opened",
         "Problem with Webservice, Please contact your network administrator", -1, -1, -1, -1, true},
        // 2. Another start between the question and the restart's work: the
        // restart takes the lock first or is refused; nothing goes under him.
        {"a start before the restart's lock", {AdOp::Restart, AdOp::StartAd, Opened::Nobody, kLock},
         {"Insert Into KV_LockObject", true}, "refused", "Ad Is Currently Locked, So Restart Ad Is not possible",
         kInProduction, kUserOf[kSecond]},
        {"a start while the restart holds the lock", {AdOp::Restart, AdOp::StartAd, Opened::Nobody, kLock},
         {"SELECT userId AS COL1"}, "committed", "", kNew, -1},
        // 3. A restart between the delivery and the status write waits for the lock.
        {"a restart before the output's status", {AdOp::FinalOutput, AdOp::Restart, Opened::Nobody, kLock | kStatus},
         {"PDU_KV_CHANGESTATUS", true}, "delivered", "", kApproved, -1},
        // A start whose opening status answer is lost is settled by the ad's
        // history: the ad opens, with no box and no second entry.
        {"Start Ad's opening status answer lost", {AdOp::StartAd, AdOp::None, Opened::Nobody, kLock | kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "opened", "", kInProduction, -1},
        // A restart whose answer is lost is settled by the ad's history: one
        // that landed discards what it set aside and says so.
        {"Restart Ad's answer lost", {AdOp::Restart, AdOp::None, Opened::Nobody, kLock | kStatus},
         {nullptr, false, "WS_HandleRestartAd", kFirst, lost}, "committed", "", kNew, -1},
        // 4. A status write refused on its way or lost: what landed is read
        // back; one that did not may still land (the client can't tell), so
        // it is told as not known, not as a failure inviting it again.
        {"output status refused", {AdOp::FinalOutput, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, refused}, "not known",
         notKnown("the final output's status was set"), -1, -1},
        {"output status answer lost", {AdOp::FinalOutput, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "delivered", "", kApproved, -1},
        // Held past the time-out, it lands later: told as not known, the
        // outputs kept where they are.
        {"output status held past the time-out", {AdOp::FinalOutput, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, held}, "not known",
         notKnown("the final output's status was set"), kApproved, -1},
        // 5. Two take-overs of one lock: the second ends only the lock its
        // dialog showed. And the holder's close after a take-over leaves the
        // new holder's lock.
        {"two take-overs of one lock", {AdOp::ForceCheckin, AdOp::ForceCheckin, Opened::ByThird, kLock},
         {"U.BUSINESSTELEPHONE AS COL2"}, "not opened", openedByOther, -1, kUserOf[kSecond]},
        {"the holder closes after a take-over", {AdOp::ForceCheckin, AdOp::PluginClose, Opened::BySecond, kLock},
         {}, "opened", "", -1, kUserOf[kFirst]},
        // 6. Two starts: the one that loses the lock is told so, and neither
        // assigned nor launched.
        {"a start that loses the lock", {AdOp::StartAd, AdOp::StartAd, Opened::Nobody, kLock},
         {"U.BUSINESSTELEPHONE AS COL2"}, "not opened", openedByOther, -1, kUserOf[kSecond]},
        // 7. Mark Resolved whose status write is refused keeps the change markers.
        {"Mark Resolved's status refused", {AdOp::MarkResolved, AdOp::None, Opened::Nobody, kStatus | kMarkers},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, refused}, "not known", notKnown("the status was changed"),
         kInProduction, -1},
        // A status change whose answer is lost is settled by the history: no
        // failure told for a status that landed, none written twice.
        {"Change Status's answer lost", {AdOp::ChangeStatus, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "written", "", kFinal, -1},
        {"Change Status refused", {AdOp::ChangeStatus, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, refused}, "not known", notKnown("the status was changed"),
         kInProduction, -1},
        // 8. The final status set between a close's unlock and its write stays.
        {"the final status set after a close's unlock", {AdOp::PluginClose, AdOp::ChangeStatus, Opened::ByFirst,
                                                          kLock | kStatus},
         {"PDU_KV_UPDATESESSIONANDUNLOCK"}, "recorded", "", kFinal, -1},
        // 9. A plug-in's close: the status procedure writes the close's status
        // and records it (History's previous and new), and the session it
        // ends starts when the document was opened, in its user's name.
        {"a close's status and session recorded", {AdOp::PluginClose, AdOp::None, Opened::ByFirst, kLock | kStatus},
         {}, "recorded", "", kNew, -1, 1},
        // A session's end without an answer is not sent again, and its marked
        // lock stays: the first may still land, and must find that lock and
        // not the one a take-over opens with. Landing, it records the session
        // once; never landing, the lock is forced once abandoned.
        {"a take-over's session end held past the time-out", {AdOp::ForceCheckin, AdOp::None, Opened::ByThird, kLock},
         {nullptr, false, "PDU_KV_UPDATESESSIONANDUNLOCK", kFirst, held}, "not known", "", -1, -1},
        {"a take-over's session end refused on its way", {AdOp::ForceCheckin, AdOp::None, Opened::ByThird, kLock},
         {nullptr, false, "PDU_KV_UPDATESESSIONANDUNLOCK", kFirst, refused}, "not known", "", -1, -1},
        {"a close's session end held past the time-out", {AdOp::PluginClose, AdOp::None, Opened::ByFirst, kLock},
         {nullptr, false, "PDU_KV_UPDATESESSIONANDUNLOCK", kFirst, held}, "not known", "", -1, -1, 1},
        // 10. The final status set just before the close's write is put back,
        // and History tells both.
        {"the final status set just before a close's write", {AdOp::PluginClose, AdOp::ChangeStatus, Opened::ByFirst,
                                                               kLock | kStatus},
         {"PDU_KV_CHANGESTATUS", true}, "recorded", "", kFinal, -1, 1},
        // The put-back's own answer lost is settled by its own entry: landed,
        // no word; refused on its way or held, it may still land.
        {"a close's put-back of the final status answer lost", {AdOp::PluginClose, AdOp::ChangeStatus,
                                                                 Opened::ByFirst, kLock | kStatus},
         {"PDU_KV_CHANGESTATUS", true, "during the close kept", kFirst, lost}, "recorded", "", kFinal, -1, 1},
        {"a close's put-back of the final status held", {AdOp::PluginClose, AdOp::ChangeStatus, Opened::ByFirst,
                                                         kLock | kStatus},
         {"PDU_KV_CHANGESTATUS", true, "during the close kept", kFirst, held}, "not known",
         notKnown("the status another workstation set on ad A1000 was put back"), kFinal, -1, 1},
        // 11. A lock whose read-back fails twice is not left in the user's name.
        {"lock read-back refused twice", {AdOp::StartAd, AdOp::None, Opened::Nobody, kLock},
         {nullptr, false, "SELECT userId AS COL1", kFirst, refused, false, 2}, "not opened", "", -1, -1},
        // 12. A write whose answer is lost is read back: the user is told it
        // is done (no box first), and is not asked to do it twice; one refused
        // on its way is told as not known, and not invited again.
        {"Assign To's answer lost", {AdOp::AssignTo, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGEASSIGNTO", kFirst, lost}, "assigned", "", -1, kAssigneeOf[kFirst]},
        {"Assign To refused", {AdOp::AssignTo, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGEASSIGNTO", kFirst, refused}, "not known", notKnown("the ads were assigned"), -1,
         -1},
        {"Assign Priority's answer lost", {AdOp::AssignPriority, AdOp::None, Opened::Nobody, kPriority},
         {nullptr, false, "PDU_KV_UPDATEPRINTADPRIORITY", kFirst, lost}, "written", "", -1, -1, -1, kPriorityOf[kFirst]},
        {"Assign Priority refused", {AdOp::AssignPriority, AdOp::None, Opened::Nobody, kPriority},
         {nullptr, false, "PDU_KV_UPDATEPRINTADPRIORITY", kFirst, refused}, "not known",
         notKnown("the priority was assigned"), -1, -1, -1, kSeededPriority},
        {"Add Comment's answer lost", {AdOp::AddComment, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "written", "", kInProduction, -1},
        // 16. Add Comment on the ad and a preprint whose preprint write gets no
        // answer after the ad's landed: the user hears that the ad has it and
        // that the preprint's is not known.
        {"Add Comment's preprint write refused", {AdOp::AddCommentWithPreprint, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS 3000,", kFirst, refused}, "not known",
         notKnown("the comment was recorded for the preprints (the print ads have it)"), kInProduction, -1},
        // A comment or status held past the time-out may still land: it is
        // told as not known, neither failed (inviting it again) nor done; a
        // report of the same user and workstation meanwhile is not its entry.
        {"Add Comment held past the time-out", {AdOp::AddComment, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, held}, "not known", commentNotKnown, kInProduction, -1},
        {"Add Comment held while the same user's report is recorded",
         {AdOp::AddComment, AdOp::CreateOutputReport, Opened::ByFirst, kStatus},
         {"PDU_KV_CHANGESTATUS", false, "PDU_KV_CHANGESTATUS", kFirst, held, false, 1, true}, "not known",
         commentNotKnown, kApproved, -1},
        {"Change Status held past the time-out", {AdOp::ChangeStatus, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, held}, "not known",
         "The service did not answer: whether the status was changed is not known. Look in the ad's history before "
         "doing it again.",
         kFinal, -1},
        {"Abort Preflight's answer lost", {AdOp::AbortPreflight, AdOp::None, Opened::ByPreflight, kLock},
         {nullptr, false, "PDU_KV_ABORTPREFLIGHT", kFirst, lost}, "opened", "", -1, -1},
        {"Abort Preflight refused", {AdOp::AbortPreflight, AdOp::None, Opened::ByPreflight, kLock},
         {nullptr, false, "PDU_KV_ABORTPREFLIGHT", kFirst, refused}, "not known", notKnown("the preflight was aborted"),
         -1, -1},
        // Held past the time-out, it runs after the user was told it is not
        // known: the lock it hands over goes back at the next lock read.
        {"Abort Preflight held past the time-out", {AdOp::AbortPreflight, AdOp::None, Opened::ByPreflight, kLock},
         {nullptr, false, "PDU_KV_ABORTPREFLIGHT", kFirst, held}, "not known", notKnown("the preflight was aborted"),
         -1, -1},
        {"a preflight that ends while its dialogs are open", {AdOp::AbortPreflight, AdOp::PreflightEnds,
                                                          Opened::ByPreflight, kLock},
         {"U.BUSINESSTELEPHONE AS COL2"}, "opened", "", -1, kUserOf[kFirst]},
        {"an output report's status answer lost", {AdOp::CreateOutputReport, AdOp::None, Opened::ByFirst, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "recorded", "", kApproved, -1},
        {"an output report's Skip Proof answer lost", {AdOp::CreateOutputReport, AdOp::None, Opened::ByFirst, kStatus},
         {nullptr, false, "Pi_Aoadhistory", kFirst, lost}, "recorded", "", kApproved, -1},
        // 14. A take-over whose entry's answer was lost settles it from the
        // history: the ad opens with no box; a refused one is told.
        {"a take-over's entry answer lost", {AdOp::ForceCheckin, AdOp::None, Opened::ByThird, kLock | kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "opened", "", -1, kUserOf[kFirst]},
        {"a take-over's entry refused", {AdOp::ForceCheckin, AdOp::None, Opened::ByThird, kLock | kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, refused}, "opened",
         notKnown("the forced check-in was recorded in the history"), -1, kUserOf[kFirst]},
        // 15. A close whose status write never ran is not taken for one that
        // landed because a restart set the same status meanwhile.
        {"a close's status refused after a restart set it", {AdOp::PluginClose, AdOp::Restart, Opened::ByFirst,
                                                              kLock | kStatus},
         {"PDU_KV_UPDATESESSIONANDUNLOCK", false, "PDU_KV_CHANGESTATUS", kFirst, refused}, "not known",
         notKnown("the status of ad A1000 was changed"), kNew, -1},
        // The complexity's and the production method's records: a lost
        // answer is settled by the ad's history, without a word; one that
        // may still land, or an audit entry whose answer was lost (nothing
        // reads it back), is told as not known, once, and not sent again.
        {"Assign Complexity's record answer lost", {AdOp::AssignComplexity, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "written", "", kInProduction, -1},
        {"Assign Complexity's record held", {AdOp::AssignComplexity, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, held}, "not known",
         notKnown("the complexity was recorded in the history"), kInProduction, -1},
        {"a production method's record answer lost", {AdOp::ChangeProdMethod, AdOp::None, Opened::Nobody, kStatus},
         {nullptr, false, "PDU_KV_CHANGESTATUS", kFirst, lost}, "written", "", kInProduction, -1},
        {"a production method's audit entry answer lost", {AdOp::ChangeProdMethod, AdOp::None, Opened::Nobody,
                                                           kStatus},
         {nullptr, false, "PI_KV_AUDITDETAIL", kFirst, lost}, "not known",
         notKnown("the production method change was recorded"), kInProduction, -1},
        // 13. The final status set between an output report's look and its
        // status write is put back, and History tells both.
        {"the final status set just before an output report's write",
         {AdOp::CreateOutputReport, AdOp::ChangeStatus, Opened::ByFirst, kStatus},
         {"Pi_Aoadhistory"}, "recorded", "", kFinal, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string breach = m_walk->RunScripted(c.pair, c.script);
        std::string trace;
        for (const std::string& line : m_walk->Trace())
            trace += "  " + line + "\n";
        EXPECT_EQ(breach, "") << trace;
        const Workstation& first = m_walk->Station(kFirst);
        EXPECT_EQ(first.answer, c.firstAnswer) << trace;
        if (!c.firstSees.empty())
        {
            EXPECT_NE(std::find(first.messages.begin(), first.messages.end(), c.firstSees), first.messages.end())
                << trace;
        }
        if (c.status >= 0)
        {
            EXPECT_EQ(m_walk->Left().status, c.status) << trace;
        }
        if (c.assigned >= 0)
        {
            EXPECT_EQ(m_walk->Left().assigned, c.assigned) << trace;
        }
        if (c.priority >= 0)
        {
            EXPECT_EQ(m_walk->Left().priority, c.priority) << trace;
        }
        if (c.adAsFound)
        {
            const Seen& left = m_walk->Left();
            const Seen& start = m_walk->AtStart();
            EXPECT_EQ(left.assigned, start.assigned) << trace;
            EXPECT_EQ(left.status, start.status) << trace;
            EXPECT_EQ(left.adHistory, start.adHistory) << trace;
        }
        if (c.sessions >= 0)
        {
            const auto sessions = m_walk->Sessions();
            EXPECT_EQ(sessions.size(), static_cast<size_t>(c.sessions)) << trace;
            for (const auto& session : sessions)
                EXPECT_EQ(session, std::make_pair(kUserOf[kFirst], std::string(kOpenedLockTime))) << trace;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, AdInterleavingTest, ::testing::Values("oracle", "sqlserver"));
INSTANTIATE_TEST_SUITE_P(OneDialect, AdInterleavingEnumeration, ::testing::Range(0, kEnumerationParts));
}  // namespace
