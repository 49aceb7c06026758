// Program start and login without windows, against the local test service in
// both dialects: the calls sent in their order, what is kept, and the roads
// that end start-up.
#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Session/StartupLoaders.h"
#include "platform/Clock.h"
#include "src/lists/AdCommands.h"
#include "src/shell/CAppStartup.h"
#include "src/shell/CAppTimers.h"
#include "src/shell/CLoginModel.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/StartupGolden.h"
#include "tests/support/TempDir.h"

#include <wx/filename.h>

#include <functional>

namespace
{
// The windowed steps, recorded; the login dialog logs on with the given fields.
class FakeHost : public IStartupHost
{
public:
    wxString user = "admin";
    wxString password = "admin";
    CLoginModel::Outcome outcome = CLoginModel::Outcome::Refused;
    int frames = 0;
    int statusShown = 0;
    CServiceStatus::Entries lastStatus;
    int autoRefreshMinutes = -1;
    std::function<void()> beforeLogin;

    bool ApplyLocale(const LocaleChoice&) override { return true; }
    bool RunLoginDialog() override
    {
        if (beforeLogin)
            beforeLogin();
        outcome = CLoginModel::Logon(user, password);
        if (outcome != CLoginModel::Outcome::Accepted)
            return false;
        CLoginModel::KeepLogin(password, false);
        return true;
    }
    bool IsStartupAborted() const override { return false; }
    void StartServiceStatusTimer() override {}
    void ShowSplash() override {}
    bool CreateMainFrame() override { return ++frames > 0; }
    void RestoreLayout() override {}
    void CreateRequestTimer() override {}
    void ShowServiceStatus(const CServiceStatus::Entries& entries) override
    {
        ++statusShown;
        lastStatus = entries;
    }
    void StartAutoRefresh(int minutes) override { autoRefreshMinutes = minutes; }
    void MoveSearchSashBack() override {}
};

class StartupServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        ResetProgram();
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        m_service.ClearLog();
    }
    void TearDown() override
    {
        m_startup.reset();
        ResetProgram();
        DbServiceFixture::TearDown();
        CSystemPaths::ReplaceUserConfigFolder("");
    }
    // What one run of the program leaves behind in this process.
    static void ResetProgram()
    {
        CLogWriter::Reset();
        ResetSessionState();
    }
    // A second start: the objects of the first are gone, the files stay.
    void Restart()
    {
        m_startup.reset();
        ResetProgram();
        CReadPrefs::Reset();
        m_service.ClearLog();
        m_prompt->Clear();
    }
    bool Run()
    {
        m_startup = std::make_unique<CAppStartup>(m_host);
        return m_startup->Run();
    }
    std::vector<wxString> Messages()
    {
        std::vector<wxString> shown;
        for (const auto& prompt : m_prompt->Shown())
            shown.push_back(prompt.caption + ": " + prompt.message);
        return shown;
    }

    FakeHost m_host;
    std::unique_ptr<CAppStartup> m_startup;
};

}  // namespace

TEST_P(StartupServiceTest, StartsInTheSequenceOfCallsAndWritesNothingTheSecondTime)
{
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages()) << static_cast<int>(m_host.outcome) << "\n"
                       << ::testing::PrintToString(GoldenLines(m_service.RequestLog()));
    EXPECT_TRUE(m_prompt->Shown().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(1, m_host.frames);
    EXPECT_EQ(0, m_host.autoRefreshMinutes);
    EXPECT_EQ(std::string(GetParam()) == "oracle", IsOracleDialect.load());
    EXPECT_EQ("admin", CReadPrefs::Instance()->GetLoginName());
    ASSERT_EQ(1, m_host.statusShown);
    EXPECT_EQ(0, m_host.lastStatus[0].status);
    EXPECT_EQ("10.0.0.11", m_host.lastStatus[0].address);
    EXPECT_EQ(1, m_host.lastStatus[2].status);  // listed without an address
    EXPECT_EQ(1, m_host.lastStatus[7].status);  // not listed
    const std::string mismatch =
        CompareWithGolden(GoldenLines(m_service.RequestLog()), "startup_" + std::string(GetParam()) + ".txt");
    EXPECT_EQ("", mismatch);

    m_startup->SaveOnExit();
    EXPECT_TRUE(wxFileName::FileExists(CReadPrefs::AppPrefFilePath()));
    Restart();
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages());
    EXPECT_EQ("admin", CReadPrefs::Instance()->GetLoginName());
    EXPECT_FALSE(HasDatabaseWrites(m_service.RequestLog()));
    m_startup->SaveOnExit();
    EXPECT_FALSE(HasDatabaseWrites(m_service.RequestLog()));
}

