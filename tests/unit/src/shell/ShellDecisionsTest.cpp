// The application shell's decisions without windows: language table, auto
// refresh interval and flag, start-up warnings, service status rows, request
// timer and queued requests.
#include "Common/Base/SessionState.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/layoutapps/PluginRequests.h"
#include "src/shell/CAppStartup.h"
#include "src/shell/CAppTimers.h"
#include "src/shell/CLoginModel.h"
#include "src/shell/CServiceStatus.h"
#include "src/shell/LocaleTable.h"
#include "src/shell/ShellRules.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/StalledService.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/intl.h>
#include <wx/language.h>

#include <chrono>
#include <clocale>
#include <limits>
#include <stdexcept>

TEST(LocaleTable, MapsLanguagesByIdentity)
{
    struct Case
    {
        int system;
        const char* logged;
        int language;
        const char* catalogue;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH_US, "English US", wxLANGUAGE_ENGLISH_US, ""},
        {wxLANGUAGE_ENGLISH, "English UK", wxLANGUAGE_ENGLISH_UK, ""},
        {wxLANGUAGE_JAPANESE, "English or Unknown", wxLANGUAGE_ENGLISH_UK, ""},
        {wxLANGUAGE_NORWEGIAN_BOKMAL, "Norway", wxLANGUAGE_NORWEGIAN_NYNORSK_NORWAY, "Nor_Localized"},
        {wxLANGUAGE_NORWEGIAN_BOKMAL_NORWAY, "Norway", wxLANGUAGE_NORWEGIAN_NYNORSK_NORWAY, "Nor_Localized"},
        {wxLANGUAGE_ITALIAN, "Italian", wxLANGUAGE_ITALIAN_SWISS, "itIT_Localized"},
        {wxLANGUAGE_SWEDISH_FINLAND, "Swedish", wxLANGUAGE_SWEDISH_SWEDEN, "Swe_Localized"},
        {wxLANGUAGE_FRENCH_MONACO, "French", wxLANGUAGE_FRENCH_FRANCE, "Fra_Localized"},
        {wxLANGUAGE_PORTUGUESE, "Portuguese Brazilian", wxLANGUAGE_PORTUGUESE_BRAZILIAN, "ptBr_Localized"},
        {wxLANGUAGE_RUSSIAN_UKRAINE, "Russian", wxLANGUAGE_RUSSIAN_RUSSIA, "ru_Localized"},
        {wxLANGUAGE_SLOVENIAN, "Slovenian", wxLANGUAGE_SLOVENIAN_SLOVENIA, ""},
        // The toolkit reports a system's locale with its country: each country
        // takes its language's row, a country with a row of its own that one.
        {wxLANGUAGE_GERMAN_GERMANY, "German", wxLANGUAGE_GERMAN_GERMANY, "Ger_Localized"},
        {wxLANGUAGE_GERMAN_SWISS, "German", wxLANGUAGE_GERMAN_GERMANY, "Ger_Localized"},
        {wxLANGUAGE_GERMAN_AUSTRIAN, "German Austria", wxLANGUAGE_GERMAN_AUSTRIAN, "deAT_Localized"},
        {wxLANGUAGE_FRENCH_FRANCE, "French", wxLANGUAGE_FRENCH_FRANCE, "Fra_Localized"},
        {wxLANGUAGE_FRENCH_CANADIAN, "French", wxLANGUAGE_FRENCH_FRANCE, "Fra_Localized"},
        {wxLANGUAGE_SWEDISH_SWEDEN, "Swedish", wxLANGUAGE_SWEDISH_SWEDEN, "Swe_Localized"},
        {wxLANGUAGE_DANISH_DENMARK, "Danish", wxLANGUAGE_DANISH_DENMARK, "Da_Localized"},
        {wxLANGUAGE_DUTCH_NETHERLANDS, "Dutch", wxLANGUAGE_DUTCH_NETHERLANDS, "nlNL_Localized"},
        {wxLANGUAGE_DUTCH_BELGIAN, "Dutch", wxLANGUAGE_DUTCH_NETHERLANDS, "nlNL_Localized"},
        {wxLANGUAGE_ITALIAN_ITALY, "Italian", wxLANGUAGE_ITALIAN_SWISS, "itIT_Localized"},
        {wxLANGUAGE_PORTUGUESE_PORTUGAL, "Portuguese Brazilian", wxLANGUAGE_PORTUGUESE_BRAZILIAN, "ptBr_Localized"},
        {wxLANGUAGE_RUSSIAN_RUSSIA, "Russian", wxLANGUAGE_RUSSIAN_RUSSIA, "ru_Localized"},
        {wxLANGUAGE_FINNISH_FINLAND, "Finnish", wxLANGUAGE_FINNISH_FINLAND, "fi_Localized"},
        {wxLANGUAGE_CZECH_CZECHIA, "Czech", wxLANGUAGE_CZECH_CZECHIA, "csCZ_Localized"},
        {wxLANGUAGE_ICELANDIC_ICELAND, "IceLandic", wxLANGUAGE_ICELANDIC_ICELAND, "isIS_Localized"},
        {wxLANGUAGE_ENGLISH_CANADA, "English UK", wxLANGUAGE_ENGLISH_UK, ""},
        {wxLANGUAGE_SPANISH_COLOMBIA, "Spanish Colombo", wxLANGUAGE_SPANISH_COLOMBIA, "esCO_Localized"},
        {wxLANGUAGE_SPANISH_SPAIN, "English or Unknown", wxLANGUAGE_ENGLISH_UK, ""},
        {wxLANGUAGE_TURKISH_TURKEY, "English or Unknown", wxLANGUAGE_ENGLISH_UK, ""},
        {wxLANGUAGE_JAPANESE_JAPAN, "English or Unknown", wxLANGUAGE_ENGLISH_UK, ""},
        {wxLANGUAGE_UNKNOWN, "English or Unknown", wxLANGUAGE_ENGLISH_UK, ""},
    };
    for (const Case& c : cases)
    {
        const LocaleChoice choice = ChooseLocale(c.system);
        EXPECT_EQ(c.logged, choice.loggedName) << c.system;
        EXPECT_EQ(c.language, choice.language) << c.logged;
        EXPECT_EQ(c.catalogue, choice.catalogue) << c.logged;
    }
}

