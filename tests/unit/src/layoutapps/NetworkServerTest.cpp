// The plug-ins' socket server, started on the loopback interface with a short
// frame timeout: what it queues, hands on or drops for each kind of frame,
// and that no broken, silent or hostile connection crashes it or stays; peers
// beyond its bound wait their turn, and without descriptors it rests.
#include "src/layoutapps/CallbackHandlers.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/NetworkServer.h"
#include "platform/PluginConnector.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/ServerChild.h"

#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

NetworkServer::Limits WithFrameTimeout(std::chrono::milliseconds timeout)
{
    NetworkServer::Limits limits;
    limits.frameTimeout = timeout;
    return limits;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 3s)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::string Xml(const ARequest& request)
{
    return request.ToXml();
}
}  // namespace

class NetworkServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CallbackMailbox().Drain();
        CCallbackHandlers handlers;
        handlers.changeStatus = [this](const CChangeStatusRequest& r) { m_handled.push_back(r.m_order); };
        handlers.applicationQuit = [this](const CQxpIndnQuitRequest& r) {
            m_handled.push_back("quit " + std::to_string(r.m_qxpIndn));
        };
        InstallCallbackHandlers(handlers);
        m_server.SetLimits(WithFrameTimeout(300ms));
        ASSERT_TRUE(m_server.Start());
        ASSERT_NE(0, m_server.Port());
    }
    void TearDown() override
    {
        CallbackMailbox().Drain();
        InstallCallbackHandlers(CCallbackHandlers::Defaults());
    }
    /// Sends `bytes` on a connection of its own; true when the server closed it.
    bool SendAndSeeClosed(const std::string& bytes)
    {
        CPluginCaller caller;
        return caller.ConnectLoopback(m_server.Port()) && (caller.SendRaw(bytes) || true) &&
               caller.ClosedByServer(3s);
    }

    NetworkServer m_server{"127.0.0.1", 0};
    std::vector<std::string> m_handled;
};