TEST_P(StartupServiceTest, RefusedLoginsSayWhyAndWriteNothing)
{
    struct Case
    {
        const char* user;
        const char* password;
        CLoginModel::Outcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {"admin", "wrong", CLoginModel::Outcome::WrongCredentials, "Database Error: UserName Or Password is Incorrect"},
        {"olduser", "demo", CLoginModel::Outcome::Refused,
         "Login Error: The login service refused the login (code 2).\nPlease contact your system administrator."},
        {"admin", "gr\xC3\xBCn", CLoginModel::Outcome::PasswordNotAscii, "Login Error: The password contains"},
    };
    for (const Case& c : cases)
    {
        Restart();
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        m_host.user = c.user;
        m_host.password = wxString::FromUTF8(c.password);
        EXPECT_FALSE(Run()) << c.user;
        EXPECT_EQ(c.outcome, m_host.outcome) << c.user;
        const auto shown = Messages();
        ASSERT_EQ(1u, shown.size()) << c.user;
        EXPECT_EQ(0u, shown[0].find(wxString::FromUTF8(c.message))) << shown[0];
        const auto log = m_service.RequestLog();
        EXPECT_FALSE(HasDatabaseWrites(log));
        EXPECT_EQ(c.outcome == CLoginModel::Outcome::PasswordNotAscii ? 0u : 1u, log.size()) << c.user;
        EXPECT_FALSE(wxFileName::FileExists(CReadPrefs::AppPrefFilePath())) << c.user;
    }
}

TEST_P(StartupServiceTest, UnreachableServiceAtLoginShowsTheWebserviceBox)
{
    CReadPrefs::Instance()->SetWebserviceUrl("http://127.0.0.1:9/KVWebservice.asmx");
    EXPECT_FALSE(Run());
    EXPECT_EQ(CLoginModel::Outcome::ServiceFailed, m_host.outcome);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Webservice Error: Problem with Webservice, Please contact your network administrator",
              Messages()[0]);
}

TEST_P(StartupServiceTest, MissingPasswordPolicyEndsStartWithAMessage)
{
    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE VARNAME IN ('Password interval', 'Min Password Len', "
                     "'Password Digit Req', 'MixedCaseRequiredInPassword')");
    m_service.ClearLog();
    EXPECT_FALSE(Run());
    EXPECT_EQ(0, m_host.frames);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(0u, Messages().back().find("Login Error: ")) << Messages().back();
    EXPECT_FALSE(HasDatabaseWrites(m_service.RequestLog()));
}

// Every few minutes, also while no list is refreshed, the program's clock
// is set by the service's again: here an hour on (its summer time begins).
// In an outage the clock keeps its last reading and tells nothing.
TEST_P(StartupServiceTest, TheServiceStatusRoundSetsTheProgramsClockByTheServices)
{
    ASSERT_TRUE(Run());
    m_prompt->Clear();
    const wxDateTime before = CClock::Now();
    ASSERT_TRUE(m_service.AdvanceClock(3600));
    m_startup->ServiceStatusRound();
    const int64_t moved = CClock::MillisecondsBetween(before, CClock::Now());
    EXPECT_GE(moved, 3599 * 1000);
    EXPECT_LT(moved, 3720 * 1000);

    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500));
    const wxDateTime kept = CClock::Now();
    m_startup->ServiceStatusRound();
    EXPECT_LT(CClock::MillisecondsBetween(kept, CClock::Now()), 120 * 1000);
    EXPECT_EQ(1u, m_prompt->Shown().size()) << "the outage's one box";
    m_service.ClearFaults();
}