TEST(LocaleTable, ALocaleTheSystemCannotSetIsAFailure)
{
    // A language no locale of this system serves: the program would run in
    // "C", and the user who asked to hear of it must.
    for (int language : {int(wxLANGUAGE_ICELANDIC_ICELAND), int(wxLANGUAGE_SLOVENIAN_SLOVENIA),
                         int(wxLANGUAGE_SPANISH_COLOMBIA)})
    {
        if (wxLocale::IsAvailable(language))
            continue;
        {
            wxLocale locale;
            EXPECT_FALSE(SetUpLocale(locale, {"Unset", language, ""})) << language;
        }
        std::setlocale(LC_ALL, "C");
        return;
    }
    GTEST_SKIP() << "every language tried has a locale here";
}

TEST(AppStartup, AutoRefreshMinutesAreAtLeastOne)
{
    EXPECT_EQ(0, CAppStartup::AutoRefreshMinutes("0", "15"));
    EXPECT_EQ(0, CAppStartup::AutoRefreshMinutes("", "15"));
    EXPECT_EQ(15, CAppStartup::AutoRefreshMinutes("1", "15"));
    for (const char* odd : {"0", "-5", "abc", ""})
        EXPECT_EQ(1, CAppStartup::AutoRefreshMinutes("1", odd)) << odd;
}

TEST(AppStartup, ALongStoredRefreshIntervalStaysLong)
{
    // 71583 minutes in milliseconds wrapped round to a refresh every 12.7 s.
    EXPECT_EQ(CAppTimers::kMaxAutoRefreshMinutes, CAppStartup::AutoRefreshMinutes("1", "71583"));
    EXPECT_EQ(CAppTimers::kMaxAutoRefreshMinutes, CAppStartup::AutoRefreshMinutes("1", "99999999999"));
    EXPECT_EQ(900000, CAppTimers::AutoRefreshDelayMs(15));
    for (int minutes : {CAppTimers::kMaxAutoRefreshMinutes, 71583, std::numeric_limits<int>::max()})
        EXPECT_GE(CAppTimers::AutoRefreshDelayMs(minutes), 24 * 24 * 60 * 60000) << minutes;
}

