#include "src/lists/DetailColumns.h"
#include "src/lists/ColumnRoom.h"

#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>

#include <algorithm>

namespace
{
const std::vector<wxString> kFive = {"A", "B", "C", "D", "E"};

CDetailColumns Five()
{
    CDetailColumns columns;
    columns.BuildDefaultColumns(kFive);
    return columns;
}

// The layout as "title:width title:width ...".
wxString Shown(const CDetailColumns& columns)
{
    wxString out;
    for (const CColumnInfo& c : columns.Layout())
        out << (out.empty() ? "" : " ") << c.title << ':' << c.width;
    return out;
}

wxString Written(const CDetailColumns& columns)
{
    wxString text;
    columns.BuildColumnSettings(text);
    return text;
}
} // namespace

TEST(DetailColumns, LayoutTextsAreReadAndWrittenBack)
{
    struct Case
    {
        const char* text;
        const char* shown;
        const char* written;
        bool applied;
    } cases[] = {
        {"0,80#1,80#2,80#3,80#4,80#", "A:80 B:80 C:80 D:80 E:80", "0,80#1,80#2,80#3,80#4,80#", true},
        {"4,200#3,50#2,80#1,80#0,10#", "E:200 D:50 C:80 B:80 A:10", "4,200#3,50#2,80#1,80#0,10#", true},
        {"3x,12px#0,1#1,2#2,3#4,5#", "D:12 A:1 B:2 C:3 E:5", "3,12#0,1#1,2#2,3#4,5#", true},
        // Entries past the list's columns are ignored.
        {"1,90#0,91#2,92#3,93#4,94#0,5#", "B:90 A:91 C:92 D:93 E:94", "1,90#0,91#2,92#3,93#4,94#", true},
        // Too few entries, no "#" at all, an empty text, an id past the titles,
        // a column twice: each would lose columns for good, so the built-in
        // layout stays.
        {"2,100", "A:80 B:80 C:80 D:80 E:80", "0,80#1,80#2,80#3,80#4,80#", false},
        {"", "A:80 B:80 C:80 D:80 E:80", "0,80#1,80#2,80#3,80#4,80#", false},
        {"0,80#1,80#9,80#3,80#4,80#", "A:80 B:80 C:80 D:80 E:80", "0,80#1,80#2,80#3,80#4,80#", false},
        {"0,80#0,80#2,80#3,80#4,80#", "A:80 B:80 C:80 D:80 E:80", "0,80#1,80#2,80#3,80#4,80#", false},
    };
    for (const Case& c : cases)
    {
        CDetailColumns columns = Five();
        EXPECT_EQ(columns.ApplyColumnSettings(c.text, 5), c.applied) << c.text;
        EXPECT_EQ(Shown(columns), c.shown) << c.text;
        EXPECT_EQ(Written(columns), c.written) << c.text;
    }
}

TEST(DetailColumns, EntriesAreReadByLeadingDigits)
{
    const std::vector<CLayoutEntry> e = ReadLayoutEntries("3x,12px#,#7#2,100", 5);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].id, 3);
    EXPECT_EQ(e[0].width, 12);
    EXPECT_EQ(e[1].id, 0);
    EXPECT_EQ(e[1].width, 0);
    EXPECT_EQ(e[2].id, 7);
    EXPECT_EQ(e[2].width, 0);
    EXPECT_EQ(e[3].id, 2);
    EXPECT_EQ(e[3].width, 100);
    EXPECT_EQ(e[4].id, 0);
    EXPECT_EQ(CountLayoutEntries("0,1#1,2#"), 2u);
    EXPECT_EQ(CountLayoutEntries("0,1#1,2"), 2u);
    EXPECT_EQ(CountLayoutEntries(""), 0u);
}

TEST(DetailColumns, MovesKeepWidthsAndIgnoreNoOps)
{
    CDetailColumns columns = Five();
    EXPECT_FALSE(columns.MoveColumn(2, 2));
    EXPECT_FALSE(columns.MoveColumn(-1, 2));
    EXPECT_FALSE(columns.MoveColumn(0, -1));
    EXPECT_FALSE(columns.MoveColumn(0, 5));
    EXPECT_EQ(Shown(columns), "A:80 B:80 C:80 D:80 E:80");

    columns.SetWidth(0, 140);
    EXPECT_TRUE(columns.MoveColumn(0, 2));
    EXPECT_EQ(Shown(columns), "B:80 C:80 A:140 D:80 E:80");
    EXPECT_EQ(Written(columns), "1,80#2,80#0,140#3,80#4,80#");
}

