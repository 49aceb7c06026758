// Every dialog and preferences page of the program, opened over the main
// window with the demo data: each control gets at least its best size, lies
// inside its parent and over no other, and the dialog is centred on the main
// window, on a 1024x768 screen less a desktop panel. A clipped or collapsed
// window fails here by name. Each dialog is
// also opened first in a fresh program under a window manager, where the
// toolkit does not know the window manager's frames yet.
#include "Common/DialogCommon/BusyNote.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/customers/ui/CCustomerInfoView.h"
#include "src/panes/HistoryModel.h"
#include "src/panes/ui/CHistoryPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/prefs/ui/CPrefsDlg.h"
#include "src/shell/ui/CGuiPromptHandler.h"
#include "src/shell/ui/CLoginDlg.h"
#include "tests/gui/src/shell/ui/DialogCases.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "Common/Base/CommandIds.h"
#include "src/components/ComponentImport.h"
#include "src/importing/ui/StepProgressBox.h"
#include "src/printlist/CommandProgress.h"
#include "src/search/SearchTreeModel.h"
#include "src/components/ImportIntake.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/GuiDialogFit.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/generic/progdlgg.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/textdlg.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <map>

namespace
{
/// The boxes of the prompt seam with the program's longest captions, as the
/// seam shows them: a title is cut where the box is narrower than it.
const struct
{
    const char* caption;
    const char* message;
    long style;
} kBoxes[] = {
    {"Download File From FTP Server", "File has been downloaded!", wxOK},
    {"Password Dialog", "*Both Password must be same.", wxOK},
    {"Reminder Service Error", "Do you want to send the reminder?", wxYES_NO | wxICON_QUESTION},
    {"Webservice Error", "Problem with Webservice, Please contact your network administrator", wxOK | wxICON_ERROR},
};

/// Shows `dialog` modally, presses `key` as the user does once it shows, and
/// returns how it ended: wxID_ABORT when the key left it open.
int EndedByKey(wxDialog* dialog, int key)
{
    wxTimer press;
    int ticks = 0;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog->IsShownOnScreen() && ++ticks < 30)
            return;
        press.Stop();
        dialog->Raise();
        // Without a window manager the keys go where the pointer is.
        const wxRect at = dialog->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(at.x + at.width / 2, at.y + 4);
        SettleEvents(5);
        sim.Char(key);
    });
    press.Start(100);
    wxTimer fallback;
    fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog->IsModal())
            dialog->EndModal(wxID_ABORT);
    });
    fallback.StartOnce(8000);
    return dialog->ShowModal();
}

/// Presses `key` over `window` as the user does: without a window manager
/// the keys go where the pointer is.
void PressOver(wxTopLevelWindow* window, int key)
{
    window->Raise();
    const wxRect at = window->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(at.x + at.width / 2, at.y + 4);
    SettleEvents(5);
    sim.Char(key);
}

/// The shown top-level window titled `title` of this class, or null.
template <typename Window>
Window* ShownTitled(const wxString& title)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<Window*>(window);
            found && found->IsShown() && !found->IsBeingDeleted() && found->GetTitle() == title)
            return found;
    return nullptr;
}

/// How the modal dialogs titled so ended, as their modal loops end.
class EndCodes : public wxModalDialogHook
{
public:
    EndCodes() { Register(); }
    ~EndCodes() override { Unregister(); }
    std::map<wxString, int> ended;

protected:
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog* dialog) override { ended[dialog->GetTitle()] = dialog->GetReturnCode(); }
};

wxString ShotName(const wxString& prefix, const wxString& name)
{
    wxString shot = prefix + name;
    shot.Replace(" ", "_");
    return shot;
}

/// Scrolls every shown window in `window` that scrolls to its far corner and
/// back, as a user reaches what lies beyond its room: each step moves all it
/// holds (GTK's complaints fail the case).
void ScrollEveryScrolledWindow(wxWindow* window)
{
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(window))
    {
        const wxSize extent = scrolled->GetVirtualSize();
        scrolled->Scroll(extent.x, extent.y);
        SettleEvents(3);
        scrolled->Scroll(0, 0);
        SettleEvents(3);
    }
    for (wxWindow* child : window->GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            ScrollEveryScrolledWindow(child);
}

