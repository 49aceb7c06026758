// The toolbar's quick search: what the controls become on the search.
#include "src/shell/QuickSearch.h"

#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
wxString Calls(const KvQuickSearchPlan& plan)
{
    wxString out;
    for (const KvQuickSearchCall& c : plan.calls)
    {
        if (!out.empty())
            out << " | ";
        switch (c.kind)
        {
        case KvQuickSearchCall::Criterion: out << c.key << ":" << c.value << ":" << c.op; break;
        case KvQuickSearchCall::Comparison: out << "cmp " << c.key << ":" << c.op << ":" << c.value; break;
        case KvQuickSearchCall::AllAds:
            out << "all " << c.key << ":" << c.value << ":" << c.op << ":" << c.list << ":" << c.stored;
            break;
        case KvQuickSearchCall::PreprintsOnly: out << "preprints only"; break;
        case KvQuickSearchCall::AllAdsFlag: out << "all ads flag"; break;
        }
    }
    return out;
}

wxString Switch(const std::optional<bool>& s)
{
    return s ? (*s ? "on" : "off") : "-";
}

class QuickSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSystemPaths::ReplaceUserConfigFolder(m_dir.Path());
        CReadPrefs::Reset();
        // Ad numbers keep no leading zeros here, so the normalised forms stay short.
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, "1");
    }
    void TearDown() override { CReadPrefs::Reset(); }
    TempDir m_dir;
};

TEST_F(QuickSearchTest, ControlsBecomeCriteria)
{
    struct Case
    {
        const char* text;
        const char* searchBy;
        int kind;
        int group;
        bool equal;
        const char* calls;
        const char* switches;  // internet, print, fetch preprints, quick-search ad number
    };
    const char* const tail = " | 1:3 and q.internaltype < 5:-1";
    const Case cases[] = {
        {"123", "Ad Number", kQuickNormalAds, 0, false, "0:(3,4):-1 | 3:123:-1 | 10:NULL:-1", "- on no -"},
        {"123", "Ad Number", kQuickNormalAds, 2, true, "0:(4):-1 | 3:123-01:2 | 10:NULL:-1", "- on no -"},
        {"12%", "Ad Number", kQuickPrePrint, 0, true,
         "0:(3,4):-1 | 3:12%:2 | preprints only", "off on yes -"},
        {"1234567890-01", "Ad Number", kQuickExternalAds, 0, false,
         "0:(3,4):-1 | 30:1234567890-01:2 | 10:NULL:-1 | cmp 30:8:NULL", "- on no -"},
        {"-", "Ad Number", kQuickExternalAndCorvex, 0, false, "0:(3,4):-1 | 31:--:-1 | 10:NULL:-1", "- on no -"},
        {"Smith", "All Customers", kQuickInternetAds, 0, true, "0:(3,4):-1 | 5:Smith:-1", "on off no -"},
        {"77", "Customer No.", kQuickNormalAds, 0, false, "0:(3,4):-1 | 4:77:1 | 10:NULL:-1", "- on no -"},
        {"77", "Customer No.", kQuickNormalAds, 0, true, "0:(3,4):-1 | 4:77:2 | 10:NULL:-1", "- on no -"},
        {"1234", "Order No.", kQuickNormalAds, 0, true, "0:(3,4):-1 | 37:0000001234:2 | 10:NULL:-1", "- on no -"},
        {"12%4", "Order No.", kQuickNormalAds, 0, true, "0:(3,4):-1 | 37:12%4:1 | 10:NULL:-1", "- on no -"},
        {"1234567890", "Order No.", kQuickNormalAds, 0, false, "0:(3,4):-1 | 37:1234567890:2 | 10:NULL:-1",
         "- on no -"},
        {"55", "Ad Number", kQuickChildAds, 1, true, "0:(3):-1 | 24:('55-01'):-1", "off on no 55-01"},
        {"55", "Ad Number", kQuickAllAds, 0, true, "0:(3,4):-1 | all ads flag | all 3:55-01:2:('55-01'):('55')",
         "on on yes 55-01"},
        {"5", "Order No.", kQuickAllAds, 0, false, "0:(3,4):-1 | all ads flag | all 37:5:1:('55-01'):('55')",
         "on on yes 5-01"},
    };
    for (const Case& c : cases)
    {
        KvQuickSearchInputs in;
        in.text = c.text;
        in.searchBy = c.searchBy;
        in.adKind = c.kind;
        in.prodGroup = c.group;
        in.operatorEqual = c.equal;
        in.groupIds = {3, 4};
        in.groupIdList = "(3,4)";
        in.findJointAdNumbers = [](const wxString&, const wxString&, wxString& normalised, wxString& stored) {
            normalised = "('55-01')";
            stored = "('55')";
            return true;
        };
        const KvQuickSearchPlan plan = PlanQuickSearch(in);
        ASSERT_TRUE(plan.start) << c.text;
        EXPECT_EQ(Calls(plan), wxString(c.calls) + tail) << c.text << " " << c.searchBy << " " << c.kind;
        const wxString switches = Switch(plan.searchInternet) + " " + Switch(plan.searchPrint) + " " +
                                  (plan.fetchPreprints ? "yes" : "no") + " " +
                                  (plan.quickAdNumber ? *plan.quickAdNumber : wxString("-"));
        EXPECT_EQ(switches, c.switches) << c.text << " " << c.searchBy << " " << c.kind;
    }
}

TEST_F(QuickSearchTest, EmptyTextDoesNothing)
{
    KvQuickSearchInputs in;
    in.searchBy = "Ad Number";
    in.adKind = kQuickAllAds;
    bool asked = false;
    in.findJointAdNumbers = [&asked](const wxString&, const wxString&, wxString&, wxString&) {
        asked = true;
        return true;
    };
    const KvQuickSearchPlan plan = PlanQuickSearch(in);
    EXPECT_FALSE(plan.start);
    EXPECT_TRUE(plan.calls.empty());
    EXPECT_FALSE(asked);
}

// Joint numbers that could not be read are no "none found": the All Ads and
// child-ad searches need them, so neither starts.
TEST_F(QuickSearchTest, JointNumbersNotReadStartNoSearch)
{
    for (const int kind : {kQuickAllAds, kQuickChildAds})
    {
        KvQuickSearchInputs in;
        in.text = "55";
        in.searchBy = "Ad Number";
        in.adKind = kind;
        in.groupIds = {3};
        in.groupIdList = "(3)";
        in.findJointAdNumbers = [](const wxString&, const wxString&, wxString&, wxString&) { return false; };
        const KvQuickSearchPlan plan = PlanQuickSearch(in);
        EXPECT_FALSE(plan.start) << kind;
        EXPECT_TRUE(plan.calls.empty()) << kind;
    }
}
}  // namespace
