// The start-up walked statement by statement, in both dialects, for the
// demo's jdoe (who lacks the rights "set any status" and "create final
// output") on a first start and on a return with changed settings: each
// statement after the log-in in turn is refused, or the service is gone
// from it on; a write may also be lost (it ran, no answer came) or held
// past the time-out (it runs later). For the client a read's lost or held
// answer is its refusal: it changes nothing at the service. Of a run of
// writes of one kind (the settings a first start stores) the first, second
// and last are walked: the ones between fail the same way.
//
// After each case:
//   - no right, dialect, version or setting taken from a failed read: what
//     the program holds equals what the answers of a clean start gave, and
//     the preference file's DSN type is the one it had or the answered one;
//   - one box, the "Webservice Error" one, at most one in every case;
//   - no write but those a clean start makes (none on a return);
//   - the program either stopped with that box saying it cannot start, or
//     started with every part it could not load named in that box.
// The answers come from the local test service, each asked once per
// scenario and then replayed, so that a case costs only the client's work.
#include "tests/support/PipedWalkBackend.h"
#include "webservice/CWsCallContext.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"
#include "tests/support/TempDir.h"

#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "Common/Session/LoginState.h"
#include "Common/Session/StartupLoaders.h"
#include "platform/SystemPaths.h"
#include "src/shell/CAppStartup.h"
#include "src/shell/CLoginModel.h"
#include "src/search/SearchTreeModel.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
enum class Fate
{
    Answered,
    Refused,
    Lost,
    Held,
    Gone
};

const char* FateName(Fate fate)
{
    static const char* const names[] = {"answered", "refused", "lost", "held", "gone from here on"};
    return names[static_cast<int>(fate)];
}

/// Every statement of a start-up on its way to the service: the planned one
/// meets its fate, the others are answered from the scenario's tape.
class StartupWalk : public IWalkRouter
{
public:
    explicit StartupWalk(TestServiceProcess& service) : m_service(service) {}

    void Begin(size_t faultAt, Fate fate)
    {
        m_faultAt = faultAt;
        m_fate = fate;
        m_gone = false;
        m_sent.clear();
        m_writes.clear();
        m_refused.clear();
    }
    /// A new scenario: its answers are asked of the service again.
    void ForgetTape() { m_tape.clear(); }
    /// Fails every statement whose text holds `piece` (the table of cases).
    void RefuseWhere(const std::string& piece) { m_refuseWhere = piece; }

    bool Route(const WalkStatement& statement, std::string& reply) override
    {
        const size_t at = m_sent.size();
        m_sent.push_back(statement);
        Fate fate = Fate::Answered;
        const std::string said = statement.operation + " " + statement.text;
        if (m_gone || (!m_refuseWhere.empty() && said.find(m_refuseWhere) != std::string::npos))
            fate = Fate::Refused;
        else if (at == m_faultAt)
            fate = m_fate == Fate::Gone ? (m_gone = true, Fate::Refused) : m_fate;
        if (fate == Fate::Refused)
        {
            // It never reaches the service: a write is not sent, so no
            // repeat or read-back may take it for one whose answer was lost.
            WsNoteRequestNotSent();
            m_refused.push_back(statement.operation + " " + statement.text);
            return false;
        }
        // Lost and held ones reach the service too; a held one later, which
        // for a start-up that has given up on it is the same.
        if (statement.write)
            m_writes.push_back(statement.text);
        reply = Answer(statement.request);
        return fate == Fate::Answered;
    }

    const std::vector<WalkStatement>& Sent() const { return m_sent; }
    const std::vector<std::string>& Writes() const { return m_writes; }
    const std::vector<std::string>& RefusedOnes() const { return m_refused; }

private:
    std::string Answer(const std::string& request)
    {
        auto found = m_tape.find(request);
        if (found != m_tape.end())
            return found->second;
        return m_tape[request] = m_service.Exchange(request);
    }

