#include "src/shell/ui/CGuiPromptHandler.h"
#include "Common/DialogCommon/BusyNote.h"
#include "src/importing/ui/StepProgressBox.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/GuiStacking.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/progdlg.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
struct Shown
{
    bool onMainThread = false;
    wxString message;
    wxString caption;
    int calls = 0;
};
}

namespace
{
// Answers the box a test looks at; a box not found is closed by the key
// that closes whatever has the focus, so that the test does not hang.
void CloseBox(unsigned long box)
{
    if (box)
        GuiStacking::AskToClose(box);
    else
        wxUIActionSimulator().Char(WXK_ESCAPE);
}
}  // namespace

TEST(GuiPromptHandler, WorkerThreadBoxIsShownByTheUiThreadAndItsAnswerReturned)
{
    Shown shown;
    CGuiPromptHandler handler([&shown](const wxString& message, const wxString& caption, long style) {
        ++shown.calls;
        shown.onMainThread = wxIsMainThread();
        shown.message = message;
        shown.caption = caption;
        return (style & wxYES_NO) ? wxYES : wxOK;
    });

    std::atomic<int> answer{-1};
    std::thread worker([&] {
        answer = handler.Show("Problem with Webservice, Please contact your network administrator",
                              "Webservice Error", wxYES_NO | wxICON_ERROR);
    });
    // The UI thread's event processing is what shows the box.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer == -1 && std::chrono::steady_clock::now() < deadline)
    {
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();

    EXPECT_EQ(answer, wxYES);
    EXPECT_EQ(shown.calls, 1);
    EXPECT_TRUE(shown.onMainThread);
    EXPECT_EQ(shown.message, "Problem with Webservice, Please contact your network administrator");
    EXPECT_EQ(shown.caption, "Webservice Error");
}

TEST(GuiPromptHandler, UiThreadShowsDirectly)
{
    int calls = 0;
    CGuiPromptHandler handler([&calls](const wxString&, const wxString&, long) {
        ++calls;
        return wxOK;
    });
    EXPECT_EQ(handler.Show("m", "c", wxOK), wxOK);
    EXPECT_EQ(calls, 1);
}

TEST(GuiPromptHandler, ABoxOpensOverTheNewestDialogOnScreen)
{
    // A box shown while a progress box runs (an import's "File has been
    // downloaded!") must not open underneath it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    EXPECT_EQ(CGuiPromptHandler::BoxParent(), frame);
    {
        wxProgressDialog progress("Importing JobJacket Process", "Import", 100, frame, wxPD_APP_MODAL);
        EXPECT_EQ(CGuiPromptHandler::BoxParent(), &progress);
    }
    auto* hidden = new wxDialog(frame, wxID_ANY, "hidden");
    EXPECT_EQ(CGuiPromptHandler::BoxParent(), frame);
    hidden->Destroy();
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(GuiPromptHandler, ABoxShownDuringAStepStandsAboveTheStepsProgressBox)
{
    // Import JobJacket: the download's message comes while the progress box
    // is up and the import waits for it. What counts is what the X server
    // (and a window manager, when one runs) does with the two windows.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    auto* step = new wxDialog(frame, wxID_ANY, "Import JobJacket");
    step->Show();
    SettleEvents(10);

    unsigned long message = 0;
    unsigned long progress = 0;
    unsigned long owner = 0;
    int messageAt = -1;
    int progressAt = -1;
    {
        CStepProgressBox box(step, "Importing JobJacket Process", "Import");
        box.Steps()(5, "Import");
        SettleEvents(10);
        wxTimer look;
        int rounds = 0;
        bool raised = false;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ++rounds;
            message = GuiStacking::FindWindow("Download File From FTP Server");
            // The progress box brought forward (a click on it, an update):
            // a window manager keeps the box above what it is transient for.
            if (message && !raised && GuiStacking::WindowManagerRuns())
            {
                raised = true;
                for (wxWindow* window : wxTopLevelWindows)
                    if (window->GetLabel() == "Importing JobJacket Process")
                        window->Raise();
                look.StartOnce(300);
                return;
            }
            progress = GuiStacking::FindWindow("Importing JobJacket Process");
            owner = GuiStacking::TransientFor(message);
            messageAt = GuiStacking::StackingIndex(message);
            progressAt = GuiStacking::StackingIndex(progress);
            // A window manager stacks a new window a moment after it maps.
            if ((!message || messageAt < progressAt) && rounds < 30)
                look.StartOnce(100);
            else
                CloseBox(message);
        });
        look.StartOnce(200);
        CGuiPromptHandler::ShowDialog("File has been downloaded!", "Download File From FTP Server", wxOK);
    }
    EXPECT_NE(message, 0u);
    EXPECT_NE(progress, 0u);
    EXPECT_EQ(owner, progress) << "the box is not transient for the progress box";
    EXPECT_GT(messageAt, progressAt) << "the box opened under the progress box";

    step->Destroy();
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// The quit's box naming the settings a Cancel left unsaved came while the
// "Quitting" note stood: the note, kept above every window, hid the box's
// text. It steps aside while a box shows, and comes back for the work after.
TEST(GuiPromptHandler, ABoxShownWhileABusyNoteStandsIsNotCoveredByIt)
{
    CBusyNote note("Quitting Kestrovan ...........");
    ASSERT_NE(note.GetWindow(), nullptr);
    ASSERT_TRUE(note.GetWindow()->IsShown());
    unsigned long box = 0;
    bool noteShownWithBox = true;
    int rounds = 0;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        box = GuiStacking::FindWindow("Webservice Error");
        if (!box && ++rounds < 30)
        {
            look.StartOnce(100);
            return;
        }
        noteShownWithBox = note.GetWindow()->IsShown();
        CloseBox(box);
    });
    look.StartOnce(200);
    CGuiPromptHandler::ShowDialog("These settings of yours were not saved: Max Search Results", "Webservice Error",
                                  wxOK | wxICON_ERROR);
    EXPECT_NE(box, 0u);
    EXPECT_FALSE(noteShownWithBox);
    EXPECT_TRUE(note.GetWindow()->IsShown());
}

