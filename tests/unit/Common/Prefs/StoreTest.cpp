#include "tests/unit/Common/Prefs/PrefsFixture.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/SettingNumbers.h"

#include <cstdint>
#include <limits>

using P = CReadPrefs;

TEST_F(PrefsTest, WithoutFileOrRowsEveryGetterGivesItsDefault)
{
    CReadPrefs& prefs = Prefs();
    EXPECT_EQ(prefs.GetMaxResults(), "100");
    EXPECT_EQ(prefs.GetDepthUnits(), "Inches");
    EXPECT_EQ(prefs.GetLogPath(), "C:\\temp\\");
    EXPECT_TRUE(prefs.GetIsMaximizedWindow());
    EXPECT_EQ(prefs.GetLogLevel(), "Error");
    EXPECT_EQ(prefs.Text(P::USE_WINDOWS_AUTHENTICATION), "0");
    EXPECT_EQ(prefs.GetHistoryColSettings(),
              "0,80#1,80#2,80#3,80#4,80#5,80#6,80#0,80#1,80#2,80#3,80#0,80#1,80#2,80#3,80#4,80#5,80#");
    EXPECT_EQ(prefs.GetColumnWidths().length(), 23u * 3);
    EXPECT_EQ(prefs.GetSavedDefaultSearchName(), "0");
    EXPECT_EQ(prefs.GetInDesignVersion(), 0);
    EXPECT_EQ(prefs.GetQuarkVersion(), 0);
    EXPECT_FALSE(prefs.Flag(P::PrefsOverWriteMaxSrchReslt));
    EXPECT_FALSE(prefs.Flag(P::PrefsEnableInternetAd));
    EXPECT_EQ(prefs.Text(P::PrefsAppShowSortText), "0");
    EXPECT_EQ(prefs.GetAdFolderStruct(), "{Root path}\\{Order}");
    EXPECT_EQ(prefs.GetApplication(), "No Default Application");
    EXPECT_EQ(prefs.GetPostScriptLevel(), "Level1");
    EXPECT_EQ(prefs.GetPrefsProofNamingConvn(), "AdNumber");
    EXPECT_EQ(prefs.GetProofStatus(), "");
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), -1);
    EXPECT_FALSE(prefs.IsFullServiceEndpoint());
}

TEST_F(PrefsTest, TheSettingsTableHoldsEveryKeyOnceInItsGroup)
{
    std::map<P::Source, int> counts;
    for (int k = 0; k < P::KeyCount; ++k)
    {
        const P::SettingInfo& info = P::Info(static_cast<P::Key>(k));
        ++counts[info.source];
        EXPECT_EQ(P::FindKey(info.key, info.source), k) << info.key;
    }
    EXPECT_EQ(counts[P::Source::AppFile], 17);
    EXPECT_EQ(counts[P::Source::PerUser], 37);
    EXPECT_EQ(counts[P::Source::AppWide], 43);
    EXPECT_EQ(counts[P::Source::ProdGroup], 66);
    EXPECT_EQ(P::FindKey("KV-REMEMBER-PASSWORD", P::Source::AppFile), P::KV_REMEMBER_PASSWORD);
    EXPECT_EQ(P::FindKey("maxresults", P::Source::PerUser), -1);
    EXPECT_EQ(P::FindKey("MaxResults", P::Source::AppWide), -1);
}