/// Shows `dialog` as it opens for the user and reports what does not fit.
/// The pages of controls in `window` that scroll although the screen's work
/// area `screen` has room for the dialog to be larger, one line each.
std::vector<wxString> ScrolledWhileRoomIsLeft(wxDialog* dialog, wxWindow* window, const wxRect& screen)
{
    std::vector<wxString> problems;
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* page = dynamic_cast<wxScrolledWindow*>(child); page && page->IsShown())
        {
            const wxSize all = page->GetVirtualSize();
            const wxSize shown = page->GetClientSize();
            const wxSize room = screen.GetSize() - dialog->GetSize();
            if ((all.x > shown.x + 2 && room.x > 40) || (all.y > shown.y + 2 && room.y > 40))
                problems.push_back(wxString::Format("shows %dx%d of its %dx%d controls, %dx%d of the screen left",
                                                    shown.x, shown.y, all.x, all.y, room.x, room.y));
        }
        for (const wxString& problem : ScrolledWhileRoomIsLeft(dialog, child, screen))
            problems.push_back(problem);
    }
    return problems;
}

/// Shows `dialog` and waits for the window manager to frame it; says where
/// the inside and place the program gives the dialog as it shows, before the
/// window manager acts, reach past the work area (one that keeps windows on
/// the screen itself would hide a program that does not). A dialog shown
/// already was checked so.
std::vector<wxString> ShowAsGiven(wxDialog* dialog)
{
    dialog->InitDialog();
    const bool first = !dialog->IsShown();
    wxSize given = wxDefaultSize;
    wxPoint givenAt = wxDefaultPosition;
    const auto record = [&](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() && given == wxDefaultSize)
        {
            given = dialog->GetClientSize();
            givenAt = dialog->GetPosition();
        }
    };
    dialog->Bind(wxEVT_SHOW, record);
    dialog->Show();
    SettleEvents(15);
    // Under a window manager the dialog takes its frame a moment later.
    WaitUntil([&] { return dialog->IsShownOnScreen(); }, 3000);
    SettleEvents(15);
    dialog->Unbind(wxEVT_SHOW, record);
    std::vector<wxString> problems;
    if (given == wxDefaultSize)
    {
        if (first)
            problems.push_back("never showed");
        return problems;
    }
    // With the frame the window manager gave it; a dialog the program gives
    // no place is placed by the window manager.
    const wxRect screen = wxDisplay(dialog).GetClientArea();
    const wxSize outer = given + dialog->GetSize() - dialog->GetClientSize();
    const bool placed = givenAt != wxDefaultPosition;
    if (placed ? !screen.Contains(wxRect(givenAt, outer)) : outer.x > screen.width || outer.y > screen.height)
        problems.push_back(wxString::Format("given %dx%d with its frame at %d,%d as it shows, past the work area "
                                            "%d,%d %dx%d",
                                            outer.x, outer.y, givenAt.x, givenAt.y, screen.x, screen.y, screen.width,
                                            screen.height));
    return problems;
}

/// What does not fit in `dialog` shown over `frame`, or is not on the screen
/// whole; `centred`: nor centred on the frame (or on the screen, `onScreen`).
std::vector<wxString> ShowAndCheck(wxDialog* dialog, wxWindow* frame, const wxString& shot, bool onScreen = false,
                                   bool centred = true)
{
    std::vector<wxString> problems = ShowAsGiven(dialog);
    for (const wxString& problem : DialogFitProblems(dialog))
        problems.push_back(problem);
    const wxRect screen = wxDisplay(dialog).GetClientArea();
    // Centred on the main window, or on the screen where the dialog is made
    // so (the window manager may move it a few pixels).
    const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
    const wxRect around = onScreen ? screen : frame->GetScreenRect();
    const wxPoint wanted = around.GetPosition() + around.GetSize() / 2;
    if (centred && (std::abs(centre.x - wanted.x) > 40 || std::abs(centre.y - wanted.y) > 40))
        problems.push_back(wxString::Format("not centred on the %s: centre %d,%d, wanted %d,%d",
                                            onScreen ? "screen" : "main window", centre.x, centre.y, wanted.x,
                                            wanted.y));
    // On the screen whole: a dialog taller than the screen hides its buttons.
    if (!screen.Contains(dialog->GetScreenRect()))
        problems.push_back(wxString::Format("not on the screen: %d,%d %dx%d on %dx%d", dialog->GetScreenRect().x,
                                            dialog->GetScreenRect().y, dialog->GetSize().x, dialog->GetSize().y,
                                            screen.width, screen.height));
    // At its size: a page of controls is scrolled only where the screen has
    // no room for more of it (a dialog sized by a wrong measure of the window
    // manager's frame opened as a sliver with its buttons scrolled away).
    for (const wxString& problem : ScrolledWhileRoomIsLeft(dialog, dialog, screen))
        problems.push_back(problem);
    SaveScreenshot(dialog, shot);
    ScrollEveryScrolledWindow(dialog);
    return problems;
}