TEST(AppStartup, GhostscriptWarningFollowsTheLocaleSetting)
{
    struct Case
    {
        bool found;
        bool showLocaleErr;
        bool showGhostScriptErr;
        bool warns;
    };
    const Case cases[] = {
        {false, true, false, true},
        {false, false, true, false},  // the Ghostscript setting alone does not bring the warning
        {false, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases)
    {
        CReadPrefs::Reset();
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetFlag(CReadPrefs::ShowLocaleErr, c.showLocaleErr);
        prefs->SetFlag(CReadPrefs::ShowGhostScriptErr, c.showGhostScriptErr);
        EXPECT_EQ(c.warns, CAppStartup::WarnsMissingGhostscript(c.found, *prefs))
            << c.found << c.showLocaleErr << c.showGhostScriptErr;
    }
    CReadPrefs::Reset();
}

TEST(AppTimers, AutomaticRefreshFlagLastsUntilTheRefreshHasEnded)
{
    ResetSessionState();
    bool flagDuringRefresh = false;
    const auto refresh = [&] { flagDuringRefresh = g_bAutoRefreshing; };
    CAppTimers::RunAutomaticRefresh(refresh, [] { return false; });
    EXPECT_TRUE(flagDuringRefresh);
    EXPECT_FALSE(g_bAutoRefreshing);
    // The "more records" warning is offered again after it.
    EXPECT_TRUE(ShouldWarnMoreRecords(50, "50", true, false, g_bAutoRefreshing));

    // A refresh that left its search running is still under way.
    CAppTimers::RunAutomaticRefresh(refresh, [] { return true; });
    EXPECT_TRUE(g_bAutoRefreshing);
    ResetSessionState();
}

TEST(ServiceStatus, RowsSetTheEntriesInStatusBarOrder)
{
    const std::vector<wxString> names = {"ReminderService", "KVPreflightService", "kvjobjacketservice",
                                         "Unknown", "CameraReadyService", "ReminderService"};
    const std::vector<wxString> addresses = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "", "10.0.0.9"};
    const CServiceStatus::Entries entries = CServiceStatus::FromRows(names, addresses);
    const int expected[CServiceStatus::kServiceCount] = {1, 0, 1, 1, 1, 1, 0, 1};
    for (int i = 0; i < CServiceStatus::kServiceCount; ++i)
        EXPECT_EQ(expected[i], entries[i].status) << CServiceStatus::ServiceNames()[i];
    EXPECT_EQ("10.0.0.2", entries[1].address);
    EXPECT_EQ("10.0.0.9", entries[6].address);  // the later row wins
    EXPECT_EQ("", entries[2].address);          // listed without an address: stopped
}

TEST(AppTimers, RequestTimerRunsOnlyWithOpenDocumentAndWaitingRequests)
{
    EXPECT_FALSE(CAppTimers::WantRequestTimer(false, true));
    EXPECT_FALSE(CAppTimers::WantRequestTimer(true, false));
    EXPECT_TRUE(CAppTimers::WantRequestTimer(true, true));
    EXPECT_TRUE(CAppTimers::MayAutoRefresh(false, false, false));
    EXPECT_TRUE(CAppTimers::MayAutoRefresh(true, true, false));
    EXPECT_FALSE(CAppTimers::MayAutoRefresh(true, false, false));
    EXPECT_FALSE(CAppTimers::MayAutoRefresh(true, true, true));
}

namespace
{
struct CountedRequest : ARequest
{
    CountedRequest(int type, int& alive) : ARequest(type), m_alive(alive) { ++m_alive; }
    ~CountedRequest() override { --m_alive; }
    std::string ToXml() const override { return std::string(); }
    bool FromXml(const std::string&) override { return false; }
    int& m_alive;
};
}  // namespace

TEST(AppTimers, QueuedRequestsAreHandledInOrderAndAllDeleted)
{
    int alive = 0;
    std::vector<int> seen;
    CAppTimers timers;
    timers.SetHandler(9, [&](ARequest& r) { seen.push_back(r.GetType()); });
    timers.SetHandler(11, [&](ARequest& r) { seen.push_back(r.GetType()); });
    for (int type : {11, 2, 9, 3, 11})
        PluginRequestQueue.Push(std::make_unique<CountedRequest>(type, alive));
    EXPECT_EQ(3, timers.HandleQueuedRequests());
    EXPECT_EQ((std::vector<int>{11, 9, 11}), seen);
    EXPECT_EQ(0, alive);
    EXPECT_TRUE(PluginRequestQueue.IsEmpty());

    // A handler that throws drops the rest of the round, deleting them too.
    timers.SetHandler(9, [](ARequest&) { throw std::runtime_error("bad request"); });
    for (int type : {11, 9, 11})
        PluginRequestQueue.Push(std::make_unique<CountedRequest>(type, alive));
    seen.clear();
    EXPECT_EQ(1, timers.HandleQueuedRequests());
    EXPECT_EQ(0, alive);
    EXPECT_TRUE(PluginRequestQueue.IsEmpty());
}