TEST_F(PrefsTest, IntegerSettingsAreReadWholeOrGiveTheirDefault)
{
    // A group's "Group by" (default 1) and a window's width (no default: 0):
    // a text that only begins with a number, or is past the range, is none.
    const struct
    {
        const char* text;
        int32_t groupBy;
        int32_t width;
    } cases[] = {{"", 0, 0},           {"3", 3, 3},         {"  -12 ", -12, -12}, {"+7", 7, 7},
                 {"2147483647", INT32_MAX, INT32_MAX},      {"abc", 1, 0},        {"2x", 1, 0},
                 {"640px", 1, 0},      {"1e3", 1, 0},       {"1 2", 1, 0},        {"4.9", 1, 0},
                 {"0x10", 1, 0},       {"+-5", 1, 0},       {"2147483648", 1, 0}, {"99999999999", 1, 0},
                 {"-99999999999", 1, 0}};
    CReadPrefs& prefs = Prefs();
    for (const auto& c : cases)
    {
        prefs.SetText(P::GroupBy, c.text);
        EXPECT_EQ(prefs.Int(P::GroupBy), c.groupBy) << c.text;
        prefs.SetText(P::FrameWidth, c.text);
        EXPECT_EQ(prefs.GetFrameWidth(), c.width) << c.text;
        // A group's record as the import dialog presets its status from it
        // (none: -1); no case above holds a stored 0.
        CProdGroupPrefs group;
        group.Set(CProdGroupPrefs::PrefsImportedCompStatus, c.text);
        EXPECT_EQ(ProdGroupSettingInt(group, CProdGroupPrefs::PrefsImportedCompStatus, -1), c.width ? c.width : -1)
            << c.text;
    }
    prefs.SetFrameWidth(800);
    EXPECT_EQ(prefs.Text(P::FrameWidth), "800");
    prefs.SetVerSashPos(-1);
    EXPECT_EQ(prefs.Text(P::VerSashPos), "-1");
    prefs.SetIsMaximizedWindow(false);
    EXPECT_EQ(prefs.Text(P::IsMaximizedWindow), "0");
    EXPECT_FALSE(prefs.GetIsMaximizedWindow());
}

TEST_F(PrefsTest, StoredRowValuesFollowTheRuleOfTheirSetting)
{
    const struct
    {
        P::Key key;
        const char* stored;
        const char* held;
    } cases[] = {
        {P::MaxResults, " 250 ", " 250 "},          // texts as they are
        {P::FrameWidth, " 1024 ", "1024"},          // integers through their setter
        {P::FrameWidth, "+800", "800"},
        {P::FrameWidth, "1024px", ""},              // no whole number: the default
        {P::VerSashPos, "-7", "-7"},
        {P::VerSashPos, "1e3", ""},
        {P::VerSashPos, "12 34", ""},
        {P::VerSashPos, "99999999999", ""},
        {P::PrefsInDesignVersion, "6.5", "0"},
        {P::IsMaximizedWindow, "5", "1"},           // read as non-zero
        {P::IsMaximizedWindow, "0", "0"},
        {P::IsMaximizedWindow, "x", "1"},
        {P::PrefsIsSearchPreprints, "1", "1"},      // per-user flags: exactly "1"
        {P::PrefsIsSearchPreprints, "true", "0"},
        {P::PrefsEnableInternetAd, "2", "0"},       // application-wide, only "1"
        {P::PrefsEnableInternetAd, "1", "1"},
        {P::PrefsAppShowPayor, "", "1"},            // application-wide, unless "0"
        {P::PrefsAppShowPayor, "0", "0"},
        {P::PrefsAppShowPayor, "no", "1"},
    };
    CReadPrefs& prefs = Prefs();
    for (const auto& c : cases)
    {
        prefs.SetFromStored(c.key, c.stored);
        EXPECT_EQ(prefs.Text(c.key), c.held) << P::Info(c.key).key << " <- " << c.stored;
    }
}

TEST_F(PrefsTest, ApplicationWideTestsReadTheirTexts)
{
    CReadPrefs& prefs = Prefs();
    EXPECT_FALSE(prefs.IsShowBleedOn()); // default "0"
    EXPECT_TRUE(prefs.IsShowComplexityOn()); // empty counts as on
    prefs.SetText(P::PrefsAppShowComplexity, "0");
    EXPECT_FALSE(prefs.IsShowComplexityOn());
    EXPECT_FALSE(prefs.IsSuppressAdLockOn());
    prefs.SetText(P::PrefsAppIsSuppressAdLock, "1");
    EXPECT_TRUE(prefs.IsSuppressAdLockOn());
    prefs.SetText(P::PrefsAddDblTruckGutterToSize, "yes");
    EXPECT_FALSE(prefs.IsAddDblTruckGutterOn());
    EXPECT_TRUE(prefs.IsUseColDefOn());

    const struct
    {
        const char* check;
        const char* limit;
        const char* result;
    } limits[] = {{"", "", ""}, {"", "500", "500"}, {"1", "300", "300"}, {"0", "300", ""}, {"1", "", ""}};
    for (const auto& l : limits)
    {
        prefs.SetText(P::PrefsIsGlobalMaxResultCheck, l.check);
        prefs.SetText(P::PrefsGlobalMaxResults, l.limit);
        EXPECT_EQ(prefs.GetGlobalMaxResults(), l.result) << "check '" << l.check << "' limit '" << l.limit << "'";
    }
}

