// What OK does with the user's pages: the automatic refresh, the values
// applied, and which lists are rebuilt and refilled afterwards.
#include "src/prefs/PrefsApply.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/ListColumnSets.h"
#include "src/prefs/ColumnWorkingCopy.h"
#include "src/prefs/PrefsControlIds.h"
#include "tests/unit/Common/Prefs/PrefsFixture.h"
#include "tests/support/TestPrompt.h"

#include <wx/filename.h>

namespace
{
class PrefsApply : public PrefsTest
{
protected:
    void SetUp() override
    {
        PrefsTest::SetUp();
        m_reference->groupIds = {3, 4};
        m_reference->groupNames = {"Display", "Classified"};
        ProdGroupSettingsList.resize(2);
        LoadPrintColumnHeaders();
        LoadInternetColumnHeaders();
        m_print.CopyFrom(PrintColumnSet);
        m_internet.CopyFrom(InternetColumnSet);
    }
    CColumnWorkingCopy m_print{false};
    CColumnWorkingCopy m_internet{true};
};

TEST_F(PrefsApply, AutoRefreshStoresOnlyWhatTheUserChanged)
{
    struct Case
    {
        const char* storedFlag;
        const char* storedInterval;
        bool on;
        const char* typed;
        AutoRefreshChange change;
        int minutes;
        const char* flagAfter;
        const char* intervalAfter;
    } cases[] = {
        {"0", "5", true, "12", AutoRefreshChange::Restart, 12, "1", "12"},
        {"1", "5", false, "5", AutoRefreshChange::Stop, -1, "0", "5"},
        {"1", "0", true, "0", AutoRefreshChange::None, -1, "1", "0"},
        {"0", "", false, "", AutoRefreshChange::None, -1, "0", ""},
        // Left as shown: another client's texts stay, also out of range.
        {"2", "0", true, "0", AutoRefreshChange::None, -1, "2", "0"},
        {"", "", false, "", AutoRefreshChange::None, -1, "", ""},
        // Switched on over a stored interval below 1: a minute is used, the
        // stored text stays.
        {"0", "0", true, "0", AutoRefreshChange::Restart, 1, "1", "0"},
        {"0", "abc", true, "abc", AutoRefreshChange::Restart, 1, "1", "abc"},
        {"2", "7", true, "9", AutoRefreshChange::Restart, 9, "2", "9"},
        {"2", "7", false, "7", AutoRefreshChange::Stop, -1, "0", "7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s/%s -> %d/%s", c.storedFlag, c.storedInterval, c.on, c.typed).ToStdString());
        Prefs().SetText(CReadPrefs::PrefsIsAutoRefresh, c.storedFlag);
        Prefs().SetText(CReadPrefs::PrefsRefreshInterval, c.storedInterval);
        const CPrefsUserValues shown = UserValuesAsStored();
        CPrefsUserValues values = shown;
        values.autoRefresh = c.on;
        values.refreshInterval = c.typed;
        int minutes = -1;
        EXPECT_EQ(SaveAutoRefresh(values, shown, minutes), c.change);
        EXPECT_EQ(minutes, c.minutes);
        EXPECT_EQ(Prefs().GetPrefsIsAutoRefresh(), c.flagAfter);
        EXPECT_EQ(Prefs().GetPrefsRefreshInterval(), c.intervalAfter);
    }
}

// Values another client or an older version stored, out of range or not as
// this client writes them: OK with the user's pages left alone, and a list's
// reset of its columns, store them back as they were.
TEST_F(PrefsApply, StoredValuesLeftAloneAreNotWrittenBack)
{
    const struct
    {
        CReadPrefs::Key key;
        const char* stored;
    } cases[] = {
        {CReadPrefs::ValidateCalender, "5"},
        {CReadPrefs::ValidateCalender, ""},
        {CReadPrefs::ValidateCalender, "01"},
        {CReadPrefs::QuoteAds, "2"},
        {CReadPrefs::UnPublishableAds, ""},
        {CReadPrefs::PreferenceLastPageSelected, "12"},
        {CReadPrefs::PreferenceLastPageSelected, "abc"},
        {CReadPrefs::PrefsIsAutoRefresh, "2"},
        {CReadPrefs::PrefsRefreshInterval, "0"},
        {CReadPrefs::DepthUnits, "Furlongs"},
        {CReadPrefs::DecimalPos, "7"},
    };
    Prefs().SetFlag(CReadPrefs::PrefsOverWriteMaxSrchReslt, true);
    Prefs().SetText(CReadPrefs::PrefsIsAutoRefresh, "1");
    for (const auto& c : cases)
        for (bool listReset : {false, true})
        {
            SCOPED_TRACE(CReadPrefs::Info(c.key).key + wxString("=") + c.stored + (listReset ? " (list reset)" : ""));
            Prefs().SetText(c.key, c.stored);
            if (listReset)
                ResetAndApplyColumns(false);
            else
            {
                // The dialog's OK with nothing touched.
                const CPrefsUserValues shown = UserValuesAsStored();
                int minutes = 0;
                SaveAutoRefresh(shown, shown, minutes);
                ApplyPrefsSettings(shown, shown, m_print, m_internet);
            }
            EXPECT_EQ(Prefs().Text(c.key), c.stored);
            Prefs().SetText(c.key, CReadPrefs::Info(c.key).defaultText);
        }
}

