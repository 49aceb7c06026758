// The column sort of the internet-ad list: one case table per kind of key,
// each run in both directions over rows named a to e.
#include "tests/unit/src/internetads/InternetAdsFixture.h"
#include "src/internetads/InternetListState.h"
#include "src/internetads/InternetSortKeys.h"

#include <functional>
#include <type_traits>

namespace
{
struct SortCase
{
    const char* header;
    std::function<void(CInternetAdSearch&, int)> key;  ///< sets row k's key
    const char* ascending;
    const char* descending;
};

class InternetSortTest : public InternetAdsTest
{
protected:
    void SetUp() override
    {
        InternetAdsTest::SetUp();
        CInternetAdController::SetRebuildAfterSort([this] { ++m_rebuilds; });
    }
    /// Rows a to e with the case's keys, sorted; the order as campaign numbers.
    wxString Sorted(const SortCase& c, bool ascending)
    {
        std::vector<CInternetAdSearch> rows;
        for (int k = 0; k < 5; ++k)
        {
            rows.push_back(Unit(wxString(wxUniChar('a' + k))));
            c.key(rows.back(), k);
        }
        Load(rows);
        Rows().SortByColumn(c.header, ascending);
        return Order();
    }
    int m_rebuilds = 0;
};

/// Row k's field gets values[k] (the member decides the values' type).
template <class T, class Owner>
std::function<void(CInternetAdSearch&, int)> Keys(T Owner::*field, std::vector<std::common_type_t<T>> values)
{
    return [field, values](CInternetAdSearch& r, int k) { r.*field = values[static_cast<size_t>(k)]; };
}
}  // namespace

TEST_F(InternetSortTest, EveryRuleKindInBothDirections)
{
    const wxDateTime d1 = At(2026, 1, 1), d2 = At(2026, 2, 1), d3 = At(2026, 3, 1);
    const SortCase cases[] = {
        // Text: letter case ignored, equal keys keep their order, a beginning first.
        {"Customer", Keys(&CInternetAdSearch::m_strCustomerName, {"smith", "ABCD", "Smith", "abc", "SMITH"}),
         "d b a c e", "a c e b d"},
        // (the campaign numbers are the keys here)
        {"Campaign Number", [](CInternetAdSearch& r, int k) { r.m_strAdNumber = wxString("BbAaC")[k]; },
         "A a B b C", "C B b A a"},
        // Integer.
        {"Campaign Unit", Keys(&CInternetAdSearch::m_nCampaignUnitId, {3, -1, 3, 0, 2}), "b d e a c", "a c e d b"},
        {"View Type", Keys(&CInternetAdSearch::m_nViewType, {3, 1, 2, 1, 0}), "e b d c a", "a c b d e"},
        // Unsigned from a text: 00123, 123 and 123-A are equal; 9 before 10.
        {"Customer No.", Keys(&CInternetAdSearch::m_strCustomerNumber, {"00123", "10", "123", "9", "123-A"}),
         "d b a c e", "a c e b d"},
        // The leading integer of the order number.
        {"Order", Keys(&CInternetAdSearch::m_strOrderNumber, {"42abc", "abc", " -3", "41", "42"}),
         "c b d a e", "a e d b c"},
        // Dates: unset first ascending, last descending.
        {"Start Date", Keys(&CInternetAdSearch::m_dtStart, {d3, wxDateTime(), d1, d2, wxDateTime()}),
         "b e c d a", "a d c b e"},
        // Deadline runs the other way round on the start date.
        {"Deadline", Keys(&CInternetAdSearch::m_dtStart, {d3, wxDateTime(), d1, d2, wxDateTime()}),
         "b e a d c", "c d a b e"},
        // Names: an unknown id is the empty name, first ascending.
        {"Campaign Type", Keys(&CInternetAdSearch::m_nCampaignTypeId, {1, 2, 9, 1, 0}), "c e b a d", "a d b c e"},
        {"Status", Keys(&CInternetAdSearch::m_nStatusId, {5, 6, 7, 0, 5}), "d b c a e", "a e c b d"},
        // Only the user's own groups have a name here.
        {"Prod Group", Keys(&CInternetAdSearch::m_nProdGroupId, {3, 4, 3, 4, 3}), "b d a c e", "a c e b d"},
        {"Assigned To", Keys(&CInternetAdSearch::m_nAssignedToId, {11, 12, 0, 11, 12}), "c b e a d", "a d b e c"},
        {"Sales Rep", Keys(&CInternetAdSearch::m_nSalesRepId, {11, 12, 0, 11, 12}), "c b e a d", "a d b e c"},
    };
    for (const SortCase& c : cases)
    {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(Sorted(c, true), c.ascending);
        EXPECT_EQ(GetInternetSortDirection(), 1);
        // Sorting again in the same direction keeps the order.
        Rows().SortByColumn(c.header, true);
        EXPECT_EQ(Order(), c.ascending);
        EXPECT_EQ(Sorted(c, false), c.descending);
        EXPECT_EQ(GetInternetSortDirection(), 0);
    }
}

TEST_F(InternetSortTest, HeadersThatSortNothingStillRebuildTheAllAdsList)
{
    const SortCase unknown = {"Ad Type", Keys(&CInternetAdSearch::m_nPriority, {5, 4, 3, 2, 1}), "", ""};
    EXPECT_EQ(Sorted(unknown, true), "a b c d e");
    EXPECT_EQ(m_rebuilds, 1);

    // A hidden order-taker column gives every row the same key.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowOrderTaker, "0");
    const SortCase takers = {"Order Taker", Keys(&CInternetAdSearch::m_nOrderTakerId, {12, 11, 0, 12, 11}), "", ""};
    EXPECT_EQ(Sorted(takers, true), "a b c d e");
    EXPECT_EQ(Sorted(takers, false), "a b c d e");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowOrderTaker, "1");
    EXPECT_EQ(Sorted(takers, true), "c a d b e");

    Load({});
    Rows().SortByColumn("Customer", true);
    EXPECT_EQ(m_rebuilds, 5);
}

TEST(InternetSortKeys, DeadlineSecondsAndTexts)
{
    const wxDateTime start(1, wxDateTime::Jan, 2026, 10, 0, 0, 0);
    // Within one second the keys are equal.
    EXPECT_EQ(ReversedDeadlineKey(start, true), ReversedDeadlineKey(start + wxTimeSpan::Milliseconds(999), true));
    EXPECT_EQ(ReversedDeadlineKey(wxDateTime(1, wxDateTime::Jan, 1960), false), -1);
    EXPECT_LT(DateSortKey(start), DateSortKey(start + wxTimeSpan::Milliseconds(1)));
    EXPECT_LT(DateSortKey(wxDateTime()), DateSortKey(wxDateTime(1, wxDateTime::Jan, 1900)));
    EXPECT_EQ(FoldText("Abc"), FoldText("aBC"));
    EXPECT_LT(FoldText("abc"), FoldText("ABCD"));
}
