// Messages handed to the layout applications' plug-ins, against the fake
// plug-in peer on sockets in a test folder.
#include "Common/Base/SessionState.h"
#include "Common/Base/StatusTextGuard.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/MemoryRegistry.h"
#include "platform/PluginConnector.h"
#include "platform/ProgIds.h"
#include "src/layoutapps/NetworkClient.h"
#include "src/layoutapps/OpenAdRequest.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Prefs/PrefsFixture.h"

#include <future>

#include <sys/stat.h>

namespace
{
const wxString kQuark = NetworkClient::kQuarkBridgeClassId;
const wxString kInDesignCC = CFakePluginPeer::kInDesignCCClassId;

class NetworkClientTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_previousRegistry = IRegistry::Replace(m_registry);
        m_registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\InDesign.Application.CC\\CLSID", "",
                               kInDesignCC);
        SelectedInDesignVersion.Set(8);
        m_reference->groupIds = {3, 4};
        m_reference->groupNames = {"Display", "Classified"};
        CReadPrefs::SetReferenceData(m_reference);
        NetworkClient::SetSleeper([this](std::chrono::seconds s) {
            m_sleeps.push_back(s);
            if (m_onSleep)
                m_onSleep(m_sleeps.size());
        });
        CStatusTextGuard::SetSink({[](int) { return wxString("idle"); },
                                   [this](const wxString& text, int field) {
                                       m_statusTexts.push_back(wxString::Format("%d:", field) + text);
                                   }});
        ASSERT_TRUE(m_peer.Serve(kQuark));
        ASSERT_TRUE(m_peer.Serve(kInDesignCC));
    }
    void TearDown() override
    {
        m_peer.Stop();
        CPluginEndpoints::SetFolder(wxString());
        CStatusTextGuard::SetSink({});
        NetworkClient::SetSleeper(nullptr);
        CReadPrefs::SetReferenceData(nullptr);
        IRegistry::Replace(m_previousRegistry);
        DbTestFixture::TearDown();
    }

    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    std::shared_ptr<IRegistry> m_previousRegistry;
    std::shared_ptr<FakeReferenceData> m_reference = std::make_shared<FakeReferenceData>();
    TempDir m_sockets;
    CFakePluginPeer m_peer{m_sockets.Path()};
    std::vector<std::chrono::seconds> m_sleeps;
    std::function<void(size_t)> m_onSleep;
    std::vector<wxString> m_statusTexts;
};

std::unique_ptr<ARequest> Message(int32_t kind)
{
    std::unique_ptr<ARequest> message = kind == CHANGESTATUS_REQUEST
                                            ? std::make_unique<CChangeStatusRequest>(kind)
                                            : MakeRequest(kind);
    if (auto* open = dynamic_cast<COpenAdRequest*>(message.get()))
        open->m_order = "A1";
    if (auto* refresh = dynamic_cast<CRefreshComponentRequest*>(message.get()))
        refresh->m_components.push_back({"C:\\a.eps", "S:\\a.eps", 1, 0});
    return message;
}
}  // namespace

TEST_F(NetworkClientTest, EachApplicationCarriesItsOwnKinds)
{
    const struct
    {
        int32_t target;
        int32_t kind;
        bool delivered;
    } cases[] = {
        {0, OPENAD_REQUEST, true},        {0, KESTROVANQUIT_REQUEST, true}, {0, COMPONENT_REFRESH_REQUEST, true},
        {0, UPDATECOMMENT_REQUEST, false}, {1, OPENAD_REQUEST, true},       {1, KESTROVANQUIT_REQUEST, true},
        {1, UPDATECOMMENT_REQUEST, true}, {1, COMPONENT_REFRESH_REQUEST, true},
        {1, CHANGESTATUS_REQUEST, false}, {2, KESTROVANQUIT_REQUEST, false},
    };
    size_t calls = 0;
    for (const auto& c : cases)
    {
        const std::unique_ptr<ARequest> message = Message(c.kind);
        EXPECT_EQ(NetworkClient(c.target).Send(message.get()), c.delivered) << c.target << "/" << c.kind;
        const std::vector<CPeerCall> seen = m_peer.Calls();
        ASSERT_EQ(seen.size(), calls + (c.delivered ? 1 : 0)) << c.target << "/" << c.kind;
        if (!c.delivered)
            continue;
        const CPeerCall& call = seen.back();
        EXPECT_EQ(call.classId, c.target == 0 ? kQuark : kInDesignCC);
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.xml, message->ToXml());
        EXPECT_TRUE(call.parsed);
        calls = seen.size();
    }
    EXPECT_FALSE(NetworkClient(1).Send(nullptr));
    EXPECT_TRUE(m_sleeps.empty());
    const std::string log = LogText();
    EXPECT_NE(log.find("Quark: Open AdRequest XML "), std::string::npos);
    EXPECT_NE(log.find("UPDATECOMMENT_REQUEST XML "), std::string::npos);
    EXPECT_NE(log.find("InterProcessSocket"), std::string::npos);
}