const char* const kPreferences = "Preferences";
// Appended to a dialog's name: the main window of the fresh program has a frame.
const char* const kFramedMain = " over a framed main window";
// Appended to a dialog's name: the main window is iconified before the
// dialog is made (as a plug-in's request leaves it), so that no window on
// the screen has shown the window manager's frame yet.
const char* const kIconifiedMain = " over an iconified main window";

class DialogFitGuiTest : public ProgramGuiTest
{
};
}  // namespace

// The smallest screen the program is used on, less a desktop panel along its
// bottom (which a window manager keeps windows off): every dialog keeps to
// that work area as the program gives it, and shows every control whole or
// scrolls to it.
constexpr const char* kSmallScreenLessPanel = "1024x768 less a panel";

TEST(DialogFitOnSmallScreenGuiTest, EveryDialogAndPageShowsEveryControlWhole)
{
    for (const FreshRun& run :
         RunFreshProgramsOnScreens("Dialects/DialogFitGuiTest.EveryDialogAndPageShowsEveryControlWhole/*",
                                   {{kSmallScreenLessPanel, "1024x768x24", 40}}))
        EXPECT_EQ(run.status, 0) << run.value << ":\n" << FreshRunFailures(run);
}

TEST_P(DialogFitGuiTest, EveryDialogAndPageShowsEveryControlWhole)
{
    if (FreshProgramCase() != kSmallScreenLessPanel)
        GTEST_SKIP() << "runs as a fresh program, started by DialogFitOnSmallScreenGuiTest";
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    for (const DialogCase& c : kDialogs)
    {
        wxDialog* dialog = c.make(frame);
        ASSERT_NE(dialog, nullptr) << c.name;
        for (const wxString& problem : ShowAndCheck(dialog, frame, ShotName("fit_", c.name), c.onScreen))
            ADD_FAILURE() << c.name << ": " << problem;
        dialog->Destroy();
        SettleEvents(3);
    }

    // Dialogs the program might give more than the work area, as it shows
    // them: one placed past the work area's edge (a place kept from a larger
    // screen) is moved onto it; one whose controls need more room than the
    // work area has, fitted to its sizer as the program's dialogs are, is
    // made smaller, its frame included.
    const wxRect area = wxDisplay(frame).GetClientArea();
    const struct
    {
        const char* name;
        long style;
        std::function<void(wxDialog*)> make;
    } beyond[] = {
        {"A dialog placed past the work area", wxDEFAULT_DIALOG_STYLE,
         [&](wxDialog* dialog) { dialog->SetSize(wxRect(area.GetPosition() - wxPoint(100, 20), wxSize(400, 300))); }},
        {"A dialog larger than the work area", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
         [&](wxDialog* dialog) {
             auto* sizer = new wxBoxSizer(wxVERTICAL);
             auto* controls = new wxPanel(dialog, wxID_ANY);
             controls->SetMinSize(area.GetSize() + wxSize(60, 60));
             sizer->Add(controls, wxSizerFlags(1).Expand());
             dialog->SetSizer(sizer);
             FitToSizer(dialog);
             dialog->CentreOnParent();
         }},
    };
    for (const auto& b : beyond)
    {
        auto* dialog = new wxDialog(frame, wxID_ANY, b.name, wxDefaultPosition, wxDefaultSize, b.style);
        b.make(dialog);
        for (const wxString& problem : ShowAsGiven(dialog))
            ADD_FAILURE() << b.name << ": " << problem;
        dialog->Destroy();
        SettleEvents(3);
    }

    // The preferences, page by page.
    auto* prefs = new CPrefsDlg(frame);
    wxNotebook* book = prefs->GetNotebook();
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        prefs->SelectPage(static_cast<int>(page));
        const wxString title = book->GetPageText(page);
        for (const wxString& problem : ShowAndCheck(prefs, frame, ShotName("fit_Preferences_", title)))
            ADD_FAILURE() << "Preferences, page " << title << ": " << problem;
    }
    prefs->Destroy();
    SettleEvents(3);
}