// What the field shows is what the searches use: a stored maximum that is no
// positive number becomes 100, stored and used, by OK with the pages left
// alone and by a list's reset of its columns alike.
TEST_F(PrefsApply, AStoredMaximumThatIsNoPositiveNumberIsStoredAsTheOneUsed)
{
    const struct
    {
        const char* stored;
        const char* after;
    } cases[] = {{"0", "100"}, {"abc", "100"}, {"-5", "100"}, {"", "100"}, {"99999999999", "100"}, {"250", "250"}};
    Prefs().SetFlag(CReadPrefs::PrefsOverWriteMaxSrchReslt, true);
    for (const auto& c : cases)
        for (bool listReset : {false, true})
        {
            SCOPED_TRACE(wxString(c.stored) + (listReset ? " (list reset)" : ""));
            Prefs().SetText(CReadPrefs::MaxResults, c.stored);
            if (listReset)
                ResetAndApplyColumns(false);
            else
            {
                // The dialog's OK with nothing touched: the field is corrected first.
                const CPrefsUserValues shown = UserValuesAsStored();
                CPrefsUserValues values = shown;
                const UserValueCorrections corrected = CorrectUserValues(values, shown);
                EXPECT_EQ(corrected.maxResults.value_or(c.stored), c.after);
                values.maxResults = corrected.maxResults.value_or(values.maxResults);
                ApplyPrefsSettings(values, shown, m_print, m_internet);
            }
            EXPECT_EQ(Prefs().GetMaxResults(), c.after);
            EXPECT_EQ(EffectiveMaxResults.Get(), c.after);
        }
}

TEST_F(PrefsApply, TypedNumbersThatAreNoneOfTheirFieldsAreCorrected)
{
    CPrefsUserValues shown;
    shown.maxResults = "0";
    shown.refreshInterval = "0";  // stored so, the pair left as it was: stays
    shown.overrideMaxResults = true;
    shown.autoRefresh = true;
    const UserValueCorrections untouched = CorrectUserValues(shown, shown);
    EXPECT_EQ(untouched.maxResults.value_or("-"), "100");
    EXPECT_FALSE(untouched.refreshInterval);
    const struct
    {
        const char* maxResults;
        bool overrideOn;
        const char* interval;
        bool autoRefresh;
        const char* maxCorrected;       // null: not corrected
        const char* intervalCorrected;  // null: not corrected
    } cases[] = {
        {"250", true, "15", true, nullptr, nullptr},
        {"", true, "15", true, "100", nullptr},
        {"", false, "15", true, "100", nullptr},  // the switch off: still stored as 100
        {"-5", true, "15", true, "100", nullptr},
        {"00", true, "15", true, "100", nullptr},
        {"abc", true, "15", true, "100", nullptr},
        {"250", true, "", true, nullptr, "1"},
        {"250", true, "-3", true, nullptr, "1"},
        {"250", true, "", false, nullptr, nullptr},  // no refresh: stored as typed
    };
    for (const auto& c : cases)
    {
        CPrefsUserValues values = shown;
        values.maxResults = c.maxResults;
        values.overrideMaxResults = c.overrideOn;
        values.refreshInterval = c.interval;
        values.autoRefresh = c.autoRefresh;
        const UserValueCorrections corrected = CorrectUserValues(values, shown);
        EXPECT_EQ(corrected.maxResults.value_or("-"), c.maxCorrected ? c.maxCorrected : "-") << c.maxResults;
        EXPECT_EQ(corrected.refreshInterval.value_or("-"), c.intervalCorrected ? c.intervalCorrected : "-")
            << c.interval;
    }
    // The refresh switched on over a stored interval of 0: one minute.
    CPrefsUserValues off = shown;
    off.autoRefresh = false;
    EXPECT_EQ(CorrectUserValues(shown, off).refreshInterval.value_or("-"), "1");
}

