#include "src/lists/ColumnMoves.h"

#include <gtest/gtest.h>
#include <wx/wxcrt.h>

namespace
{
// "A x B C y D": lower-case letters are hidden records.
std::vector<CListColumn> SetOf(const wxString& spec)
{
    std::vector<CListColumn> set;
    for (wxUniChar c : spec)
        if (c != ' ')
            set.emplace_back(wxString(c).Upper(), wxIsupper(c) != 0, 100, 1);
    return set;
}

wxString Shown(const std::vector<CListColumn>& set)
{
    wxString out;
    for (const CListColumn& c : set)
        if (c.m_shown)
            out << c.m_header;
    return out;
}

wxString All(const std::vector<CListColumn>& set)
{
    wxString out;
    for (const CListColumn& c : set)
        out << (c.m_shown ? c.m_header : c.m_header.Lower());
    return out;
}

// What the list shows after moving list column from to to.
wxString ListAfterMove(wxString list, int from, int to)
{
    const wxString moved = list.Mid(from, 1);
    list.erase(from, 1);
    list.insert(to, moved);
    return list;
}
}

TEST(ColumnMovesTest, AnEntryEndsUpAtTheNewIndex)
{
    struct Case
    {
        int from, to;
        bool moved;
        const char* after;
    } const cases[] = {
        {3, 0, true, "DABCE"}, {0, 4, true, "BCDEA"}, {1, 3, true, "ACDBE"},
        {2, 2, true, "ABCDE"}, {5, 0, false, "ABCDE"}, {0, 5, false, "ABCDE"}, {-1, 2, false, "ABCDE"},
    };
    for (const Case& c : cases)
    {
        std::vector<CListColumn> set = SetOf("A B C D E");
        EXPECT_EQ(MoveColumnEntry(set, c.from, c.to), c.moved) << c.from << "->" << c.to;
        EXPECT_EQ(All(set), c.after) << c.from << "->" << c.to;
    }
}

TEST(ColumnMovesTest, WithHiddenRecordsTheSetStillFollowsTheScreen)
{
    struct Case
    {
        const char* set;
        int from, to;
        const char* after;
    } const cases[] = {
        {"A x B C y D", 0, 2, "xBCAyD"},   // right
        {"A x B C y D", 0, 3, "xBCyDA"},   // to the end
        {"A x B C y D", 3, 0, "DAxBCy"},   // to the front
        {"A x B C y D", 2, 1, "AxCByD"},   // one to the left over a hidden one
        {"x A B y", 1, 0, "xBAy"},
        {"x A B y", 0, 1, "xBAy"},
        {"A B C D", 1, 3, "ACDB"},        // nothing hidden: by index
    };
    for (const Case& c : cases)
    {
        std::vector<CListColumn> set = SetOf(c.set);
        const wxString list = Shown(set);
        const wxString listAfter = ListAfterMove(list, c.from, c.to);
        ASSERT_TRUE(MoveColumnRecord(set, static_cast<int>(list.length()), c.from, c.to, list.Mid(c.from, 1),
                                     list.Mid(c.to, 1)))
            << c.set << " " << c.from << "->" << c.to;
        EXPECT_EQ(All(set), c.after) << c.set << " " << c.from << "->" << c.to;
        EXPECT_EQ(Shown(set), listAfter) << c.set << " " << c.from << "->" << c.to;
    }
}

TEST(ColumnMovesTest, AHeaderWithoutRecordLeavesTheSetAlone)
{
    std::vector<CListColumn> set = SetOf("A x B C");
    EXPECT_FALSE(MoveColumnRecord(set, 3, 0, 2, "A", "Z"));
    EXPECT_FALSE(MoveColumnRecord(set, 3, 0, 2, "Z", "C"));
    EXPECT_EQ(All(set), "AxBC");
}