TEST_P(StartupServiceTest, AnOutageIsReportedOnceUntilTheServiceIsBack)
{
    ASSERT_TRUE(Run());
    m_prompt->Clear();
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500));
    for (int reading = 0; reading < 3; ++reading)
    {
        m_startup->UpdateServiceStatus();
        for (const auto& entry : m_host.lastStatus)
            EXPECT_EQ(1, entry.status);
    }
    EXPECT_EQ(1u, m_prompt->Shown().size());
    EXPECT_TRUE(m_startup->ServiceStatus().InOutage());

    ASSERT_TRUE(m_service.ClearFaults());
    m_startup->UpdateServiceStatus();
    EXPECT_EQ(0, m_host.lastStatus[0].status);
    EXPECT_FALSE(m_startup->ServiceStatus().InOutage());
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500));
    m_startup->UpdateServiceStatus();
    EXPECT_EQ(2u, m_prompt->Shown().size());  // a new outage is told again

    // An outage a road's box told of already, or one found while the user
    // answers a box (Exit's question), gets no box of the reading's own.
    const auto outage = [&](const std::function<void()>& before) {
        m_service.ClearFaults();
        m_startup->UpdateServiceStatus();
        EXPECT_FALSE(m_startup->ServiceStatus().InOutage());
        m_prompt->Clear();
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500));
        before();
        m_startup->UpdateServiceStatus();
        EXPECT_TRUE(m_startup->ServiceStatus().InOutage());
    };
    outage([] {
        CDbSelect select;
        EXPECT_FALSE(select.Run("SELECT 1 AS COL FROM DUAL"));
    });
    EXPECT_EQ(1u, m_prompt->Shown().size());
    outage([&] {
        m_prompt->WhileOpen([&] { m_startup->UpdateServiceStatus(); });
        AskYesNo("Some Ad Documents are still open. Are you sure you want to continue quit Kestrovan ?", "Warning");
        m_prompt->WhileOpen(nullptr);
    });
    ASSERT_EQ(1u, m_prompt->Shown().size());
    EXPECT_EQ("Warning", m_prompt->Shown()[0].caption);
    m_service.ClearFaults();
}

// A damaged preference file: the user hears which file and where its copy
// is before the login opens, the login finds the server address it still
// held, and the next start finds a sound file and says nothing.
TEST_P(StartupServiceTest, ADamagedPreferenceFileIsToldBeforeTheLoginAndKept)
{
    const std::string damaged = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><APP-PREF-FILE-PREFERENCESDATA>"
                                "<WebserviceUrl>" + m_service.Url() +
                                "</WebserviceUrl><DBNAME>ADS<1</DBNAME><KVUSERNAME>admin</KVUSERNAME><KVLOGPA";
    ASSERT_TRUE(WriteFileBytes(CReadPrefs::AppPrefFilePath(), damaged));
    Restart();
    std::vector<wxString> shownBeforeLogin;
    m_host.beforeLogin = [&] { shownBeforeLogin = Messages(); };
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages());
    const wxString copy = m_config.File("KVPreferenceApp.damaged.xml");
    ASSERT_EQ(shownBeforeLogin.size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(shownBeforeLogin[0].Contains(CReadPrefs::AppPrefFilePath())) << shownBeforeLogin[0];
    EXPECT_TRUE(shownBeforeLogin[0].Contains(copy)) << shownBeforeLogin[0];
    EXPECT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(ReadFileBytes(copy), damaged);
    EXPECT_EQ(CReadPrefs::Instance()->GetDbName(), "ADS<1");

    m_startup->SaveOnExit();
    Restart();
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(ReadFileBytes(copy), damaged);
    EXPECT_EQ(CReadPrefs::Instance()->GetDbName(), "ADS<1");
}

