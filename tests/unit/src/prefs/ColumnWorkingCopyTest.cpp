// The "Columns" page's working copies: which moves the buttons allow, what
// a move does to them, the fixed print columns, reset and the change test.
#include "src/prefs/ColumnWorkingCopy.h"

#include "Common/Prefs/ListColumnSets.h"

#include <gtest/gtest.h>

namespace
{
std::vector<CListColumn> Columns(std::initializer_list<const char*> headers)
{
    std::vector<CListColumn> columns;
    for (const char* header : headers)
        columns.emplace_back(header, true, -1, 1);
    return columns;
}

wxString Headers(const CColumnWorkingCopy& copy)
{
    wxString text;
    for (const CListColumn& column : copy.Columns())
        text << (text.empty() ? "" : ",") << column.m_header;
    return text;
}

using Buttons = CColumnWorkingCopy::Buttons;

TEST(ColumnWorkingCopy, ButtonsFollowTheSelection)
{
    CColumnWorkingCopy print(false);
    print.CopyFrom(Columns({"Prod Icon", "Comments", "A", "B", "C"}));
    CColumnWorkingCopy internet(true);
    internet.CopyFrom(Columns({"A", "B", "C"}));
    struct Case
    {
        const CColumnWorkingCopy* copy;
        int selected;
        Buttons expected;
    } cases[] = {
        {&print, 0, {false, false}}, {&print, 1, {false, false}}, {&print, 2, {false, true}},
        {&print, 3, {true, true}},   {&print, 4, {true, false}},  {&internet, 0, {false, true}},
        {&internet, 1, {true, true}}, {&internet, 2, {true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.copy->ButtonsForSelection(c.selected), c.expected)
            << (c.copy->IsInternet() ? "internet " : "print ") << c.selected;
}

TEST(ColumnWorkingCopy, MovesKeepTheFixedColumnsAndSetTheButtons)
{
    CColumnWorkingCopy print(false);
    print.CopyFrom(Columns({"Prod Icon", "Comments", "A", "B", "C", "D"}));
    print.Columns()[3].m_shown = false;  // "B"'s mark travels with it

    Buttons buttons{true, true};
    print.MoveUp(3, buttons);
    EXPECT_EQ(Headers(print), "Prod Icon,Comments,B,A,C,D");
    EXPECT_FALSE(print.Columns()[2].m_shown);
    EXPECT_EQ(buttons, (Buttons{false, true})) << "now at the first movable place";

    print.MoveUp(2, buttons);  // nothing goes above the third place
    EXPECT_EQ(Headers(print), "Prod Icon,Comments,B,A,C,D");

    buttons = {true, true};
    print.MoveDown(4, buttons);
    EXPECT_EQ(Headers(print), "Prod Icon,Comments,B,A,D,C");
    EXPECT_EQ(buttons, (Buttons{true, false})) << "moved into the last place";

    buttons = {false, false};
    print.MoveUp(5, buttons);
    EXPECT_EQ(buttons, (Buttons{true, true})) << "moved up from the last place";

    buttons = {false, true};
    print.MoveDown(2, buttons);
    EXPECT_TRUE(buttons.up) << "left the first movable place";

    CColumnWorkingCopy internet(true);
    internet.CopyFrom(Columns({"A", "B", "C"}));
    buttons = {true, true};
    internet.MoveUp(1, buttons);
    EXPECT_EQ(Headers(internet), "B,A,C");
    EXPECT_EQ(buttons, (Buttons{false, true}));
}

TEST(ColumnWorkingCopy, TogglesChecksAndReset)
{
    CColumnWorkingCopy print(false);
    FillPrintColumnSet(print.Columns());
    EXPECT_FALSE(print.TakesToggle(0));
    EXPECT_FALSE(print.TakesToggle(1));
    EXPECT_TRUE(print.TakesToggle(2));
    CColumnWorkingCopy internet(true);
    EXPECT_TRUE(internet.TakesToggle(0));

    std::vector<bool> checks(print.Columns().size(), true);
    checks[4] = false;
    print.StoreChecks(checks);
    EXPECT_FALSE(print.Columns()[4].m_shown);
    Buttons buttons;
    print.MoveUp(5, buttons);
    print.Reset();
    std::vector<CListColumn> defaults;
    FillPrintColumnSet(defaults);
    EXPECT_FALSE(print.HasChanged(defaults));
    EXPECT_EQ(print.Columns().size(), defaults.size());
}

TEST(ColumnWorkingCopy, ChangeTestComparesFlagAndHeaderNotWidth)
{
    const std::vector<CListColumn> shared = Columns({"A", "B", "C"});
    CColumnWorkingCopy copy(true);
    copy.CopyFrom(shared);
    copy.Columns()[1].m_width = 300;
    EXPECT_FALSE(copy.HasChanged(shared));
    copy.Columns()[1].m_shown = false;
    EXPECT_TRUE(copy.HasChanged(shared));
    copy.CopyFrom(Columns({"A", "C", "B"}));
    EXPECT_TRUE(copy.HasChanged(shared));

    // A shared layout shorter than the copy is compared as far as it goes.
    copy.CopyFrom(Columns({"A", "B", "C", "D"}));
    EXPECT_FALSE(copy.HasChanged(Columns({"A", "B"})));
    EXPECT_TRUE(copy.HasChanged(Columns({"A", "X"})));
    EXPECT_FALSE(CColumnWorkingCopy(true).HasChanged(shared)) << "an empty copy";
}
}  // namespace
