// "Mark As Read" of an ad's or preprint's newest comment.
#include "Common/Db/ShownCopy.h"
#include "src/dialogmodels/CommentMarks.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeWsBackend.h"

namespace
{
using CommentMarksTest = DbTestFixture;
}  // namespace

TEST_F(CommentMarksTest, EachKindClearsItsOwnTableAndOnlyAStoredUpdateCounts)
{
    const std::string ad = "UPDATE KV_ADLATESTCHANGES SET HISTORYID = NULL, COMMENTHISTORYID = 0 where ADINFOID = 100";
    const std::string preprint = "UPDATE KV_PREPRINTADLATESTCHANGES SET HISTORYID = NULL, COMMENTHISTORYID = 0 "
                                 "where PREPRINTINFOID = 300";
    m_service->AnswerWrite(ad, 0, true);
    m_service->AnswerWrite(preprint, 0, false);
    const struct
    {
        AdReference ad;
        MarkAsReadOutcome outcome;
    } cases[] = {
        {AdReference(), MarkAsReadOutcome::NoRow},
        {PrintAd(0, "A1", "100", false), MarkAsReadOutcome::Written},
        {PrintAd(1, "P1", "300", true), MarkAsReadOutcome::Failed},
        {PrintAd(0, "A1", "100;DELETE", false), MarkAsReadOutcome::Failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkCommentRead(c.ad, CShownCopy()), c.outcome) << c.ad.adNumber;
    EXPECT_EQ(MarkAsReadSql(true, "300"), wxString(preprint));
    EXPECT_TRUE(MarkAsReadSql(false, "100;DELETE").empty());
}