TEST_P(DialogFitGuiTest, EveryBoxShowsItsTitleWhole)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    for (const auto& box : kBoxes)
    {
        std::vector<wxString> problems;
        // Inside the box's modal loop, once it shows.
        wxTimer check;
        check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxGenericMessageDialog* shown = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* box = dynamic_cast<wxGenericMessageDialog*>(window); box && box->IsShown())
                    shown = box;
            if (!shown)
                return;
            check.Stop();
            wxGenericMessageDialog& dialog = *shown;
            WaitUntil([&] { return dialog.IsShownOnScreen(); }, 3000);
            SettleEvents(15);
            problems = DialogFitProblems(&dialog);
            if (!wxDisplay(&dialog).GetClientArea().Contains(dialog.GetScreenRect()))
                problems.push_back("not on the screen");
            SaveScreenshot(&dialog, ShotName("box_", box.caption));
            // Enter gives the box's default answer.
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        check.Start(100);
        const int answer = CGuiPromptHandler::ShowDialog(box.message, box.caption, box.style);
        EXPECT_EQ(answer, (box.style & wxYES_NO) ? wxYES : wxOK) << box.caption;
        for (const wxString& problem : problems)
            ADD_FAILURE() << box.caption << ": " << problem;
    }
}

// Escape closes every dialog; Enter does what the dialog's default button
// does, even where no control can take the focus.
TEST_P(DialogFitGuiTest, EscapeClosesEveryDialogAndEnterDoesTheDefault)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    for (const DialogCase& c : kDialogs)
    {
        wxDialog* dialog = c.make(frame);
        EXPECT_NE(EndedByKey(dialog, WXK_ESCAPE), wxID_ABORT) << c.name << ": Escape left it open";
        dialog->Destroy();
        SettleEvents(3);
    }
    const struct
    {
        const char* name;
        int ended;
    } enterCases[] = {{"Log Path", wxID_OK},
                      {"Component Properties", wxID_OK},
                      {"Select Launch Application", wxID_OK},
                      {"Login", wxID_OK}};
    for (const auto& e : enterCases)
        for (const DialogCase& c : kDialogs)
            if (wxString(c.name) == e.name)
            {
                wxDialog* dialog = c.make(frame);
                // Enter presses Login; logging on again is not this test's.
                if (auto* login = dynamic_cast<CLoginDlg*>(dialog))
                    login->Bind(wxEVT_BUTTON, [login](wxCommandEvent&) { login->EndModal(wxID_OK); }, wxID_OK);
                EXPECT_EQ(EndedByKey(dialog, WXK_RETURN), e.ended) << c.name << ": Enter";
                dialog->Destroy();
                SettleEvents(3);
            }
}

