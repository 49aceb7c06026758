// A page Ghostscript draws on the UI thread (a proof, the preview dialog, an
// import) waits as a service call waits: after a moment a window says so,
// with Cancel, the other windows drawn but taking no input; Cancel kills
// the drawing at once, and the rest of the same work draws nothing more.
#include "Common/Files/CFtpDownload.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/WebDownload.h"
#include "Common/Graphics/CGhostscript.h"
#include "platform/SystemPaths.h"
#include "webservice/CWsCallContext.h"
#include "src/shell/ui/CServiceWait.h"
#include "tests/support/GuiDialogFit.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/HostileWebServer.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

TEST(RenderWaitGuiTest, ADrawingThatNeverEndsShowsTheWaitAndCancelKillsIt)
{
    for (const auto& location : CGhostscript::DefaultLocations())
        if (wxFileName::FileExists(location.first) && wxFileName::FileExists(location.second))
            CGhostscript::SetInstallation(location.first, location.second);
    ASSERT_FALSE(CGhostscript::LibraryPath().empty()) << "Ghostscript is not installed";
    TempDir dir;
    CSystemPaths::ReplaceTempFolder(dir.Path());
    const wxString endless = dir.File("A1000.eps");
    ASSERT_TRUE(WriteFileBytes(endless, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n"));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kestrovan", wxPoint(20, 20), wxSize(640, 480));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents();

    int shown = 0;
    wxString text;
    bool frameDisabled = false;
    wxUIActionSimulator sim;
    {
        CServiceWait wait;
        CServiceWait::SetShownHook([&](wxDialog& window) {
            ++shown;
            for (wxWindow* child : window.GetChildren())
                if (auto* label = wxDynamicCast(child, wxStaticText))
                    text = label->GetLabel();
            frameDisabled = !frame->IsEnabled();
            int width = 0, height = 0;
            wxDisplaySize(&width, &height);
            SaveScreenArea(wxRect(0, 0, width, height), "RenderWait");
            wxWindow* cancel = window.FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            const wxRect at = cancel->GetScreenRect();
            sim.MouseMove(at.x + at.width / 2, at.y + at.height / 2);
            sim.MouseClick();
        });
        const auto start = std::chrono::steady_clock::now();
        wxString jpeg;
        EXPECT_FALSE(RenderPageToJpeg(endless, jpeg, 1));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(text, "Waiting for Ghostscript to draw the file...");
        EXPECT_TRUE(frameDisabled);
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
        // The rest of the cancelled work draws nothing.
        EXPECT_FALSE(RenderPageToJpeg(endless, jpeg, 1));
        EXPECT_EQ(shown, 1);
        CServiceWait::SetShownHook(nullptr);
    }
    SettleEvents();
    EXPECT_EQ(wxWindow::FindWindowByName("ServiceWait"), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    frame->Destroy();
    SettleEvents();
    CSystemPaths::ReplaceTempFolder("");
    CGhostscript::SetInstallation("", "");
}

// A download from a server outside waits as a call does, and says what it
// waits for: the address of an import by address, the job jackets' FTP
// server; never the web service, which is not what Cancel would end.
TEST(RenderWaitGuiTest, ADownloadsWaitSaysWhatItWaitsFor)
{
    TempDir dir;
    HostileWebServer web;
    const std::string silent = web.Url("/silent/art.pdf");
    ASSERT_TRUE(WriteFileBytes(dir.File("ftp.json"), "{\"stall_at\": \"USER\", \"files\": {}}"));
    HostileFtpServer ftp(std::string(dir.File("ftp.json").fn_str()));
    ASSERT_TRUE(ftp.Ok());
    ScopedTestPrompt prompt;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kestrovan", wxPoint(20, 20), wxSize(640, 480));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents();
    const struct
    {
        const char* what;
        std::function<bool()> download;
        std::string said;
    } cases[] = {
        {"web", [&] { return FetchWebFile(silent, dir.File("art.pdf"), 1 << 20).end == WebFetchEnd::Cancelled; },
         "Downloading " + silent + "..."},
        {"ftp",
         [&] {
             wxString newest;
             return !DownloadZipFromFtp(dir.File("ftp"), "SHOP_*.zip", "127.0.0.1", "outsourcer", "pw", ftp.Port(),
                                        "jackets", "", newest);
         },
         "Waiting for the FTP server 127.0.0.1..."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        int shown = 0;
        wxString text;
        {
            CServiceWait wait;
            CServiceWait::SetShownHook([&](wxDialog& window) {
                ++shown;
                for (wxWindow* child : window.GetChildren())
                    if (auto* label = wxDynamicCast(child, wxStaticText))
                        text = label->GetLabel();
                SaveScreenArea(window.GetScreenRect(), wxString("DownloadWait_") + c.what);
                wxWindow* cancel = window.FindWindow(wxID_CANCEL);
                ASSERT_NE(cancel, nullptr);
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(cancel);
                cancel->GetEventHandler()->ProcessEvent(click);
            });
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(c.download());
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
            CServiceWait::SetShownHook(nullptr);
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(text, wxString::FromUTF8(c.said.c_str()));
        SettleEvents();
    }
    EXPECT_TRUE(prompt->Shown().empty());
    frame->Destroy();
    SettleEvents();
}

// A long read of a file on the window's thread (the checksum of a file taken
// in, here one far larger than any import takes, on a slow share) waits as a
// call does: the wait names the file, Cancel ends the read at once, and the
// rest of the work reads nothing more.
TEST(RenderWaitGuiTest, ALongReadOfAFileShowsTheWaitAndCancelEndsIt)
{
    TempDir dir;
    const wxString huge = dir.File("A1000.pdf");
    ASSERT_TRUE(WriteFileBytes(huge, "%PDF-1.4\n"));
    ASSERT_EQ(::truncate(huge.fn_str(), off_t(64) << 30), 0);
    ASSERT_TRUE(WriteFileBytes(dir.File("small.txt"), "small"));
    ScopedTestPrompt prompt;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kestrovan", wxPoint(20, 20), wxSize(640, 480));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents();
    int shown = 0;
    wxString text;
    bool frameDisabled = false;
    {
        CServiceWait wait;
        CServiceWait::SetShownHook([&](wxDialog& window) {
            ++shown;
            for (wxWindow* child : window.GetChildren())
                if (auto* label = wxDynamicCast(child, wxStaticText))
                    text = label->GetLabel();
            frameDisabled = !frame->IsEnabled();
            int width = 0, height = 0;
            wxDisplaySize(&width, &height);
            SaveScreenArea(wxRect(0, 0, width, height), "FileReadWait");
            wxWindow* cancel = window.FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(cancel);
            cancel->GetEventHandler()->ProcessEvent(click);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ComputeFileCrc32(huge));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_TRUE(ShareCancelled());
        EXPECT_FALSE(ComputeFileCrc32(dir.File("small.txt")));
        CServiceWait::SetShownHook(nullptr);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(text, "Checking " + huge + "...");
    EXPECT_TRUE(frameDisabled);
    EXPECT_TRUE(prompt->Shown().empty());
    SettleEvents();
    EXPECT_EQ(wxWindow::FindWindowByName("ServiceWait"), nullptr);
    EXPECT_TRUE(frame->IsEnabled());
    frame->Destroy();
    SettleEvents();
}

// A wait that names a file deep in the share or a long address keeps on the
// screen and says the name whole: broken into lines, a name without spaces
// too, never running off the screen's edges; an "&" is no mnemonic there.
TEST(RenderWaitGuiTest, AWaitNamingALongPathOrAddressStaysOnTheScreenWhole)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kestrovan", wxPoint(20, 20), wxSize(640, 480));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents();
    wxString deep = "/mnt/kestrovan/share/Production Groups/Daily Herald";
    while (deep.length() < 180)
        deep += "/Section A Ads 2026 December";
    wxString address = "http://agency.example.invalid/";
    while (address.length() < 180)
        address += "artwork-delivery-for-the-daily-herald/";
    // A name holding "&" shows it, as a word of its own and inside one.
    const wxString subjects[] = {"Checking " + deep + "/A1000 high resolution.eps...",
                                 "Downloading " + address + "A1000.pdf...",
                                 "Copying /mnt/kestrovan/share/Smith & Sons/B&Q logo.eps..."};
    for (const wxString& subject : subjects)
    {
        SCOPED_TRACE(subject);
        int shown = 0;
        wxString text;
        std::vector<wxString> problems;
        wxRect at;
        {
            CServiceWait wait;
            CServiceWait::SetShownHook([&](wxDialog& window) {
                ++shown;
                for (wxWindow* child : window.GetChildren())
                    if (auto* label = wxDynamicCast(child, wxStaticText))
                        text = label->GetLabelText();
                problems = DialogFitProblems(&window);
                at = window.GetScreenRect();
                SaveScreenArea(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
                               subject.StartsWith("Checking")      ? "LongPathWait"
                               : subject.StartsWith("Downloading") ? "LongAddressWait"
                                                                   : "AmpersandWait");
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(window.FindWindow(wxID_CANCEL));
                window.FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(click);
            });
            CLocalWorkWait work(std::string(subject.utf8_str()));
            const auto start = std::chrono::steady_clock::now();
            while (work.GoOn() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
                wxMilliSleep(5);
            CServiceWait::SetShownHook(nullptr);
        }
        ASSERT_EQ(shown, 1);
        for (const wxString& problem : problems)
            ADD_FAILURE() << problem;
        const wxRect screen = wxDisplay(frame).GetClientArea();
        EXPECT_TRUE(screen.Contains(at)) << at.x << "," << at.y << " " << at.width << "x" << at.height << " on "
                                         << screen.width << "x" << screen.height;
        // Lines break at a space or inside a name too long for a line.
        const auto letters = [](wxString said) {
            said.Replace("\n", "");
            said.Replace(" ", "");
            return said;
        };
        EXPECT_EQ(letters(text), letters(subject)) << "nothing of the name is left out";
        SettleEvents();
    }
    frame->Destroy();
    SettleEvents();
}
