// The preview's loader drawing a file that never ends, copying a large one
// off the share, or fetching a stored preview from a service that never
// answers: the pane asks it to stop and joins it when another row is shown
// or the program quits, and the drawing, the copy or the fetch ends at once
// instead of holding the window until it is done.
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "src/panes/ui/CPreviewThread.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/StalledService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "webservice/CWsCallContext.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Whether a process whose parent is this one runs.
bool ChildRuns()
{
    DIR* proc = opendir("/proc");
    bool found = false;
    while (dirent* entry = proc && !found ? readdir(proc) : nullptr)
    {
        if (std::atoi(entry->d_name) <= 0)
            continue;
        // A process may end while it is read: the stream read then throws.
        const std::string text = ReadFileBytes("/proc/" + std::string(entry->d_name) + "/stat");
        const size_t end = text.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream rest(text.substr(end + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        found = ppid == getpid() && state != 'Z';
    }
    if (proc)
        closedir(proc);
    return found;
}

// The bytes of the files in `folder` and the folders below it.
uint64_t BytesBelow(const std::string& folder, size_t* files = nullptr)
{
    uint64_t total = 0;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr)
    {
        const std::string name = entry->d_name;
        struct stat st;
        if (name == "." || name == ".." || lstat((folder + "/" + name).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            total += BytesBelow(folder + "/" + name, files);
        else
        {
            total += static_cast<uint64_t>(st.st_size);
            if (files)
                ++*files;
        }
    }
    if (dir)
        closedir(dir);
    return total;
}
}  // namespace

TEST(PreviewStopGuiTest, AStoppedLoaderEndsItsDrawingAtOnce)
{
    for (const auto& location : CGhostscript::DefaultLocations())
        if (wxFileName::FileExists(location.first) && wxFileName::FileExists(location.second))
            CGhostscript::SetInstallation(location.first, location.second);
    ASSERT_FALSE(CGhostscript::LibraryPath().empty()) << "Ghostscript is not installed";
    CGhostscript::SetTimeoutMs(120000);
    TempDir share, temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    CPathMap::SetTable({{"S:\\", share.Path()}});
    ASSERT_TRUE(wxFileName::Mkdir(share.File("previews"), 0700));
    ASSERT_TRUE(WriteFileBytes(share.File("previews/A1000.eps"),
                               "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n"));

    CPreviewRequest request;
    request.row = 0;
    request.adNumber = "A1000";
    request.adPreview = "1";
    request.previewPath = "S:\\previews";
    request.subfolderCheck = "0";
    CPreviewThread loader(request);
    ASSERT_EQ(loader.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(loader.Run(), wxTHREAD_NO_ERROR);
    const bool drawing = WaitUntil([] { return ChildRuns(); }, 30000);
    const auto start = std::chrono::steady_clock::now();
    loader.Stop();
    loader.Wait();
    EXPECT_TRUE(drawing);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    SettleEvents();

    CPathMap::SetTable({});
    CSystemPaths::ReplaceTempFolder("");
    CGhostscript::SetInstallation("", "");
    CGhostscript::SetTimeoutMs(120000);
}

// A preview as large as a copy off the share may be is copied a block at a
// time; another row ends the copy at its next block, and the loader's
// private copy goes with it.
TEST(PreviewStopGuiTest, AStoppedLoaderEndsItsCopyAtTheNextBlockLeavingNothing)
{
    TempDir share, temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    CPathMap::SetTable({{"S:\\", share.Path()}});
    ASSERT_TRUE(wxFileName::Mkdir(share.File("previews"), 0700));
    const wxString eps = share.File("previews/A1000.eps");
    ASSERT_TRUE(WriteFileBytes(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"));
    ASSERT_EQ(::truncate(eps.fn_str(), off_t(kShareCopyBound)), 0);

    CPreviewRequest request;
    request.row = 0;
    request.adNumber = "A1000";
    request.adPreview = "1";
    request.previewPath = "S:\\previews";
    request.subfolderCheck = "0";
    CPreviewThread loader(request);
    ASSERT_EQ(loader.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(loader.Run(), wxTHREAD_NO_ERROR);
    const std::string folder(temp.Path().fn_str());
    const bool copying = WaitUntil([&] { return BytesBelow(folder) > 0; }, 30000);
    loader.Stop();
    // What the copy holds once it was asked to stop: at most a block more.
    uint64_t most = 0;
    while (loader.IsRunning())
        most = std::max(most, BytesBelow(folder));
    loader.Wait();
    EXPECT_TRUE(copying);
    EXPECT_LT(most, kShareCopyBound / 2) << "the copy went on after the stop";
    size_t left = 0;
    EXPECT_EQ(BytesBelow(folder, &left), 0u);
    EXPECT_EQ(left, 0u) << "a part of the copy stayed";
    SettleEvents();

    CPathMap::SetTable({});
    CSystemPaths::ReplaceTempFolder("");
}

TEST(PreviewStopGuiTest, AStoppedLoaderEndsAFetchTheServiceHoldsWithoutABox)
{
    StalledService service;
    TempDir config;
    CSystemPaths::ReplaceUserConfigFolder(config.Path());
    CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
    ScopedTestPrompt prompt;

    CPreviewRequest request;
    request.row = 0;
    request.adNumber = "A1000";
    request.adPreview = "0";
    CPreviewThread loader(request);
    ASSERT_EQ(loader.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(loader.Run(), wxTHREAD_NO_ERROR);
    const int held = service.TakeRequest();
    loader.Stop();
    // Far above the moment it takes, far below the call's time-out; past it
    // the calls are cut off, so that a failure does not hang the test.
    const bool ended = WaitUntil([&] { return !loader.IsRunning(); }, 10000);
    if (!ended)
        AbandonWsCalls();
    loader.Wait();
    close(held);
    ResumeWsCalls();
    EXPECT_TRUE(ended) << "the stop did not end the fetch";
    SettleEvents();
    // A stop is nobody's failure, and the next fetch is not sent.
    EXPECT_TRUE(prompt->Shown().empty());
    EXPECT_FALSE(service.Connected());
    CSystemPaths::ReplaceUserConfigFolder("");
}