TEST(AppTimers, HandlersThatShowABoxAreNotEnteredAgainFromIt)
{
    // A box's event loop runs the timers: the refresh and the request round
    // that wait for the box must not start again from inside it.
    int refreshes = 0;
    std::function<void()> refresh = [&] {
        ++refreshes;
        CAppTimers::RunAutomaticRefresh(refresh, [] { return false; });
    };
    CAppTimers::RunAutomaticRefresh(refresh, [] { return false; });
    EXPECT_EQ(1, refreshes);
    EXPECT_FALSE(g_bAutoRefreshing);
    CAppTimers::RunAutomaticRefresh(refresh, [] { return false; });
    EXPECT_EQ(2, refreshes);

    int alive = 0;
    std::vector<int> seen;
    CAppTimers timers;
    timers.SetHandler(9, [&](ARequest& r) {
        seen.push_back(r.GetType());
        if (seen.size() == 1)
        {
            PluginRequestQueue.Push(std::make_unique<CountedRequest>(11, alive));
            EXPECT_EQ(0, timers.HandleQueuedRequests());
        }
    });
    timers.SetHandler(11, [&](ARequest& r) { seen.push_back(r.GetType()); });
    PluginRequestQueue.Push(std::make_unique<CountedRequest>(9, alive));
    PluginRequestQueue.Push(std::make_unique<CountedRequest>(9, alive));
    EXPECT_EQ(2, timers.HandleQueuedRequests());
    EXPECT_EQ(1, timers.HandleQueuedRequests());
    EXPECT_EQ((std::vector<int>{9, 9, 11}), seen);
    EXPECT_EQ(0, alive);

    // Ticks while another box is open or other work runs leave the queue
    // whole; the tick after it closed handles each request once.
    seen.clear();
    timers.SetHandler(9, [&](ARequest& r) { seen.push_back(r.GetType()); });
    PluginRequestQueue.Push(std::make_unique<CountedRequest>(9, alive));
    PluginRequestQueue.Push(std::make_unique<CountedRequest>(11, alive));
    EXPECT_EQ(0, timers.HandleQueuedRequests(false));
    EXPECT_EQ(0, timers.HandleQueuedRequests(false));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(2, alive);
    EXPECT_EQ(2, timers.HandleQueuedRequests(true));
    EXPECT_EQ(0, timers.HandleQueuedRequests(true));
    EXPECT_EQ((std::vector<int>{9, 11}), seen);
    EXPECT_EQ(0, alive);
    ResetSessionState();
}

// The log-in against a service that takes the request and never answers:
// the user ends the wait, and the log-in fails; the user's Cancel is no
// failure of the service, and no box says it is.
TEST(LoginModel, AWaitTheUserEndsFailsTheLogonWithoutABox)
{
    StalledService service;
    CReadPrefs::Reset();
    CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
    ScopedTestPrompt prompt;
    CancellingWait wait(std::chrono::milliseconds(500));
    const ScopedCallWait watched(&wait);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(CLoginModel::Outcome::ServiceFailed, CLoginModel::Logon("admin", "admin"));
    // Far above the moment Cancel takes, far below the call's time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown()[0].caption;
    CReadPrefs::Reset();
}

TEST(LoginModel, EmptyFieldsAndNonAsciiPasswordsAreNotSent)
{
    EXPECT_EQ(CLoginModel::Outcome::EmptyUser, CLoginModel::Logon("", "secret"));
    EXPECT_EQ(CLoginModel::Outcome::EmptyPassword, CLoginModel::Logon("admin", ""));
    EXPECT_TRUE(CLoginModel::IsAscii("pa55-W0rd!~"));
    EXPECT_FALSE(CLoginModel::IsAscii(wxString::FromUTF8("gr\xC3\xBCn")));
}