TEST(DetailColumns, InsertColumnsFollowsTheLayout)
{
    CDetailColumns columns = Five();
    columns.ApplyColumnSettings("4,200#3,50#2,80#1,80#0,10#", 5);
    CKvListData list;
    list.InsertColumn(0, "old");
    list.InsertItem(0, "row");
    columns.InsertColumns(list);
    EXPECT_EQ(list.GetItemCount(), 0);
    ASSERT_EQ(list.GetColumnCount(), 5);
    EXPECT_EQ(list.GetColumn(0).header, "E");
    EXPECT_EQ(list.GetColumn(0).width, 200);
    EXPECT_EQ(list.GetColumn(4).header, "A");
    EXPECT_EQ(columns.ColumnId(list, 1), 3);
}

// A width no screen holds (another version's or a damaged preference file)
// left the list control drawing nothing: such a column shows at the built-in
// width, and its stored width is written back as it was read.
TEST(DetailColumns, AWidthNoScreenHoldsShowsTheBuiltInWidthAndIsKept)
{
    CDetailColumns columns = Five();
    ASSERT_TRUE(columns.ApplyColumnSettings("0,2147483647#1,4001#2,4000#3,4294967376#4,0#", 5));
    CKvListData list;
    columns.InsertColumns(list);
    ASSERT_EQ(list.GetColumnCount(), 5);
    const int shown[] = {80, 80, 4000, 80, 0};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(list.GetColumn(col).width, shown[col]) << col;
    // Past what a width can hold, it is the widest there is.
    EXPECT_EQ(Written(columns), "0,2147483647#1,4001#2,4000#3,2147483647#4,0#");
}

TEST(DetailColumns, HeaderClicksCycleArrowsAndFlag)
{
    CDetailColumns columns = Five();
    CKvListData list;
    columns.InsertColumns(list);
    unsigned char flag = 0;

    struct Step
    {
        int col;
        int id;
        unsigned char flag;
        KvSortArrow arrow;
    } steps[] = {
        {2, 2, 1, KvSortArrow::Down},
        {2, 2, 0, KvSortArrow::Up},
        {2, 2, 1, KvSortArrow::Down},
        {2, 2, 0, KvSortArrow::Up},
        // Another column starts ascending whatever the flag was.
        {4, 4, 1, KvSortArrow::Down},
    };
    for (const Step& s : steps)
    {
        EXPECT_EQ(columns.ClickHeader(list, s.col, flag), s.id);
        EXPECT_EQ(flag, s.flag);
        for (int c = 0; c < list.GetColumnCount(); ++c)
            EXPECT_EQ(list.GetColumn(c).arrow, c == s.col ? s.arrow : KvSortArrow::None) << c;
    }

    // A header that is no title neither sorts nor touches the arrows.
    list.SetColumnHeader(0, "Stranger");
    flag = 7;
    EXPECT_EQ(columns.ClickHeader(list, 0, flag), -1);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(list.GetColumn(4).arrow, KvSortArrow::Down);
}

