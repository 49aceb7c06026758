// The callback server the plug-ins report to: its class factory and objects,
// what each method answers and hands to the UI thread, and the whole road
// through the host's socket with well-formed, broken and oversized frames.
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "platform/PathMap.h"
#include "platform/PluginConnector.h"
#include "src/layoutapps/CComThread.h"
#include "src/layoutapps/CKVComServer.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/layoutapps/CallbackHandlers.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/ServerChild.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What reached the handlers, and on which thread.
struct HandledLog
{
    std::vector<int32_t> kinds;
    std::vector<std::thread::id> threads;
    std::vector<std::string> orders;
    std::unique_ptr<CImportRequest> import;
    std::unique_ptr<CMailRequest> mail;
};

CCallbackHandlers Recording(HandledLog& log)
{
    auto note = [&log](const ARequest& r, const std::string& order) {
        log.kinds.push_back(r.GetType());
        log.threads.push_back(std::this_thread::get_id());
        log.orders.push_back(order);
    };
    CCallbackHandlers h;
    h.changeStatus = [note](const CChangeStatusRequest& r) { note(r, r.m_order); };
    h.addComment = [note](const CChangeStatusRequest& r) { note(r, r.m_order); };
    h.applicationQuit = [note](const CQxpIndnQuitRequest& r) { note(r, std::to_string(r.m_qxpIndn)); };
    h.documentQuit = [note](const CQxpIndnDocQuitRequest& r) { note(r, r.m_order); };
    h.importComponent = [note, &log](std::unique_ptr<CImportRequest> r) {
        note(*r, r->m_order);
        log.import = std::move(r);
    };
    h.eproofMail = [note, &log](std::unique_ptr<CMailRequest> r) {
        note(*r, r->m_adNumber);
        log.mail = std::move(r);
    };
    return h;
}

std::string StatusXml(int32_t kind, const char* order)
{
    CChangeStatusRequest r(kind);
    r.m_order = order;
    r.m_action = "Closing an Ad";
    return r.ToXml();
}

std::string GoodXml(int32_t kind)
{
    switch (kind)
    {
    case CHANGESTATUS_REQUEST:
    case ADDCOMMENT_REQUEST:
        return StatusXml(kind, "A1000");
    case QXPINDNQUIT_REQUEST:
    {
        CQxpIndnQuitRequest r;
        r.m_qxpIndn = 1;
        return r.ToXml();
    }
    case QXPINDNDOCQUIT_REQUEST:
    {
        CQxpIndnDocQuitRequest r;
        r.m_order = "A1000";
        return r.ToXml();
    }
    case IMPORTCOMPONENT_REQUEST:
    {
        CImportRequest r;
        r.m_order = "A1000";
        r.m_compFilePath = {"/tmp/logo.eps"};
        return r.ToXml();
    }
    case EPROOFMAIL_REQUEST:
    {
        CMailRequest r;
        r.m_adNumber = "A1000";
        return r.ToXml();
    }
    default:
        return "<Ping/>";
    }
}

/// Whether the server still answers this caller.
bool Pings(CPluginCaller& caller)
{
    int32_t status = -1, result = -1;
    return caller.Call(kPingCall, "", status, result) && status == S_OK && result == 1;
}

const int32_t kMethodKinds[] = {kPingCall, ADDCOMMENT_REQUEST, CHANGESTATUS_REQUEST, QXPINDNQUIT_REQUEST,
                                QXPINDNDOCQUIT_REQUEST, IMPORTCOMPONENT_REQUEST, EPROOFMAIL_REQUEST};
}  // namespace

class CallbackServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CallbackMailbox().Drain();
        InstallCallbackHandlers(Recording(m_handled));
        CPluginEndpoints::SetFolder(m_folder.Path());
    }
    void TearDown() override
    {
        CallbackMailbox().Drain();
        InstallCallbackHandlers(CCallbackHandlers::Defaults());
        CPluginEndpoints::SetFolder(wxString());
    }

    HandledLog m_handled;
    TempDir m_folder;
};

TEST_F(CallbackServerTest, FactoryFollowsTheInterfaceRules)
{
    const long before = g_comServerCount;
    auto* factory = new ClassFactory;
    factory->AddRef();

    // Interfaces: itself for IUnknown and IClassFactory, nothing else.
    void* asked = reinterpret_cast<void*>(1);
    EXPECT_EQ(S_OK, factory->QueryInterface(IID_IClassFactory, &asked));
    EXPECT_EQ(static_cast<void*>(static_cast<IClassFactory*>(factory)), asked);
    EXPECT_EQ(1u, factory->Release());
    EXPECT_EQ(E_NOINTERFACE, factory->QueryInterface(IID_IKVComServer, &asked));
    EXPECT_EQ(nullptr, asked);

    // No aggregation, and a refused interface leaves no object behind.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(factory, IID_IKVComServer, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &object));
    EXPECT_EQ(before, g_comServerCount);

    // Each creation gives a fresh object, which lives as long as it is referenced.
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IKVComServer, &first));
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, &second));
    EXPECT_NE(first, second);
    EXPECT_EQ(before + 2, g_comServerCount);
    EXPECT_EQ(0u, static_cast<IKVComServer*>(first)->Release());
    EXPECT_EQ(0u, static_cast<IUnknown*>(second)->Release());
    EXPECT_EQ(before, g_comServerCount);

    EXPECT_EQ(S_OK, factory->LockServer(1));
    EXPECT_EQ(before + 1, g_comServerCount);
    EXPECT_EQ(S_OK, factory->LockServer(0));
    EXPECT_EQ(before, g_comServerCount);
    EXPECT_EQ(0u, factory->Release());
}

