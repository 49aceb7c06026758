// What OK does with the user's pages: the automatic refresh, the values
// applied, and which lists are rebuilt and refilled afterwards.
#include "src/prefs/PrefsApply.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/ListColumnSets.h"
#include "src/prefs/ColumnWorkingCopy.h"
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

TEST_F(PrefsApply, AutoRefreshCorrectsOnlyAChangedIntervalThatIsOn)
{
    struct Case
    {
        const char* storedFlag;
        const char* storedInterval;
        bool on;
        const char* typed;
        AutoRefreshChange change;
        int minutes;
        const char* stored;
    } cases[] = {
        {"0", "5", true, "0", AutoRefreshChange::Restart, 1, "1"},
        {"0", "5", true, "", AutoRefreshChange::Restart, 1, "1"},
        {"1", "5", true, "12", AutoRefreshChange::Restart, 12, "12"},
        {"1", "5", false, "5", AutoRefreshChange::Stop, -1, "5"},
        {"1", "0", true, "0", AutoRefreshChange::None, -1, "0"},  // unchanged: stored as it was
        {"0", "", false, "", AutoRefreshChange::None, -1, ""},
    };
    for (const Case& c : cases)
    {
        Prefs().SetText(CReadPrefs::PrefsIsAutoRefresh, c.storedFlag);
        Prefs().SetText(CReadPrefs::PrefsRefreshInterval, c.storedInterval);
        CPrefsUserValues values;
        values.autoRefresh = c.on;
        values.refreshInterval = c.typed;
        int minutes = -1;
        EXPECT_EQ(SaveAutoRefresh(values, minutes), c.change) << c.storedFlag << c.storedInterval << c.typed;
        EXPECT_EQ(minutes, c.minutes) << c.typed;
        EXPECT_EQ(Prefs().GetPrefsRefreshInterval(), c.stored) << c.typed;
        EXPECT_EQ(Prefs().GetPrefsIsAutoRefresh(), c.on ? "1" : "0");
    }
}

TEST_F(PrefsApply, ApplyStoresCorrectedValuesAndWritesThePluginFile)
{
    Prefs().LoadGroupSettings(1);
    CPrefsUserValues values;
    values.maxResults = "-5";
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

    EXPECT_EQ(ApplyPrefsSettings(values, m_print, m_internet), 0);
    EXPECT_EQ(values.maxResults, "100") << "the field shows what was stored";
    EXPECT_EQ(Prefs().GetMaxResults(), "100");
    EXPECT_EQ(EffectiveMaxResults.Get(), "100");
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
    ApplyPrefsSettings(values, m_print, m_internet);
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
    EXPECT_EQ(Prefs().GetMaxResults(), "100");
    EXPECT_EQ(Prefs().GetPreferenceLastPageSelected(), "0");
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