// Values another client or an older version stored, which this program
// does not take: each is used at its default, and neither the login nor the
// quit writes the default over it, in the preference file or in the rows.
TEST_P(StartupServiceTest, StoredValuesNotTakenAreLeftAsStoredByTheLoginAndTheQuit)
{
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages());
    m_startup->SaveOnExit();
    const std::string user = std::to_string(LoggedInUserId.load());
    const std::pair<const char*, const char*> rows[] = {
        {"MaxResults", "99999999999"},   {"PrefsIsAutoRefresh", "1"},       {"PrefsRefreshInterval", "71583"},
        {"IsMaximizedWindow", "yes"},    {"FrameWidth", "abc"},             {"PrefsInDesignVersion", "-5"},
        {"PrefsIsSearchPreprints", "2"}, {"ValidateCalender", "7"},         {"QuickSearchOperator", "Bogus"},
        {"DecimalPos", "x"},             {"PrefsShowExactChildAd", "yes"}, {"LastHistoryTabSelected", "99"},
    };
    for (const auto& row : rows)
        m_service.RunSql(std::string("UPDATE SHAPPSETTINGS SET VARVALUE = '") + row.second + "' WHERE USERID = " +
                         user + " AND PROGRAMID = 161 AND VARNAME = '" + row.first + "'");
    const std::pair<std::string, std::string> texts[] = {
        {"KV-HISTORY-COL-SETTINGS", "0,1#1,1#2,1#3,1#4,1#5,1#6,1#7,1#8,1#9,1#10,1#11,1#12,1#13,1#14,1#15,1#"},
        {"KVLOGLEVEL", ""},
        {"KV-SCHEDULE-COL-SETTINGS", ""},
    };
    std::string file = ReadFileBytes(CReadPrefs::AppPrefFilePath());
    for (const auto& text : texts)
    {
        const std::string open = "<" + text.first + ">";
        const size_t from = file.find(open);
        const size_t to = file.find("</" + text.first + ">");
        const size_t empty = file.find("<" + text.first + "/>");
        ASSERT_TRUE((from != std::string::npos && to != std::string::npos) || empty != std::string::npos)
            << text.first << "\n" << file;
        if (empty != std::string::npos)
            file.replace(empty, text.first.size() + 3, open + text.second + "</" + text.first + ">");
        else
            file.replace(from + open.size(), to - from - open.size(), text.second);
    }
    ASSERT_TRUE(WriteFileBytes(CReadPrefs::AppPrefFilePath(), file));

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        Restart();
        ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages());
        // The defaults in use: the refresh at its longest, the history at its layout.
        EXPECT_EQ(m_host.autoRefreshMinutes, CAppTimers::kMaxAutoRefreshMinutes);
        EXPECT_NE(CReadPrefs::Instance()->GetHistoryColSettings(), texts[0].second);
        m_startup->SaveOnExit();
        EXPECT_FALSE(HasDatabaseWrites(m_service.RequestLog()));
        EXPECT_EQ(ReadFileBytes(CReadPrefs::AppPrefFilePath()), file);
        for (const auto& row : rows)
        {
            const auto stored = m_service.RunSql("SELECT VARVALUE FROM SHAPPSETTINGS WHERE USERID = " + user +
                                                 " AND PROGRAMID = 161 AND VARNAME = '" + row.first + "'");
            ASSERT_EQ(stored.size(), 1u) << row.first;
            EXPECT_EQ(stored[0][0], row.second) << row.first;
        }
    }
}

namespace
{
size_t Occurrences(const wxString& text, const wxString& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++count;
    return count;
}
}  // namespace