TEST_F(CallbackServerTest, MethodsAnswerFromTheMessageAndHandItToTheUiThreadLater)
{
    const std::string foreignRoot = "<ResizeAdRequest><Order>A1</Order></ResizeAdRequest>";
    struct Case
    {
        int32_t kind;
        std::string xml;
        int32_t result;
        bool handedOn;
    } cases[] = {
        {kPingCall, "", 1, false},
        {kPingCall, "not xml", 1, false},
        {ADDCOMMENT_REQUEST, GoodXml(ADDCOMMENT_REQUEST), 1, true},
        {CHANGESTATUS_REQUEST, GoodXml(CHANGESTATUS_REQUEST), 1, true},
        {CHANGESTATUS_REQUEST, foreignRoot, 0, false},
        {CHANGESTATUS_REQUEST, "", 0, false},
        // A report whose Order names no ad is not taken: the plug-in hears so.
        {CHANGESTATUS_REQUEST, StatusXml(CHANGESTATUS_REQUEST, "A1'; --"), 0, false},
        {ADDCOMMENT_REQUEST, StatusXml(ADDCOMMENT_REQUEST, ""), 0, false},
        {QXPINDNQUIT_REQUEST, GoodXml(QXPINDNQUIT_REQUEST), 1, true},
        {QXPINDNDOCQUIT_REQUEST, "<QxpIndnDocQuitRequest>", 0, false},
        {QXPINDNDOCQUIT_REQUEST, GoodXml(QXPINDNDOCQUIT_REQUEST), 1, true},
        {QXPINDNDOCQUIT_REQUEST, "<QxpIndnDocQuitRequest><Order>..</Order></QxpIndnDocQuitRequest>", 0, false},
        // The plug-ins expect 1 from these two whatever they sent; half a
        // message starts no import and no mail.
        {IMPORTCOMPONENT_REQUEST, GoodXml(IMPORTCOMPONENT_REQUEST), 1, true},
        {IMPORTCOMPONENT_REQUEST, "<ImportComponentRequest><Order>A1", 1, false},
        {EPROOFMAIL_REQUEST, GoodXml(EPROOFMAIL_REQUEST), 1, true},
        {EPROOFMAIL_REQUEST, foreignRoot, 1, false},
        {7, GoodXml(CHANGESTATUS_REQUEST), 0, false},
    };
    void* object = nullptr;
    auto* factory = new ClassFactory;
    factory->AddRef();
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IKVComServer, &object));
    auto* server = static_cast<IKVComServer*>(object);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.xml);
        int32_t result = -1;
        const HRESULT hr = DispatchComCall(*server, c.kind, c.xml, result);
        EXPECT_EQ(c.kind == 7 ? E_NOTIMPL : S_OK, hr);
        EXPECT_EQ(c.result, result);
        EXPECT_TRUE(m_handled.kinds.empty()) << "a handler ran before the UI thread took it";
        CallbackMailbox().Drain();
        EXPECT_EQ(c.handedOn ? std::vector<int32_t>{c.kind} : std::vector<int32_t>{}, m_handled.kinds);
        m_handled.kinds.clear();
    }
    int32_t result = 0;
    EXPECT_EQ(E_POINTER, server->ChangeStatus(GoodXml(CHANGESTATUS_REQUEST).c_str(), nullptr));
    EXPECT_EQ(S_OK, server->ChangeStatus(nullptr, &result));
    EXPECT_EQ(0, result);
    // Ownership of the two posted messages passed to their handlers.
    ASSERT_TRUE(m_handled.import && m_handled.mail);
    EXPECT_EQ(std::vector<std::string>{"/tmp/logo.eps"}, m_handled.import->GetFileList());
    server->Release();
    factory->Release();
}

TEST_F(CallbackServerTest, UnwiredSlotsDropTheirMessagesAndTheQuitsAreWired)
{
    InstallCallbackHandlers(CCallbackHandlers::Defaults());
    QuarkOpenDocs.Add({"A1", ""});
    InDesignOpenDocs.Add({"A2", ""});
    for (int32_t kind : {ADDCOMMENT_REQUEST, CHANGESTATUS_REQUEST, IMPORTCOMPONENT_REQUEST, EPROOFMAIL_REQUEST})
    {
        auto message = MakeRequest(kind);
        ASSERT_TRUE(message->FromXml(GoodXml(kind)));
        PostToCallbackHandler(std::move(message));
    }
    auto quit = std::make_unique<CQxpIndnQuitRequest>();
    quit->m_qxpIndn = 1;
    PostToCallbackHandler(std::move(quit));
    CallbackMailbox().Drain();
    EXPECT_TRUE(InDesignOpenDocs.IsEmpty());
    EXPECT_FALSE(QuarkOpenDocs.IsEmpty());
}

// A close whose session's end got no answer tells it with its own box:
// the outage goes on, and the reports after it that meet it add none, be
// it the failure box or another report's not-known box (a session's end,
// a status written): the log keeps their messages.
TEST_F(CallbackServerTest, AnOutageToldByASessionEndNotKnownIsOneBox)
{
    enum Told
    {
        Failure,
        SessionNotKnown,
        WriteNotKnown
    };
    const std::vector<std::vector<Told>> cases = {
        {SessionNotKnown, Failure, Failure},
        {Failure, SessionNotKnown, WriteNotKnown},
        {SessionNotKnown, SessionNotKnown, WriteNotKnown},
    };
    for (const std::vector<Told>& reports : cases)
    {
        SCOPED_TRACE(testing::Message() << reports[0] << reports[1] << reports[2]);
        ScopedTestPrompt prompt;
        size_t closes = 0;
        CCallbackHandlers handlers;
        handlers.documentQuit = [&](const CQxpIndnDocQuitRequest&) {
            if (closes < reports.size())
                switch (reports[closes])
                {
                case Failure:
                    ShowWebserviceError();
                    break;
                case SessionNotKnown:
                    ShowSessionEndNotKnown("A1000", "2026-01-01 12:00:00");
                    break;
                case WriteNotKnown:
                    ShowWriteNotKnown("the status of ad A1000 was changed");
                    break;
                }
            ++closes;  // the fourth gets through: the outage is over
        };
        InstallCallbackHandlers(handlers);
        for (int k = 0; k < 4; ++k)
        {
            auto message = MakeRequest(QXPINDNDOCQUIT_REQUEST);
            ASSERT_TRUE(message->FromXml(GoodXml(QXPINDNDOCQUIT_REQUEST)));
            ASSERT_TRUE(PostToCallbackHandler(std::move(message)));
        }
        CallbackMailbox().Drain();
        ASSERT_EQ(closes, 4u);
        ASSERT_EQ(prompt->Shown().size(), 1u) << prompt->Shown().back().message;
        EXPECT_EQ(prompt->Shown()[0].message.StartsWith("The service did not answer"), reports[0] != Failure)
            << prompt->Shown()[0].message;
    }
}

