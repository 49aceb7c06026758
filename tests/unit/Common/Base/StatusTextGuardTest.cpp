// The scoped status text against a fake status bar.
#include "Common/Base/StatusTextGuard.h"

#include <gtest/gtest.h>
#include <map>

namespace
{
class StatusTextGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStatusTextGuard::SetSink({[this](int field) { return fields[field]; },
                                   [this](const wxString& text, int field) { fields[field] = text; }});
    }
    void TearDown() override { CStatusTextGuard::SetSink({}); }
    std::map<int, wxString> fields;
};

bool LeaveEarly(bool early)
{
    CStatusTextGuard guard("Refreshing UI ....", 3);
    if (early)
        return false;
    return true;
}
}  // namespace

TEST_F(StatusTextGuardTest, RestoresOnEveryWayOutAndNests)
{
    fields[3] = "Ready";
    LeaveEarly(true);
    EXPECT_EQ(fields[3], "Ready");
    {
        CStatusTextGuard outer("Outer", 3);
        EXPECT_EQ(fields[3], "Outer");
        {
            CStatusTextGuard inner("Inner", 3);
            EXPECT_EQ(fields[3], "Inner");
        }
        EXPECT_EQ(fields[3], "Outer");
    }
    EXPECT_EQ(fields[3], "Ready");
}

TEST_F(StatusTextGuardTest, WithoutAMainWindowNothingHappens)
{
    CStatusTextGuard::SetSink({});
    {
        CStatusTextGuard guard("Working", 3);
        SetUp();  // the window appears meanwhile: the guard leaves it alone
    }
    EXPECT_TRUE(fields.empty());
}