TEST(GuiPromptHandler, ABoxOpensCentredOnTheWindowItBelongsTo)
{
    // Not in a corner of the screen: over the window that asked.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(300, 200), wxSize(900, 600));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents(10);
    wxRect box;
    wxRect owner;
    wxTimer look;
    int rounds = 0;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const unsigned long message = GuiStacking::FindWindow("Confirm");
        box = GuiStacking::ScreenRect(message);
        owner = GuiStacking::ScreenRect(GuiStacking::FindWindow("main"));
        if (!message && ++rounds < 30)
            look.StartOnce(100);
        else
            CloseBox(message);
    });
    look.StartOnce(500);
    CGuiPromptHandler::ShowDialog("CRC Check Failed!\nComponent Already Exists.", "Confirm", wxYES_NO);
    EXPECT_FALSE(box.IsEmpty());
    const wxPoint centre = box.GetPosition() + box.GetSize() / 2;
    const wxPoint wanted = owner.GetPosition() + owner.GetSize() / 2;
    EXPECT_NEAR(centre.x, wanted.x, 40) << box.x << "," << box.y << " over " << owner.x << "," << owner.y;
    EXPECT_NEAR(centre.y, wanted.y, 60) << box.x << "," << box.y << " over " << owner.x << "," << owner.y;
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(GuiPromptHandler, EscapeAndTheCloseButtonNeverAnswerYes)
{
    // A question without Cancel: the toolkit would take Escape for the
    // affirmative button (Restart Ad deleted an ad's files on Escape).
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(100, 100), wxSize(600, 400));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents(10);
    struct Case
    {
        long style;
        bool closeButton;
        int answer;
    };
    const Case cases[] = {
        {wxYES_NO | wxICON_QUESTION, false, wxNO},          {wxYES_NO, true, wxNO},
        {wxYES_NO | wxCANCEL, false, wxCANCEL},             {wxOK | wxCANCEL, false, wxCANCEL},
        {wxYES_NO | wxICON_ERROR | wxNO_DEFAULT, false, wxNO},
    };
    for (const Case& c : cases)
    {
        wxTimer look;
        int rounds = 0;
        bool found = false;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const unsigned long box = GuiStacking::FindWindow("Restart Ad");
            if (!box && ++rounds < 30)
            {
                look.StartOnce(100);
                return;
            }
            found = box != 0;
            if (c.closeButton && box)
            {
                GuiStacking::AskToClose(box);
                return;
            }
            // The key goes where the user's would: to the box under the
            // pointer (the focus without a window manager).
            const wxRect rect = GuiStacking::ScreenRect(box);
            wxUIActionSimulator keys;
            keys.MouseMove(rect.x + rect.width / 2, rect.y + 5);
            SettleEvents(3);
            keys.Char(WXK_ESCAPE);
            // A key that went elsewhere fails the case instead of hanging it.
            look.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                        dialog->EndModal(wxID_HELP);
            });
            look.StartOnce(3000);
        });
        look.StartOnce(300);
        const int answer = CGuiPromptHandler::ShowDialog(
            "Are you sure you want to delete all previous Ad Contents", "Restart Ad", c.style);
        EXPECT_TRUE(found) << c.style;
        EXPECT_EQ(answer, c.answer) << "style " << c.style << (c.closeButton ? ", close button" : ", Escape");
    }
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// The damaged-preference box on a 1024x768 screen: its text wraps, so the box
// stands on the screen with every sentence in it, where it ran off the right
// edge (cut at the screen's width, its middle sentence never showed).
TEST(GuiPromptHandlerScreens, ABoxIsReadWholeOnA1024x768Screen)
{
    for (const FreshRun& run :
         RunFreshProgramsOnScreens("GuiPromptHandler.ABoxWrapsToItsScreen", {{"small", "1024x768x24"}}))
        EXPECT_EQ(run.status, 0) << run.value << ":\n" << FreshRunFailures(run);
}