TEST_F(NetworkClientTest, StatusTextIsShownWhileSendingButNotForTheQuitMessage)
{
    CKestrovanQuitRequest quit;
    ASSERT_TRUE(NetworkClient(1).Send(&quit));
    EXPECT_TRUE(m_statusTexts.empty());
    CRefreshComponentRequest refresh;
    ASSERT_TRUE(NetworkClient(0).Send(&refresh));
    EXPECT_EQ(m_statusTexts, (std::vector<wxString>{"3:Talking to Graphic Application !!", "3:idle"}));
}

TEST_F(NetworkClientTest, QuarkIsTriedTwelveTimesTenSecondsApart)
{
    m_peer.Withdraw(kQuark);
    CKestrovanQuitRequest quit;
    EXPECT_FALSE(NetworkClient(0).Send(&quit));
    EXPECT_EQ(m_sleeps, std::vector<std::chrono::seconds>(12, std::chrono::seconds(10)));

    // The plug-in appears during the eleventh wait: the twelfth try reaches it.
    m_sleeps.clear();
    m_onSleep = [this](size_t count) {
        if (count == 11)
            m_peer.Serve(kQuark);
    };
    EXPECT_TRUE(NetworkClient(0).Send(&quit));
    EXPECT_EQ(m_sleeps.size(), 11u);
    EXPECT_EQ(m_peer.Calls().size(), 1u);

    // Without a private folder for the sockets no try can reach the plug-in:
    // none is waited for.
    TempDir shared;
    ::chmod(shared.Path().utf8_string().c_str(), 0755);
    CPluginEndpoints::SetFolder(shared.Path());
    m_sleeps.clear();
    m_onSleep = nullptr;
    EXPECT_FALSE(NetworkClient(0).Send(&quit));
    EXPECT_TRUE(m_sleeps.empty());
}

TEST_F(NetworkClientTest, InDesignVersionOutsideTwoToNineCreatesNothing)
{
    CKestrovanQuitRequest quit;
    for (int32_t code : {1, 10})
    {
        SelectedInDesignVersion.Set(code);
        EXPECT_FALSE(NetworkClient(1).Send(&quit)) << code;
    }
    // A version whose ProgID is not registered cannot be created either.
    SelectedInDesignVersion.Set(9);
    EXPECT_FALSE(NetworkClient(1).Send(&quit));
    EXPECT_TRUE(m_peer.Calls().empty());
    EXPECT_NE(LogText().find("In RunInDesignCom, CS"), std::string::npos);
}

TEST_F(NetworkClientTest, FailedCallIsReportedButTheOpenedAdsGroupBecomesCurrent)
{
    m_peer.SetCue(CFakePluginPeer::Cue::Fail);
    COpenAdRequest open;
    open.m_prodGroup = "4";
    EXPECT_FALSE(NetworkClient(1).Send(&open));
    EXPECT_EQ(m_peer.Calls().size(), 1u);
    EXPECT_EQ(CReadPrefs::Instance()->GetCurrentGroupIndex(), 1);
    EXPECT_NE(LogText().find("Trace9"), std::string::npos);

    CKestrovanQuitRequest quit;
    EXPECT_FALSE(NetworkClient(0).Send(&quit));
    m_peer.SetCue(CFakePluginPeer::Cue::Answer);
    EXPECT_TRUE(NetworkClient(0).Send(&quit));
}