TEST_F(PrefsTest, FullServiceEndpointFollowsTheUrl)
{
    const struct
    {
        const char* url;
        bool full;
    } cases[] = {{"HTTP://ADS01/WebService 2.0/KVWEBSERVICE.ASMX", true},
                 {"http://ads01/kv.asmx?wsdl", true},
                 {"https://ads01/kv.asmx", true},
                 {"ftp://ads01/kv.asmx", false},
                 {"http://ads01/kv", false},
                 {"", false}};
    CReadPrefs& prefs = Prefs();
    for (const auto& c : cases)
    {
        prefs.SetWebserviceUrl(c.url);
        EXPECT_EQ(prefs.IsFullServiceEndpoint(), c.full) << c.url;
        EXPECT_EQ(prefs.GetWebserviceUrl(), c.url);
    }
}

TEST_F(PrefsTest, SelectedVersionsDeriveFromTheVersionSettings)
{
    const struct
    {
        const char* quark;
        int32_t selected;
    } cases[] = {{"", 6}, {"0", 6}, {"3", 9}, {"4", 6}, {"-1", 6}};
    CReadPrefs& prefs = Prefs();
    prefs.SetInDesignVersion(5);
    for (const auto& c : cases)
    {
        prefs.SetText(P::PrefsQuarkVersion, c.quark);
        prefs.UpdateSelectedVersions();
        EXPECT_EQ(SelectedQuarkVersion.Get(), c.selected) << c.quark;
    }
    EXPECT_EQ(SelectedInDesignVersion.Get(), 7);
    // A stored index at the end of what a number holds names no version:
    // it stays the largest, never wrapping round to a small or negative one.
    for (const char* stored : {"2147483646", "2147483647"})
    {
        prefs.SetText(P::PrefsInDesignVersion, stored);
        prefs.UpdateSelectedVersions();
        EXPECT_EQ(SelectedInDesignVersion.Get(), INT32_MAX) << stored;
    }
    // Past the range it is no number: the setting's default, the first version.
    prefs.SetText(P::PrefsInDesignVersion, "99999999999");
    prefs.UpdateSelectedVersions();
    EXPECT_EQ(SelectedInDesignVersion.Get(), 2);
}

TEST_F(PrefsTest, SnapshotKeepsThePerUserValuesAsLoaded)
{
    CReadPrefs& live = Prefs();
    live.SetText(P::MaxResults, "250");
    live.SetText(P::FrameWidth, " 1000 ");
    live.SetIsMaximizedWindow(false);
    live.SetFlag(P::PrefsShowExactChildAd, true);
    live.SetText(P::SavedDefaultSearchName, "Mine");

    EXPECT_EQ(CReadPrefs::Snapshot(), nullptr);
    CReadPrefs::TakeSnapshot();
    CReadPrefs* snapshot = CReadPrefs::Snapshot();
    ASSERT_NE(snapshot, nullptr);
    ASSERT_NE(snapshot, &live);
    EXPECT_EQ(snapshot->GetMaxResults(), "250");
    EXPECT_EQ(snapshot->Text(P::FrameWidth), "1000"); // copied through the setter
    EXPECT_FALSE(snapshot->GetIsMaximizedWindow());
    EXPECT_TRUE(snapshot->Flag(P::PrefsShowExactChildAd));
    EXPECT_EQ(snapshot->GetSavedDefaultSearchName(), "0"); // never written back, so not copied
    EXPECT_EQ(m_reference->snapshots, 1);

    live.SetText(P::MaxResults, "500");
    CReadPrefs::TakeSnapshot();
    EXPECT_EQ(CReadPrefs::Snapshot(), snapshot);
    EXPECT_EQ(snapshot->GetMaxResults(), "250");
    EXPECT_EQ(m_reference->snapshots, 1);

    CReadPrefs::Reset();
    EXPECT_EQ(CReadPrefs::Snapshot(), nullptr);
    EXPECT_EQ(Prefs().GetMaxResults(), "100");
}
