// The quit message reaches each layout application that runs with
// documents open, and only those.
#include "Common/Base/SessionState.h"
#include "platform/MemoryRegistry.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/NetworkClient.h"
#include "src/printlist/CPrintAdController.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(QuitSender, KestrovanQuitGoesToEachRunningApplicationWithDocuments)
{
    ResetSessionState();
    auto registry = std::make_shared<CMemoryRegistry>();
    const std::shared_ptr<IRegistry> previous = IRegistry::Replace(registry);
    registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\InDesign.Application.CC\\CLSID", "",
                         CFakePluginPeer::kInDesignCCClassId);
    SelectedInDesignVersion.Set(8);
    NetworkClient::SetSleeper([](std::chrono::seconds) {});
    TempDir sockets;
    CFakePluginPeer peer(sockets.Path());
    ASSERT_TRUE(peer.Serve(NetworkClient::kQuarkBridgeClassId));
    ASSERT_TRUE(peer.Serve(CFakePluginPeer::kInDesignCCClassId));
    ScopedFakeProcesses processes;
    processes->AddProcess(10, "QuarkXPress.exe");
    processes->AddProcess(11, "InDesign.exe");

    InDesignOpenDocs.Add({"A1", ""});  // QuarkXPress runs without documents
    CPrintAdController::SendQuitToLayoutApps();
    std::vector<CPeerCall> calls = peer.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classId, CFakePluginPeer::kInDesignCCClassId);
    EXPECT_EQ(calls[0].kind, KESTROVANQUIT_REQUEST);
    EXPECT_TRUE(calls[0].parsed);

    QuarkOpenDocs.Add({"A2", ""});
    CPrintAdController::SendQuitToLayoutApps();
    calls = peer.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].classId, NetworkClient::kQuarkBridgeClassId);
    EXPECT_EQ(calls[2].classId, CFakePluginPeer::kInDesignCCClassId);

    peer.Stop();
    NetworkClient::SetSleeper(nullptr);
    IRegistry::Replace(previous);
    ResetSessionState();
}
