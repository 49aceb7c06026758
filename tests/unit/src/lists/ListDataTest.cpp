#include "src/lists/CKvListData.h"

#include <gtest/gtest.h>

namespace
{
// Columns "A".."D" (widths 10, 20, 30, 40; "B" right-aligned with an arrow)
// and two rows whose cells read "a0".."d1", images 0..3.
CKvListData FourColumns()
{
    CKvListData data;
    const char* headers[] = {"A", "B", "C", "D"};
    for (int c = 0; c < 4; ++c)
        data.InsertColumn(c, headers[c], c == 1 ? KvAlign::Right : KvAlign::Left, 10 * (c + 1));
    data.SetColumnArrow(1, KvSortArrow::Down);
    for (int r = 0; r < 2; ++r)
    {
        data.InsertItem(r);
        for (int c = 0; c < 4; ++c)
            data.SetItem(r, c, wxString::Format("%c%d", 'a' + c, r), c);
    }
    return data;
}

wxString Headers(const CKvListData& data)
{
    wxString out;
    for (int c = 0; c < data.GetColumnCount(); ++c)
        out << data.GetColumn(c).header;
    return out;
}

wxString Row(const CKvListData& data, int row)
{
    wxString out;
    for (int c = 0; c < data.GetColumnCount(); ++c)
        out << data.GetItemText(row, c) << (c + 1 < data.GetColumnCount() ? " " : "");
    return out;
}
}

TEST(ListDataTest, MoveColumnCarriesHeaderWidthTextsAndImagesToItsNewIndex)
{
    struct Case
    {
        int from;
        int to;
        const char* headers;
        const char* row1;
        const char* widths;
    } const cases[] = {
        {2, 0, "CABD", "c1 a1 b1 d1", "30 10 20 40"}, // left, to the first place
        {0, 2, "BCAD", "b1 c1 a1 d1", "20 30 10 40"}, // right
        {0, 3, "BCDA", "b1 c1 d1 a1", "20 30 40 10"}, // to the end
        {3, 1, "ADBC", "a1 d1 b1 c1", "10 40 20 30"},
        {1, 1, "ABCD", "a1 b1 c1 d1", "10 20 30 40"}, // its own place
        {1, 9, "ACDB", "a1 c1 d1 b1", "10 30 40 20"}, // past the end: last
        {4, 0, "ABCD", "a1 b1 c1 d1", "10 20 30 40"}, // no such column
        {-1, 0, "ABCD", "a1 b1 c1 d1", "10 20 30 40"},
        {0, -1, "ABCD", "a1 b1 c1 d1", "10 20 30 40"},
    };
    for (const Case& c : cases)
    {
        CKvListData data = FourColumns();
        data.MoveColumn(c.from, c.to);
        const wxString what = wxString::Format("%d -> %d", c.from, c.to);
        EXPECT_EQ(Headers(data), c.headers) << what;
        EXPECT_EQ(Row(data, 1), c.row1) << what;
        wxString widths;
        for (int col = 0; col < data.GetColumnCount(); ++col)
            widths << data.GetColumnWidth(col) << (col < 3 ? " " : "");
        EXPECT_EQ(widths, c.widths) << what;
    }
}

TEST(ListDataTest, TheMovedColumnIsLeftAlignedWithoutArrowAndKeepsOnlyImagesFromOne)
{
    CKvListData data = FourColumns();
    data.SetItem(0, 2, "c0", -1);
    data.MoveColumn(1, 1); // "B": right-aligned, arrow, image 1
    EXPECT_EQ(data.GetColumn(1).align, KvAlign::Left);
    EXPECT_EQ(data.GetColumn(1).arrow, KvSortArrow::None);
    EXPECT_EQ(data.GetItemImage(0, 1), 1);
    EXPECT_EQ(data.GetItemText(0, 1), "b0");

    data.MoveColumn(0, 3); // "A": image 0 is not kept
    EXPECT_EQ(data.GetItemImage(0, 3), -1);
    EXPECT_EQ(data.GetItemText(0, 3), "a0");
    data.MoveColumn(1, 0); // "C": no image stays none
    EXPECT_EQ(data.GetItemImage(0, 0), -1);
    EXPECT_EQ(data.GetItemImage(1, 0), 2);
}

TEST(ListDataTest, AnEmptyListMovesJustTheHeader)
{
    CKvListData data;
    data.InsertColumn(0, "A", KvAlign::Left, 50);
    data.InsertColumn(1, "B", KvAlign::Centre, 60);
    data.MoveColumn(1, 0);
    EXPECT_EQ(Headers(data), "BA");
    EXPECT_EQ(data.GetColumnWidth(0), 60);
    EXPECT_EQ(data.GetItemCount(), 0);
}

TEST(ListDataTest, ACellsOwnColourWinsOverItsRowsAndCellsFollowRowAndColumnInserts)
{
    CKvListData data = FourColumns();
    const CKvColour rowBack(237, 242, 247), red(255, 0, 0);
    data.SetItemBackgroundColour(0, rowBack);
    data.SetCellBackgroundColour(0, 2, red);
    data.SetCellTextColour(0, 3, red);
    EXPECT_EQ(data.GetCell(0, 1).backColour, rowBack);
    EXPECT_EQ(data.GetCell(0, 2).backColour, red);
    EXPECT_EQ(data.GetCell(0, 3).textColour, red);
    EXPECT_FALSE(data.GetCell(0, 1).textColour.set);
    EXPECT_FALSE(data.GetCell(1, 2).backColour.set);

    EXPECT_EQ(data.InsertItem(0, "new"), 0);
    EXPECT_EQ(data.InsertColumn(1, "X"), 1);
    EXPECT_EQ(Row(data, 0), "new    ");
    EXPECT_EQ(Row(data, 1), "a0  b0 c0 d0");
    EXPECT_EQ(data.GetCell(1, 3).backColour, red);
    EXPECT_TRUE(data.DeleteItem(0));
    EXPECT_FALSE(data.DeleteItem(5));
    EXPECT_EQ(data.GetItemText(7, 0), "");
}

TEST(ListDataTest, RowsInsertedAtOnceStartEmptyAndTakeCellsAndColumnsLikeOthers)
{
    CKvListData data = FourColumns();
    const int before = data.GetItemCount();
    EXPECT_EQ(data.InsertItems(1, 3), 1);
    EXPECT_EQ(data.GetItemCount(), before + 3);
    EXPECT_EQ(Row(data, 1), "   ");
    EXPECT_EQ(data.GetItemImage(2, 1), -1);
    EXPECT_EQ(Row(data, 4), "a1 b1 c1 d1");
    EXPECT_TRUE(data.SetItem(2, 3, "late", 5));
    EXPECT_EQ(data.InsertColumn(0, "X"), 0);
    EXPECT_EQ(Row(data, 2), "    late");
    EXPECT_EQ(data.GetItemImage(2, 4), 5);
    data.MoveColumn(4, 1);
    EXPECT_EQ(Row(data, 2), " late   ");
    EXPECT_EQ(Row(data, 3), "    ");
    EXPECT_EQ(data.InsertItems(99, 0), data.GetItemCount());
}