    TestServiceProcess& m_service;
    std::map<std::string, std::string> m_tape;
    size_t m_faultAt = static_cast<size_t>(-1);
    Fate m_fate = Fate::Answered;
    bool m_gone = false;
    std::string m_refuseWhere;
    std::vector<WalkStatement> m_sent;
    std::vector<std::string> m_writes;
    std::vector<std::string> m_refused;
};

/// The walk's statements through the wrappers' seam; the dialect question too.
class WalkBackend : public PipedWalkBackend
{
public:
    explicit WalkBackend(StartupWalk& walk) : PipedWalkBackend(walk), m_walk(walk) {}

    int IsOracleDSN(const char*, bool& isOracle) override
    {
        WalkStatement statement;
        statement.operation = "WS_IsOracleDSN";
        statement.request = SoapRequest("WS_IsOracleDSN", "");
        std::string reply;
        if (!m_walk.Route(statement, reply) || reply.compare(0, 12, "HTTP/1.1 200") != 0)
            return kNoAnswer;
        isOracle = reply.find(">true<") != std::string::npos;
        return 0;
    }

private:
    StartupWalk& m_walk;
};

/// The windowed steps: jdoe's log-in is taken as done (the walk starts after it).
class WalkHost : public IStartupHost
{
public:
    bool ApplyLocale(const LocaleChoice&) override { return true; }
    bool RunLoginDialog() override
    {
        CReadPrefs::Instance()->SetKVUSERNAME("jdoe");
        CLoginModel::KeepLogin("demo", false);
        return true;
    }
    bool IsStartupAborted() const override { return false; }
    void StartServiceStatusTimer() override {}
    void ShowSplash() override {}
    bool CreateMainFrame() override { return true; }
    void RestoreLayout() override {}
    void CreateRequestTimer() override {}
    void ShowServiceStatus(const CServiceStatus::Entries&) override {}
    void StartAutoRefresh(int) override {}
    void MoveSearchSashBack() override {}
};

/// What a start-up left: the values the rules look at.
struct Outcome
{
    bool started = false;
    std::vector<RecordedPrompt> shown;
    std::vector<wxString> missing;
    int32_t version = 0;
    bool oracle = false;
    bool haveUser = false;
    bool setAnyStatus = false;
    bool finalOutput = false;
    bool launch = false;
    size_t actions = 0;
    int32_t cameraReady = 0;
    wxString effectiveMaxResults;
    wxString dsnInFile;
};

class StartupWalkTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
        m_previous = IWsBackend::Replace(std::make_shared<WalkBackend>(m_walk));
    }
    void TearDown() override
    {
        IWsBackend::Replace(m_previous);
        ResetProgram();
        CReadPrefs::Reset();
        CSystemPaths::ReplaceUserConfigFolder("");
    }
    static void ResetProgram()
    {
        CLogWriter::Reset();
        ResetSessionState();
    }
    std::string Dialect() const { return GetParam(); }
    wxString RealDsn() const { return Dialect() == "oracle" ? "1" : "0"; }

    /// The preference file as the scenario starts: none, or the given text.
    void PutPrefFile(const wxString& text)
    {
        const wxString path = CReadPrefs::AppPrefFilePath();
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
        if (!text.empty())
        {
            wxFFile file(path, "w");
            file.Write(text, wxConvUTF8);
        }
    }
    static wxString ReadPrefFile()
    {
        wxString text;
        wxFFile file(CReadPrefs::AppPrefFilePath(), "r");
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    /// One start-up with the preference file `prefFile`, the statement at
    /// `faultAt` meeting `fate`.
    Outcome Start(const wxString& prefFile, size_t faultAt, Fate fate)
    {
        ResetProgram();
        CReadPrefs::Reset();
        PutPrefFile(prefFile);
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        m_prompt->Clear();
        m_walk.Begin(faultAt, fate);
        Outcome out;
        {
            CAppStartup startup(m_host);
            out.started = startup.Run();
            out.missing = startup.MissingParts();
            out.version = CorvexDbVersion.load();
            out.oracle = IsOracleDialect.load();
            if (const CUser* user = CUser::Get())
            {
                out.haveUser = true;
                out.setAnyStatus = user->CanSetAnyStatus();
                out.finalOutput = user->CanCreateFinalOutput();
                out.launch = user->CanLaunch();
            }
            out.actions = ProdActionIds.Size();
            out.cameraReady = CameraReadyProdMethodId.load();
            out.effectiveMaxResults = EffectiveMaxResults.Get();
            if (out.started)
                startup.SaveOnExit();
            out.shown = m_prompt->Shown();
        }
        ResetProgram();
        CReadPrefs::Reset();
        out.dsnInFile = CReadPrefs::Instance()->Text(CReadPrefs::DsnType);
        return out;
    }

    /// The rules for one case; empty when kept, else the first breach.
    std::string Check(const Outcome& clean, const std::vector<std::string>& cleanWrites, const wxString& dsnBefore,
                      const Outcome& out)
    {
        if (out.shown.size() != 1)
            return std::to_string(out.shown.size()) + " boxes";
        const RecordedPrompt& box = out.shown.front();
        if (box.caption != "Webservice Error")
            return "the box is \"" + box.caption.ToStdString() + ": " + box.message.ToStdString() + "\"";
        if (out.dsnInFile != dsnBefore && out.dsnInFile != clean.dsnInFile)
            return "the preference file's DSN type became " + out.dsnInFile.ToStdString();
        const std::set<std::string> allowed(cleanWrites.begin(), cleanWrites.end());
        for (const std::string& write : m_walk.Writes())
            if (!allowed.count(write))
                return "a write a clean start does not make: " + write;
        if (out.haveUser && (out.setAnyStatus != clean.setAnyStatus || out.finalOutput != clean.finalOutput ||
                             out.launch != clean.launch))
            return "rights differ from the answered ones";
        if (!out.started)
        {
            if (box.message.Find("cannot start") == wxNOT_FOUND)
                return "stopped, and the box does not say so: " + box.message.ToStdString();
            return std::string();
        }
        if (out.version != clean.version || out.oracle != clean.oracle)
            return "started with a version or dialect no answer gave";
        if (out.missing.empty())
            return "started after a failed call with nothing named as not loaded";
        for (const wxString& part : out.missing)
            if (box.message.Find(part) == wxNOT_FOUND)
                return "the box does not name " + part.ToStdString();
        const auto missing = [&](const char* part) {
            return std::find(out.missing.begin(), out.missing.end(), part) != out.missing.end();
        };
        if (!missing("production actions") && out.actions != clean.actions)
            return "production actions from a failed read";
        // A setting not read stays as it was before start-up, never a value.
        if (missing("camera-ready production method") ? out.cameraReady != -2 : out.cameraReady != clean.cameraReady)
            return "the camera-ready setting from a failed read";
        if (!missing("your settings") && out.effectiveMaxResults != clean.effectiveMaxResults)
            return "a setting from a failed read";
        return std::string();
    }

    /// Walks every statement of the scenario whose preference file is
    /// `prefFile`, against the service's data as it stands.
    void WalkScenario(const char* name, const wxString& prefFile)
    {
        m_walk.ForgetTape();
        const Outcome clean = Start(prefFile, static_cast<size_t>(-1), Fate::Answered);
        ASSERT_TRUE(clean.started) << name;
        ASSERT_TRUE(clean.shown.empty()) << name << ": " << clean.shown.front().message;
        ASSERT_FALSE(clean.setAnyStatus);
        ASSERT_FALSE(clean.finalOutput);
        const std::vector<WalkStatement> statements = m_walk.Sent();
        const std::vector<std::string> cleanWrites = m_walk.Writes();
        ResetProgram();
        CReadPrefs::Reset();
        PutPrefFile(prefFile);
        const wxString dsnBefore = CReadPrefs::Instance()->Text(CReadPrefs::DsnType);

        // A run of writes of one kind (the settings a first start stores,
        // one call each) is walked at its first, second and last.
        const auto kind = [&](size_t i) {
            const WalkStatement& s = statements[i];
            return s.write ? s.operation + " " + s.text.substr(0, s.text.find(' ')) : std::string();
        };
        size_t cases = 0;
        for (size_t at = 0; at < statements.size(); ++at)
        {
            const bool inRun = statements[at].write && at >= 2 && at + 1 < statements.size() &&
                               kind(at - 2) == kind(at) && kind(at + 1) == kind(at);
            if (inRun)
                continue;
            std::vector<Fate> fates = {Fate::Refused, Fate::Gone};
            if (statements[at].write)
                fates = {Fate::Refused, Fate::Lost, Fate::Held, Fate::Gone};
            for (Fate fate : fates)
            {
                const Outcome out = Start(prefFile, at, fate);
                ++cases;
                // A write that does no harm twice settles its lost answer by
                // going again: sent once more and started, it has no box.
                const auto sends = [&](const std::vector<WalkStatement>& all) {
                    return std::count_if(all.begin(), all.end(), [&](const WalkStatement& s) {
                        return s.write && s.text == statements[at].text;
                    });
                };
                const bool settledByRepeat = statements[at].write && (fate == Fate::Lost || fate == Fate::Held) &&
                                             out.started && out.shown.empty() &&
                                             sends(m_walk.Sent()) > sends(statements);
                const std::string breach = settledByRepeat ? std::string() : Check(clean, cleanWrites, dsnBefore, out);
                // KV_STARTUP_WALK_REPORT=1 lists what the user meets in each case.
                if (std::getenv("KV_STARTUP_WALK_REPORT") && !out.shown.empty())
                    std::printf("%s\t%zu\t%s %s\t%s\t%s\n", name, at, statements[at].operation.c_str(),
                                statements[at].text.substr(0, 90).c_str(), FateName(fate),
                                out.shown.front().message.AfterFirst('\n').Trim(false).ToStdString().c_str());
                ASSERT_EQ("", breach) << name << ", " << Dialect() << ": statement " << at << " ("
                                      << statements[at].operation << " " << statements[at].text.substr(0, 120)
                                      << ") " << FateName(fate);
            }
        }
        std::printf("%s, %s: %zu statements, %zu cases\n", name, Dialect().c_str(), statements.size(), cases);
    }

    TestServiceProcess m_service{GetParam()};
    TempDir m_config;
    ScopedTestPrompt m_prompt;
    StartupWalk m_walk{m_service};
    WalkHost m_host;
    std::shared_ptr<IWsBackend> m_previous;
};

