// The callback thread ends and is joined before its object goes, also when
// the application holds its mutex until start-up ends.
#include "platform/PluginConnector.h"
#include "src/layoutapps/CComThread.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <wx/utils.h>

// The server's socket goes into a folder of the test's own.
class ComThread : public ::testing::Test
{
protected:
    void SetUp() override { CPluginEndpoints::SetFolder(m_folder.Path()); }
    void TearDown() override { CPluginEndpoints::SetFolder(wxString()); }
    TempDir m_folder;
};

TEST_F(ComThread, StopsAndIsJoinedBeforeItsObjectIsDeleted)
{
    wxMutex mutex;
    wxCondition condition(mutex);
    auto thread = std::make_unique<CComThread>(mutex, condition);
    {
        wxMutexLocker heldDuringStartup(mutex);
        ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Start());
    }
    EXPECT_TRUE(thread->IsAlive());
    thread->StopAndJoin();
    EXPECT_FALSE(thread->IsAlive());
    EXPECT_TRUE(thread->IsJoined());
    thread->StopAndJoin();  // a second call changes nothing
    thread.reset();
}

namespace
{
// A thread that leaves at once, as the callback thread may have done by the
// time its owner stops it.
class ExitingThread : public CComThread
{
public:
    using CComThread::CComThread;

protected:
    ExitCode Entry() override { return nullptr; }
};
}

TEST_F(ComThread, AThreadThatHasAlreadyExitedIsStillJoined)
{
    wxMutex mutex;
    wxCondition condition(mutex);
    auto thread = std::make_unique<ExitingThread>(mutex, condition);
    ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Start());
    while (thread->IsRunning() || thread->IsAlive())
        wxMilliSleep(1);
    EXPECT_FALSE(thread->IsJoined());  // exited is not joined
    thread->StopAndJoin();
    EXPECT_TRUE(thread->IsJoined());

    // Never started: nothing to join.
    CComThread idle(mutex, condition);
    idle.StopAndJoin();
    EXPECT_FALSE(idle.IsJoined());
}