TEST(DetailColumns, SortRulesAreStrictAndKeepEqualKeysInOrder)
{
    const wxDateTime none;
    const wxDateTime early(1, wxDateTime::Jan, 2020, 10, 0, 0);
    const wxDateTime late(1, wxDateTime::Jan, 2021, 10, 0, 0);
    const wxDateTime sameSecond = wxDateTime(early).SetMillisecond(600);
    const wxDateTime before1970(1, wxDateTime::Jan, 1960);
    const wxDateTime before1970b(1, wxDateTime::Jan, 1950);

    EXPECT_EQ(TimeSortKey(before1970), -1);
    EXPECT_EQ(TimeSortKey(wxDateTime(1, wxDateTime::Jan, 2040)), -1);
    EXPECT_EQ(TimeSortKey(early), TimeSortKey(sameSecond));

    // Newest first: no time first, then later before earlier.
    EXPECT_TRUE(TimeBefore(none, early, true));
    EXPECT_FALSE(TimeBefore(early, none, true));
    EXPECT_TRUE(TimeBefore(late, early, true));
    EXPECT_FALSE(TimeBefore(early, sameSecond, true));
    EXPECT_FALSE(TimeBefore(sameSecond, early, true));
    EXPECT_FALSE(TimeBefore(none, none, true));
    // Oldest first: no time last; pre-1970 times are equal and below 1970 on.
    EXPECT_TRUE(TimeBefore(early, none, false));
    EXPECT_TRUE(TimeBefore(before1970, early, false));
    EXPECT_FALSE(TimeBefore(before1970, before1970b, false));
    EXPECT_FALSE(TimeBefore(before1970b, before1970, false));
    EXPECT_FALSE(TimeBefore(none, none, false));

    // The generic date rule: invalid first when ascending, last descending.
    EXPECT_TRUE(DateBefore(none, early, true));
    EXPECT_TRUE(DateBefore(early, late, true));
    EXPECT_TRUE(DateBefore(early, none, false));
    EXPECT_TRUE(DateBefore(late, early, false));
    EXPECT_FALSE(DateBefore(none, none, false));

    EXPECT_EQ(NumberSortKey("12ab"), 12);
    EXPECT_EQ(NumberSortKey("x12"), 0);
    EXPECT_TRUE(NumberBefore(3, 12, true));
    EXPECT_FALSE(NumberBefore(3, 3, false));

    EXPECT_EQ(CompareNoCase("anna SMITH", "Anna Smith"), 0);
    EXPECT_LT(CompareNoCase("Ann", "anna"), 0);
    EXPECT_GT(CompareNoCase("b", "A"), 0);
    EXPECT_FALSE(TextBefore("Anna", "anna", true, true));
    EXPECT_FALSE(TextBefore("anna", "Anna", false, true));
    EXPECT_TRUE(TextBefore("Anna", "anna", true, false));
}

// The lists sort names that differ only in case as one, in a Turkish
// locale too (whose "I" lowers to a dotless "ı"), as the print list does.
TEST(DetailColumns, NamesThatDifferInCaseAreOneKeyInATurkishLocale)
{
    TempDir locales;
    ASSERT_TRUE(UseTurkishLocale(locales.Path())) << "no Turkish locale could be set up";
    const int smith = CompareNoCase("anna SMITH", "Anna Smith");
    const int accented = CompareNoCase(L"\u00c9MILE", L"\u00e9mile");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(smith, 0);
    EXPECT_EQ(accented, 0);
}

TEST(DetailColumns, StableSortKeepsEqualNamesInTheirOrder)
{
    // Names equal but for case keep x, y, z under both directions.
    struct Row
    {
        wxString name;
        char tag;
    };
    for (bool ascending : {true, false})
    {
        std::vector<Row> rows = {{"smith", 'x'}, {"Smith", 'y'}, {"SMITH", 'z'}, {"adams", 'a'}};
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return TextBefore(a.name, b.name, ascending, true);
        });
        wxString order;
        for (const Row& r : rows)
            order << r.tag;
        EXPECT_EQ(order, ascending ? "axyz" : "xyza");
    }
}

TEST(WidenIntoFreeRoom, CutTextsTakeTheFreeRoomSmallestShortfallFirst)
{
    const struct
    {
        const char* name;
        std::vector<int> stated, needed;
        int room;
        std::vector<int> shown;
    } cases[] = {
        {"room for all", {80, 80, 80}, {120, 60, 95}, 400, {120, 80, 95}},
        {"the smaller shortfall first, the rest to the next", {80, 80, 80}, {200, 60, 95}, 300, {125, 80, 95}},
        {"no room left: stated widths", {80, 80}, {200, 200}, 150, {80, 80}},
        {"a user's wide column keeps its width", {300, 80}, {40, 100}, 420, {300, 100}},
        {"no cut text: nothing moves", {80, 80}, {40, 70}, 1000, {80, 80}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidenIntoFreeRoom(c.stated, c.needed, c.room), c.shown) << c.name;
}