TEST_F(NetworkServerTest, EachFrameIsQueuedHandedOnOrDropped)
{
    CCreateOutputRequest output;
    output.m_outputFileName = "A1000_Final.pdf";
    CChangeStatusRequest status(CHANGESTATUS_REQUEST);
    status.m_order = "A1000";
    CQxpIndnQuitRequest quit;
    CChangeStatusRequest comment(ADDCOMMENT_REQUEST);
    struct Case
    {
        const char* what;
        std::string bytes;
        size_t queued;
        std::vector<std::string> handled;
    } cases[] = {
        {"output request queued", PluginFrame::EncodeCall(CREATEOUTPUT_REQUEST, Xml(output)), 1, {}},
        {"status change handed on", PluginFrame::EncodeCall(CHANGESTATUS_REQUEST, Xml(status)), 0, {"A1000"}},
        {"quit of QuarkXPress handed on", PluginFrame::EncodeCall(QXPINDNQUIT_REQUEST, Xml(quit)), 0, {"quit 0"}},
        {"no handler wired: dropped", PluginFrame::EncodeCall(ADDCOMMENT_REQUEST, Xml(comment)), 0, {}},
        {"kind 7 closed unread", PluginFrame::EncodeCall(UPDATECOMMENT_REQUEST, Xml(status)), 0, {}},
        {"unknown kind", PluginFrame::EncodeCall(-3, Xml(status)), 0, {}},
        {"bad XML", PluginFrame::EncodeCall(CREATEOUTPUT_REQUEST, "<CreateOutputRequest><Output"), 0, {}},
        {"another root", PluginFrame::EncodeCall(CHANGESTATUS_REQUEST, Xml(output)), 0, {}},
        {"zero length", PluginFrame::EncodeCall(CHANGESTATUS_REQUEST, ""), 0, {}},
        {"negative length", CPluginCaller::Frame(CHANGESTATUS_REQUEST, -8, Xml(status)), 0, {}},
        {"huge length", CPluginCaller::Frame(RESIZEAD_REQUEST, 0x7FFFFFFF), 0, {}},
        {"short body", CPluginCaller::Frame(CHANGESTATUS_REQUEST, 5000, Xml(status)), 0, {}},
        {"half a header", std::string("\x02\x00", 2), 0, {}},
        {"silence", std::string(), 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PluginRequestQueue.Clear();
        m_handled.clear();
        // The server never answers and always closes: even a slow peer is
        // cut off after the frame timeout.
        EXPECT_TRUE(SendAndSeeClosed(c.bytes));
        EXPECT_TRUE(WaitUntil([&] { return m_server.ActiveConnections() == 0; }));
        EXPECT_EQ(c.queued, PluginRequestQueue.TakeAll().size());
        CallbackMailbox().Drain();
        EXPECT_EQ(c.handled, m_handled);
    }
}

TEST_F(NetworkServerTest, ABodyIsReadAsExactlyItsLengthAndStartingTwiceChangesNothing)
{
    CCreateOutputRequest output;
    output.m_toBeAddedToDatabase = true;
    output.m_outputFileName = "x.pdf";
    const std::string xml = Xml(output);
    // The next bytes belong to nobody: the server reads no further than the length.
    EXPECT_TRUE(SendAndSeeClosed(PluginFrame::EncodeCall(CREATEOUTPUT_REQUEST, xml) + "<trailing/>"));
    EXPECT_TRUE(WaitUntil([&] { return !PluginRequestQueue.IsEmpty(); }));
    auto queued = PluginRequestQueue.TakeAll();
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ("x.pdf", static_cast<CCreateOutputRequest&>(*queued[0]).m_outputFileName);

    const uint16_t port = m_server.Port();
    EXPECT_TRUE(m_server.Start());
    EXPECT_EQ(port, m_server.Port());
}

TEST(NetworkServerStart, OnlyALoopbackAddressThatIsFreeIsListenedOn)
{
    for (const char* address : {"0.0.0.0", "192.168.1.7", "localhost", "", "127.0.0.300"})
    {
        NetworkServer server(address, 0);
        EXPECT_FALSE(server.Start()) << address;
        EXPECT_EQ(0, server.Port());
    }
    NetworkServer first("127.0.0.1", 0);
    ASSERT_TRUE(first.Start());
    NetworkServer taken("127.0.0.1", first.Port());
    EXPECT_FALSE(taken.Start());
    NetworkServer neverStarted;
    EXPECT_FALSE(neverStarted.IsStarted());
}

TEST(NetworkServerStop, AServerGoesAtOnceWhileAPeerHoldsAConnectionHalfWay)
{
    auto server = std::make_unique<NetworkServer>("127.0.0.1", 0);
    server->SetLimits(WithFrameTimeout(60s));
    ASSERT_TRUE(server->Start());
    CPluginCaller caller;
    ASSERT_TRUE(caller.ConnectLoopback(server->Port()));
    ASSERT_TRUE(caller.SendRaw(CPluginCaller::Frame(CREATEOUTPUT_REQUEST, 100, "<Create")));
    ASSERT_TRUE(WaitUntil([&] { return server->ActiveConnections() == 1; }));
    const auto before = std::chrono::steady_clock::now();
    server.reset();
    // Half the frame's time-out: ample on a loaded machine, and far from it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    EXPECT_TRUE(caller.ClosedByServer(1s));
    EXPECT_TRUE(PluginRequestQueue.IsEmpty());
}

TEST_F(NetworkServerTest, BeyondItsBoundANewcomerWaitsUntilAConnectionEnds)
{
    NetworkServer::Limits limits = WithFrameTimeout(60s);
    limits.maxConnections = 2;
    auto server = std::make_unique<NetworkServer>("127.0.0.1", 0);
    server->SetLimits(limits);
    ASSERT_TRUE(server->Start());
    CChangeStatusRequest status(CHANGESTATUS_REQUEST);
    status.m_order = "A1000";
    const std::string frame = PluginFrame::EncodeCall(CHANGESTATUS_REQUEST, Xml(status));

    // Two peers hold their connections half-way; a third sends its whole frame.
    CPluginCaller first, second, third;
    for (CPluginCaller* slow : {&first, &second})
        ASSERT_TRUE(slow->ConnectLoopback(server->Port()) && slow->SendRaw(frame.substr(0, 10)));
    ASSERT_TRUE(WaitUntil([&] { return server->ActiveConnections() == 2; }));
    ASSERT_TRUE(third.ConnectLoopback(server->Port()) && third.SendRaw(frame));
    EXPECT_FALSE(third.ClosedByServer(300ms)) << "taken beyond the bound, or closed unread";
    EXPECT_EQ(2u, server->ActiveConnections());

    // One ends: the newcomer is read in its turn.
    first.Close();
    EXPECT_TRUE(third.ClosedByServer(3s));
    EXPECT_TRUE(WaitUntil([&] {
        CallbackMailbox().Drain();
        return !m_handled.empty();
    }));
    EXPECT_EQ(std::vector<std::string>{"A1000"}, m_handled);

    // Full again, with one waiting: the server still goes at once.
    CPluginCaller fourth, fifth;
    ASSERT_TRUE(fourth.ConnectLoopback(server->Port()) && fourth.SendRaw(frame.substr(0, 10)));
    ASSERT_TRUE(WaitUntil([&] { return server->ActiveConnections() == 2; }));
    ASSERT_TRUE(fifth.ConnectLoopback(server->Port()) && fifth.SendRaw(frame));
    const auto before = std::chrono::steady_clock::now();
    server.reset();
    // Half the frame's time-out: ample on a loaded machine, and far from it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    EXPECT_TRUE(second.ClosedByServer(1s));
    EXPECT_TRUE(fourth.ClosedByServer(1s));
}

TEST(NetworkServerLimits, OutOfDescriptorsTheServerRestsInsteadOfSpinningAndReadsTheWaitingPeerLater)
{
    // The server alone in a process that may open two more descriptors (and
    // forked while this one runs no other thread: no server is started here).
    std::unique_ptr<NetworkServer> server;
    ServerChild child(
        [&server]() -> int32_t {
            NetworkServer::Limits limits = WithFrameTimeout(60s);
            limits.acceptPause = 100ms;
            server = std::make_unique<NetworkServer>("127.0.0.1", 0);
            server->SetLimits(limits);
            return server->Start() && LeaveDescriptors(2) ? server->Port() : 0;
        },
        [] {
            for (;;)
                ::pause();
        });
    const int32_t port = child.Started();
    ASSERT_NE(0, port);

    // Two peers hold both descriptors half-way; the third waits in the
    // listener's queue, which stays readable.
    CChangeStatusRequest status(CHANGESTATUS_REQUEST);
    status.m_order = "A1000";
    const std::string frame = PluginFrame::EncodeCall(CHANGESTATUS_REQUEST, Xml(status));
    CPluginCaller first, second, waiting;
    for (CPluginCaller* slow : {&first, &second})
        ASSERT_TRUE(slow->ConnectLoopback(port) && slow->SendRaw(frame.substr(0, 10)));
    ASSERT_TRUE(waiting.ConnectLoopback(port) && waiting.SendRaw(frame));
    // The first two are taken (and their threads started) meanwhile.
    EXPECT_FALSE(waiting.ClosedByServer(300ms));
    const std::chrono::milliseconds before = child.CpuTime();
    EXPECT_FALSE(waiting.ClosedByServer(500ms));
    // Resting costs next to nothing; a spin, even on a busy machine, a good
    // share of a core.
    EXPECT_LT(child.CpuTime() - before, 50ms) << "the server spins";

    // A descriptor comes free: the waiting peer is read (and closed) long
    // before its frame time would run out.
    first.Close();
    EXPECT_TRUE(waiting.ClosedByServer(5s));
}