TEST_F(PrefsApply, ApplyStoresChangedValuesAndWritesThePluginFile)
{
    Prefs().LoadGroupSettings(1);
    const CPrefsUserValues shown;
    CPrefsUserValues values;
    values.maxResults = "250";
    values.overrideMaxResults = true;
    values.inDesignVersion = 7;
    values.quarkVersion = -1;
    values.photoshopVersion = 0;
    values.depthUnits = "Picas";
    values.decimalPos = "2";
    values.currentPage = 5;
    values.preprintBackground = true;
    m_print.Columns()[4].m_shown = false;
    m_print.Reset();  // a reset copy has no column ids yet
    m_print.Columns()[6].m_shown = false;

    EXPECT_EQ(ApplyPrefsSettings(values, shown, m_print, m_internet), 0);
    EXPECT_EQ(Prefs().GetMaxResults(), "250");
    EXPECT_EQ(EffectiveMaxResults.Get(), "250");
    EXPECT_EQ(SelectedInDesignVersion.Get(), 9);
    EXPECT_EQ(SelectedQuarkVersion.Get(), 6);
    EXPECT_EQ(Prefs().Text(CReadPrefs::PrefsQuarkVersion), "-1");
    EXPECT_EQ(Prefs().GetPreferenceLastPageSelected(), "5");
    EXPECT_EQ(Prefs().GetDepthUnits(), "Picas");
    EXPECT_TRUE(Prefs().Flag(CReadPrefs::PrefsPreprintsBGColor));
    EXPECT_FALSE(PrintColumnSet[6].m_shown);
    EXPECT_EQ(PrintColumnSet[6].m_columnId, 6) << "ids assigned to the applied layout";
    EXPECT_TRUE(wxFileName::FileExists(CReadPrefs::PluginPrefFilePath()));
    EXPECT_EQ(Prefs().GetCurrentGroupIndex(), 0) << "the first group is current again";

    // Without the override the limit comes from the application-wide setting.
    values.overrideMaxResults = false;
    Prefs().SetText(CReadPrefs::PrefsIsGlobalMaxResultCheck, "0");
    ApplyPrefsSettings(values, shown, m_print, m_internet);
    EXPECT_EQ(EffectiveMaxResults.Get(), "");
}

TEST_F(PrefsApply, ListResetAppliesWithoutAWindow)
{
    PrintColumnSet[7].m_shown = false;
    InternetColumnSet[3].m_shown = false;
    Prefs().SetText(CReadPrefs::MaxResults, "0");
    Prefs().SetText(CReadPrefs::PreferenceLastPageSelected, "12");
    Prefs().SetText(CReadPrefs::DepthUnits, "Points");
    Prefs().LoadGroupSettings(1);
    ResetAndApplyColumns(false);
    EXPECT_TRUE(PrintColumnSet[7].m_shown) << "the print list is back to its defaults";
    EXPECT_FALSE(InternetColumnSet[3].m_shown) << "the other list keeps its layout";
    EXPECT_EQ(Prefs().GetMaxResults(), "100") << "the maximum the searches use, as OK stores it";
    EXPECT_EQ(Prefs().GetPreferenceLastPageSelected(), "12") << "the user's other preferences stay as stored";
    EXPECT_EQ(Prefs().GetDepthUnits(), "Points");
    EXPECT_EQ(Prefs().GetCurrentGroupIndex(), 0);
    EXPECT_TRUE(wxFileName::FileExists(CReadPrefs::PluginPrefFilePath()));
}