// Runs as a fresh program with a window manager, started by the case above.
TEST(GuiPromptHandler, ABoxWrapsToItsScreen)
{
    if (FreshProgramCase() != "small")
        GTEST_SKIP() << "runs as a fresh program, started by GuiPromptHandlerScreens";
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(screen.GetSize(), wxSize(1024, 768));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->SetSize(screen.GetSize());
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    SettleEvents(10);

    wxString deep = "/mnt/kestrovan/share/production/daily-herald";
    while (deep.length() < 180)
        deep += "/section-a-ads-2026-december";
    const struct
    {
        const char* shot;
        wxString message;
    } boxes[] = {
        {"damaged_preferences_box_1024x768",
         "The preference file /home/user/.config/Kestrovan/KVPreferenceApp.xml was damaged and could not be read "
         "whole. The settings that could be read are in use; the others have their defaults.\n\nThe damaged file is "
         "kept as /home/user/.config/Kestrovan/KVPreferenceApp.xml.damaged-1."},
        // A name with no space to break at is broken inside itself.
        {"long_path_box_1024x768", "The copy of " + deep + "/A1000.eps was cancelled."},
    };
    for (const auto& b : boxes)
    {
        wxRect box;
        wxTimer look;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                {
                    look.Stop();
                    SettleEvents(5);
                    box = dialog->GetScreenRect();
                    SaveScreenshot(dialog, b.shot);
                    dialog->EndModal(wxID_OK);
                    return;
                }
        });
        look.Start(200);
        CGuiPromptHandler::ShowDialog(b.message, "Warning", wxOK | wxICON_WARNING);
        look.Stop();
        ASSERT_FALSE(box.IsEmpty()) << b.shot;
        // On the screen, with room to spare, and tall enough for its lines.
        EXPECT_TRUE(screen.Contains(box)) << b.shot << ": " << box.x << "," << box.y << " " << box.width << "x"
                                          << box.height;
        EXPECT_LE(box.width, 800) << b.shot;
        EXPECT_GT(box.height, 160) << b.shot;
        SettleEvents(5);
    }
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
