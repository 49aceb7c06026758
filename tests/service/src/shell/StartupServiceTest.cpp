// Program start and login without windows, against the local test service in
// both dialects: the calls sent in their order, what is kept, and the roads
// that end start-up.
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Log/CLogWriter.h"
#include "src/shell/CAppStartup.h"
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

INSTANTIATE_TEST_SUITE_P(Dialects, StartupServiceTest, ::testing::Values("oracle", "sqlserver"));
