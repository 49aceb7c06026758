// The scoped status text against a fake status bar.
#include "src/lists/CStatusTextGuard.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace
{
class FakeStatusBar : public IStatusTextSink
{
public:
    bool HasStatusBar() const override { return hasBar; }
    wxString GetStatusText(int field) const override
    {
        const auto it = fields.find(field);
        return it == fields.end() ? wxString() : it->second;
    }
    void SetStatusText(const wxString& text, int field) override
    {
        writes.push_back(text);
        if (hasBar)
            fields[field] = text;
    }
    bool hasBar = true;
    std::map<int, wxString> fields;
    std::vector<wxString> writes;
};

class StatusTextGuardTest : public ::testing::Test
{
protected:
    void TearDown() override { SetStatusTextSink(nullptr); }
    FakeStatusBar m_bar;
};

bool LeaveEarly(bool early)
{
    CStatusTextGuard guard(3, "Refreshing UI ....");
    if (early)
        return false;
    return true;
}
}  // namespace

TEST_F(StatusTextGuardTest, WithoutAMainWindowNothingHappens)
{
    {
        CStatusTextGuard guard(3, "Working");
        SetStatusTextSink(&m_bar);
    }
    // The window that appeared meanwhile hears the saved (empty) text only.
    EXPECT_EQ(m_bar.writes, std::vector<wxString>{""});
    SetStatusTextSink(nullptr);
    m_bar.writes.clear();
    {
        CStatusTextGuard guard(3, "Working");
    }
    EXPECT_TRUE(m_bar.writes.empty());
}

TEST_F(StatusTextGuardTest, RestoresOnEveryWayOutAndNests)
{
    SetStatusTextSink(&m_bar);
    m_bar.fields[3] = "Ready";
    LeaveEarly(true);
    EXPECT_EQ(m_bar.fields[3], "Ready");
    {
        CStatusTextGuard outer(3, "Outer");
        EXPECT_EQ(m_bar.fields[3], "Outer");
        {
            CStatusTextGuard inner(3, "Inner");
            EXPECT_EQ(m_bar.fields[3], "Inner");
        }
        EXPECT_EQ(m_bar.fields[3], "Outer");
    }
    EXPECT_EQ(m_bar.fields[3], "Ready");
}

TEST_F(StatusTextGuardTest, AWindowWithoutStatusBarIsAskedToShowAnEmptyText)
{
    m_bar.hasBar = false;
    SetStatusTextSink(&m_bar);
    {
        CStatusTextGuard guard(3, "Working");
    }
    EXPECT_EQ(m_bar.writes, std::vector<wxString>{""});
}