// The enumeration runs in one dialect: the orders it walks are the same in
// both, the dialects differ only in the statements' words, which the
// scripted cases take in both. The walks alternate the dialect they use.
class StartupWalkEnumeration : public StartupWalkTest
{
};

TEST_P(StartupWalkEnumeration, EveryStatementFailingKeepsTheRules)
{
    const auto began = std::chrono::steady_clock::now();
    // jdoe's first start: no preference file, no settings of his stored.
    WalkScenario("first start", wxString());

    // jdoe returns, after a first start that stored his settings, with one
    // of them changed since.
    ResetProgram();
    CReadPrefs::Reset();
    PutPrefFile(wxString());
    CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
    m_walk.ForgetTape();
    m_walk.Begin(static_cast<size_t>(-1), Fate::Answered);
    {
        CAppStartup first(m_host);
        ASSERT_TRUE(first.Run());
        first.SaveOnExit();
    }
    ResetProgram();
    CReadPrefs::Reset();
    const wxString returning = ReadPrefFile();
    ASSERT_FALSE(returning.empty());
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) SELECT 2, 161, 'MaxResults', "
                     "'77' WHERE NOT EXISTS (SELECT 1 FROM SHAPPSETTINGS WHERE USERID = 2 AND PROGRAMID = 161 AND "
                     "VARNAME = 'MaxResults')");
    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '77' WHERE USERID = 2 AND PROGRAMID = 161 AND VARNAME = "
                     "'MaxResults'");
    WalkScenario("return", returning);
    std::printf("walked in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
}

