#include "Common/Prefs/ListColumnSets.h"

#include <gtest/gtest.h>

TEST(ColumnSets, DefaultsOfTheThreeLists)
{
    LoadPrintColumnHeaders();
    LoadPrintColumnHeaders();  // filling again replaces, never appends
    LoadInternetColumnHeaders();
    FillAllAdsColumnSet();

    ASSERT_EQ(PrintColumnSet.size(), 44u);
    ASSERT_EQ(InternetColumnSet.size(), 30u);
    ASSERT_EQ(AllAdsColumnSet.size(), 18u);
    struct Case { const std::vector<CListColumn>* set; size_t index; const char* header; int width; int kind; int id; };
    const Case cases[] = {
        {&PrintColumnSet, 0, "Prod Icon", 21, 1, 0},      {&PrintColumnSet, 3, "Manuscript", 21, 1, 3},
        {&PrintColumnSet, 4, "Ad Number", 120, 1, 4},     {&PrintColumnSet, 43, "Priority", -1, 1, 53},
        {&InternetColumnSet, 0, "Campaign Number", 120, 2, 4}, {&InternetColumnSet, 5, "Page", -1, 2, 50},
        {&InternetColumnSet, 6, "Section", -1, 2, 49},    {&InternetColumnSet, 29, "Locked By", -1, 2, 22},
        {&AllAdsColumnSet, 0, "Ad Number", 120, 0, 4},    {&AllAdsColumnSet, 17, "Complexity", -1, 0, 33},
    };
    for (const Case& c : cases)
    {
        const CListColumn& column = (*c.set)[c.index];
        EXPECT_EQ(column.m_header, c.header);
        EXPECT_TRUE(column.m_shown) << c.header;
        EXPECT_EQ(column.m_width, c.width) << c.header;
        EXPECT_EQ(column.m_kind, c.kind) << c.header;
        EXPECT_EQ(column.m_columnId, c.id) << c.header;
        EXPECT_FALSE(column.m_stored) << c.header;
    }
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
