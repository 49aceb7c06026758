#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"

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

TEST_F(TypedRequestsTest, RestartSendsItsRecordAndNeedsAPositiveIdWithoutError)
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
        {0, 0, 0, "", "refused: "},
        {0, -3, 0, "Ad is in use", "refused: Ad is in use"},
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
        EXPECT_EQ((r.IsRefused() ? "refused: " : r.IsUnknown() ? "not known: " : "other: ") + r.serviceWords,
                  c.outcome);
        // Quiet: the road tells it once, in its words or the service's.
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(TypedRequestsTest, RevertSetsBothIdsOnlyOnSuccess)
{
    m_service->revertResult.historyId = 8;
    m_service->revertResult.statusId = 3;
    int32_t history = -1, status = -1;
    EXPECT_TRUE(RevertStatus(history, status, 55, "ws-01", 42, true));
    EXPECT_EQ(history * 10 + status, 83);
    EXPECT_EQ(m_service->lastRevert.adInfoId, 55);
    EXPECT_EQ(m_service->lastRevert.preprintFlag, 1);
    EXPECT_EQ(m_service->lastRevert.userId, "42");
    EXPECT_EQ(m_service->lastRevert.workStation, "ws-01");

    m_service->revertResult.historyId = 0;  // the first history row is a valid one
    history = status = -1;
    EXPECT_TRUE(RevertStatus(history, status, 55, "ws-01", 42, true));
    EXPECT_EQ(history * 10 + status, 3);

    m_service->revertResult.historyId = -1;
    m_service->revertResult.errorDescription = "Nothing to revert";
    history = status = -1;
    EXPECT_FALSE(RevertStatus(history, status, 55, "ws-01", 42, false));
    EXPECT_EQ(history + status, -2);
    EXPECT_EQ(m_service->lastRevert.preprintFlag, 0);
    m_service->revertStatus = 28;
    EXPECT_FALSE(RevertStatus(history, status, 55, "ws-01", 42, false));
    EXPECT_EQ(Boxes(), (std::vector<wxString>{"Nothing to revert", kWebserviceProblem}));
}

TEST_F(TypedRequestsTest, PreflightPassesCodesOnAndExplainsAMissingScenario)
{
    struct Case
    {
        int status;
        int updated;
        int errorCode;
        bool result;
        int32_t code;
        const char* shown;  // null: nothing
    };
    const Case cases[] = {
        {0, 1, 0, true, 31, nullptr},
        {0, 0, 5, false, 5, nullptr},
        {0, 0, -2, false, -2, "No scenario is set for the component : 12ab"},
        {28, 1, 0, false, 0, "Problem with Webservice, Please contact your network administrator"},
    };
    for (const Case& c : cases)
    {
        m_prompt->Clear();
        m_service->preflightStatus = c.status;
        m_service->preflightResult = {c.updated, c.errorCode, 31, ""};
        int32_t code = 99;
        EXPECT_EQ(DoComponentPreflight(code, "12ab", 161, 7, "Override Preflight Result"), c.result);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(Boxes(), c.shown ? std::vector<wxString>{c.shown} : std::vector<wxString>{});
    }
    EXPECT_EQ(m_service->lastPreflight.componentId, 12);
    EXPECT_EQ(m_service->lastPreflight.applicationId, 161);
    EXPECT_EQ(m_service->lastPreflight.preflightStatus, 7);
    EXPECT_EQ(m_service->lastPreflight.userId, "42");
    EXPECT_EQ(m_service->lastPreflight.actionName, "Override Preflight Result");
    int32_t ignored = 0;
    DoComponentPreflight(ignored, "x", 161, 1, "a");
    EXPECT_EQ(m_service->lastPreflight.componentId, 0);
}
