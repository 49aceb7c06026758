// Loading the preferences dialog through its table, with a recorder in place
// of the window: which setting reaches which control, and by which rule.
#include "src/prefs/PrefsLoading.h"

#include "Common/Base/SessionState.h"
#include "src/prefs/PrefsControlIds.h"
#include "tests/unit/Common/Prefs/PrefsFixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
/// What loading did, control by control (the last of each kind wins).
class RecordingSink : public IPrefsControlSink
{
public:
    bool SelectItem(int id, const wxString& text) override
    {
        items[id] = text;
        order.push_back(id);
        const bool listed = !text.empty() && !missing.count(text);
        if (listed)
            shown[id] = text;
        return listed;
    }
    void ShowText(int id, const wxString& text) override { texts[id] = text; order.push_back(id); }
    void ShowUnlistedText(int id, const wxString& text) override
    {
        shown[id] = "=" + text;
        order.push_back(id);
    }
    bool SelectIndex(int id, int index) override
    {
        indexes[id] = index;
        order.push_back(id);
        const auto count = counts.find(id);
        const bool listed = index >= 0 && (count == counts.end() || index < count->second);
        shown[id] = listed ? wxString::Format("#%d", index) : wxString();
        return listed;
    }
    void NameUnlistedSettings(const std::vector<CUnlistedSetting>& settings) override
    {
        unlisted = settings;
        ++namings;
    }
    void SetChecked(int id, bool checked) override { checks[id] = checked; order.push_back(id); }
    void EnableControl(int id, bool enabled) override { enabled_[id] = enabled; }
    void UpdateGroupBySample() override { ++samples; order.push_back(PREFS_ID_GROUP_BY_SAMPLE); }
    int PageCount() const override { return pages; }
    void SelectPage(int page) override { selectedPage = page; }

    std::map<int, wxString> items;
    /// Texts no list holds.
    std::set<wxString> missing;
    /// The entries of the lists chosen by index (any index: not given).
    std::map<int, int> counts;
    /// What each list shows at the end: an item's text, "#" and an index,
    /// "=" and a stored text shown as it is, or empty for none.
    std::map<int, wxString> shown;
    std::vector<CUnlistedSetting> unlisted;
    int namings = 0;
    std::map<int, wxString> texts;
    std::map<int, int> indexes;
    std::map<int, bool> checks;
    std::map<int, bool> enabled_;
    std::vector<int> order;
    int samples = 0;
    int pages = 9;
    int selectedPage = -1;
};

class PrefsLoading : public PrefsTest
{
protected:
    void Load()
    {
        PrefsLoadContext context;
        context.statusName = [](int32_t id) { return id == 7 ? wxString("Proofed") : wxString(); };
        context.adScenarioNameOrNone = [](const wxString& id) { return id == "5" ? wxString("Weekly") : "None"; };
        context.compScenarioNameOrNone = [](const wxString&) { return wxString("None"); };
        context.canAccessInternetAds = m_internet;
        LoadPrefsControls(Prefs(), context, m_sink);
    }
    RecordingSink m_sink;
    bool m_internet = true;
};

TEST_F(PrefsLoading, TableHasSeventyStepsAndNoControlTwice)
{
    // Row 63 of the load order sets nine check boxes, one row each here.
    EXPECT_EQ(PrefsLoadTable().size(), 70u + 8u);
    std::set<int> ids;
    for (const PrefsLoadRow& row : PrefsLoadTable())
        EXPECT_TRUE(ids.insert(row.controlId).second) << row.controlId;
}

