// The column sort over canned rows: each header's key kind in both directions.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/RefData/CSalesTeamNameTbl.h"
#include "src/printlist/PrintListState.h"

namespace
{
class SortTest : public PrintListTest
{
protected:
    void SetUp() override
    {
        PrintListTest::SetUp();
        CClock::Replace([] { return At(2026, 6, 1, 12); });
        CSalesTeamNameTbl::Instance()->Insert(1, "North");
        CSalesTeamNameTbl::Instance()->Insert(2, "east");
        CReadPrefs* prefs = CReadPrefs::Instance();
        prefs->SetText(CReadPrefs::PrefsAppShowOrderTaker, "1");
        prefs->SetText(CReadPrefs::PrefsAppShowSalesTeam, "1");
        prefs->SetText(CReadPrefs::PrefsAppTimeLeftOn, "1");

        // Five rows named a to e; every key below is set per row.
        std::vector<CPrintAdSearch> rows;
        for (const char* n : {"a", "b", "c", "d", "e"})
            rows.push_back(Ad(n));
        rows[0].m_strAdNumber = "B2";
        rows[1].m_strAdNumber = "a1";
        rows[2].m_strAdNumber = "b10";
        rows[3].m_strAdNumber = "A1";
        rows[4].m_strAdNumber = "b";
        Load(rows);
    }
    CPrintAdSearch& R(int i) { return Rows().GetRow(i); }
    wxString Sorted(const wxString& header, uint8_t d)
    {
        EXPECT_TRUE(Rows().SortByColumn(header, d));
        return Order();
    }
};
}  // namespace

TEST_F(SortTest, TextIgnoresCaseAndStaysStable)
{
    EXPECT_EQ(Sorted("Ad Number", 1), "a1 A1 b b10 B2");
    EXPECT_EQ(GetPrintSortDirection(), 1);
    EXPECT_EQ(Sorted("Ad Number", 1), "a1 A1 b b10 B2");
    EXPECT_EQ(Sorted("Ad Number", 0), "B2 b10 b a1 A1");
    EXPECT_EQ(GetPrintSortDirection(), 0);
}

TEST_F(SortTest, EveryKeyKind)
{
    // Rows in load order: B2 a1 b10 A1 b.
    R(0).m_dtStart = At(2026, 3, 1);
    R(2).m_dtStart = At(2026, 1, 1);
    R(3).m_dtStart = At(2026, 2, 1);
    R(0).m_dtDeadline = At(2026, 3, 1);
    R(1).m_dtDeadline = At(2026, 5, 1);
    R(3).m_dtDeadline = At(1960, 1, 1);  // before 1970: counts as -1 second
    R(0).m_strCustomerNumber = "10";
    R(1).m_strCustomerNumber = "9";
    R(2).m_strCustomerNumber = "12ab";
    R(3).m_strCustomerNumber = "11";
    R(4).m_strCustomerNumber = "x";
    R(0).m_strOrderNumber = "3";
    R(1).m_strOrderNumber = "-5";
    R(2).m_strOrderNumber = " 7";
    R(3).m_strOrderNumber = "abc";
    R(4).m_strOrderNumber = "99999999999";  // saturates
    R(0).m_nAdTypeId = 1;                   // Display
    R(1).m_nAdTypeId = 2;                   // banner
    R(2).m_bPreprint = true;
    R(2).m_nAdTypeId = 1;                   // Insert
    R(3).m_nAdTypeId = 9;                   // unknown: empty name
    R(4).m_nAdTypeId = 1;
    R(0).m_nStatusId = 7;
    R(1).m_nStatusId = 6;
    R(2).m_nStatusId = 5;
    R(3).m_nStatusId = 6;
    R(4).m_nStatusId = 0;
    R(0).m_nAssignedToId = 11;  // jdoe
    R(1).m_nAssignedToId = 12;  // amiller
    R(0).m_nSalesRepId = 11;    // team 2, east
    R(1).m_nSalesRepId = 12;    // team 1, North
    R(0).m_dtDelivery = At(2026, 6, 1, 13);    // 60 minutes left
    R(1).m_strTimeLeft = "300";
    R(2).m_dtDelivery = At(2026, 6, 1, 11);    // passed: -60
    R(3).m_strTimeLeft = "45";
    R(1).m_dtProofDeadline = At(2026, 1, 1);
    R(1).m_dtDelivery = At(2026, 9, 1);        // the delivery date wins
    R(3).m_dtProofDeadline = At(2026, 4, 1);
    R(0).m_dColumns = 2.9;
    R(0).m_dProducedDepth = 100;
    R(1).m_dColumns = 2.1;
    R(1).m_dProducedDepth = 50;
    R(2).m_dColumns = 1;
    R(3).m_dColumns = 3;
    R(0).m_dBookedWidth = 10;
    R(0).m_dBookedDepth = 10;
    R(1).m_dBookedWidth = 5;
    R(2).m_dBookedDepth = 99;   // zero area
    R(3).m_dBookedWidth = 1;
    R(3).m_dBookedDepth = 1;
    R(0).m_bBleed = true;
    R(3).m_bBleed = true;
    R(0).m_bDoubleTruck = true;
    R(0).m_nPriority = 5;
    R(1).m_nPriority = -1;
    R(2).m_nPriority = 5;
    R(4).m_nPriority = 9;
    const std::vector<CPrintAdSearch> canned = [] {
        std::vector<CPrintAdSearch> copy;
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
            copy.push_back(Rows().GetRow(i));
        return copy;
    }();

    struct Case
    {
        const char* header;
        uint8_t d;
        const char* order;
    };
    const Case cases[] = {
        {"Start Date", 1, "a1 b b10 A1 B2"},           // without a date first, then the earliest
        {"Start Date", 0, "B2 A1 b10 a1 b"},
        {"Deadline", 1, "b10 b a1 B2 A1"},             // without a date first, then the latest
        {"Deadline", 0, "A1 B2 a1 b10 b"},
        {"Customer No.", 1, "b a1 B2 A1 b10"},         // x is 0, 9 before 10, 12ab is 12
        {"Order", 1, "a1 A1 B2 b10 b"},                // -5 before 3, "abc" is 0
        {"Order", 0, "b b10 B2 A1 a1"},
        {"Ad Type", 1, "A1 a1 B2 b b10"},              // "", banner, Display, Display, Insert
        {"Status", 1, "b a1 A1 B2 b10"},               // "", approved, approved, Opened, Ready
        {"Assigned To", 1, "b10 A1 b a1 B2"},          // "", "", "", amiller, jdoe
        {"Sales Team", 1, "b10 A1 b B2 a1"},           // "", "", "", east, North
        {"Time Left", 1, "a1 B2 A1 b10 b"},            // with a value first, the largest first
        {"Time Left", 0, "b b10 A1 B2 a1"},
        {"Proof Deadline", 1, "b a1 B2 b10 A1"},        // delivery date before proof deadline
        {"Production Size", 1, "b b10 a1 B2 A1"},      // columns cut to whole ones, then depth
        {"Production Size", 0, "A1 B2 a1 b10 b"},
        {"Booked Size", 1, "a1 b10 b A1 B2"},          // zero areas are equal and come first
        {"Bleed", 1, "a1 b10 b B2 A1"},
        {"Double Truck", 1, "b10 a1 A1 b B2"},         // preprint empty, No, Yes
        {"Priority", 1, "a1 A1 B2 b10 b"},
        {"Priority", 0, "b B2 b10 A1 a1"},
        {"Prod Icon", 1, "B2 a1 b10 A1 b"},            // sorts nothing
        {"ad number", 1, "B2 a1 b10 A1 b"},            // headers match exactly
    };
    for (const Case& c : cases)
    {
        Load(canned);
        EXPECT_EQ(Sorted(c.header, c.d), wxString(c.order)) << c.header << " " << int(c.d);
    }
}

