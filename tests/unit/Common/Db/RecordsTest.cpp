/*
 * Checks small in-memory helpers without any service: the exact match of column headers, the
 * ordering of list columns by position, and which fields of an internet ad row a reset clears and
 * which it keeps.
 */
#include "Common/Db/CInternetAdSearch.h"
#include "Common/Db/ColumnHeaders.h"

#include <gtest/gtest.h>
#include <algorithm>

TEST(RecordsTest, KnownColumnHeadersMatchExactly)
{
    EXPECT_TRUE(IsKnownColumnHeader("Ad Number"));
    EXPECT_TRUE(IsKnownColumnHeader("Content Type"));
    EXPECT_FALSE(IsKnownColumnHeader("ad number"));
    EXPECT_FALSE(IsKnownColumnHeader("Ad Number "));
    EXPECT_FALSE(IsKnownColumnHeader(""));
}

TEST(RecordsTest, ColumnsSortStablyByPosition)
{
    std::vector<CListColumn> columns;
    for (auto [header, position] : {std::pair{"A", 2}, {"B", 1}, {"C", 2}, {"D", 0}})
    {
        columns.emplace_back(header, true, -1, 1);
        columns.back().m_position = position;
    }
    // A and C share position 2, so the expected "DBAC" relies on equal positions keeping their
    // insertion order: D at 0, B at 1, then A before C.
    std::stable_sort(columns.begin(), columns.end(), CompareColumnOrder);
    wxString order;
    for (const CListColumn& c : columns)
        order += c.m_header;
    EXPECT_EQ(order, "DBAC");
}

TEST(RecordsTest, InternetRowResetKeepsCampaignAndCommonFields)
{
    CInternetAdSearch row(2);
    EXPECT_EQ(row.m_nCampaignId, 0);
    EXPECT_EQ(row.m_nRank, 0);
    row.m_nCampaignId = 77;
    row.m_nRank = 3;
    row.m_nSectionId = 4;
    row.m_strNotes = "notes";
    row.m_strAdNumber = "C-1";
    row.m_nStatusId = 9;

    CInternetAdSearch copy(row);
    // The reset runs on a copy, so the last two checks can show that the original row keeps its
    // own values.
    copy.Reset();
    EXPECT_EQ(copy.m_nCampaignId, 77);
    EXPECT_EQ(copy.m_nRank, 0);
    EXPECT_EQ(copy.m_nSectionId, 0);
    EXPECT_EQ(copy.m_strNotes, "");
    EXPECT_EQ(copy.m_strAdNumber, "C-1");
    EXPECT_EQ(copy.m_nStatusId, 9);
    EXPECT_EQ(copy.m_nKind, 2);
    EXPECT_EQ(row.m_strNotes, "notes");
    EXPECT_EQ(row.m_nRank, 3);
}
