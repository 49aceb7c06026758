// One preview loader at a time: what requests made while it runs, and the
// selection when it ends, make of it. The launcher is a stand-in.
#include "src/panes/PanesState.h"
#include "src/panes/PreviewRequests.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class PreviewRequestsTest : public ::testing::Test
{
protected:
    CPreviewRequests m_requests{[this](int row, const wxString& adNumber) {
        m_launched.push_back(adNumber + "@" + std::to_string(row));
        return row >= 0;
    }, [this] { ++m_stops; }};
    std::vector<wxString> m_launched;
    int m_stops = 0;

    void Ask(int row, const wxString& adNumber)
    {
        if (m_requests.Request(row))
            m_requests.Start(row, adNumber);
    }
};
} // namespace

TEST_F(PreviewRequestsTest, RequestsWhileALoaderRunsAreFoldedIntoItsEnd)
{
    Ask(3, "A");
    Ask(5, "B");
    Ask(7, "C");
    EXPECT_EQ(m_launched, std::vector<wxString>{"A@3"});
    EXPECT_TRUE(PreviewLoaderRunning());
    EXPECT_EQ(m_requests.RequestedRow(), 7);

    // The selection moved on to C: A's picture is dropped and one loader starts for C.
    EXPECT_EQ(m_requests.Finished("A", true, 7, "C"), CPreviewRequests::Outcome::Restarted);
    EXPECT_EQ(m_launched, (std::vector<wxString>{"A@3", "C@7"}));
    EXPECT_TRUE(PreviewLoaderRunning());
    EXPECT_EQ(m_requests.Finished("C", true, 7, "C"), CPreviewRequests::Outcome::Delivered);
    EXPECT_FALSE(PreviewLoaderRunning());
    EXPECT_TRUE(m_requests.Shows(7));
    EXPECT_FALSE(m_requests.Shows(3));
}

// Another row ends the running drawing at once (a looping file would hold
// the pane until its time-out); asking again for the row it loads does not.
TEST_F(PreviewRequestsTest, AnotherRowStopsTheRunningLoader)
{
    Ask(3, "A");
    Ask(3, "A");
    EXPECT_EQ(m_stops, 0);
    EXPECT_EQ(m_requests.Finished("A", true, 3, "A"), CPreviewRequests::Outcome::Delivered);
    EXPECT_EQ(m_launched, std::vector<wxString>{"A@3"});
    EXPECT_TRUE(m_requests.Shows(3));

    Ask(3, "A");
    Ask(5, "B");
    Ask(7, "C");
    EXPECT_EQ(m_stops, 1);
    EXPECT_EQ(m_requests.Finished("A", true, 7, "C"), CPreviewRequests::Outcome::Restarted);
    EXPECT_EQ(m_launched, (std::vector<wxString>{"A@3", "A@3", "C@7"}));
    EXPECT_EQ(m_requests.Finished("C", true, 7, "C"), CPreviewRequests::Outcome::Delivered);

    // Back to the stopped loader's row before it ended: what it left is not
    // whole, so the row loads again.
    Ask(3, "A");
    Ask(5, "B");
    Ask(3, "A");
    EXPECT_EQ(m_stops, 2);
    EXPECT_EQ(m_requests.Finished("A", true, 3, "A"), CPreviewRequests::Outcome::Restarted);
    EXPECT_EQ(m_launched.back(), "A@3");
    EXPECT_EQ(m_requests.Finished("A", true, 3, "A"), CPreviewRequests::Outcome::Delivered);
    EXPECT_EQ(m_stops, 2);
}

TEST_F(PreviewRequestsTest, NoAdStartsNothingAndAnEmptyLoaderNeverRestarts)
{
    // No ad (an internet ad, nothing selected): the launcher starts nothing and nothing runs.
    Ask(-1, "");
    EXPECT_FALSE(PreviewLoaderRunning());
    Ask(2, "A");
    EXPECT_EQ(m_requests.Finished("A", false, 4, "D"), CPreviewRequests::Outcome::Dropped);
    EXPECT_FALSE(PreviewLoaderRunning());
    EXPECT_EQ(m_launched, (std::vector<wxString>{"@-1", "A@2"}));
    // Nothing selected any more when it ends: no new loader runs.
    Ask(2, "A");
    EXPECT_EQ(m_requests.Finished("A", true, -1, ""), CPreviewRequests::Outcome::Restarted);
    EXPECT_FALSE(PreviewLoaderRunning());
}