// A part start-up can go without, refused by the service (a database without
// that table or column) or, where nothing is left to work from, answered
// without a row: the program starts, its one box names the part once and
// does not say the service was not reached, and a command that needs the
// part refuses, naming it.
TEST_P(StartupServiceTest, StartsWithoutAnOptionalPartAndWhatNeedsItRefuses)
{
    struct Case
    {
        const char* part;
        const char* sql;  ///< a piece of the part's (last) statement
        int command;      ///< one that needs the part; 0: only names in lists
        bool empty;       ///< an empty answer leaves it missing too
    };
    const Case cases[] = {
        {"ad types", "ADTEMPLATEID AS COL3 FROM AOADTYPE", KV_ID_START_AD, true},
        {"zones", "FROM AOZONES", 0, true},
        {"production complexities", "FROM KV_PRODUCTIONCOMPLEXITY", KV_ID_ASSIGN_COMPLEXITY, true},
        {"production methods", "FROM AoProdMethod", KV_ID_CHANGE_PRODUCTION_METHOD, true},
        {"graphic types", "from KV_GraphicType", KV_ID_OUTSOURCER, true},
        {"preprint types", "FROM AOPREPRINTTYPES", KV_ID_BLEED_INFO, true},
        {"preprint sizes", "FROM KV_PREPRINTSIZE", 0, true},
        {"component statuses", "FROM KV_COMPONENTSTATUS", KV_ID_IMPORT_JOB_JACKET, true},
        {"production statuses", "FROM AoAdProdStatus", KV_ID_MODIFY_STATUS, true},
        {"content types", "FROM CFINCONTENTTYPE", 0, true},
        {"page types", "DOUBLETRUCKPAGEGUTTER*100 AS C15 FROM AOPAGETYPE", KV_ID_START_AD, true},
        {"user directory", "Select JobFunctionId from UsrUsers", KV_ID_MODIFY_ASSIGNED_TO, false},
        {"production group lists", "from KV_PRODGROUPPLACEMENT", 0, false},
        {"maintenance scenarios", "FROM KV_ADMAINTAINENCESCENARIO", 0, true},
        {"attributes", "FROM KV_ATTRIBUTE", KV_ID_IMPORT_JOB_JACKET, true},
        {"production group settings", "FROM KV_MAINTAINENCESETTINGS", KV_ID_CREATE_FINAL_OUTPUT, false},
        {"outsourcing settings", "Inner Join KV_PRODGROUPSHAPPSETTINGS", KV_ID_OUTSOURCER, false},
        {"Sorwick setting", "PrefsAppSorwickSettingsEnable", 0, false},
        {"production actions", "From AoProdAction", KV_ID_REVERT_TO_VERSION, true},
        {"program version check", "from KV_VERSIONS", 0, false},
        {"camera-ready production method", "CRPrefsIdentifyCameraReady", KV_ID_EMAIL_AS_CAMERA_READY, false},
        {"business area types", "FROM BusinessAreaType", 0, true},
        {"your settings", "ProgramID = 161 AND UserID", 0, false},
        {"internet ad tables", "FROM CFINSECTION", 0, false},
        {"component folders", "ProgramID = 162", 0, false},
    };
    // Every statement of a clean start, to answer one of them empty.
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages());
    const auto clean = m_service.RequestLog();
    const auto statementHolding = [&](const char* piece) {
        std::string found;
        for (const auto& request : clean)
            if (request.operation == "WS_ExecuteSelect" && request.text.find(piece) != std::string::npos)
                found = request.text;
        return found;
    };
    for (const Case& c : cases)
        for (const bool empty : {false, true})
        {
            if (empty && !c.empty)
                continue;
            const std::string what = std::string(c.part) + (empty ? ", answered empty, " : ", refused, ") + GetParam();
            Restart();
            ASSERT_TRUE(m_service.Reset());
            CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
            if (empty)
            {
                const std::string sql = statementHolding(c.sql);
                ASSERT_FALSE(sql.empty()) << what;
                ASSERT_TRUE(m_service.AddCannedAnswer(sql, {"COL1", "COL2"}, {})) << what;
            }
            else
                ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 0, 0,
                                                  c.sql))
                    << what;
            ASSERT_TRUE(Run()) << what << "\n" << ::testing::PrintToString(Messages());
            ASSERT_EQ(1u, m_prompt->Shown().size()) << what << "\n" << ::testing::PrintToString(Messages());
            const wxString box = m_prompt->Shown().front().message;
            EXPECT_EQ(1u, Occurrences(box, c.part)) << what << "\n" << box;
            EXPECT_EQ(wxNOT_FOUND, box.Find("could not be reached")) << what;
            EXPECT_EQ(empty ? "Warning" : "Webservice Error", m_prompt->Shown().front().caption) << what;
            EXPECT_TRUE(StartupPartMissing(c.part)) << what;
            if (c.command != 0)
            {
                int ran = 0;
                const int owner = 0;
                CAdCommands::Instance().Add(&owner, {c.command, kEveryAdPage, [&] { ++ran; }, {}});
                m_prompt->Clear();
                EXPECT_TRUE(CAdCommands::Instance().Run(kPrintAdPage, c.command)) << what;
                CAdCommands::Instance().Remove(&owner);
                EXPECT_EQ(0, ran) << what;
                ASSERT_EQ(1u, m_prompt->Shown().size()) << what;
                EXPECT_NE(wxNOT_FOUND, m_prompt->Shown().front().message.Find(c.part)) << what;
            }
            m_service.ClearFaults();
            m_startup->SaveOnExit();
        }
    ASSERT_TRUE(m_service.Reset());
}