TEST_F(PrefsLoading, EmptyGroupValuesKeepTheControlsOrFallBack)
{
    CReadPrefs& prefs = Prefs();
    for (CReadPrefs::Key key : {CReadPrefs::AdFolderStruct, CReadPrefs::Template, CReadPrefs::AdPreview,
                                CReadPrefs::PrefsIsUseColDef, CReadPrefs::ProofSentStatus, CReadPrefs::RootPath,
                                CReadPrefs::PrefsProofOP2AdFolder, CReadPrefs::PrefsRoundMM, CReadPrefs::Zoom})
        prefs.SetText(key, "");
    Load();
    EXPECT_EQ(m_sink.items.count(PREFS_ID_AD_FOLDER_STRUCT), 0u) << "skipped when empty";
    EXPECT_EQ(m_sink.items.count(PREFS_ID_TEMPLATE), 0u);
    EXPECT_EQ(m_sink.indexes.count(PREFS_ID_ZOOM), 0u);
    EXPECT_EQ(m_sink.checks.count(PREFS_ID_PICK_FROM_DATABASE) + m_sink.checks.count(PREFS_ID_PICK_FROM_FILESERVER),
              0u);
    EXPECT_EQ(m_sink.texts.at(PREFS_ID_ROOT_PATH), "") << "shown also when empty";
    EXPECT_TRUE(m_sink.checks.at(PREFS_ID_USE_COLUMN_DEF)) << "only \"0\" means off";
    EXPECT_FALSE(m_sink.checks.at(PREFS_ID_PROOF_TO_AD_FOLDER));
    EXPECT_EQ(m_sink.indexes.at(PREFS_ID_PROOF_SENT), 0) << "the first entry, \"None\"";
    EXPECT_EQ(m_sink.items.at(PREFS_ID_ROUND_MM), "0");
}

TEST_F(PrefsLoading, GroupRulesForStoredValues)
{
    CReadPrefs& prefs = Prefs();
    prefs.SetText(CReadPrefs::AdPreview, "2");
    prefs.SetText(CReadPrefs::PrefsProofOP2AdFolder, "2");
    prefs.SetText(CReadPrefs::IsAdFolderStruct, "2");
    prefs.SetText(CReadPrefs::PrefsIsUseColDef, "00");
    prefs.SetText(CReadPrefs::PrefsProofFormat, "TIFF");
    prefs.SetText(CReadPrefs::PrefsFinalNamingConvn, "JobNumber");
    prefs.SetText(CReadPrefs::ADSCENARIOID, "-1");
    prefs.SetText(CReadPrefs::COMPSCENARIOID, "5");
    prefs.SetText(CReadPrefs::PrefsAssignToAdStatus, "7");
    prefs.SetText(CReadPrefs::PrefsRoundMM, "2mm");
    prefs.SetText(CReadPrefs::Zoom, "3");
    Load();
    EXPECT_TRUE(m_sink.checks.at(PREFS_ID_PICK_FROM_FILESERVER));
    EXPECT_EQ(m_sink.checks.count(PREFS_ID_PICK_FROM_DATABASE), 0u);
    EXPECT_FALSE(m_sink.checks.at(PREFS_ID_PROOF_TO_AD_FOLDER)) << "exactly \"1\"";
    EXPECT_TRUE(m_sink.checks.at(PREFS_ID_OUTPUT_TO_AD_FOLDER)) << "its number";
    EXPECT_TRUE(m_sink.checks.at(PREFS_ID_USE_COLUMN_DEF)) << "not exactly \"0\"";
    EXPECT_EQ(m_sink.texts.at(PREFS_ID_PROOF_FORMAT), "TIFF") << "shown although no item";
    // A stored value in a list that can be typed into: an item is chosen, the text is never shown.
    EXPECT_EQ(m_sink.items.at(PREFS_ID_FINAL_NAMING), "JobNumber");
    EXPECT_EQ(m_sink.texts.count(PREFS_ID_FINAL_NAMING), 0u);
    EXPECT_EQ(m_sink.indexes.at(PREFS_ID_AD_SCENARIO), 0);
    EXPECT_EQ(m_sink.items.at(PREFS_ID_COMP_SCENARIO), "None");
    EXPECT_EQ(m_sink.items.at(PREFS_ID_ASSIGN_STATUS), "Proofed") << "looked up by id";
    EXPECT_EQ(m_sink.items.at(PREFS_ID_ROUND_MM), "0") << "\"2mm\" is no number: the rounding's default";
    EXPECT_EQ(m_sink.indexes.at(PREFS_ID_ZOOM), 3);

    prefs.SetText(CReadPrefs::AdPreview, "0");
    prefs.SetText(CReadPrefs::ADSCENARIOID, "5");
    Load();
    EXPECT_TRUE(m_sink.checks.at(PREFS_ID_PICK_FROM_DATABASE));
    EXPECT_EQ(m_sink.items.at(PREFS_ID_AD_SCENARIO), "Weekly");
}