TEST_F(SortTest, ASizeThatCouldNotBeReadSortsAsNoSizeNotAsZero)
{
    // Rows in load order: B2 a1 b10 A1 b. a1 and b have a production size
    // the search could not read (their columns were read); b a booked one.
    R(0).m_dColumns = 1;
    R(0).m_dProducedDepth = 10;
    R(1).m_dColumns = 5;
    R(1).m_bProducedWidthUnread = true;
    R(3).m_dColumns = 2;
    R(3).m_dProducedDepth = 5;
    R(4).m_dColumns = 3;
    R(4).m_bProducedWidthUnread = true;
    R(0).m_dBookedWidth = 10;
    R(0).m_dBookedDepth = 10;
    R(3).m_dBookedWidth = 1;
    R(3).m_dBookedDepth = 1;
    R(4).m_dBookedWidth = 300;  // its depth could not be read
    R(4).m_bBookedSizeUnread = true;
    const std::vector<CPrintAdSearch> canned = [] {
        std::vector<CPrintAdSearch> copy;
        for (int32_t i = 0; i < Rows().GetRowCount(); ++i)
            copy.push_back(Rows().GetRow(i));
        return copy;
    }();
    const struct
    {
        const char* header;
        uint8_t d;
        const char* order;
    } cases[] = {
        {"Production Size", 1, "a1 b b10 B2 A1"},  // the unread together, before every size
        {"Production Size", 0, "A1 B2 b10 a1 b"},
        {"Booked Size", 1, "b a1 b10 A1 B2"},      // before the zero areas too
        {"Booked Size", 0, "B2 A1 a1 b10 b"},
    };
    for (const auto& c : cases)
    {
        Load(canned);
        EXPECT_EQ(Sorted(c.header, c.d), wxString(c.order)) << c.header << " " << int(c.d);
    }
}

TEST_F(SortTest, SwitchedOffColumnsKeepTheOrder)
{
    Rows().GetRow(0).m_nOrderTakerId = 12;
    Rows().GetRow(1).m_nSalesRepId = 11;
    Rows().GetRow(2).m_strTimeLeft = "5";
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowSalesTeam, "0");
    EXPECT_EQ(Sorted("Sales Team", 1), "B2 a1 b10 A1 b");
    // Time Left follows the order-taker switch as well.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowOrderTaker, "0");
    EXPECT_EQ(Sorted("Order Taker", 0), "B2 a1 b10 A1 b");
    EXPECT_EQ(Sorted("Time Left", 1), "B2 a1 b10 A1 b");
}

TEST_F(SortTest, TheRowsChangeIsToldAfterEverySort)
{
    int rebuilt = 0;
    CPrintAdController::SetRowsChanged([&] { ++rebuilt; });
    Rows().SortByColumn("Ad Number", 1);
    Rows().SortByColumn("No Such Column", 1);
    Load({});
    EXPECT_TRUE(Rows().SortByColumn("Ad Number", 0));
    CPrintAdController::SetRowsChanged(nullptr);
    EXPECT_EQ(rebuilt, 4);  // the three sorts, and the rows taken over
}
