#pragma once
// The real program against the test service, with the plug-in peer playing
// InDesign CC: its class registered, its process running, its socket served.
#include "platform/MemoryRegistry.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/GuiProgramFixture.h"

class InDesignPeerProgramTest : public ProgramGuiTest
{
protected:
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        m_previousRegistry = IRegistry::Replace(m_registry);
        m_registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\InDesign.Application.CC\\CLSID", "",
                               CFakePluginPeer::kInDesignCCClassId);
        ASSERT_TRUE(m_peer.Serve(CFakePluginPeer::kInDesignCCClassId));
        m_processes->AddProcess(4242, "InDesign.exe");
    }
    void TearDown() override
    {
        ProgramGuiTest::TearDown();
        m_peer.Stop();
        IRegistry::Replace(m_previousRegistry);
    }

    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    std::shared_ptr<IRegistry> m_previousRegistry;
    TempDir m_sockets;
    CFakePluginPeer m_peer{m_sockets.Path()};
    ScopedFakeProcesses m_processes;
};
