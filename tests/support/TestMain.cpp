// Entry point of the non-windowed test programs: wxBase initialised, no display.
#include "tests/support/TempDir.h"
#include "Common/Base/SessionState.h"
#include "platform/SystemPaths.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace
{
// Every case starts from the state of a fresh start.
class SessionReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ResetSessionState(); }
};
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SessionReset);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    // The program sets this name first thing; log file names depend on it.
    wxTheApp->SetAppName("Kestrovan");
    // Nothing a test does may touch the real user's settings.
    TempDir configFolder;
    CSystemPaths::ReplaceUserConfigFolder(configFolder.Path());
    return RUN_ALL_TESTS();
}