// The program's own text prompts, opened where the program opens them: each
// shows whole on the screen, Escape leaves it and Enter gives its answer.
TEST_P(DialogFitGuiTest, EveryTextPromptShowsWholeAndAnswersItsKeys)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    // The service address is asked from the login's "WebService" button.
    auto* login = new CLoginDlg(frame);
    login->Show();
    SettleEvents(10);
    wxWindow* webservice = wxWindow::FindWindowByLabel("WebService", login);
    ASSERT_NE(webservice, nullptr);
    const struct
    {
        const char* title;
        std::function<void()> open;
    } prompts[] = {
        {"Enter Pickup Number", [] { CPrintAdView::Instance()->AskPickupNumber(); }},
        // Clone asks the new search's name through the search tree's prompt.
        {"Search Name",
         [] { CSearchTreeHooks::Instance().askText(_("Enter a Search Name"), _("Search Name"), "Untitled"); }},
        {"Webservice",
         [&] {
             wxCommandEvent click(wxEVT_BUTTON, webservice->GetId());
             click.SetEventObject(webservice);
             webservice->GetEventHandler()->ProcessEvent(click);
         }},
    };
    for (const auto& prompt : prompts)
        for (const int key : {WXK_ESCAPE, WXK_RETURN})
        {
            const wxString title = prompt.title;
            const wxString keyName = key == WXK_ESCAPE ? "Escape" : "Enter";
            EndCodes codes;
            bool seen = false;
            int ticks = 0;
            wxTimer act;
            act.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                wxDialog* dialog = ShownTitled<wxDialog>(title);
                if ((!dialog || !dialog->IsShownOnScreen()) && ++ticks < 50)
                    return;
                act.Stop();
                if (!dialog)
                    return;
                seen = true;
                SettleEvents(15);
                if (key == WXK_ESCAPE)
                {
                    for (const wxString& problem : DialogFitProblems(dialog))
                        ADD_FAILURE() << title << ": " << problem;
                    if (!wxDisplay(dialog).GetClientArea().Contains(dialog->GetScreenRect()))
                        ADD_FAILURE() << title << ": not on the screen";
                    SaveScreenshot(dialog, ShotName("prompt_", title));
                }
                PressOver(dialog, key);
            });
            act.Start(100);
            wxTimer fallback;
            fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (wxDialog* dialog = ShownTitled<wxDialog>(title); dialog && dialog->IsModal())
                    dialog->EndModal(wxID_ABORT);
            });
            fallback.StartOnce(10000);
            prompt.open();
            act.Stop();
            EXPECT_TRUE(seen) << title << " never showed";
            EXPECT_EQ(codes.ended[title], key == WXK_ESCAPE ? wxID_CANCEL : wxID_OK) << title << ", " << keyName;
            SettleEvents(3);
        }
    login->Destroy();
    SettleEvents(3);
}

// The progress boxes the program shows over long work, with their longest
// texts: each shows its title and text whole on the screen, and the one
// with a Cancel ends its work on Escape.
TEST_P(DialogFitGuiTest, EveryProgressBoxShowsWholeAndCancelsOnEscape)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    const auto check = [](const wxString& title) -> wxGenericProgressDialog* {
        wxGenericProgressDialog* box = nullptr;
        WaitUntil(
            [&] {
                box = ShownTitled<wxGenericProgressDialog>(title);
                return box && box->IsShownOnScreen();
            },
            3000);
        if (!box)
        {
            ADD_FAILURE() << title << ": not shown";
            return nullptr;
        }
        SettleEvents(15);
        for (const wxString& problem : DialogFitProblems(box))
            ADD_FAILURE() << title << ": " << problem;
        if (!wxDisplay(box).GetClientArea().Contains(box->GetScreenRect()))
            ADD_FAILURE() << title << ": not on the screen";
        SaveScreenshot(box, ShotName("progress_", title));
        return box;
    };

    for (const char* title : {"Restarting Ad", "Exporting PDF"})
    {
        std::unique_ptr<ICommandProgress> progress = ICommandProgress::Open(_(title));
        ASSERT_NE(progress, nullptr) << title;
        progress->Update(15, _("Retrieving file server path....."));
        check(_(title));
    }
    SettleEvents(3);
    {
        std::unique_ptr<IImportProgress> progress = IImportProgress::Open(_("Import Process"), _("Import"));
        ASSERT_NE(progress, nullptr);
        progress->Update(40, _("Import"));
        check(_("Import Process"));
    }
    SettleEvents(3);
    for (const auto& step : {std::make_pair("Outsourcing request Process", "Outsourcer"),
                             std::make_pair("Importing JobJacket Process", "Import")})
    {
        CStepProgressBox box(frame, _(step.first), _(step.second));
        const OutsourceProgress steps = box.Steps();
        steps(10, _(step.second));
        wxGenericProgressDialog* shown = check(_(step.first));
        ASSERT_NE(shown, nullptr);
        PressOver(shown, WXK_ESCAPE);
        SettleEvents(10);
        steps(20, _(step.second));
        EXPECT_TRUE(box.Cancelled()) << step.first << ": Escape left the work going";
    }
    SettleEvents(3);

    // The notes of short work without a Cancel of their own: the service's
    // wait takes their place when the work waits on it.
    for (const char* text :
         {"Refreshing Kestrovan......", "Stopping Current Search ...........", "Quitting Kestrovan ..........."})
    {
        CBusyNote note(_(text), frame);
        wxFrame* window = note.GetWindow();
        ASSERT_NE(window, nullptr) << text;
        WaitUntil([&] { return window->IsShownOnScreen(); }, 3000);
        SettleEvents(15);
        for (const wxString& problem : DialogFitProblems(window))
            ADD_FAILURE() << text << ": " << problem;
        if (!wxDisplay(window).GetClientArea().Contains(window->GetScreenRect()))
            ADD_FAILURE() << text << ": not on the screen";
        SaveScreenshot(window, ShotName("busy_", wxString(text).BeforeFirst('.').Trim()));
    }
}