TEST_F(NetworkClientTest, StalledPluginHoldsTheSenderUntilItAnswers)
{
    m_peer.SetCue(CFakePluginPeer::Cue::Stall);
    CKestrovanQuitRequest quit;
    std::future<bool> sent = std::async(std::launch::async, [&quit] { return NetworkClient(1).Send(&quit); });
    ASSERT_TRUE(m_peer.WaitForCalls(1, std::chrono::seconds(10)));
    EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    m_peer.Release();
    EXPECT_TRUE(sent.get());
}

TEST_F(NetworkClientTest, PluginThatNeverAnswersIsAFailedSendAfterTheReplyTimeout)
{
    m_peer.SetCue(CFakePluginPeer::Cue::Stall);
    CPluginChannel::SetReplyTimeout(std::chrono::milliseconds(200));
    CKestrovanQuitRequest quit;
    std::future<bool> sent = std::async(std::launch::async, [&quit] { return NetworkClient(1).Send(&quit); });
    const bool ended = sent.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    CPluginChannel::SetReplyTimeout(std::chrono::milliseconds(0));
    m_peer.Release();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(sent.get());
    EXPECT_EQ(m_peer.Calls().size(), 1u);
}

// The window's thread waits on a plug-in as on the service: the wait is shown
// and asked as it goes, and the user's Cancel ends it, whether the tries to
// reach an application that is starting or a reply that does not come.
TEST_F(NetworkClientTest, TheUsersCancelEndsAWaitOnThePlugIn)
{
    CKestrovanQuitRequest quit;
    m_peer.Withdraw(kQuark);
    {
        CancellingWait cancel(std::chrono::milliseconds(0));
        IWsCallWait* previous = ReplaceThreadCallWait(&cancel);
        EXPECT_FALSE(NetworkClient(0).Send(&quit));
        ReplaceThreadCallWait(previous);
        EXPECT_GT(cancel.asked, 0);
    }
    EXPECT_EQ(m_sleeps.size(), 1u);

    ASSERT_TRUE(m_peer.Serve(kQuark));
    m_peer.SetCue(CFakePluginPeer::Cue::Stall);
    CPluginChannel::SetReplyTimeout(std::chrono::seconds(20));
    for (int32_t target : {0, 1})
    {
        CancellingWait cancel(std::chrono::milliseconds(300));
        IWsCallWait* previous = ReplaceThreadCallWait(&cancel);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_FALSE(NetworkClient(target).Send(&quit)) << target;
        const auto took = std::chrono::steady_clock::now() - began;
        ReplaceThreadCallWait(previous);
        EXPECT_LT(took, std::chrono::seconds(10)) << target;
        EXPECT_GT(cancel.asked, 0) << target;
    }
    CPluginChannel::SetReplyTimeout(std::chrono::milliseconds(0));
    m_peer.Release();
}

TEST_F(NetworkClientTest, InDesignThatDoesNotRunIsStartedFromItsRegistration)
{
    m_peer.Withdraw(kInDesignCC);
    ScopedFakeProcesses processes;
    // Starting the registered program brings the plug-in up.
    processes->LaunchResult(true);
    m_registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\" + kInDesignCC + "\\LocalServer32", "",
                           "/opt/indesign/InDesign.exe");
    CProgIds::SetStartTimeout(std::chrono::milliseconds(3000));
    // The plug-in comes up once the program was started, however long the
    // client took to find it missing.
    std::thread appears([this, &processes] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (processes->Launches().empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_peer.Serve(kInDesignCC);
    });
    CKestrovanQuitRequest quit;
    EXPECT_TRUE(NetworkClient(1).Send(&quit));
    appears.join();
    ASSERT_EQ(processes->Launches().size(), 1u);
    EXPECT_EQ(processes->Launches()[0].program, "/opt/indesign/InDesign.exe");
    EXPECT_TRUE(processes->Launches()[0].args.empty());
}

TEST(PluginPeerProgram, RecordsWhatTheProgramSends)
{
    TempDir folder;
    CPluginPeerProcess peer(folder.Path() + "/s", folder.File("calls.log"));
    ASSERT_TRUE(peer.IsRunning());
    NetworkClient::SetSleeper([](std::chrono::seconds) {});
    CKestrovanQuitRequest quit;
    EXPECT_TRUE(NetworkClient(0).Send(&quit));
    NetworkClient::SetSleeper(nullptr);
    CPluginEndpoints::SetFolder(wxString());
    EXPECT_EQ(peer.LoggedCalls(), std::vector<std::string>{"6 " + quit.ToXml()});
}
