// Abandoning the calls in flight, as a quitting program does: against a
// service that takes the request and never answers.
#include "tests/support/StalledService.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsOperations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace
{
class AbandonedCallTest : public ::testing::Test
{
protected:
    ~AbandonedCallTest() override { ResumeWsCalls(); }
    StalledService m_service;
};

int SelectOnOtherThread(const char* url)
{
    int rc = SOAP_OK;
    std::thread caller([&] {
        std::string xml;
        rc = WsExecuteSelect(url, "SELECT 1", xml);
    });
    caller.join();
    return rc;
}
}  // namespace

TEST_F(AbandonedCallTest, CutsOffTheCallWaitingForAnAnswerAndRefusesOthersButTheQuitter)
{
    int stalledRc = SOAP_OK;
    std::thread caller([&] {
        std::string xml;
        stalledRc = WsExecuteSelect(m_service.Url(), "SELECT 1", xml);
    });
    const int stalled = m_service.TakeRequest();
    AbandonWsCalls();
    caller.join();
    close(stalled);
    EXPECT_EQ(stalledRc, kWsCallAbandoned);
    EXPECT_TRUE(WsCallsAbandoned());

    // Another thread's call fails before it connects.
    EXPECT_EQ(SelectOnOtherThread(m_service.Url()), kWsCallAbandoned);
    EXPECT_FALSE(m_service.Connected());

    // The quitting thread's own call still goes out (here the service
    // drops it).
    std::thread service([&] { close(m_service.TakeRequest()); });
    std::string xml;
    const int ownRc = WsExecuteSelect(m_service.Url(), "SELECT 1", xml);
    service.join();
    EXPECT_NE(ownRc, SOAP_OK);
    EXPECT_NE(ownRc, kWsCallAbandoned);

    ResumeWsCalls();
    EXPECT_FALSE(WsCallsAbandoned());
    std::thread resumed([&] { close(m_service.TakeRequest()); });
    const int resumedRc = SelectOnOtherThread(m_service.Url());
    resumed.join();
    EXPECT_NE(resumedRc, kWsCallAbandoned);
}

// A call cut off while it still writes its request (more than the
// connection holds; the service reads none of it) fails as abandoned: its
// writes to the shut connection do not end the program.
TEST_F(AbandonedCallTest, CutsOffTheCallStillSendingItsRequest)
{
    const std::string sql = "SELECT '" + std::string(32 << 20, 'x') + "'";
    int sendingRc = SOAP_OK;
    std::thread caller([&] {
        std::string xml;
        sendingRc = WsExecuteSelect(m_service.Url(), sql, xml);
    });
    const int connection = m_service.TakeConnection();
    AbandonWsCalls();
    caller.join();
    close(connection);
    EXPECT_EQ(sendingRc, kWsCallAbandoned);
}