// The version table answered without a row is version 0, named, and the
// program starts; refused, no version is taken and the program stops, and
// its box does not say the service could not be reached. So with the user's
// production groups and the password policy; only a call without an answer
// says so.
TEST_P(StartupServiceTest, StopsOnlyWithoutWhatItCannotStartWithoutAndTellsTheTrueCause)
{
    ASSERT_TRUE(Run());
    const auto clean = m_service.RequestLog();
    std::string versionSql;
    for (const auto& request : clean)
        if (request.text.find("VERSIONNUMBERS") != std::string::npos)
            versionSql = request.text;
    Restart();
    ASSERT_TRUE(m_service.AddCannedAnswer(versionSql, {"COL"}, {}));
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(0, CorvexDbVersion.load());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(1u, Occurrences(Messages()[0], "database version")) << Messages()[0];
    ASSERT_TRUE(m_service.Reset());

    struct Case
    {
        const char* sql;
        TestServiceProcess::FaultMode mode;
        const char* says;
        const char* operation = "WS_ExecuteSelect";
    };
    const Case cases[] = {
        {"VERSIONNUMBERS", TestServiceProcess::FaultMode::SoapFault, "Not sent: database version"},
        {"KV_PRODGROUPUSERS", TestServiceProcess::FaultMode::SoapFault, "Not sent: your production groups"},
        {"FROM PRODUCTIONGROUP ", TestServiceProcess::FaultMode::SoapFault, "Not sent: production groups"},
        {"'Password interval'", TestServiceProcess::FaultMode::SoapFault, "Not sent: password policy"},
        {"", TestServiceProcess::FaultMode::SoapFault, "Not sent: database dialect", "WS_IsOracleDSN"},
        {"KV_PRODGROUPUSERS", TestServiceProcess::FaultMode::Http404, "could not be reached"},
        {"", TestServiceProcess::FaultMode::Http404, "could not be reached", "WS_IsOracleDSN"},
    };
    for (const Case& c : cases)
    {
        Restart();
        ASSERT_TRUE(m_service.InjectFault(c.operation, c.mode, 0, 0, c.sql));
        const int framesBefore = m_host.frames;
        EXPECT_FALSE(Run()) << c.sql;
        ASSERT_EQ(1u, Messages().size()) << c.sql << ::testing::PrintToString(Messages());
        EXPECT_NE(wxNOT_FOUND, Messages()[0].Find("cannot start")) << Messages()[0];
        EXPECT_NE(wxNOT_FOUND, Messages()[0].Find(c.says)) << Messages()[0];
        if (c.mode == TestServiceProcess::FaultMode::SoapFault)
        {
            EXPECT_EQ(wxNOT_FOUND, Messages()[0].Find("could not be reached")) << Messages()[0];
        }
        EXPECT_EQ(framesBefore, m_host.frames);
        ASSERT_TRUE(m_service.ClearFaults());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, StartupServiceTest, ::testing::Values("oracle", "sqlserver"));
