// "Mark As Read" of an ad's or preprint's newest comment.
#include "src/dialogmodels/CommentMarks.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeWsBackend.h"

namespace
{
struct MarkerLists : FakeAdLists
{
    std::vector<int> cleared;
    void ClearCommentMarker(int row) override { cleared.push_back(row); }
};

class CommentMarksTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_lists->printRows = {{{{1, "A1"}, {30, "100"}}, false}, {{{1, "P1"}, {30, "300"}}, true}};
        m_previous = IAdListAccess::Replace(m_lists);
    }
    void TearDown() override
    {
        IAdListAccess::Replace(m_previous);
        DbTestFixture::TearDown();
    }
    std::shared_ptr<MarkerLists> m_lists = std::make_shared<MarkerLists>();
    std::shared_ptr<IAdListAccess> m_previous;
};
}  // namespace

TEST_F(CommentMarksTest, EachKindClearsItsOwnTableAndOnlyAStoredUpdateTheIcon)
{
    const std::string ad = "UPDATE KV_ADLATESTCHANGES SET HISTORYID = NULL, COMMENTHISTORYID = 0 where ADINFOID = 100";
    const std::string preprint = "UPDATE KV_PREPRINTADLATESTCHANGES SET HISTORYID = NULL, COMMENTHISTORYID = 0 "
                                 "where PREPRINTINFOID = 300";
    m_service->AnswerWrite(ad, 0, true);
    m_service->AnswerWrite(preprint, 0, false);
    const struct
    {
        std::vector<int> selected;
        MarkAsReadOutcome outcome;
        std::vector<int> cleared;
    } cases[] = {
        {{}, MarkAsReadOutcome::NoRow, {}},
        {{0}, MarkAsReadOutcome::Written, {0}},
        {{1, 0}, MarkAsReadOutcome::Failed, {}},  // the first selected row counts
    };
    for (const auto& c : cases)
    {
        m_lists->selected = c.selected;
        m_lists->cleared.clear();
        EXPECT_EQ(MarkSelectedCommentRead(), c.outcome);
        EXPECT_EQ(m_lists->cleared, c.cleared);
    }
    EXPECT_EQ(MarkAsReadSql(true, "300"), wxString(preprint));
    EXPECT_TRUE(MarkAsReadSql(false, "100;DELETE").empty());
}
