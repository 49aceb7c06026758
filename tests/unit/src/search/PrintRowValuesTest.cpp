// The selected print row is a full copy of the lowest selected one, and
// indexes outside the rows read nothing.
#include "src/search/PrintRowValues.h"

#include <gtest/gtest.h>

namespace
{
std::vector<CPrintAdSearch> Rows()
{
    std::vector<CPrintAdSearch> rows(3, CPrintAdSearch(0));
    rows[0].m_strAdNumber = "A0";
    rows[1].m_strAdNumber = "A1";
    rows[2].m_strAdNumber = "A2";
    return rows;
}

TEST(PrintRowValues, SelectedRowIsACopyOfTheLowestSelection)
{
    std::vector<CPrintAdSearch> rows = Rows();
    CPrintAdSearch out(0);
    out.m_strAdNumber = "kept";
    EXPECT_FALSE(GetSelectedRow(rows, {}, out));
    EXPECT_FALSE(GetSelectedRow(rows, {9}, out));
    EXPECT_EQ(out.m_strAdNumber, "kept");

    ASSERT_TRUE(GetSelectedRow(rows, {2, 1}, out));
    EXPECT_EQ(out.m_strAdNumber, "A1");
    rows[1].m_strAdNumber = "changed";
    EXPECT_EQ(out.m_strAdNumber, "A1");
}
} // namespace
