#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Db/WriteResult.h"

namespace
{
class TypedRequestsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        LoggedInUserId = 42;
        ReplaceWorkStationHost("ws-01");
    }
    void TearDown() override
    {
        ReplaceWorkStationHost("");
        DbTestFixture::TearDown();
    }
};
}

TEST_F(TypedRequestsTest, RestartSendsItsRecordAndAnyAnswerIsARestart)
{
    m_service->restartRet = 77;
    const WriteResult landed =
        RunWrite(HandleRestartAdCall("1234", 5, wxString(L"r\u00E9start"), 6, 1), Settle::None());
    ASSERT_TRUE(landed.IsLanded());
    EXPECT_EQ(landed.FirstNumber(), 77);
    const CRestartAdCall& sent = m_service->lastRestart;
    EXPECT_EQ(sent.AdInfoId, "1234");
    EXPECT_EQ(sent.Comments, "r_start");
    EXPECT_EQ(sent.WorkStation, "ws-01");
    EXPECT_EQ(sent.userId, "42");
    EXPECT_EQ(sent.ActionId * 100 + sent.NewStatusId * 10 + sent.IsPreprint, 651);
    EXPECT_TRUE(Boxes().empty());

    struct Case
    {
        int status;
        int ret;
        int isError;
        const char* description;
        const char* outcome;  // what became of it, and the service's words
    };
    const Case cases[] = {
        // -1: restarted without a status change (the group names no
        // restart status); 0 and other values are restarts as well.
        {0, -1, 0, "", "landed: -1"},
        {0, 0, 0, "", "landed: 0"},
        {0, -3, 0, "", "landed: -3"},
        {0, 90, 1, "Status not allowed", "refused: Status not allowed"},
        {28, 90, 0, "", "not known: "},
    };
    for (const Case& c : cases)
    {
        m_prompt->Clear();
        m_service->restartStatus = c.status;
        m_service->restartRet = c.ret;
        m_service->restartReport.isError = c.isError;
        m_service->restartReport.errorDescription = c.description;
        const WriteResult r = RunWrite(HandleRestartAdCall("1", 2, "", 3, 0), Settle::None());
        EXPECT_EQ(r.IsLanded()    ? "landed: " + std::to_string(r.FirstNumber())
                  : r.IsRefused() ? "refused: " + r.serviceWords
                  : r.IsUnknown() ? "not known: " + r.serviceWords
                                  : std::string("other"),
                  c.outcome);
        // Quiet: the road tells it once, in its words or the service's.
        EXPECT_TRUE(Boxes().empty());
    }
}

// Quiet: the refusal carries the service's words for the caller to tell,
// and a lost answer is settled as the caller says, never by a second revert.
TEST_F(TypedRequestsTest, RevertSetsBothIdsOnlyOnSuccess)
{
    int reads = 0;
    EndState found = EndState::NotThere;
    const Settle settle = Settle::ReadEndState([&] {
        ++reads;
        return found;
    });
    m_service->revertResult.historyId = 8;
    m_service->revertResult.statusId = 3;
    int32_t history = -1, status = -1;
    EXPECT_TRUE(RevertStatus(history, status, 55, "ws-01", 42, true, settle).IsLanded());
    EXPECT_EQ(history * 10 + status, 83);
    EXPECT_EQ(m_service->lastRevert.adInfoId, 55);
    EXPECT_EQ(m_service->lastRevert.preprintFlag, 1);
    EXPECT_EQ(m_service->lastRevert.userId, "42");
    EXPECT_EQ(m_service->lastRevert.workStation, "ws-01");

    m_service->revertResult.historyId = 0;  // the first history row is a valid one
    history = status = -1;
    EXPECT_TRUE(RevertStatus(history, status, 55, "ws-01", 42, true, settle).IsLanded());
    EXPECT_EQ(history * 10 + status, 3);

    m_service->revertResult.historyId = -1;
    m_service->revertResult.errorDescription = "Nothing to revert";
    history = status = -1;
    const WriteResult refused = RevertStatus(history, status, 55, "ws-01", 42, false, settle);
    EXPECT_TRUE(refused.IsRefused());
    EXPECT_EQ(refused.serviceWords, "Nothing to revert");
    EXPECT_EQ(history + status, -2);
    EXPECT_EQ(m_service->lastRevert.preprintFlag, 0);
    EXPECT_EQ(reads, 0);
    m_service->revertStatus = 28;
    EXPECT_TRUE(RevertStatus(history, status, 55, "ws-01", 42, false, settle).IsUnknown());
    found = EndState::There;
    EXPECT_TRUE(RevertStatus(history, status, 55, "ws-01", 42, false, settle).IsLanded());
    EXPECT_EQ(history + status, -2);
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(Boxes().empty());
}

// The request itself is quiet: its roads tell (ComponentPreflightTest).
TEST_F(TypedRequestsTest, PreflightPassesItsHistoryIdOrErrorCodeOnQuietly)
{
    struct Case
    {
        int status;
        int updated;
        int errorCode;
        Landed landed;
        int32_t historyId;  // 99: untouched
        int32_t code;
    };
    const Case cases[] = {
        {0, 1, 0, Landed::Yes, 31, 0},
        {0, 0, 5, Landed::No, 99, 5},
        {0, 0, -2, Landed::No, 99, -2},
        {28, 1, 0, Landed::Unknown, 99, 0},
    };
    for (const Case& c : cases)
    {
        m_prompt->Clear();
        m_service->preflightStatus = c.status;
        m_service->preflightResult = {c.updated, c.errorCode, 31, ""};
        int32_t historyId = 99;
        const WriteResult result = DoComponentPreflight(historyId, " 12", 161, 7, "Override Preflight Result");
        EXPECT_EQ(result.landed, c.landed);
        EXPECT_EQ(historyId, c.historyId);
        EXPECT_EQ(PreflightErrorCode(result), c.code);
        EXPECT_TRUE(Boxes().empty());
    }
    EXPECT_EQ(m_service->lastPreflight.componentId, 12);
    EXPECT_EQ(m_service->lastPreflight.applicationId, 161);
    EXPECT_EQ(m_service->lastPreflight.preflightStatus, 7);
    EXPECT_EQ(m_service->lastPreflight.userId, "42");
    EXPECT_EQ(m_service->lastPreflight.actionName, "Override Preflight Result");
    // An id that is no whole number is no component: nothing is sent for it,
    // not component 12 or 0.
    for (const char* id : {"12ab", "x", "1e3"})
    {
        m_service->lastPreflight.componentId = -1;
        int32_t ignored = 0;
        EXPECT_TRUE(DoComponentPreflight(ignored, id, 161, 1, "a").IsNotSent()) << id;
        EXPECT_EQ(m_service->lastPreflight.componentId, -1) << id;
        EXPECT_TRUE(Boxes().empty());
    }
}
