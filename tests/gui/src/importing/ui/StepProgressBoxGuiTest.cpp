// The import's progress box while the job jacket comes from a server that
// drips it: the box stays drawn, and its Cancel, Escape or its close button
// end the transfer at once with nothing written.
#include "Common/Files/CFtpDownload.h"
#include "src/importing/ui/StepProgressBox.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/LoopbackFtpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>

namespace
{
using Clock = std::chrono::steady_clock;

wxWindow* ProgressBox()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetLabel() == "Importing JobJacket Process" && window->IsShown())
            return window;
    return nullptr;
}

// The user, once the transfer has begun and waited a while: acts on the
// box, then the box answers the wait as it would.
class UserAtTheBox : public IWsCallWait
{
public:
    UserAtTheBox(CStepProgressBox& box, std::function<void()> act, std::function<bool()> begun)
        : m_box(box), m_act(std::move(act)), m_begun(std::move(begun))
    {
    }
    bool MayCall() override { return m_box.MayCall(); }
    bool Waiting(std::chrono::milliseconds waited) override
    {
        if (!acted && waited >= std::chrono::milliseconds(1500) && m_begun())
        {
            acted = true;
            m_act();
            actedAt = Clock::now();
        }
        return m_box.Waiting(waited);
    }
    void WaitOver() override { m_box.WaitOver(); }

    bool acted = false;
    Clock::time_point actedAt;

private:
    CStepProgressBox& m_box;
    std::function<void()> m_act;
    std::function<bool()> m_begun;
};
}  // namespace

TEST(StepProgressBoxGuiTest, CancelEscapeOrClosingTheBoxEndsADrippingDownload)
{
    TempDir server;
    TempDir local;
    ScopedTestPrompt prompt;
    // A server far away from the transfer on: each answer takes longer than
    // a slice of the box's wait. After the Cancel the claimed archive is
    // given back its name all the same, in a wait of its own.
    ASSERT_TRUE(WriteFileBytes(server.File("config.json"),
                               "{\"files\": {\"SHOP_12-03-2014.zip\": \"" + std::string(4000, 'a') +
                                   "\"}, \"retr\": \"drip\", \"reply_delay\": 0.12, \"slow_from\": \"RETR\", \"log\": \"" +
                                   std::string(server.File("commands.log").fn_str()) + "\"}"));
    HostileFtpServer ftp(std::string(server.File("config.json").fn_str()));
    ASSERT_TRUE(ftp.Ok());

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Kestrovan");
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents(10);
    // Made before the wait: making one yields for everything.
    wxUIActionSimulator sim;
    const std::pair<const char*, std::function<void(wxWindow&)>> ways[] = {
        {"Cancel",
         [&](wxWindow& box) {
             int width = 0;
             int height = 0;
             wxDisplaySize(&width, &height);
             SaveScreenArea(wxRect(0, 0, width, height), "StepProgressBoxDownloading");
             wxWindow* cancel = box.FindWindow(wxID_CANCEL);
             ASSERT_NE(cancel, nullptr);
             const wxRect at = cancel->GetScreenRect();
             sim.MouseMove(at.x + at.width / 2, at.y + at.height / 2);
             sim.MouseClick();
         }},
        {"Escape",
         [&](wxWindow& box) {
             wxWindow* cancel = box.FindWindow(wxID_CANCEL);
             ASSERT_NE(cancel, nullptr);
             cancel->SetFocus();
             sim.Char(WXK_ESCAPE);
         }},
        // What the close button of its frame and Alt+F4 send.
        {"Close", [&](wxWindow& box) { box.Close(); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.first);
        bool ok = true;
        bool cancelled = false;
        Clock::time_point ended;
        wxString newest;
        {
            CStepProgressBox box(frame, "Importing JobJacket Process", "Import");
            box.Steps()(5, "Import 5% Completed....");
            UserAtTheBox user(
                box,
                [&] {
                    wxWindow* shown = ProgressBox();
                    ASSERT_NE(shown, nullptr);
                    way.second(*shown);
                },
                [&] { return ReadFileBytes(server.File("commands.log")).find("RETR") != std::string::npos; });
            ScopedCallWait installed(&user);
            ok = DownloadZipFromFtp(local.Path(), "SHOP_*.zip", "127.0.0.1", "outsourcer", "pw", ftp.Port(), "in",
                                    "", newest);
            ended = Clock::now();
            cancelled = box.Cancelled();
            ASSERT_TRUE(user.acted);
            EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(ended - user.actedAt).count(), 10);
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(cancelled);
        wxArrayString files;
        wxDir::GetAllFiles(local.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_TRUE(files.empty());
        EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown()[0].message;
        const std::string sent = ReadFileBytes(server.File("commands.log"));
        EXPECT_NE(sent.find("RNTO SHOP_12-03-2014.zip"), std::string::npos) << sent;
        wxRemoveFile(server.File("commands.log"));
        SettleEvents(5);
    }
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
