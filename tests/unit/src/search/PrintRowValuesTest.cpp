// The print list's row accessors: indexes outside the rows change and read
// nothing, and the selected row is a full copy of the lowest selected one.
#include "src/search/PrintRowValues.h"

#include <gtest/gtest.h>

namespace
{
std::vector<CPrintAdSearch> Rows()
{
    std::vector<CPrintAdSearch> rows(3, CPrintAdSearch(0));
    rows[0].m_strAdNumber = "A0";
    rows[1].m_strAdNumber = "A1";
    rows[1].m_bHasJointAds = true;
    rows[2].m_strAdNumber = "A2";
    return rows;
}

TEST(PrintRowValues, SettersAndFlagStayInsideTheRows)
{
    std::vector<CPrintAdSearch> rows = Rows();
    for (long i : {-1L, 3L, 100L})
    {
        SetRowArchived(rows, i, true);
        SetRowJointRowsShown(rows, i, 5);
        SetRowJointCache(rows, i, true, 2, 4);
        EXPECT_EQ(RowJointFlag(rows, i), 0);
    }
    for (const CPrintAdSearch& row : rows)
        EXPECT_TRUE(!row.m_bArchived && row.m_nJointRowsShown == 0 && !row.m_bJointCached);

    SetRowArchived(rows, 2, true);
    SetRowJointRowsShown(rows, 1, 2);
    SetRowJointCache(rows, 1, true, 7, 2);
    EXPECT_TRUE(rows[2].m_bArchived);
    EXPECT_EQ(rows[1].m_nJointRowsShown, 2);
    EXPECT_TRUE(rows[1].m_bJointCached);
    EXPECT_EQ(rows[1].m_nJointCacheStart, 7);
    EXPECT_EQ(rows[1].m_nJointCacheCount, 2);
    EXPECT_EQ(RowJointFlag(rows, 1), 1);
    EXPECT_EQ(RowJointFlag(rows, 0), 0);
}

TEST(PrintRowValues, SelectedRowIsACopyOfTheLowestSelection)
{
    std::vector<CPrintAdSearch> rows = Rows();
    CPrintAdSearch out(0);
    out.m_strAdNumber = "kept";
    EXPECT_FALSE(CopySelectedRow(rows, {}, out));
    EXPECT_FALSE(CopySelectedRow(rows, {9}, out));
    EXPECT_EQ(out.m_strAdNumber, "kept");

    ASSERT_TRUE(CopySelectedRow(rows, {2, 1}, out));
    EXPECT_EQ(out.m_strAdNumber, "A1");
    rows[1].m_strAdNumber = "changed";
    EXPECT_EQ(out.m_strAdNumber, "A1");
}
} // namespace