// What the user met, one statement failing, before start-up was one piece of
// work whose values come only from answers.
TEST_P(StartupWalkTest, EachFailureOfTheIssueKeepsItsRule)
{
    const auto noBoxSays = [](const Outcome& out, const char* text) {
        for (const RecordedPrompt& box : out.shown)
            if (box.message.Find(text) != wxNOT_FOUND)
                return false;
        return true;
    };
    const auto noRightsGranted = [](const Outcome& out) {
        return !out.haveUser || (!out.setAnyStatus && !out.finalOutput);
    };
    struct Case
    {
        const char* what;
        const char* refuse;  ///< statements holding this fail; null: the service goes at the first
        std::function<bool(const Outcome&)> rule;
    };
    const wxString realDsn = RealDsn();
    const Case cases[] = {
        {"1: version read fails, no rights granted", "VERSIONNUMBERS", noRightsGranted},
        {"1: column count fails, version not lowered", "disallowmanualsetting",
         [&](const Outcome& out) { return noRightsGranted(out) && (!out.started || out.version == 240); }},
        {"2: dialect check fails, no dialect taken or written", "WS_IsOracleDSN",
         [&](const Outcome& out) { return !out.started && out.dsnInFile != (realDsn == "1" ? "0" : "1"); }},
        {"3: service gone at the first statement, one box", nullptr,
         [](const Outcome& out) { return out.shown.size() == 1 && !out.started; }},
        {"4: program version check fails", "KV_VERSIONS",
         [&](const Outcome& out) { return out.shown.size() == 1 && noBoxSays(out, "Database version is different"); }},
        {"4: users read fails", "from usrusers",
         [&](const Outcome& out) { return out.shown.size() == 1 && noBoxSays(out, "atleast one Production Group"); }},
        {"4: the user's groups read fails", "KV_PRODGROUPUSERS",
         [&](const Outcome& out) { return out.shown.size() == 1 && noBoxSays(out, "atleast one Production Group"); }},
        {"4: rights read fails", "FunctionGrpID = 83",
         [&](const Outcome& out) { return out.shown.size() == 1 && noBoxSays(out, "sufficient Privileges"); }},
    };
    // A returning jdoe, with his settings stored and the file written.
    const Outcome first = Start(wxString(), static_cast<size_t>(-1), Fate::Answered);
    ASSERT_TRUE(first.started);
    const wxString returning = ReadPrefFile();
    for (const Case& c : cases)
    {
        m_walk.RefuseWhere(c.refuse ? c.refuse : "");
        const Outcome out = Start(returning, c.refuse ? static_cast<size_t>(-1) : 0, Fate::Gone);
        m_walk.RefuseWhere("");
        wxString boxes;
        for (const RecordedPrompt& box : out.shown)
            boxes << box.caption << ": " << box.message << "\n";
        EXPECT_TRUE(c.rule(out)) << c.what << ", " << Dialect() << "\n" << boxes << "started " << out.started
                                 << ", version " << out.version << ", DSN " << out.dsnInFile;
    }

    // 5: a default search whose saved text could not be read runs nothing and says so.
    ResetProgram();
    CReadPrefs::Reset();
    PutPrefFile(returning);
    CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
    CSearchTreeHooks::Reset();
    int searches = 0;
    CSearchTreeHooks::Instance().startSearch = [&](const CSearchAdsHelper*) { ++searches; };
    CSearchTreeHooks::Instance().startAllAdsSearch = [&](const CSearchAdsHelper*) { ++searches; };
    CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "Mine.kvx");
    m_prompt->Clear();
    m_walk.RefuseWhere("Mine.kvx");
    RunDefaultSearch();
    m_walk.RefuseWhere("");
    CSearchTreeHooks::Reset();
    EXPECT_EQ(0, searches) << "5: a search ran without its criteria";
    EXPECT_EQ(1u, m_prompt->Shown().size());
}

INSTANTIATE_TEST_SUITE_P(BothDialects, StartupWalkTest, ::testing::Values("oracle", "sqlserver"));
INSTANTIATE_TEST_SUITE_P(OneDialect, StartupWalkEnumeration, ::testing::Values("oracle"));
}  // namespace