TEST_F(CallbackServerTest, AnOutageGivesOneFailureBoxHoweverManyReportsMeetIt)
{
    // With the service gone every call of a report's handler fails (a closed
    // document: unlock, end the session, read the status). The reports met
    // one outage: one box, and each report taken and not applied goes to the
    // main log with its message. A report that gets through ends the outage:
    // the next failure is a new one.
    TempDir logs;
    CPathMap::SetTable({{"C:\\logs", logs.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\logs");
    const wxString logFile = LocalPathOf(CLogWriter::Get()->GetPath());
    ScopedTestPrompt prompt;
    bool serviceGone = true;
    CCallbackHandlers handlers;
    handlers.documentQuit = [&](const CQxpIndnDocQuitRequest&) {
        if (serviceGone)
        {
            ShowWebserviceError();
            ShowWebserviceError();
        }
    };
    handlers.changeStatus = handlers.addComment = [&](const CChangeStatusRequest& r) {
        if (r.m_order == "A3200")  // the service answers: it refuses the write
            ShowDatabaseFailure("Unable to Update Comments in Database");
        else if (serviceGone)
            ShowWebserviceError();
    };
    InstallCallbackHandlers(handlers);
    const auto post = [](int32_t kind, const char* order) {
        auto message = std::make_unique<CChangeStatusRequest>(kind);
        message->m_order = order;
        return PostToCallbackHandler(std::move(message));
    };
    for (int k = 0; k < 20; ++k)
    {
        const int32_t kind = k % 2 ? QXPINDNDOCQUIT_REQUEST : CHANGESTATUS_REQUEST;
        if (kind == CHANGESTATUS_REQUEST)
            ASSERT_TRUE(post(kind, ("A30" + std::to_string(10 + k)).c_str()));
        else
        {
            auto message = MakeRequest(kind);
            ASSERT_TRUE(message->FromXml(GoodXml(kind)));
            ASSERT_TRUE(PostToCallbackHandler(std::move(message)));
        }
    }
    CallbackMailbox().Drain();
    EXPECT_EQ(prompt->Shown().size(), 1u);
    // A refusal during the outage is no part of it: it is told.
    EXPECT_TRUE(post(CHANGESTATUS_REQUEST, "A3200"));
    CallbackMailbox().Drain();
    ASSERT_EQ(prompt->Shown().size(), 2u);
    EXPECT_EQ(prompt->Shown().back().message, "Unable to Update Comments in Database");

    serviceGone = false;
    EXPECT_TRUE(post(CHANGESTATUS_REQUEST, "A3100"));
    CallbackMailbox().Drain();
    serviceGone = true;
    EXPECT_TRUE(post(CHANGESTATUS_REQUEST, "A3101"));
    CallbackMailbox().Drain();
    EXPECT_EQ(prompt->Shown().size(), 3u);

    const std::string log = ReadFileBytes(logFile);
    CLogWriter::Reset();
    CPathMap::SetTable({});
    for (const char* taken : {"A3010", "A3028", "A3101"})
    {
        const size_t at = log.find(taken);
        ASSERT_NE(at, std::string::npos) << taken << "\n" << log;
        EXPECT_NE(log.rfind("Plug-in report taken and not applied, the service failed: CHANGESTATUS_REQUEST", at),
                  std::string::npos);
    }
    EXPECT_EQ(log.find("A3100"), std::string::npos) << "applied: nothing to log";
}

namespace
{
class NoTypeLibraryThread : public CComThread
{
public:
    using CComThread::CComThread;

protected:
    bool RegisterTypeLibrary() override { return false; }
};

CComClassHost::Limits QuickFrames()
{
    CComClassHost::Limits limits;
    limits.frameTimeout = std::chrono::milliseconds(300);
    return limits;
}

template <class Thread = CComThread>
struct RunningServer
{
    explicit RunningServer(const CComClassHost::Limits& limits = QuickFrames())
    {
        thread = std::make_unique<Thread>(mutex, condition);
        thread->SetLimits(limits);
        started = thread->Start() == wxTHREAD_NO_ERROR;
    }
    ~RunningServer() { thread->StopAndJoin(); }
    /// Connects once the class is registered; false when it never is.
    bool Connect(CPluginCaller& caller)
    {
        for (int k = 0; k < 400; ++k)
        {
            if (thread->IsServing() && caller.Connect())
                return true;
            if (!thread->IsAlive() && !thread->IsServing())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    wxMutex mutex;
    wxCondition condition{mutex};
    std::unique_ptr<Thread> thread;
    bool started = false;
};
}  // namespace

TEST_F(CallbackServerTest, PeerCallsEveryMethodOverTheSocketAndHandlersRunOnTheUiThread)
{
    RunningServer<> server;
    ASSERT_TRUE(server.started);
    CPluginCaller caller;
    ASSERT_TRUE(server.Connect(caller));
    EXPECT_NE(0u, server.thread->GetRegistrationCookie());
    EXPECT_NE(nullptr, server.thread->GetClassFactory());

    for (int32_t kind : kMethodKinds)
    {
        int32_t status = -1, result = -1;
        ASSERT_TRUE(caller.Call(kind, GoodXml(kind), status, result)) << kind;
        EXPECT_EQ(S_OK, status) << kind;
        EXPECT_EQ(1, result) << kind;
    }
    // The answers came while nothing ran the handlers: the server never waits for them.
    EXPECT_TRUE(m_handled.kinds.empty());
    CallbackMailbox().Drain();
    const std::vector<int32_t> handled = {ADDCOMMENT_REQUEST,     CHANGESTATUS_REQUEST,    QXPINDNQUIT_REQUEST,
                                          QXPINDNDOCQUIT_REQUEST, IMPORTCOMPONENT_REQUEST, EPROOFMAIL_REQUEST};
    EXPECT_EQ(handled, m_handled.kinds);
    for (std::thread::id id : m_handled.threads)
        EXPECT_EQ(std::this_thread::get_id(), id);
    EXPECT_EQ("A1000", m_handled.orders[1]);

    // A second plug-in gets its own object, served beside the first.
    CPluginCaller second;
    ASSERT_TRUE(second.Connect());
    int32_t status = -1, result = -1;
    EXPECT_TRUE(second.Call(CHANGESTATUS_REQUEST, "<ChangeStatusRequest/>", status, result));
    EXPECT_EQ(S_OK, status);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(Pings(caller));
}

TEST_F(CallbackServerTest, BrokenFramesCostTheCallerItsConnectionOnly)
{
    RunningServer<> server;
    CPluginCaller probe;
    ASSERT_TRUE(server.Connect(probe));
    const std::string ok = GoodXml(CHANGESTATUS_REQUEST);
    struct Case
    {
        const char* what;
        std::string bytes;
        bool answered;  // else the server drops the connection
        int32_t status;
    } cases[] = {
        {"unknown method", PluginFrame::EncodeCall(7, ok), true, E_NOTIMPL},
        {"negative length", CPluginCaller::Frame(CHANGESTATUS_REQUEST, -1, ok), false, 0},
        {"over 1 MiB announced", CPluginCaller::Frame(CHANGESTATUS_REQUEST, (1 << 20) + 1), false, 0},
        {"over 1 MiB sent", PluginFrame::EncodeCall(IMPORTCOMPONENT_REQUEST, std::string((1 << 20) + 1, 'x')), false,
         0},
        {"body shorter than announced", CPluginCaller::Frame(CHANGESTATUS_REQUEST, 400, ok.substr(0, 20)), false, 0},
        {"half a header", std::string("\x04\x00\x00", 3), false, 0},
        {"body with a NUL inside", PluginFrame::EncodeCall(CHANGESTATUS_REQUEST, ok + std::string(1, '\0') + "x"),
         true, S_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPluginCaller caller;
        ASSERT_TRUE(caller.Connect());
        ASSERT_TRUE(caller.SendRaw(c.bytes) || !c.answered);
        int32_t status = -1, result = -1;
        if (c.answered)
        {
            ASSERT_TRUE(caller.ReadReply(status, result));
            EXPECT_EQ(c.status, status);
        }
        else
            EXPECT_TRUE(caller.ClosedByServer(std::chrono::seconds(3)));
        // Whatever one caller sent, the others are still served.
        EXPECT_TRUE(Pings(probe));
    }
    CallbackMailbox().Drain();
    EXPECT_EQ(std::vector<int32_t>{CHANGESTATUS_REQUEST}, m_handled.kinds);
}

TEST_F(CallbackServerTest, APeerThatNeverReadsItsRepliesIsDroppedAndHoldsNobody)
{
    auto server = std::make_unique<RunningServer<>>();
    CPluginCaller probe;
    ASSERT_TRUE(server->Connect(probe));
    // Far more replies than a socket holds, none of them read.
    CPluginCaller flooder;
    ASSERT_TRUE(flooder.Connect());
    std::string pings;
    for (int k = 0; k < 5000; ++k)
        pings += PluginFrame::EncodeCall(kPingCall, "");
    ASSERT_TRUE(flooder.SendRaw(pings));
    // Time to fill the flooder's socket and pass the write deadline; without
    // one the server would now sit in send() for good.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::future<bool> answered = std::async(std::launch::async, [&probe] { return Pings(probe); });
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(answered.get());
    EXPECT_TRUE(flooder.ClosedByServer(std::chrono::seconds(3)));
    std::future<void> stopped = std::async(std::launch::async, [&server] { server.reset(); });
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

// A plug-in that reports without pause: once kMaxWaitingReports wait for the
// UI thread it is told the server is busy, never answered as accepted and
// then dropped; the UI thread runs what waits a batch at a time while the
// peer goes on; every report answered as accepted is handled, and no other.
TEST_F(CallbackServerTest, APeerReportingWithoutPauseIsToldToWaitWhileTheUiThreadTakesBatches)
{
    RunningServer<> server;
    CPluginCaller flooder;
    ASSERT_TRUE(server.Connect(flooder));
    std::atomic<int> accepted{0}, busy{0}, other{0};
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        const std::string xml = StatusXml(ADDCOMMENT_REQUEST, "A1000");
        while (!stop)
        {
            int32_t status = -1, result = -1;
            if (!flooder.Call(ADDCOMMENT_REQUEST, xml, status, result))
                return (void)++other;
            if (status == S_OK && result == 1)
                ++accepted;
            else if (status == RPC_E_SERVERCALL_RETRYLATER && result == 0)
                ++busy;
            else
                ++other;
        }
    });
    const auto stopPeer = [&] {
        stop = true;
        peer.join();
    };
    for (int k = 0; k < 3000 && busy == 0 && other == 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (busy == 0)
    {
        stopPeer();
        FAIL() << "never told to wait; accepted " << accepted << ", other answers " << other;
    }
    // Nothing was handled yet: exactly as many were taken as may wait.
    EXPECT_EQ(accepted, static_cast<int>(kMaxWaitingReports));
    EXPECT_TRUE(m_handled.kinds.empty());
    // Every report kind is refused alike meanwhile; a ping is still answered.
    CPluginCaller second;
    ASSERT_TRUE(second.Connect());
    for (int32_t kind : kMethodKinds)
    {
        int32_t status = -1, result = -1;
        ASSERT_TRUE(second.Call(kind, GoodXml(kind), status, result)) << kind;
        EXPECT_EQ(kind == kPingCall ? S_OK : RPC_E_SERVERCALL_RETRYLATER, status) << kind;
        EXPECT_EQ(kind == kPingCall ? 1 : 0, result) << kind;
    }

    // The stand-in UI thread: one batch per turn of its event loop while the
    // peer keeps sending.
    size_t largestBatch = 0;
    for (int turn = 0; turn < 100; ++turn)
    {
        const size_t before = m_handled.kinds.size();
        EXPECT_LE(accepted - static_cast<int>(before), static_cast<int>(kMaxWaitingReports));
        CallbackMailbox().DrainBatch();
        largestBatch = std::max(largestBatch, m_handled.kinds.size() - before);
        std::this_thread::yield();
    }
    EXPECT_EQ(largestBatch, CWorkerMailbox::kBatchSteps);
    stopPeer();
    CallbackMailbox().Drain();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(static_cast<int>(m_handled.kinds.size()), accepted.load());
}

// A report taken while a modal box is open or other work runs (a wait on the
// service) would show its boxes and waits over it: it waits, with every
// report after it, and the tick after the box closed runs each once, in the
// order taken. One taken inside a held report's box waits behind it.
TEST_F(CallbackServerTest, ReportsTakenWhileABoxIsOpenWaitAndRunOnceAfterIt)
{
    bool boxOpen = false;
    std::vector<std::string> insideFirst;
    CCallbackHandlers handlers = Recording(m_handled);
    handlers.nothingElseRuns = [&boxOpen] { return !boxOpen; };
    handlers.addComment = [&](const CChangeStatusRequest& r) {
        m_handled.kinds.push_back(r.GetType());
        m_handled.orders.push_back(r.m_order);
        if (r.m_order != "A4001")
            return;
        // Its own box is up: what comes now, or waits, stays behind it.
        auto later = std::make_unique<CChangeStatusRequest>(CHANGESTATUS_REQUEST);
        later->m_order = "A4009";
        EXPECT_TRUE(PostToCallbackHandler(std::move(later)));
        CallbackMailbox().Drain();
        RunReportsHeldForLater();
        insideFirst = m_handled.orders;
    };
    InstallCallbackHandlers(handlers);
    const std::vector<int32_t> kinds = {ADDCOMMENT_REQUEST,     CHANGESTATUS_REQUEST,    QXPINDNQUIT_REQUEST,
                                        QXPINDNDOCQUIT_REQUEST, IMPORTCOMPONENT_REQUEST, EPROOFMAIL_REQUEST};
    boxOpen = true;
    for (int32_t kind : kinds)
    {
        auto message = MakeRequest(kind);
        ASSERT_TRUE(message->FromXml(GoodXml(kind)));
        if (kind == ADDCOMMENT_REQUEST)
            static_cast<CChangeStatusRequest&>(*message).m_order = "A4001";
        ASSERT_TRUE(PostToCallbackHandler(std::move(message)));
    }
    CallbackMailbox().Drain();
    for (int tick = 0; tick < 3; ++tick)
        RunReportsHeldForLater();
    EXPECT_TRUE(m_handled.kinds.empty());
    EXPECT_TRUE(ReportsHeldForLater());

    boxOpen = false;
    RunReportsHeldForLater();
    std::vector<int32_t> expected = kinds;
    expected.push_back(CHANGESTATUS_REQUEST);
    EXPECT_EQ(m_handled.kinds, expected);
    EXPECT_EQ(insideFirst, std::vector<std::string>{"A4001"});
    EXPECT_EQ(m_handled.orders.back(), "A4009");
    EXPECT_FALSE(ReportsHeldForLater());
    RunReportsHeldForLater();
    CallbackMailbox().Drain();
    EXPECT_EQ(m_handled.kinds.size(), expected.size());
    ASSERT_TRUE(m_handled.import && m_handled.mail);

    // One taken after the box closed runs after those still waiting.
    m_handled = HandledLog();
    boxOpen = true;
    PostToCallbackHandler(MakeRequest(QXPINDNQUIT_REQUEST));
    CallbackMailbox().Drain();
    boxOpen = false;
    auto comment = std::make_unique<CChangeStatusRequest>(ADDCOMMENT_REQUEST);
    comment->m_order = "A4002";
    PostToCallbackHandler(std::move(comment));
    CallbackMailbox().Drain();
    EXPECT_EQ(m_handled.kinds, (std::vector<int32_t>{QXPINDNQUIT_REQUEST, ADDCOMMENT_REQUEST}));
}

// Held reports count among those that wait: a plug-in reporting while a box
// stays open is told to wait once kMaxWaitingReports wait. At the close they
// run (the box is gone by then); those that cannot are logged.
TEST_F(CallbackServerTest, HeldReportsAreBoundedAndRunInTheClose)
{
    bool boxOpen = true;
    CCallbackHandlers handlers = Recording(m_handled);
    handlers.nothingElseRuns = [&boxOpen] { return !boxOpen; };
    InstallCallbackHandlers(handlers);
    const auto post = [] {
        auto message = std::make_unique<CChangeStatusRequest>(ADDCOMMENT_REQUEST);
        message->m_order = "A1000";
        return PostToCallbackHandler(std::move(message));
    };
    for (size_t k = 0; k < kMaxWaitingReports; ++k)
        ASSERT_TRUE(post()) << k;
    CallbackMailbox().Drain();
    EXPECT_FALSE(post());
    EXPECT_TRUE(m_handled.kinds.empty());

    RunWaitingReportsBeforeQuit();
    EXPECT_EQ(m_handled.kinds.size(), kMaxWaitingReports);
    EXPECT_FALSE(ReportsHeldForLater());
}

// The program's close: every report answered as accepted before it runs in
// the close, while the windows are there; from then on each is refused as
// busy, never answered as accepted.
TEST_F(CallbackServerTest, ReportsTakenBeforeTheCloseRunInItAndLaterOnesAreRefused)
{
    RunningServer<> server;
    CPluginCaller caller;
    ASSERT_TRUE(server.Connect(caller));
    const std::vector<int32_t> reports = {ADDCOMMENT_REQUEST,     CHANGESTATUS_REQUEST,    QXPINDNQUIT_REQUEST,
                                          QXPINDNDOCQUIT_REQUEST, IMPORTCOMPONENT_REQUEST, EPROOFMAIL_REQUEST};
    for (int32_t kind : reports)
    {
        int32_t status = -1, result = -1;
        ASSERT_TRUE(caller.Call(kind, GoodXml(kind), status, result)) << kind;
        EXPECT_EQ(S_OK, status) << kind;
    }
    EXPECT_TRUE(m_handled.kinds.empty());

    // The stand-in UI thread's close path.
    RunWaitingReportsBeforeQuit();
    EXPECT_EQ(reports, m_handled.kinds);
    for (std::thread::id id : m_handled.threads)
        EXPECT_EQ(std::this_thread::get_id(), id);

    m_handled.kinds.clear();
    for (int32_t kind : kMethodKinds)
    {
        int32_t status = -1, result = -1;
        ASSERT_TRUE(caller.Call(kind, GoodXml(kind), status, result)) << kind;
        EXPECT_EQ(kind == kPingCall ? S_OK : RPC_E_SERVERCALL_RETRYLATER, status) << kind;
        EXPECT_EQ(kind == kPingCall ? 1 : 0, result) << kind;
    }
    CallbackMailbox().Drain();
    EXPECT_TRUE(m_handled.kinds.empty());
}

// A report taken that cannot run at quit (the close came while an earlier
// report's box was open, or the windows are gone already) is not run later
// and not lost without a word: the main log says what it was.
TEST_F(CallbackServerTest, ReportsThatCannotRunAtQuitAreLoggedWithWhatTheyWere)
{
    TempDir logs;
    CPathMap::SetTable({{"C:\\logs", logs.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\logs");
    const wxString logFile = LocalPathOf(CLogWriter::Get()->GetPath());
    const auto post = [](int32_t kind, const char* order) {
        auto message = std::make_unique<CChangeStatusRequest>(kind);
        message->m_order = order;
        return PostToCallbackHandler(std::move(message));
    };

    CCallbackHandlers closingInABox = Recording(m_handled);
    closingInABox.addComment = [this](const CChangeStatusRequest& r) {
        m_handled.orders.push_back(r.m_order);
        RunWaitingReportsBeforeQuit();
    };
    InstallCallbackHandlers(closingInABox);
    EXPECT_TRUE(post(ADDCOMMENT_REQUEST, "A2001"));
    EXPECT_TRUE(post(CHANGESTATUS_REQUEST, "A2002"));
    CallbackMailbox().Drain();
    EXPECT_FALSE(post(CHANGESTATUS_REQUEST, "A2003"));

    InstallCallbackHandlers(Recording(m_handled));
    EXPECT_TRUE(post(CHANGESTATUS_REQUEST, "A2004"));
    LogWaitingReportsAtQuit();
    EXPECT_FALSE(post(CHANGESTATUS_REQUEST, "A2005"));
    CallbackMailbox().Drain();

    EXPECT_EQ(std::vector<std::string>{"A2001"}, m_handled.orders);
    const std::string log = ReadFileBytes(logFile);
    CLogWriter::Reset();
    CPathMap::SetTable({});
    for (const char* left : {"A2002", "A2004"})
    {
        const size_t at = log.find(left);
        ASSERT_NE(at, std::string::npos) << left << "\n" << log;
        EXPECT_NE(log.rfind("Plug-in report not handled, the program quit: CHANGESTATUS_REQUEST", at), std::string::npos);
    }
    EXPECT_NE(log.find("Plug-in reports refused, the program is quitting:"), std::string::npos) << log;
    // Refused, the peer was told: nothing of these was taken to log.
    EXPECT_EQ(log.find("A2003"), std::string::npos);
    EXPECT_EQ(log.find("A2005"), std::string::npos);
}

// Imports and e-proof mails are handed on to the print list, which runs them
// later (its command, its import timer): taken at quit, nothing would run
// them, so each is logged with what it held instead of handed on.
TEST_F(CallbackServerTest, ReportsHandedOnToRunLaterAreLoggedAtQuit)
{
    TempDir logs;
    CPathMap::SetTable({{"C:\\logs", logs.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\logs");
    const wxString logFile = LocalPathOf(CLogWriter::Get()->GetPath());
    std::vector<std::string> handedOn;
    CCallbackHandlers handlers = Recording(m_handled);
    handlers.importComponent = [&handedOn](std::unique_ptr<CImportRequest> r) {
        if (ReportCanRunLater(*r))
            handedOn.push_back(r->m_order);
    };
    handlers.eproofMail = [&handedOn](std::unique_ptr<CMailRequest> r) {
        if (ReportCanRunLater(*r))
            handedOn.push_back(r->m_adNumber);
    };
    InstallCallbackHandlers(handlers);
    const auto post = [](const char* import, const char* mail) {
        auto request = std::make_unique<CImportRequest>();
        request->m_order = import;
        auto proof = std::make_unique<CMailRequest>();
        proof->m_adNumber = mail;
        return PostToCallbackHandler(std::move(request)) && PostToCallbackHandler(std::move(proof));
    };
    ASSERT_TRUE(post("A3001", "A3002"));
    CallbackMailbox().Drain();
    ASSERT_TRUE(post("A3003", "A3004"));
    RunWaitingReportsBeforeQuit();

    EXPECT_EQ(handedOn, (std::vector<std::string>{"A3001", "A3002"}));
    const std::string log = ReadFileBytes(logFile);
    CLogWriter::Reset();
    CPathMap::SetTable({});
    for (const char* left : {"A3003", "A3004"})
    {
        const size_t at = log.find(left);
        ASSERT_NE(at, std::string::npos) << left << "\n" << log;
        EXPECT_NE(log.rfind("Plug-in report not handled, the program quit: ", at), std::string::npos);
    }
    EXPECT_EQ(log.find("A3001"), std::string::npos);
}

TEST_F(CallbackServerTest, PeersHoldingHalfAFrameHoldNobodyAndFinishTheirCallsLater)
{
    // Far longer than the test: were the stalled peers read one after
    // another, the probe would wait forty of these.
    CComClassHost::Limits limits;
    limits.frameTimeout = std::chrono::seconds(30);
    RunningServer<> server(limits);
    std::vector<std::unique_ptr<CPluginCaller>> stalled;
    std::vector<std::string> frames, orders;
    for (int k = 0; k < 40; ++k)
    {
        auto caller = std::make_unique<CPluginCaller>();
        ASSERT_TRUE(k == 0 ? server.Connect(*caller) : caller->Connect());
        orders.push_back("A" + std::to_string(2000 + k));
        frames.push_back(
            PluginFrame::EncodeCall(CHANGESTATUS_REQUEST, StatusXml(CHANGESTATUS_REQUEST, orders[k].c_str())));
        ASSERT_TRUE(caller->SendRaw(frames[k].substr(0, 2)));
        stalled.push_back(std::move(caller));
    }
    CPluginCaller probe;
    ASSERT_TRUE(probe.Connect());
    ASSERT_TRUE(probe.SendRaw(PluginFrame::EncodeCall(kPingCall, "")));
    int32_t status = -1, result = -1;
    ASSERT_TRUE(probe.ReadReplyWithin(std::chrono::seconds(5), status, result));
    EXPECT_EQ(S_OK, status);
    EXPECT_EQ(1, result);

    // Each frame goes on in pieces, the peers taking turns: every one is kept
    // apart and answered whole.
    const size_t cuts[] = {2, 5, 8, 30};
    for (size_t c = 0; c < std::size(cuts); ++c)
        for (size_t k = 0; k < stalled.size(); ++k)
        {
            const size_t end = c + 1 < std::size(cuts) ? cuts[c + 1] : frames[k].size();
            ASSERT_LT(cuts[c], end);
            ASSERT_TRUE(stalled[k]->SendRaw(frames[k].substr(cuts[c], end - cuts[c])));
        }
    for (auto& caller : stalled)
    {
        status = result = -1;
        ASSERT_TRUE(caller->ReadReplyWithin(std::chrono::seconds(5), status, result));
        EXPECT_EQ(S_OK, status);
        EXPECT_EQ(1, result);
    }
    CallbackMailbox().Drain();
    std::sort(m_handled.orders.begin(), m_handled.orders.end());
    EXPECT_EQ(orders, m_handled.orders);
}

TEST_F(CallbackServerTest, ConnectionsBeyondTheBoundOrIdlePastTheirDeadlineAreDropped)
{
    {
        CComClassHost::Limits limits;
        limits.frameTimeout = std::chrono::seconds(30);
        limits.maxConnections = 3;
        RunningServer<> server(limits);
        CPluginCaller early, quiet, recent, newcomer;
        ASSERT_TRUE(server.Connect(early));
        ASSERT_TRUE(quiet.Connect());
        ASSERT_TRUE(recent.Connect());
        // The oldest is in the middle of a call; of the idle ones `quiet`
        // was heard from last the longest ago.
        const std::string call = PluginFrame::EncodeCall(kPingCall, "");
        ASSERT_TRUE(early.SendRaw(call.substr(0, 3)));
        EXPECT_TRUE(Pings(quiet));
        EXPECT_TRUE(Pings(recent));
        ASSERT_TRUE(newcomer.Connect());
        EXPECT_TRUE(Pings(newcomer));
        EXPECT_TRUE(quiet.ClosedByServer(std::chrono::seconds(5)));
        ASSERT_TRUE(early.SendRaw(call.substr(3)));
        int32_t status = -1, result = -1;
        EXPECT_TRUE(early.ReadReply(status, result));
        EXPECT_EQ(1, result);
        EXPECT_TRUE(Pings(recent));
    }
    CComClassHost::Limits limits;
    limits.idleTimeout = std::chrono::milliseconds(300);
    RunningServer<> server(limits);
    CPluginCaller idle, busy;
    ASSERT_TRUE(server.Connect(idle));
    ASSERT_TRUE(busy.Connect());
    // One that keeps calling stays; the one that fell silent goes.
    bool dropped = false;
    for (int k = 0; k < 100 && !dropped; ++k)
    {
        ASSERT_TRUE(Pings(busy));
        dropped = idle.ClosedByServer(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(Pings(busy));
}

TEST_F(CallbackServerTest, OutOfDescriptorsTheServerRestsInsteadOfSpinningAndServesTheWaitingPeerLater)
{
    // The server alone in a process that may open two more descriptors.
    std::unique_ptr<CComClassHost> host;
    ServerChild child(
        [&host] {
            CComClassHost::Limits limits;
            limits.acceptPause = std::chrono::milliseconds(100);
            host = std::make_unique<CComClassHost>();
            host->SetLimits(limits);
            auto* factory = new ClassFactory;
            factory->AddRef();
            uint32_t cookie = 0;
            return host->RegisterClassObject(CLSID_KVComServer, factory, IID_IKVComServer, DispatchComCall,
                                             cookie) &&
                   LeaveDescriptors(2);
        },
        [&host] { host->RunLoop(); });
    ASSERT_TRUE(child.Started());

    CPluginCaller first, second, waiting;
    ASSERT_TRUE(first.Connect());
    ASSERT_TRUE(Pings(first));
    ASSERT_TRUE(second.Connect());
    ASSERT_TRUE(Pings(second));
    // No descriptor is left for this one: it waits in the listener's queue,
    // which stays readable.
    ASSERT_TRUE(waiting.Connect());
    ASSERT_TRUE(waiting.SendRaw(PluginFrame::EncodeCall(kPingCall, "")));
    const std::chrono::milliseconds before = child.CpuTime();
    int32_t status = -1, result = -1;
    EXPECT_FALSE(waiting.ReadReplyWithin(std::chrono::milliseconds(500), status, result));
    EXPECT_LT(child.CpuTime() - before, std::chrono::milliseconds(150)) << "the server spins";

    // A descriptor comes free: the waiting peer is taken and served.
    first.Close();
    ASSERT_TRUE(waiting.ReadReplyWithin(std::chrono::seconds(5), status, result));
    EXPECT_EQ(1, result);
    EXPECT_TRUE(Pings(second));
}

TEST_F(CallbackServerTest, WithoutRegistrationThereIsNoServerAndTheThreadStillEndsCleanly)
{
    ScopedTestPrompt prompt;
    {
        RunningServer<NoTypeLibraryThread> failed;
        ASSERT_TRUE(failed.started);
        CPluginCaller caller;
        EXPECT_FALSE(failed.Connect(caller));
        EXPECT_EQ(0u, failed.thread->GetRegistrationCookie());
    }
    RunningServer<> first;
    CPluginCaller caller;
    ASSERT_TRUE(first.Connect(caller));
    {
        // A second program of the same user does not take the first one's callers.
        RunningServer<> second;
        while (second.thread->IsAlive())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(second.thread->IsServing());
    }
    EXPECT_TRUE(Pings(caller));
    // Each thread that gave up told the user, once, on the UI thread.
    EXPECT_TRUE(prompt->Shown().empty());
    CallbackMailbox().Drain();
    ASSERT_EQ(prompt->Shown().size(), 2u);
    for (const RecordedPrompt& shown : prompt->Shown())
    {
        EXPECT_EQ(shown.caption, "Com Error");
        EXPECT_TRUE(shown.message.StartsWith("The layout applications cannot report back to this program"))
            << shown.message;
    }
}

namespace
{
/// The folders the sockets' place is chosen from, pointed at test folders
/// while this lives (the program's default rule, no folder set).
class EndpointPlaces
{
public:
    EndpointPlaces()
    {
        for (const char* name : kNames)
            m_had.push_back(wxGetEnv(name, &m_before[name]));
        wxSetEnv("XDG_RUNTIME_DIR", m_runtime.Path());
        wxSetEnv("XDG_STATE_HOME", m_state.Path());
        CPluginEndpoints::SetFolder(wxString());
    }
    ~EndpointPlaces()
    {
        for (size_t k = 0; k < std::size(kNames); ++k)
            m_had[k] ? wxSetEnv(kNames[k], m_before[kNames[k]]) : wxUnsetEnv(kNames[k]);
    }
    wxString Usual() const { return m_runtime.Path() + "/kestrovan"; }
    wxString Fallback() const { return m_state.Path() + "/kestrovan/sockets"; }
    /// Makes `folder` one anybody may enter, as another user's would be to
    /// this one: refused.
    static void Spoil(const wxString& folder)
    {
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        ::chmod(folder.utf8_string().c_str(), 0755);
    }

private:
    static constexpr const char* kNames[] = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME"};
    TempDir m_runtime;
    TempDir m_state;
    std::vector<bool> m_had;
    std::map<std::string, wxString> m_before;
};

/// What the peer program prints, run with `arguments` in this process's environment.
std::string PeerOutput(const std::string& arguments)
{
    const std::string command = std::string(KV_PLUGIN_PEER) + " " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}
}  // namespace

// The usual folder made by someone else first is refused; the program and a
// plug-in, each by the same rule, go on to one private folder of the user's.
TEST_F(CallbackServerTest, ARefusedSocketFolderGivesWayToAPrivateOneThatBothSidesFind)
{
    EndpointPlaces places;
    EndpointPlaces::Spoil(places.Usual());
    EXPECT_EQ(CPluginEndpoints::Folder(), places.Fallback());
    ScopedTestPrompt prompt;
    RunningServer<> server;
    CPluginCaller probe;
    ASSERT_TRUE(server.Connect(probe));
    probe.Close();
    EXPECT_EQ("0 1\n", PeerOutput("--call 0"));
    CallbackMailbox().Drain();
    EXPECT_TRUE(prompt->Shown().empty());
}

// With no private folder at all, no server starts, and the user is told so
// once instead of learning it from a plug-in's retries; not over a box that
// is open then, but once it closed.
TEST_F(CallbackServerTest, WithNoPrivateSocketFolderTheUserIsToldOnce)
{
    EndpointPlaces places;
    EndpointPlaces::Spoil(places.Usual());
    EndpointPlaces::Spoil(places.Fallback());
    ScopedTestPrompt prompt;
    bool boxOpen = true;
    CCallbackHandlers handlers = Recording(m_handled);
    handlers.nothingElseRuns = [&boxOpen] { return !boxOpen; };
    InstallCallbackHandlers(handlers);
    {
        RunningServer<> server;
        while (server.thread->IsAlive())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(server.thread->IsServing());
    }
    EXPECT_NE("0 1\n", PeerOutput("--call 0"));
    CallbackMailbox().Drain();
    EXPECT_TRUE(prompt->Shown().empty());
    boxOpen = false;
    RunReportsHeldForLater();
    RunReportsHeldForLater();
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].caption, "Com Error");
    // The box says which folder could not be used.
    EXPECT_NE(prompt->Shown()[0].message.Find(places.Usual()), wxNOT_FOUND) << prompt->Shown()[0].message;
}

// A socket's address holds 107 bytes: a runtime folder too deep for the
// sockets' names is passed over as a missing one is, by the program and the
// plug-ins alike; where no folder can hold them, the box names the path.
TEST_F(CallbackServerTest, ASocketFolderTooDeepForTheSocketsNamesIsPassedOver)
{
    EndpointPlaces places;
    TempDir deep;
    wxString runtime = deep.Path();
    while (runtime.length() < 100)
        runtime += "/deeper-folder";
    ASSERT_TRUE(wxFileName::Mkdir(runtime, 0700, wxPATH_MKDIR_FULL));
    wxSetEnv("XDG_RUNTIME_DIR", runtime);
    const wxString temporary = wxString::Format("/tmp/kestrovan-%lu", static_cast<unsigned long>(::getuid()));
    EXPECT_EQ(CPluginEndpoints::Folder(), temporary);
    EXPECT_TRUE(CPluginEndpoints::HoldsSockets(temporary));
    EXPECT_FALSE(CPluginEndpoints::HoldsSockets(runtime + "/kestrovan"));

    CPluginEndpoints::SetFolder(runtime + "/kestrovan");
    ScopedTestPrompt prompt;
    CCallbackHandlers handlers = Recording(m_handled);
    InstallCallbackHandlers(handlers);
    {
        RunningServer<> server;
        while (server.thread->IsAlive())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(server.thread->IsServing());
    }
    CallbackMailbox().Drain();
    RunReportsHeldForLater();
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_NE(prompt->Shown()[0].message.Find(runtime + "/kestrovan/{"), wxNOT_FOUND) << prompt->Shown()[0].message;
    CPluginEndpoints::SetFolder(m_folder.Path());
}

TEST_F(CallbackServerTest, ThePeerProgramCallsBackAsAPlugInWould)
{
    RunningServer<> server;
    CPluginCaller probe;
    ASSERT_TRUE(server.Connect(probe));
    probe.Close();
    auto run = [&](const std::string& arguments) {
        return PeerOutput("--folder '" + m_folder.Path().utf8_string() + "' " + arguments);
    };
    EXPECT_EQ("0 1\n", run("--call 0"));
    EXPECT_EQ("0 1\n", run("--call 9 --xml '" + GoodXml(QXPINDNDOCQUIT_REQUEST) + "'"));
    EXPECT_EQ("0 0\n", run("--call 4 --xml '<Nothing/>'"));
    CallbackMailbox().Drain();
    EXPECT_EQ(std::vector<int32_t>{QXPINDNDOCQUIT_REQUEST}, m_handled.kinds);
}