// File > Print > Preview's window shows whole on the screen and closes on Escape.
TEST_P(DialogFitGuiTest, ThePrintPreviewShowsWholeAndClosesOnEscape)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    const auto preview = [] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<wxPreviewFrame*>(window); found && !found->IsBeingDeleted())
                return found;
        return static_cast<wxPreviewFrame*>(nullptr);
    };
    ASSERT_TRUE(frame->ProcessCommand(KV_ID_PRINT_PREVIEW));
    ASSERT_TRUE(WaitUntil([&] { return preview() && preview()->IsShownOnScreen(); }, 10000));
    wxPreviewFrame* shown = preview();
    SettleEvents(15);
    for (const wxString& problem : DialogFitProblems(shown))
        ADD_FAILURE() << "Print Preview: " << problem;
    if (!wxDisplay(shown).GetClientArea().Contains(shown->GetScreenRect()))
        ADD_FAILURE() << "Print Preview: not on the screen";
    SaveScreenshot(shown, "fit_Print_Preview");
    PressOver(shown, WXK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return preview() == nullptr; }, 3000)) << "Escape left the print preview open";
    if (wxPreviewFrame* left = preview())
        left->Close(true);
    SettleEvents(3);
}

// The detail pages' lists of a selected ad at 1024x768: a column whose
// texts are cut gets the room the list leaves free.
TEST_P(DialogFitGuiTest, DetailListsShowTheirTextsWholeWhileRoomIsLeft)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& controller = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return controller.FindRowByAdNumber("A1000") >= 0; }, 30000));
    ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1));
    CMainPropertySheet* details = CMainPropertySheet::Instance();
    ASSERT_NE(details, nullptr);

    details->SetSelection(kDetailHistory);
    CHistoryPane* history = CHistoryPane::Get();
    ASSERT_NE(history, nullptr);
    const struct
    {
        int page;
        const char* name;
    } historyLists[] = {{kHistoryComments, "History, Comments"},
                        {kHistorySessions, "History, Sessions"},
                        {kHistoryAll, "History, Kestrovan History"}};
    for (const auto& h : historyLists)
    {
        CKvListCtrl* list = history->List(h.page);
        ASSERT_NE(list, nullptr) << h.name;
        ASSERT_TRUE(WaitUntil([&] { return list->GetNumberRows() > 0; }, 30000)) << h.name;
    }
    // Each page in front in turn, as the user looks at it.
    wxBookCtrlBase* pages = dynamic_cast<wxBookCtrlBase*>(history->List(kHistoryComments)->GetParent()->GetParent());
    for (const auto& h : historyLists)
    {
        if (pages)
            pages->SetSelection(static_cast<size_t>(h.page));
        SettleEvents(15);
        SaveScreenshot(frame, ShotName("fit_list_", h.name));
        for (const wxString& problem : CutListTexts(*history->List(h.page), h.name))
            ADD_FAILURE() << problem;
    }

    details->SetSelection(kDetailCustomerInfo);
    CCustomerInfoView* customers = CCustomerInfoView::Get();
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return customers->List()->GetNumberRows() > 0; }, 30000));
    SettleEvents(15);
    SaveScreenshot(frame, "fit_list_Customer_Info");
    for (const wxString& problem : CutListTexts(*customers->List(), "Customer Info"))
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Dialects, DialogFitGuiTest, ::testing::Values("oracle"));