// A status no list holds, or an id not in the status table, shows the
// first entry, not what the previous group left selected; "Group by:" shows
// what its sample and the ad folders read (any number but 0: order number).
TEST_F(PrefsLoading, AStoredValueNoListHoldsShowsWhatTheRuleSays)
{
    CReadPrefs& prefs = Prefs();
    prefs.SetText(CReadPrefs::ProofSentStatus, "Gone");
    prefs.SetText(CReadPrefs::PrefsAssignToAdStatus, "99");
    m_sink.missing = {"Gone"};
    Load();
    EXPECT_EQ(m_sink.indexes.at(PREFS_ID_PROOF_SENT), 0);
    EXPECT_EQ(m_sink.indexes.at(PREFS_ID_ASSIGN_STATUS), 0);

    const struct
    {
        const char* stored;
        int shown;
    } groupBy[] = {{"0", 0}, {"1", 1}, {"-3", 1}, {"2", 1}};
    for (const auto& c : groupBy)
    {
        prefs.SetText(CReadPrefs::GroupByAdNumber, c.stored);
        Load();
        EXPECT_EQ(m_sink.indexes.at(PREFS_ID_GROUP_BY), c.shown) << c.stored;
    }
}

// A stored value that no entry of its choice holds (written by another
// client or an older version) shows the entry the program works with for
// it, or none where it works with none, and is named, all in one naming.
TEST_F(PrefsLoading, AStoredValueNoChoiceHoldsShowsWhatIsUsedAndIsNamed)
{
    CReadPrefs& prefs = Prefs();
    m_sink.missing = {"7", "Someday", "Bogus", "Furlongs", "JobNumber"};
    m_sink.counts = {{PREFS_ID_INDESIGN_VERSION, 8}, {PREFS_ID_QUARK_VERSION, 4}, {PREFS_ID_VALIDATE_CALENDAR, 2},
                     {PREFS_ID_ZOOM, 6}};
    const struct
    {
        CReadPrefs::Key key;
        const char* stored;
        int control;
        const char* shown;  // "" none
    } cases[] = {
        {CReadPrefs::DecimalPos, "7", PREFS_ID_DECIMAL_POS, "4"},  // the list draws four decimals
        {CReadPrefs::TodoSearchOn, "Someday", PREFS_ID_TODO_SEARCH, "=Someday"},  // used as it is
        {CReadPrefs::SearchOrderByOperator, "Bogus", PREFS_ID_SEARCH_ORDER_BY, "None"},
        {CReadPrefs::PrefsInDesignVersion, "42", PREFS_ID_INDESIGN_VERSION, "=42"},
        {CReadPrefs::ValidateCalender, "5", PREFS_ID_VALIDATE_CALENDAR, "#1"},  // "No": only 0 validates
        {CReadPrefs::QuickSearchOperator, "Contains", PREFS_ID_QUICK_SEARCH_OPERATOR, "Like"},
        {CReadPrefs::DepthUnits, "Furlongs", PREFS_ID_DEPTH_UNITS, "Inches"},
        {CReadPrefs::PrefsQuarkVersion, "9", PREFS_ID_QUARK_VERSION, "#0"},
        {CReadPrefs::Zoom, "2x", PREFS_ID_ZOOM, "=2x"},
        {CReadPrefs::PrefsFinalNamingConvn, "JobNumber", PREFS_ID_FINAL_NAMING, "AdNumber"},
        {CReadPrefs::GroupByAdNumber, "-3", PREFS_ID_GROUP_BY, "#1"},
    };
    for (const auto& c : cases)
        prefs.SetText(c.key, c.stored);
    Load();
    EXPECT_EQ(m_sink.namings, 1);
    std::vector<CUnlistedSetting> expected;
    for (const auto& c : cases)
    {
        EXPECT_EQ(m_sink.shown[c.control], c.shown) << c.stored;
        expected.push_back({c.control, c.stored});
    }
    std::vector<CUnlistedSetting> named = m_sink.unlisted;
    const auto byControl = [](const CUnlistedSetting& a, const CUnlistedSetting& b) { return a.controlId < b.controlId; };
    std::sort(named.begin(), named.end(), byControl);
    std::sort(expected.begin(), expected.end(), byControl);
    EXPECT_EQ(named, expected);

    // Values an entry holds are named by none.
    for (const auto& c : cases)
        prefs.SetText(c.key, wxString());
    prefs.SetText(CReadPrefs::ValidateCalender, "1");
    prefs.SetText(CReadPrefs::PrefsInDesignVersion, "7");
    prefs.SetText(CReadPrefs::QuickSearchOperator, "Equal");
    Load();
    EXPECT_EQ(m_sink.shown[PREFS_ID_VALIDATE_CALENDAR], "#1");
    EXPECT_EQ(m_sink.shown[PREFS_ID_INDESIGN_VERSION], "#7");
    EXPECT_TRUE(m_sink.unlisted.empty());

    const wxString text = UnlistedSettingsText(
        {{1, "7"}, {2, "Someday"}}, [](int id) { return id == 1 ? wxString("Decimal Positions") : "ToDo Search :"; },
        [](int id) { return id == 1 ? wxString("4") : wxString(); });
    EXPECT_EQ(text, "Stored settings that no choice here holds (kept as stored unless you choose another entry): "
                    "Decimal Positions: \"7\", shown as \"4\"; ToDo Search: \"Someday\"");
    EXPECT_EQ(UnlistedSettingsText({}, nullptr, nullptr), "");
}

