// The command table: which list answers a command on which page.
#include "src/lists/AdCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class AdCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override { CAdCommands::Reset(); }
    void TearDown() override { CAdCommands::Reset(); }

    /// Adds command 7 for `owner` on `pages`; running it records `name`.
    void AddSeven(const void* owner, unsigned pages, const char* name, bool enabled = true)
    {
        CAdCommands::Instance().Add(owner, {7, pages, [this, name] { ran = name; }, [enabled] { return enabled; }});
    }

    std::string ran;
    const int print = 1, internet = 2;
};

TEST_F(AdCommandsTest, ThePageInViewPicksTheOwner)
{
    AddSeven(&print, kPrintAdPage | kOtherAdPage, "print");
    AddSeven(&internet, kInternetAdPage, "internet");
    const CAdCommands& table = CAdCommands::Instance();
    const struct
    {
        KvAdPage page;
        const char* owner;
    } cases[] = {{kPrintAdPage, "print"}, {kInternetAdPage, "internet"}, {kOtherAdPage, "print"}};
    for (const auto& c : cases)
    {
        ran.clear();
        EXPECT_TRUE(table.Run(c.page, 7));
        EXPECT_EQ(ran, c.owner) << c.page;
    }
    EXPECT_FALSE(table.Run(kPrintAdPage, 8)) << "no entry, nothing run";
}

TEST_F(AdCommandsTest, RulesAnswerForTheirPageOnly)
{
    AddSeven(&print, kPrintAdPage, "print", false);
    CAdCommands& table = CAdCommands::Instance();
    table.Add(&print, {9, kPrintAdPage, {}, {}});
    EXPECT_FALSE(table.IsEnabled(kPrintAdPage, 7));
    EXPECT_FALSE(table.IsEnabled(kInternetAdPage, 7)) << "no owner on that page";
    EXPECT_FALSE(table.Rule(kInternetAdPage, 7)) << "an unowned rule stays unset";
    EXPECT_TRUE(table.IsEnabled(kPrintAdPage, 9)) << "an entry without a rule is always enabled";
    EXPECT_FALSE(table.Run(kPrintAdPage, 9)) << "a submenu's entry has nothing to run";
}

TEST_F(AdCommandsTest, AListThatGoesTakesOnlyItsOwnEntries)
{
    // A second list made before the first is gone: the newer answers, and
    // the older answers again once the newer is gone, whatever the order.
    const int newer = 3;
    AddSeven(&print, kPrintAdPage, "older");
    AddSeven(&newer, kPrintAdPage, "newer");
    CAdCommands& table = CAdCommands::Instance();
    KvAdSelectionRules rules;
    rules.selectedRows = [] { return std::vector<int>{4}; };
    table.SetSelectionRules(&newer, kPrintAdPage, rules);
    table.Run(kPrintAdPage, 7);
    EXPECT_EQ(ran, "newer");
    table.Remove(&newer);
    table.Run(kPrintAdPage, 7);
    EXPECT_EQ(ran, "older");
    EXPECT_FALSE(table.SelectionRules(kPrintAdPage).selectedRows) << "its selection went with it";
    table.Remove(&print);
    EXPECT_FALSE(table.Run(kPrintAdPage, 7));
}
}  // namespace
