// The callback thread ends and is joined before its object goes, also when
// the application holds its mutex until start-up ends.
#include "src/layoutapps/CComThread.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ComThread, StopsAndIsJoinedBeforeItsObjectIsDeleted)
{
    wxMutex mutex;
    wxCondition condition(mutex);
    auto thread = std::make_unique<CComThread>(mutex, condition);
    {
        wxMutexLocker heldDuringStartup(mutex);
        ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Create());
        ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Run());
    }
    EXPECT_TRUE(thread->IsAlive());
    thread->StopAndJoin();
    EXPECT_FALSE(thread->IsAlive());
    thread->StopAndJoin();  // a second call changes nothing
    thread.reset();
}