TEST_F(PrefsApply, ChangeTests)
{
    Prefs().SetText(CReadPrefs::DepthUnits, "Inches");
    Prefs().SetText(CReadPrefs::DecimalPos, "2");
    Prefs().SetText(CReadPrefs::QuoteAds, "0");
    Prefs().SetText(CReadPrefs::UnPublishableAds, "1");
    Prefs().SetFlag(CReadPrefs::PrefsPreprintsBGColor, false);
    Prefs().SetFlag(CReadPrefs::PrefsStandbyBGColor, true);
    CPrefsUserValues values;
    values.depthUnits = "Inches";
    values.decimalPos = "2";
    values.unpublishableAds = true;
    values.standbyBackground = true;
    EXPECT_FALSE(IsDepthUnitsChanged(values));
    EXPECT_FALSE(IsDecimalPosChanged(values));
    EXPECT_FALSE(AreListOptionsChanged(values));
    for (bool CPrefsUserValues::*option : {&CPrefsUserValues::quoteAds, &CPrefsUserValues::unpublishableAds,
                                          &CPrefsUserValues::preprintBackground, &CPrefsUserValues::standbyBackground})
    {
        CPrefsUserValues changed = values;
        changed.*option = !(changed.*option);
        EXPECT_TRUE(AreListOptionsChanged(changed));
    }
    values.decimalPos = "3";
    EXPECT_TRUE(IsDecimalPosChanged(values));
}

TEST(PrefsListRefresh, OnlyWhatChangedIsRebuilt)
{
    struct Case
    {
        CPrefsChanges changes;
        const char* calls;
    } cases[] = {
        {{}, ""},
        {{false, true, false, false, false}, "internet-selection,internet-columns,internet-fill,internet-reselect:C9"},
        {{false, false, false, false, true},
         "print-selection,internet-selection,print-refill,internet-fill,print-reselect:A1,internet-reselect:C9"},
        {{true, false, false, false, false},
         "print-selection,internet-selection,print-columns,print-refill,internet-fill,print-reselect:A1,"
         "internet-reselect:C9"},
    };
    for (const Case& c : cases)
    {
        wxString calls;
        const auto note = [&calls](const wxString& call) { calls << (calls.empty() ? "" : ",") << call; };
        CPrefsListRefresh lists;
        lists.collectPrintSelection = [&] { note("print-selection"); return std::vector<wxString>{"A1"}; };
        lists.collectInternetSelection = [&] { note("internet-selection"); return std::vector<wxString>{"C9"}; };
        lists.setupPrintColumns = [&] { note("print-columns"); };
        lists.refillPrintRows = [&] { note("print-refill"); };
        lists.insertInternetColumns = [&] { note("internet-columns"); };
        lists.fillInternetList = [&] { note("internet-fill"); };
        lists.reselectPrintRows = [&](const std::vector<wxString>& n) { note("print-reselect:" + n.at(0)); };
        lists.reselectInternetRows = [&](const std::vector<wxString>& n) { note("internet-reselect:" + n.at(0)); };
        RefreshListsAfterPrefs(c.changes, lists);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(PrefsListRefresh, ReselectFallsBackToTheFirstRow)
{
    std::vector<int> selected;
    int clears = 0;
    const auto find = [](const wxString& n) { return n == "A2" ? 4 : n == "A3" ? 7 : -1; };
    ReselectRows({"A2", "gone", "A3"}, find, [&] { ++clears; }, [&](int row) { selected.push_back(row); });
    EXPECT_EQ(selected, (std::vector<int>{4, 7}));
    selected.clear();
    ReselectRows({"gone"}, find, [&] { ++clears; }, [&](int row) { selected.push_back(row); });
    EXPECT_EQ(selected, (std::vector<int>{0}));
    EXPECT_EQ(clears, 2);
}

// Without the user's settings the dialog would show the defaults as the
// user's own: the preferences, from the menu or a list's columns, refuse,
// naming the part once; any other missing part leaves them to open.
TEST_F(PrefsApply, PreferencesRefuseOnlyWithoutTheUsersSettings)
{
    ScopedTestPrompt prompt;
    struct Case
    {
        std::vector<wxString> missing;
        bool shown;
    };
    const Case cases[] = {
        {{"your settings"}, false},
        {{"production actions", "your settings", "component folders"}, false},
        {{"production actions", "internet ad tables"}, true},
        {{}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.missing.size()) + " parts missing");
        StartupPartsMissing.Set(c.missing);
        prompt->Clear();
        int opened = 0;
        EXPECT_EQ(c.shown, ShowPreferencesIfSettingsRead([&] { ++opened; }));
        EXPECT_EQ(c.shown ? 1 : 0, opened);
        const std::vector<RecordedPrompt> boxes = prompt->Shown();
        ASSERT_EQ(c.shown ? 0u : 1u, boxes.size());
        if (!c.shown)
        {
            EXPECT_EQ("Preferences need your settings, which the service did not send when Kestrovan started. They "
                      "can be changed after the next start.",
                      boxes.front().message);
        }
    }
    StartupPartsMissing.Set({});
}
}  // namespace