TEST_F(PrefsLoading, UserSettingsEnablingAndLimit)
{
    CReadPrefs& prefs = Prefs();
    prefs.SetText(CReadPrefs::MaxResults, "250");
    prefs.SetFlag(CReadPrefs::PrefsOverWriteMaxSrchReslt, false);
    prefs.SetText(CReadPrefs::PrefsIsAutoRefresh, "0");
    prefs.SetFlag(CReadPrefs::PrefsIsSearchInternetAd, true);
    prefs.SetText(CReadPrefs::PrefsInDesignVersion, "");
    prefs.SetText(CReadPrefs::PreferenceLastPageSelected, "4");
    EffectiveMaxResults.Set("");
    m_internet = false;
    Load();
    EXPECT_EQ(m_sink.texts.at(PREFS_ID_MAX_RESULTS), "250") << "shown while disabled";
    EXPECT_FALSE(m_sink.enabled_.at(PREFS_ID_MAX_RESULTS));
    EXPECT_EQ(EffectiveMaxResults.Get(), "");
    EXPECT_FALSE(m_sink.checks.at(PREFS_ID_AUTO_REFRESH));
    EXPECT_FALSE(m_sink.enabled_.at(PREFS_ID_REFRESH_INTERVAL));
    EXPECT_TRUE(m_sink.checks.at(PREFS_ID_SEARCH_INTERNET_ADS)) << "the stored state, not changeable";
    EXPECT_FALSE(m_sink.enabled_.at(PREFS_ID_SEARCH_INTERNET_ADS));
    EXPECT_EQ(m_sink.indexes.at(PREFS_ID_INDESIGN_VERSION), 0) << "empty selects \"CS2\"";
    EXPECT_EQ(m_sink.selectedPage, 4);

    prefs.SetFlag(CReadPrefs::PrefsOverWriteMaxSrchReslt, true);
    prefs.SetText(CReadPrefs::PrefsIsAutoRefresh, "1");
    prefs.SetText(CReadPrefs::PrefsInDesignVersion, "7");
    prefs.SetText(CReadPrefs::PreferenceLastPageSelected, "8");
    m_sink = RecordingSink();
    m_sink.pages = 8;
    Load();
    EXPECT_TRUE(m_sink.enabled_.at(PREFS_ID_MAX_RESULTS));
    EXPECT_EQ(EffectiveMaxResults.Get(), "250");
    EXPECT_TRUE(m_sink.enabled_.at(PREFS_ID_REFRESH_INTERVAL));
    EXPECT_EQ(m_sink.indexes.at(PREFS_ID_INDESIGN_VERSION), 7);
    EXPECT_EQ(m_sink.selectedPage, -1) << "page 8 needs right 9";
}

TEST_F(PrefsLoading, SampleFollowsBothListsItDependsOn)
{
    Prefs().SetText(CReadPrefs::GroupBy, "3");
    Prefs().SetText(CReadPrefs::GroupByAdNumber, "1");
    Load();
    const auto at = [this](int id) {
        return std::find(m_sink.order.begin(), m_sink.order.end(), id) - m_sink.order.begin();
    };
    EXPECT_EQ(m_sink.samples, 1);
    EXPECT_GT(at(PREFS_ID_GROUP_BY_SAMPLE), at(PREFS_ID_GROUP_BY));
    EXPECT_GT(at(PREFS_ID_GROUP_BY_SAMPLE), at(PREFS_ID_GROUP_BY_DIGITS));
    EXPECT_LT(at(PREFS_ID_GROUP_BY_SAMPLE), static_cast<long>(m_sink.order.size()));
}
}  // namespace