TEST(DialogFirstOpenGuiTest, EveryDialogOpensWholeAndCentredTheFirstTime)
{
    std::vector<std::string> names;
    for (const DialogCase& c : kDialogs)
        names.push_back(c.name);
    names.push_back(kPreferences);
    // On the smallest screen the program is used on: a title cut there is cut.
    for (const FreshRun& run :
         RunFreshPrograms("DialogFirstOpenGuiTest.OneDialogInAFreshProgram", names, "1024x768x24"))
        EXPECT_EQ(run.status, 0) << run.value << ", opened first in a fresh program:\n" << FreshRunFailures(run);
    // Every dialog at its size and within the work area, frame and all,
    // whatever state the main window is in: shown with its frame, or
    // iconified (whose frame is no measure of a dialog's).
    std::vector<std::string> overMain;
    for (const std::string& name : names)
        for (const char* main : {kFramedMain, kIconifiedMain})
            overMain.push_back(name + main);
    for (const FreshRun& run :
         RunFreshPrograms("DialogFirstOpenGuiTest.OneDialogInAFreshProgram", overMain, "1024x768x24"))
        EXPECT_EQ(run.status, 0) << run.value << ", opened first in a fresh program:\n" << FreshRunFailures(run);
    // The component dialog on a screen smaller than itself keeps to the
    // screen's work area and scrolls to the rest of its controls (over a
    // main window with a frame, as the program's is).
    for (const FreshRun& run : RunFreshPrograms("DialogFirstOpenGuiTest.OneDialogInAFreshProgram",
                                                {std::string("Import Component") + kFramedMain,
                                                 "Full View of a huge preview"},
                                                "640x400x24"))
        EXPECT_EQ(run.status, 0) << run.value << ", on a 640x400 screen:\n" << FreshRunFailures(run);
}

// One dialog as the first window of its kind: over a main window without a
// frame of its own (unless the case asks for one), with no data behind it.
TEST(DialogFirstOpenGuiTest, OneDialogInAFreshProgram)
{
    std::string name = FreshProgramCase();
    if (name.empty())
        GTEST_SKIP() << "runs as a fresh program, started by EveryDialogOpensWholeAndCentredTheFirstTime";
    const size_t iconified = name.find(kIconifiedMain);
    if (iconified != std::string::npos)
        name.erase(iconified);
    const size_t framed = name.find(kFramedMain);
    if (framed != std::string::npos)
        name.erase(framed);
    ScopedTestPrompt prompt;
    const wxRect area = wxDisplay(0u).GetClientArea().Deflate(30);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", area.GetPosition(), area.GetSize(),
                              framed != std::string::npos ? wxDEFAULT_FRAME_STYLE : wxBORDER_NONE);
    frame->Show();
    ASSERT_TRUE(WaitUntil([&] { return frame->IsShownOnScreen(); }, 5000));
    SettleEvents(25);
    // Framed by the window manager, the window has a first allocation of a
    // few pixels before its own, and the toolkit takes each as its size: a
    // dialog centred on it then was centred on the screen's corner.
    auto* widget = static_cast<GtkWidget*>(frame->GetHandle());
    ASSERT_TRUE(WaitUntil(
        [&] { return gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) > area.width / 2; },
        5000));
    SettleEvents(5);
    if (iconified != std::string::npos)
    {
        frame->Iconize(true);
        ASSERT_TRUE(WaitUntil([&] { return frame->IsIconized(); }, 5000));
        SettleEvents(25);
    }
    const DialogCase* dialogCase = nullptr;
    for (const DialogCase& c : kDialogs)
        if (name == c.name)
            dialogCase = &c;
    wxDialog* dialog = dialogCase ? dialogCase->make(frame) : name == kPreferences ? new CPrefsDlg(frame) : nullptr;
    ASSERT_NE(dialog, nullptr) << name;
    const wxString shot = ShotName(wxString::Format("first_open_%dx%d_", wxDisplay(0u).GetGeometry().width,
                                                    wxDisplay(0u).GetGeometry().height),
                                   FreshProgramCase());
    // Where the window manager places a dialog over a main window with a
    // frame, or an iconified one, depends on when it has framed it: the
    // place is not checked there, the size and the work area are.
    const bool placed = iconified == std::string::npos &&
                        (framed == std::string::npos || FreshProgramCase() == std::string("Import Component") + kFramedMain);
    for (const wxString& problem : ShowAndCheck(dialog, frame, shot, dialogCase && dialogCase->onScreen, placed))
        ADD_FAILURE() << problem;
    dialog->Destroy();
    frame->Destroy();
    SettleEvents(3);
}
