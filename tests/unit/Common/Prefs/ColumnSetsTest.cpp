#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
struct Expected
{
    const char* header;
    int width;
};

const Expected kPrint[] = {
    {"Prod Icon", 21}, {"Comments", 21}, {"Ad Changes", 21}, {"Manuscript", 21}, {"Ad Number", 120},
    {"Start Date", -1}, {"End Date", -1}, {"Ad Type", -1}, {"Assigned To", -1}, {"Status", -1},
    {"Product", -1}, {"Production Comments", -1}, {"Color", -1}, {"Customer No.", -1}, {"Revision", -1},
    {"Customer", -1}, {"Deadline", -1}, {"Proof Deadline", -1}, {"Time Left", -1}, {"Edition", -1},
    {"Zone", -1}, {"Order", -1}, {"Locked By", -1}, {"Booking Status", -1}, {"Production Size", -1},
    {"Booked Size", -1}, {"PickUp Number", -1}, {"Joint Ad Number", -1}, {"Position", -1}, {"Placement", -1},
    {"Sales Rep", -1}, {"Prod Method", -1}, {"Prod Group", -1}, {"Complexity", -1}, {"Double Truck", -1},
    {"Sales Team", -1}, {"Customer Alias", -1}, {"Order Taker", -1}, {"Sort Text", -1}, {"Bleed", -1},
    {"External Ad Number", -1}, {"Timestamp Status Change", -1}, {"Payor", -1}, {"Priority", -1}};

const Expected kInternet[] = {
    {"Campaign Number", 120}, {"Campaign Unit", -1}, {"Campaign Type", -1}, {"Category", -1},
    {"Product", -1}, {"Page", -1}, {"Section", -1}, {"Internet Unit", -1}, {"Start Date", -1},
    {"End Date", -1}, {"Assigned To", -1}, {"Status", -1}, {"View Type", -1}, {"Quantity Requested", -1},
    {"Creative Location", -1}, {"Click Through", -1}, {"Customer No.", -1}, {"Customer", -1},
    {"Deadline", -1}, {"Order", -1}, {"Booking Status", -1}, {"Sales Rep", -1}, {"Prod Group", -1},
    {"Customer Alias", -1}, {"Order Taker", -1}, {"Priority", -1}, {"Prod Method", -1}, {"Complexity", -1},
    {"Content Type", -1}, {"Locked By", -1}};

const Expected kAllAds[] = {
    {"Ad Number", 120}, {"Start Date", -1}, {"End Date", -1}, {"Assigned To", -1}, {"Status", -1},
    {"Customer No.", -1}, {"Customer", -1}, {"Deadline", -1}, {"Order", -1}, {"Booking Status", -1},
    {"Sales Rep", -1}, {"Prod Group", -1}, {"Customer Alias", -1}, {"Order Taker", -1}, {"Product", -1},
    {"Priority", -1}, {"Prod Method", -1}, {"Complexity", -1}};

// Column ids by header, in id order ("Campaign Number" shares 4).
const char* const kIds[] = {
    "Prod Icon", "Comments", "Ad Changes", "Manuscript", "Ad Number", "Start Date", "End Date", "Ad Type",
    "Assigned To", "Status", "Product", "Production Comments", "Color", "Customer No.", "Revision", "Customer",
    "Deadline", "Proof Deadline", "Time Left", "Edition", "Zone", "Order", "Locked By", "Booking Status",
    "Production Size", "Booked Size", "PickUp Number", "Joint Ad Number", "Position", "Placement", "Sales Rep",
    "Prod Method", "Prod Group", "Complexity", "Double Truck", "Sales Team", "Customer Alias", "Order Taker",
    "Sort Text", "Bleed", "External Ad Number", "Timestamp Status Change", "Campaign Unit", "Campaign Type",
    "Category", "View Type", "Quantity Requested", "Creative Location", "Click Through", "Section", "Page",
    "Internet Unit", "Payor", "Priority", "Content Type"};

int IdOf(const wxString& header)
{
    if (header == "Campaign Number")
        return 4;
    for (int id = 0; id < static_cast<int>(std::size(kIds)); ++id)
        if (header == kIds[id])
            return id;
    return -1;
}

template <size_t N>
void ExpectSet(const std::vector<CListColumn>& set, const Expected (&expected)[N], int kind)
{
    ASSERT_EQ(set.size(), N);
    for (size_t i = 0; i < N; ++i)
    {
        const CListColumn& column = set[i];
        EXPECT_EQ(column.m_header, expected[i].header) << i;
        EXPECT_EQ(column.m_width, expected[i].width) << expected[i].header;
        EXPECT_TRUE(column.m_shown) << expected[i].header;
        EXPECT_EQ(column.m_kind, kind) << expected[i].header;
        EXPECT_EQ(column.m_columnId, IdOf(expected[i].header)) << expected[i].header;
        EXPECT_FALSE(column.m_stored) << expected[i].header;
    }
}
}

TEST(ColumnSets, DefaultsOfTheThreeLists)
{
    LoadPrintColumnHeaders();
    LoadPrintColumnHeaders();  // filling again replaces, never appends
    LoadInternetColumnHeaders();
    FillAllAdsColumnSet();

    ExpectSet(PrintColumnSet, kPrint, 1);
    ExpectSet(InternetColumnSet, kInternet, 2);
    ExpectSet(AllAdsColumnSet, kAllAds, 0);
    EXPECT_EQ(GetColumnIdByHeader("Page"), 50);
    EXPECT_EQ(GetColumnIdByHeader("Section"), 49);
    EXPECT_EQ(GetColumnIdByHeader("Content Type"), 54);
    EXPECT_EQ(GetColumnIdByHeader("ad number"), 0);  // exact case only; unknown headers share id 0
}

TEST(ColumnSets, StoredFormOfAColumn)
{
    struct Case { CListColumn column; int position; const char* text; };
    const Case cases[] = {
        {CListColumn("Ad Number", true, 120, 1), 4, "1,4,120,1,#PRINT#"},
        {CListColumn("Page", false, 250, 2), 3, "0,3,250,2,#INTERNET#"},
        {CListColumn("Status", true, -1, 0), 7, "1,7,-1,0,"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildColumnSettingValue(c.column, c.position), c.text);
}
