// Entry point of the windowed test programs (run under Xvfb).
#include "tests/support/TempDir.h"
#include "Common/Base/SessionState.h"
#include "Common/Files/CFtpDownload.h"
#include "platform/SystemPaths.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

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
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    wxTheApp->SetAppName("Kestrovan");
    // Logged messages go to the test's output: a message box of them, shown
    // at exit with nobody to close it, would keep the program from ending.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // As the program does: workers may open sockets (FTP).
    InitialiseSockets();
    TempDir configFolder;
    CSystemPaths::ReplaceUserConfigFolder(configFolder.Path());
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
