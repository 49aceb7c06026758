// The service takes requests and answers none while the program runs: a
// wait on the UI thread shows its window (the others drawn, taking no
// input), whose Cancel ends it with no box of a failure, and the program
// goes on.
#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/HandlerWork.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/Dialogs/CAdNumLookupDlg.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/allads/ui/CAllAdView.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CGuiPromptHandler.h"
#include "src/shell/ui/CServiceWait.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/ComponentsPaneGui.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiRawInput.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/ListColumns.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/stattext.h>
#include <wx/gdicmn.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Far above the second or two Cancel takes, far below the service's hold.
constexpr int kEndsWithinMs = 30000;
constexpr double kHoldSeconds = 300;

// Once the wait's window shows: a screenshot, then a click on its Cancel.
class CancelWhenShown
{
public:
    explicit CancelWhenShown(const wxString& screenshot)
    {
        CServiceWait::SetShownHook([this, screenshot](wxDialog& window) {
            ++shown;
            if (onShown)
                onShown();
            // One window for the work: a note of it stands aside, its text
            // said in the wait's window.
            waitTexts.clear();
            for (wxWindow* child : window.GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child))
                    waitTexts.push_back(text->GetLabel());
            notesShown = 0;
            for (wxWindow* top : wxTopLevelWindows)
                if (top->IsShown() && top->GetName() == "BusyNote")
                    ++notesShown;
            mainDisabled = m_frame && !m_frame->IsEnabled();
            int width = 0;
            int height = 0;
            wxDisplaySize(&width, &height);
            SaveScreenArea(wxRect(0, 0, width, height), screenshot);
            wxWindow* cancel = window.FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            const wxRect at = cancel->GetScreenRect();
            m_sim.MouseMove(at.x + at.width / 2, at.y + at.height / 2);
            m_sim.MouseClick();
            clicked = Clock::now();
        });
    }
    ~CancelWhenShown() { CServiceWait::SetShownHook(nullptr); }
    void Watch(wxWindow* frame) { m_frame = frame; }

    // Waits until the wait window was shown and is gone again; false past
    // the limit. `endedAfterClick` is how long the call went on after Cancel.
    bool Ended(long& endedAfterClickMs)
    {
        const bool ended =
            WaitUntil([&] { return shown > 0 && !wxWindow::FindWindowByName("ServiceWait"); }, kEndsWithinMs);
        endedAfterClickMs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked).count());
        return ended;
    }

    int shown = 0;
    bool mainDisabled = false;
    std::vector<wxString> waitTexts;
    int notesShown = 0;
    std::function<void()> onShown;
    Clock::time_point clicked;

private:
    wxWindow* m_frame = nullptr;
    // Made before the wait: making one yields for everything.
    wxUIActionSimulator m_sim;
};

// Each Add Comment dialog that shows is cancelled: the ads it was opened
// for, in order.
class CommentsOpened
{
public:
    explicit CommentsOpened(CPrintAdView& view)
        : m_when([this, &view](CAddCommentDlg& dialog) {
              ++dialogs;
              for (const AdReference& ad : view.SelectedAds())
                  ads.push_back(ad.adNumber);
              dialog.EndModal(wxID_CANCEL);
          })
    {
    }
    int dialogs = 0;
    std::vector<wxString> ads;

private:
    WhenShown<CAddCommentDlg> m_when;
};

class ServiceStallGuiTest : public ProgramGuiTest
{
protected:
    // Runs `work` with the service holding its first call a little less than
    // the wait's window takes to show, and `input` given early in that wait;
    // whether the input was sent.
    bool GiveInputInAWaitsFirstMoment(const std::function<void()>& work, const std::function<bool()>& input)
    {
        return m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 0.6) &&
               GiveInputDuring(work, 200, input);
    }
    static void RefreshAll(wxFrame* frame)
    {
        wxCommandEvent refresh(wxEVT_MENU, KV_ID_REFRESH_ALL);
        frame->GetEventHandler()->ProcessEvent(refresh);
    }
    struct DemoList
    {
        CPrintAdView* view = nullptr;
        CPrintAdController* controller = nullptr;
        wxFrame* frame = nullptr;
        wxPoint a1001;  // where a click on A1001 lands
    };
    // The demo's ads listed, the main window raised and A1000 selected by a
    // click.
    void SelectA1000OnTheDemoList(DemoList& list)
    {
        ASSERT_TRUE(StartAndSearchDemoAds());
        list.view = CPrintAdView::Instance();
        ASSERT_NE(list.view, nullptr);
        list.controller = CPrintAdController::Instance();
        CPrintAdController& controller = *list.controller;
        ASSERT_TRUE(WaitUntil([&] { return controller.FindRowByAdNumber("A1001") >= 0; }, 30000));
        list.frame = m_app->GetMainFrame();
        ASSERT_NE(list.frame, nullptr);
        list.frame->Raise();
        ClickMouse(CellPoint(*list.view, controller.FindRowByAdNumber("A1000"), 1));
        SettleEvents(25);
        ASSERT_EQ(list.view->CollectSelectedAdNumbers(), std::vector<wxString>{"A1000"});
        list.a1001 = CellPoint(*list.view, controller.FindRowByAdNumber("A1001"), 1);
    }
    // The boxes shown since `before`, their captions and texts.
    std::vector<wxString> ShownSince(size_t before)
    {
        std::vector<wxString> texts;
        const auto shown = m_prompt->Shown();
        for (size_t i = before; i < shown.size(); ++i)
            texts.push_back(shown[i].caption + ": " + shown[i].message);
        return texts;
    }
};
}  // namespace

TEST_P(ServiceStallGuiTest, ARefreshARowClickAndADialogsOkEachEndByCancelWithNoBox)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& controller = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return controller.FindRowByAdNumber("A1000") >= 0; }, 30000));
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1));
    SettleEvents(25);
    ASSERT_TRUE(m_prompt->Shown().empty());
    const int shownRows = view->GetNumberRows();

    // A timer of the program's kind: none of its ticks may run while a
    // handler waits; the many it had meanwhile run once after it.
    int ticksWhileWaiting = 0;
    int ticksAfterWait = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const wxWindow* wait = wxWindow::FindWindowByName("ServiceWait");
        if (wait && wait->IsShown())
            ++ticksWhileWaiting;
        else
            ++ticksAfterWait;
    });
    ticker.Start(50);

    // From here on every request is held far longer than the test waits.
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 0, kHoldSeconds));

    struct Step
    {
        const char* name;
        std::function<void()> act;
        // The work's note said in the wait, and the one box after Cancel.
        wxString note = wxString();
        wxString box = wxString();
    };
    const Step steps[] = {
        {"stall_refresh",
         [&] {
             const wxRect grid = view->GetGridWindow()->GetScreenRect();
             wxUIActionSimulator keys;
             keys.MouseMove(grid.x + grid.width / 2, grid.y + grid.height - 5);
             SettleEvents(3);
             keys.Char(WXK_F5, wxMOD_SHIFT);
         },
         "Refreshing Kestrovan......",
         "Kestrovan: The refresh was cancelled: the lists show the ads as they were before it."},
        {"stall_refresh_selected",
         [&] {
             const wxRect grid = view->GetGridWindow()->GetScreenRect();
             wxUIActionSimulator keys;
             keys.MouseMove(grid.x + grid.width / 2, grid.y + grid.height - 5);
             SettleEvents(3);
             keys.Char(WXK_F5);
         },
         "Refreshing Selected Ad......",
         "Kestrovan: The refresh was cancelled: the selected ads show as they were before it."},
        {"stall_row_click", [&] { ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1001"), 1)); }},
        {"stall_dialog_ok",
         [&] {
             WhenShown<CAddCommentDlg> add([&](CAddCommentDlg& dialog) {
                 dialog.GetComment()->SetValue("called the customer");
                 Press(&dialog, wxID_OK);
                 if (dialog.IsModal())
                     dialog.EndModal(wxID_CANCEL);
             });
             wxCommandEvent comment(wxEVT_MENU, KV_ID_ADD_COMMENT);
             frame->GetEventHandler()->ProcessEvent(comment);
         }},
        // Text dragged from another program: the toolkit calls the list's
        // drop target outside any event handler. Its Cancel ends that drop
        // only: the refresh below still reads.
        {"stall_drop",
         [&] {
             auto* target = dynamic_cast<wxTextDropTarget*>(view->GetGridWindow()->GetDropTarget());
             ASSERT_NE(target, nullptr);
             const wxRect cell = view->CellToRect(controller.FindRowByAdNumber("A1000"), 1);
             const wxPoint at = view->CalcScrolledPosition(cell.GetPosition()) + wxPoint(2, 2);
             target->OnDropText(at.x, at.y, "Banner,7005,1,f,eps,3,Active#");
         }},
        // A queued call (a mailbox notice, the list's move after an arrow
        // key), which the toolkit runs outside any handler: its Cancel ends
        // that call only.
        {"stall_queued_call",
         [&] {
             wxTheApp->CallAfter([&] {
                 std::vector<CPrintAdSearch> scratch;
                 controller.RefreshRow(controller.FindRowByAdNumber("A1000"), scratch);
             });
         }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const size_t before = m_prompt->Shown().size();
        CancelWhenShown cancel(step.name);
        cancel.Watch(frame);
        // The ticker ticked a dozen times during the wait's first second.
        cancel.onShown = [&] {
            ticker.Stop();
            ticksAfterWait = 0;
        };
        step.act();
        long afterClickMs = 0;
        EXPECT_TRUE(cancel.Ended(afterClickMs));
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_TRUE(cancel.mainDisabled);
        EXPECT_LT(afterClickMs, kEndsWithinMs);
        SettleEvents(10);
        // The comment's wait ends at its first call, the history's mark read
        // before it: the comment never left, so no write's outcome is unknown;
        // the failures the Cancel made are the user's own, told by no box.
        // A refresh says that the lists were left as they were.
        if (step.box.empty())
            EXPECT_TRUE(ShownSince(before).empty()) << ShownSince(before).front();
        else
            EXPECT_EQ(ShownSince(before), std::vector<wxString>{step.box});
        EXPECT_EQ(cancel.notesShown, 0);
        if (!step.note.empty())
        {
            EXPECT_EQ(cancel.waitTexts.size(), 2u);
            EXPECT_EQ(cancel.waitTexts.empty() ? wxString() : cancel.waitTexts.front(), step.note);
        }
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_EQ(view->GetNumberRows(), shownRows);
        EXPECT_EQ(ticksAfterWait, 1);
        ticker.Start(50);
    }

    ticker.Stop();
    EXPECT_EQ(ticksWhileWaiting, 0);

    // The service answers again: a refresh reads without a wait or a box.
    ASSERT_TRUE(m_service.ClearFaults());
    const size_t before = m_prompt->Shown().size();
    CancelWhenShown none("stall_none");
    wxCommandEvent refresh(wxEVT_MENU, KV_ID_REFRESH_ALL);
    frame->GetEventHandler()->ProcessEvent(refresh);
    SettleEvents(25);
    EXPECT_EQ(none.shown, 0);
    EXPECT_TRUE(ShownSince(before).empty());
    EXPECT_GE(controller.FindRowByAdNumber("A1000"), 0);
}

// A click on another row and a command's key, given while a refresh waits on
// the service: neither runs inside the wait nor is lost; once the refresh is
// over they are taken in order, so the command acts on the ad clicked, not
// on the one selected before the refresh.
TEST_P(ServiceStallGuiTest, AClickAndAKeyDuringARefreshAreTakenAfterItInOrder)
{
    DemoList list;
    ASSERT_NO_FATAL_FAILURE(SelectA1000OnTheDemoList(list));
    CPrintAdView* view = list.view;
    CPrintAdController& controller = *list.controller;
    wxFrame* frame = list.frame;
    const wxPoint other = list.a1001;

    // The refresh's first read is held a few seconds, then answered.
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 4));
    int shown = 0;
    bool sent = false;
    CServiceWait::SetShownHook([&](wxDialog&) {
        ++shown;
        sent = SendRawClick(other.x, other.y) && SendRawKey('y', true);
    });
    CommentsOpened comments(*view);
    const size_t before = m_prompt->Shown().size();
    wxCommandEvent refresh(wxEVT_MENU, KV_ID_REFRESH_ALL);
    frame->GetEventHandler()->ProcessEvent(refresh);
    CServiceWait::SetShownHook(nullptr);
    WaitUntil([&] { return comments.dialogs > 0; }, 5000);
    SettleEvents(10);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(ShownSince(before).empty()) << ShownSince(before).front();
    EXPECT_EQ(comments.dialogs, 1);
    EXPECT_EQ(comments.ads, std::vector<wxString>{"A1001"});
    EXPECT_EQ(view->CollectSelectedAdNumbers(), std::vector<wxString>{"A1001"});
}

// One command that waits twice, its first wait in a command it sends on (a
// list's refill after a search): the click and the key given in the first
// wait run neither between the two waits nor not at all, but after the
// whole command, in order.
TEST_P(ServiceStallGuiTest, InputGivenBetweenTwoWaitsOfOneCommandRunsAfterIt)
{
    DemoList list;
    ASSERT_NO_FATAL_FAILURE(SelectA1000OnTheDemoList(list));
    CPrintAdView* view = list.view;
    CPrintAdController& controller = *list.controller;
    wxFrame* frame = list.frame;
    const wxPoint other = list.a1001;

    CommentsOpened comments(*view);
    int shown = 0;
    bool sent = false;
    CServiceWait::SetShownHook([&](wxDialog&) {
        ++shown;
        sent = SendRawClick(other.x, other.y) && SendRawKey('y', true);
    });
    // The command: a refresh sent on (its first read held a few seconds),
    // then a second one of its own.
    constexpr int kTwoWaits = wxID_HIGHEST + 917;
    int dialogsBetween = -1;
    std::vector<wxString> selectedBetween;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) {
        ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 4));
        wxCommandEvent first(wxEVT_MENU, KV_ID_REFRESH_ALL);
        frame->GetEventHandler()->ProcessEvent(first);
        dialogsBetween = comments.dialogs;
        selectedBetween = view->CollectSelectedAdNumbers();
        wxCommandEvent second(wxEVT_MENU, KV_ID_REFRESH_ALL);
        frame->GetEventHandler()->ProcessEvent(second);
    }, kTwoWaits);
    const size_t before = m_prompt->Shown().size();
    wxCommandEvent command(wxEVT_MENU, kTwoWaits);
    frame->GetEventHandler()->ProcessEvent(command);
    CServiceWait::SetShownHook(nullptr);
    WaitUntil([&] { return comments.dialogs > 0; }, 5000);
    SettleEvents(10);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(ShownSince(before).empty()) << ShownSince(before).front();
    EXPECT_EQ(dialogsBetween, 0) << "the key's command ran between the command's two waits";
    EXPECT_EQ(selectedBetween, std::vector<wxString>{"A1000"});
    EXPECT_EQ(comments.dialogs, 1);
    EXPECT_EQ(comments.ads, std::vector<wxString>{"A1001"});
    EXPECT_EQ(view->CollectSelectedAdNumbers(), std::vector<wxString>{"A1001"});
}

// The same before the wait's window shows: a click given in the first
// moment of a refresh that takes away a row above it goes to the ad it was
// given to, not to the one the refresh moved under the pointer, and the
// command's key after it acts on that ad.
TEST_P(ServiceStallGuiTest, AClickInARefreshsFirstMomentGoesToTheAdItWasGivenTo)
{
    DemoList list;
    ASSERT_NO_FATAL_FAILURE(SelectA1000OnTheDemoList(list));
    CPrintAdView* view = list.view;
    CPrintAdController& controller = *list.controller;
    wxFrame* frame = list.frame;
    ASSERT_LT(controller.FindRowByAdNumber("A1000"), controller.FindRowByAdNumber("A1001"));
    const wxPoint other = list.a1001;

    // Another workstation takes A1000 off the run: the refresh drops its row
    // and every row below it moves up one.
    ASSERT_TRUE(m_service.RunScript("DELETE FROM AOADRUNDATES WHERE ADRUNSCHEDULEID IN (2000, 2001);"
                                    "DELETE FROM AOADRUNSCHEDULE WHERE ADID = 1000;"));
    // The refresh's first read is held a little less than the wait's window
    // takes to show; the click and the key come early in it.
    int shown = 0;
    CServiceWait::SetShownHook([&](wxDialog&) { ++shown; });
    CommentsOpened comments(*view);
    const bool sent = GiveInputInAWaitsFirstMoment(
        [&] { RefreshAll(frame); }, [&] { return SendRawClick(other.x, other.y) && SendRawKey('y', true); });
    CServiceWait::SetShownHook(nullptr);
    WaitUntil([&] { return comments.dialogs > 0; }, 5000);
    SettleEvents(10);
    ASSERT_TRUE(sent);
    EXPECT_EQ(shown, 0);
    ASSERT_LT(controller.FindRowByAdNumber("A1000"), 0);
    EXPECT_EQ(comments.dialogs, 1);
    EXPECT_EQ(comments.ads, std::vector<wxString>{"A1001"});
    EXPECT_EQ(view->CollectSelectedAdNumbers(), std::vector<wxString>{"A1001"});
}

// A click given in a refresh's first moment on a row the refresh takes off
// the list is not taken, and not by the row that moved under the pointer:
// the status bar says it was not taken.
TEST_P(ServiceStallGuiTest, AClickOnARowARefreshTakesOffIsToldNotTaken)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& controller = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return controller.FindRowByAdNumber("A1001") >= 0; }, 30000));
    ASSERT_LT(controller.FindRowByAdNumber("A1000"), controller.FindRowByAdNumber("A1001"));
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    frame->Raise();
    const wxPoint gone = CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1);

    ASSERT_TRUE(m_service.RunScript("DELETE FROM AOADRUNDATES WHERE ADRUNSCHEDULEID IN (2000, 2001);"
                                    "DELETE FROM AOADRUNSCHEDULE WHERE ADID = 1000;"));
    const bool sent = GiveInputInAWaitsFirstMoment([&] { RefreshAll(frame); },
                                                   [&] { return SendRawClick(gone.x, gone.y); });
    SettleEvents(10);
    ASSERT_TRUE(sent);
    ASSERT_LT(controller.FindRowByAdNumber("A1000"), 0);
    const std::vector<wxString> selected = view->CollectSelectedAdNumbers();
    EXPECT_EQ(std::count(selected.begin(), selected.end(), "A1001"), 0);
    EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).Contains("the click was not taken"))
        << frame->GetStatusBar()->GetStatusText(0);
    SaveScreenshot(frame, "HeldClickOnARowTakenOff");
}

// Down and a command's key given in a refresh's first moment: Down goes to
// the ad the user saw below the selected one, and the command acts on it.
// When the refresh took that ad away, Down is not taken (it would select an
// ad the user never saw there), nor is the command given after it, and the
// status bar says so.
TEST_P(ServiceStallGuiTest, AHeldDownGoesToTheAdTheUserSawBelowOrIsNotTaken)
{
    DemoList list;
    ASSERT_NO_FATAL_FAILURE(SelectA1000OnTheDemoList(list));
    CPrintAdView* view = list.view;
    CPrintAdController& controller = *list.controller;
    ASSERT_EQ(controller.FindRowByAdNumber("A1001"), controller.FindRowByAdNumber("A1000") + 1);
    const struct
    {
        const char* otherWorkstation;
        std::vector<wxString> commented;
        std::vector<wxString> selected;
        bool told;
    } cases[] = {
        {"", {"A1001"}, {"A1001"}, false},
        {"DELETE FROM AOADRUNDATES WHERE ADRUNSCHEDULEID = 2002; DELETE FROM AOADRUNSCHEDULE WHERE ADID = 1001;",
         {},
         {"A1000"},
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.otherWorkstation);
        ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1));
        SettleEvents(10);
        ASSERT_EQ(view->CollectSelectedAdNumbers(), std::vector<wxString>{"A1000"});
        list.frame->SetStatusText(wxString());
        if (*c.otherWorkstation)
        {
            ASSERT_TRUE(m_service.RunScript(c.otherWorkstation));
        }
        CommentsOpened comments(*view);
        const bool sent = GiveInputInAWaitsFirstMoment(
            [&] { RefreshAll(list.frame); }, [] { return SendRawNamedKey("Down") && SendRawKey('y', true); });
        WaitUntil([&] { return comments.dialogs > 0; }, c.commented.empty() ? 1500 : 5000);
        SettleEvents(10);
        ASSERT_TRUE(sent);
        EXPECT_EQ(comments.ads, c.commented);
        EXPECT_EQ(view->CollectSelectedAdNumbers(), c.selected);
        const wxString status = list.frame->GetStatusBar()->GetStatusText(0);
        EXPECT_EQ(status.Contains("\"A1001\""), c.told) << status;
    }
}

// A double click on the All Ads page given in a refresh's first moment, the
// refresh taking an ad above it away: it opens the ad it was given to in
// that ad's own list, not the one the refresh moved under the pointer.
TEST_P(ServiceStallGuiTest, AHeldDoubleClickOnTheAllAdsPageOpensTheAdItWasGivenTo)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
    StartAllAdsSearch();
    WaitForSearch();
    SettleEvents(25);
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
    ASSERT_NE(catalog, nullptr);
    catalog->SetSelection(kCatalogAllAds);
    SettleEvents();
    CAllAdView* all = CAllAdView::Instance();
    ASSERT_NE(all, nullptr);
    const auto rowOf = [&](const wxString& number) {
        for (int row = 0; row < all->Data().GetItemCount(); ++row)
            if (all->ListData().GetAdReference(row).adNumber == number)
                return row;
        return -1;
    };
    ASSERT_GE(rowOf("A1000"), 0);
    ASSERT_GT(rowOf("A1001"), rowOf("A1000"));
    frame->Raise();
    ClickMouse(CellPoint(*all, rowOf("A1000"), 1));
    SettleEvents(10);
    const wxPoint a1001 = CellPoint(*all, rowOf("A1001"), 1);

    ASSERT_TRUE(m_service.RunScript("DELETE FROM AOADRUNDATES WHERE ADRUNSCHEDULEID IN (2000, 2001);"
                                    "DELETE FROM AOADRUNSCHEDULE WHERE ADID = 1000;"));
    const bool sent = GiveInputInAWaitsFirstMoment([&] { RefreshAll(frame); },
                                                   [&] { return SendRawDoubleClick(a1001.x, a1001.y); });
    WaitUntil([&] { return catalog->GetCurrentPage() == kCatalogPrintAds; }, 3000);
    SettleEvents(10);
    ASSERT_TRUE(sent);
    ASSERT_LT(rowOf("A1000"), 0);
    EXPECT_EQ(catalog->GetCurrentPage(), kCatalogPrintAds);
    EXPECT_EQ(CPrintAdView::Instance()->CollectSelectedAdNumbers(), std::vector<wxString>{"A1001"});
}

// A click on a component and Delete, given as the page reads the ad's
// components again: after another workstation unassociated a component
// above it, they go to the component clicked, whose name the question says;
// after it unassociated the one clicked, neither is taken (nothing is
// unassociated in its place) and the status bar says so.
TEST_P(ServiceStallGuiTest, AHeldClickAndDeleteOnTheComponentsPageGoToTheComponentClicked)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CComponentsPane* pane = ShowComponentsPage();
    ASSERT_NE(pane, nullptr);
    CKvListCtrl& small = *pane->List(kComponentsSmall);
    const AdReference ad = FloristsPrintAd();
    // The page's reading of the ad, as a refresh of the ad runs it.
    constexpr int kReload = wxID_HIGHEST + 733;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { pane->LoadAd(ad); }, kReload);
    const auto associated = [&](const char* id) {
        return m_service.RunSql(std::string("SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600 AND "
                                            "GRAPHICADLOGOID = ") + id);
    };
    const struct
    {
        const char* otherWorkstation;  // the component it unassociates
        bool asked;
        bool told;
    } cases[] = {{"7001", true, false}, {"7002", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.otherWorkstation);
        ASSERT_TRUE(m_service.Reset());
        pane->LoadAd(ad);
        SettleEvents();
        ASSERT_EQ(ColumnTexts(small.Data(), "ID"), "7001|7002|7003");
        frame->Raise();
        small.SetFocus();
        small.ClearSelection();
        frame->SetStatusText(wxString());
        m_prompt->Clear();
        m_prompt->Answer(wxNO);
        const wxPoint tulip = CellPoint(small, 1, 1);
        ASSERT_TRUE(m_service.RunScript(std::string("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600 AND "
                                                    "GRAPHICADLOGOID = ") + c.otherWorkstation));
        const bool sent = GiveInputInAWaitsFirstMoment(
            [&] {
                wxCommandEvent reload(wxEVT_MENU, kReload);
                frame->GetEventHandler()->ProcessEvent(reload);
            },
            [&] { return SendRawClick(tulip.x, tulip.y) && SendRawNamedKey("Delete"); });
        SettleEvents(25);
        ASSERT_TRUE(sent);
        std::vector<wxString> questions;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            questions.push_back(shown.message);
        if (c.asked)
        {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions.front(), "Are you sure you want to unassociate component ?\n\nTulip photo");
        }
        else
            EXPECT_TRUE(questions.empty()) << questions.front();
        const wxString status = frame->GetStatusBar()->GetStatusText(0);
        EXPECT_EQ(status.Contains("\"7002\""), c.told) << status;
        // Nothing was unassociated in the clicked one's place.
        EXPECT_EQ(associated("7003"), TestServiceProcess::Rows{{"1"}});
    }
}

// Input given to the Ad Number Lookup, a modal window over the main one, in
// the first moment of the Find that refills its list: a double click, after
// another workstation took an ad above the one clicked off the run, takes
// the ad it was given to, not the one the refill moved under the pointer;
// Escape is the wait's Cancel, not the dialog's after the wait.
TEST_P(ServiceStallGuiTest, InputInAModalLookupsFirstMomentOfAFindGoesWhereTheUserMeantIt)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    const struct
    {
        const char* input;
        int ended;              // the dialog's end (0: still open after the Find)
        const char* taken;      // the ad handed back
        const char* box;        // the start of the one box shown, if any
    } cases[] = {
        {"double click", wxID_OK, "A1001", nullptr},
        {"Escape", 0, nullptr, "The ad number search was cancelled"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.input);
        CAdNumLookupDlg lookup(frame, true, false, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        CKvListCtrl& list = *lookup.GetList();
        const auto rowOf = [&](const wxString& number) {
            for (int row = 0; row < list.Data().GetItemCount(); ++row)
                if (list.Data().GetCell(row, 0).text == number)
                    return row;
            return -1;
        };
        std::vector<CAdNumLookupItem> items(1);
        items[0].adNumber = "A100";
        items[0].accountId = "-1";
        bool sent = false;
        bool openAfter = false;
        const size_t before = m_prompt->Shown().size();
        OnceShown act([&] {
            lookup.Raise();
            const wxPoint a1001 = CellPoint(list, std::max(0, rowOf("A1001")), 0);
            // Without a window manager the keys go where the pointer is.
            wxUIActionSimulator().MouseMove(a1001);
            SettleEvents(5);
            // A1000, above A1001, leaves the run.
            if (rowOf("A1000") >= 0)
            {
                EXPECT_GT(rowOf("A1001"), rowOf("A1000"));
                EXPECT_TRUE(m_service.RunScript("DELETE FROM AOADRUNDATES WHERE ADRUNSCHEDULEID IN (2000, 2001);"
                                                "DELETE FROM AOADRUNSCHEDULE WHERE ADID = 1000;"));
            }
            lookup.GetSearchText()->ChangeValue("A100");
            sent = GiveInputInAWaitsFirstMoment(
                [&] {
                    wxCommandEvent find(wxEVT_BUTTON, 1001);
                    lookup.GetEventHandler()->ProcessEvent(find);
                },
                [&] {
                    return c.ended == wxID_OK ? SendRawDoubleClick(a1001.x, a1001.y) : SendRawNamedKey("Escape");
                });
            WaitUntil([&] { return !lookup.IsModal(); }, c.ended == wxID_OK ? 3000 : 1500);
            openAfter = lookup.IsModal();
            if (lookup.IsModal())
                lookup.EndModal(0);
        });
        const int ended = lookup.Search(items);
        ASSERT_TRUE(sent);
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(openAfter, c.ended == 0);
        if (c.taken)
        {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].adNumber, c.taken);
        }
        const std::vector<wxString> boxes = ShownSince(before);
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u) << (boxes.empty() ? wxString() : boxes.front());
        if (c.box && !boxes.empty())
            EXPECT_NE(boxes.front().Find(c.box), wxNOT_FOUND) << boxes.front();
    }
}

// Exit given twice while a refresh waits, with an ad document open: the
// first asks whether to quit; the second reaches that question as it would
// have without the wait, which does nothing with it. The user's No is the
// answer: nothing asks again, and the program goes on.
TEST_P(ServiceStallGuiTest, ACommandGivenTwiceDuringAWaitAsksItsQuestionOnce)
{
    DemoList list;
    ASSERT_NO_FATAL_FAILURE(SelectA1000OnTheDemoList(list));
    // The boxes as the program shows them, each answered No after a moment.
    struct Restore
    {
        std::shared_ptr<IPromptHandler> prompt;
        ~Restore()
        {
            IPromptHandler::Replace(prompt);
            KvShellPanes().services.hasOpenDocuments = nullptr;
        }
    } const restore{IPromptHandler::Replace(std::make_shared<CGuiPromptHandler>())};
    KvShellPanes().services.hasOpenDocuments = [] { return true; };
    class AnswerNo : public wxTimer
    {
    public:
        AnswerNo() { Start(100); }
        void Notify() override
        {
            auto* box = ::Shown<wxGenericMessageDialog>();
            if (!box || !box->IsModal())
            {
                m_open = false;
                return;
            }
            if (!m_open)
            {
                m_open = true;
                m_since = Clock::now();
                questions.push_back(box->GetMessage());
            }
            else if (Clock::now() - m_since > std::chrono::milliseconds(600))
            {
                m_open = false;
                box->EndModal(wxID_NO);
            }
        }
        std::vector<wxString> questions;

    private:
        bool m_open = false;
        Clock::time_point m_since;
    } answer;
    const bool sent = GiveInputInAWaitsFirstMoment([&] { RefreshAll(list.frame); },
                                                   [] { return SendRawKey('x', true) && SendRawKey('x', true); });
    WaitUntil([&] { return !answer.questions.empty(); }, 5000);
    // Long enough for a second question to come and be answered.
    WaitUntil([] { return false; }, 2500);
    ASSERT_TRUE(sent);
    ASSERT_EQ(answer.questions.size(), 1u);
    EXPECT_TRUE(answer.questions.front().StartsWith("Some Ad Documents are still open")) << answer.questions.front();
    EXPECT_EQ(m_app->GetMainFrame(), list.frame);
    EXPECT_TRUE(list.frame->IsShown());
}

// A wait outside any handler (the start-up's, a drop's): the input given
// during it is taken once its call is over, not held for the next work.
TEST_P(ServiceStallGuiTest, InputGivenDuringAWaitOutsideAnyHandlerIsTakenAfterIt)
{
    DemoList list;
    ASSERT_NO_FATAL_FAILURE(SelectA1000OnTheDemoList(list));
    ASSERT_EQ(EventHandlerDepth(), 0);
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 2.5));
    bool sent = false;
    CServiceWait::SetShownHook([&](wxDialog&) { sent = SendRawClick(list.a1001.x, list.a1001.y); });
    std::vector<CPrintAdSearch> scratch;
    list.controller->RefreshRow(list.controller->FindRowByAdNumber("A1000"), scratch);
    CServiceWait::SetShownHook(nullptr);
    SettleEvents(10);
    ASSERT_TRUE(sent);
    EXPECT_EQ(list.view->CollectSelectedAdNumbers(), std::vector<wxString>{"A1001"});
}

// A click on another window (the preview) in a wait's first moment is
// neither run inside the wait nor lost: that window takes it after.
TEST_P(ServiceStallGuiTest, AClickOnAnotherWindowInAWaitsFirstMomentIsTakenThereAfterIt)
{
    DemoList list;
    ASSERT_NO_FATAL_FAILURE(SelectA1000OnTheDemoList(list));
    auto* other = new wxFrame(nullptr, wxID_ANY, "Preview", wxPoint(900, 700), wxSize(260, 140));
    auto* next = new wxButton(other, wxID_ANY, "Next Page", wxPoint(20, 20), wxSize(160, 40));
    int pressed = 0;
    int pressedInTheWait = 0;
    // The wait shows the busy cursor from its start to its end.
    next->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        ++pressed;
        if (wxIsBusy())
            ++pressedInTheWait;
    });
    other->Show();
    other->Raise();
    SettleEvents();
    const wxPoint at = next->GetScreenRect().GetPosition() + wxPoint(80, 20);
    const bool sent = GiveInputInAWaitsFirstMoment([&] { RefreshAll(list.frame); },
                                                   [&] { return SendRawClick(at.x, at.y); });
    WaitUntil([&] { return pressed > 0; }, 3000);
    other->Destroy();
    SettleEvents(3);
    ASSERT_TRUE(sent);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(pressedInTheWait, 0);
}

// The quit's writes held: its note stands drawn until the wait takes its
// place, saying it above the Cancel; the one box names what was not saved,
// and tells the user's Cancel as such, not as the service's failure.
TEST_P(ServiceStallGuiTest, AQuitHeldByTheServiceShowsOneWindowForItsWait)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CReadPrefs::Instance()->SetText(CReadPrefs::MaxResults, "77");
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 0, kHoldSeconds));
    CancelWhenShown cancel("stall_quit");
    const size_t before = m_prompt->Shown().size();
    const wxRect mainWindow = m_app->GetMainFrame()->GetScreenRect();
    QuitProgram(m_app->GetMainFrame());
    EXPECT_EQ(cancel.shown, 1);
    // The wait stands over the main window as it was drawn, not over the
    // bare (black) screen it leaves.
    wxImage screen(wxString(KV_SCREENSHOT_DIR) + "/stall_quit.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(screen.IsOk());
    const wxRect shown = mainWindow.Intersect(wxRect(screen.GetSize()));
    long black = 0;
    for (int y = shown.y; y < shown.GetBottom(); y += 4)
        for (int x = shown.x; x < shown.GetRight(); x += 4)
            if (screen.GetRed(x, y) + screen.GetGreen(x, y) + screen.GetBlue(x, y) < 24)
                ++black;
    const long sampled = static_cast<long>(shown.width / 4) * (shown.height / 4);
    EXPECT_LT(black * 2, sampled) << black << " of " << sampled << " samples black";
    EXPECT_EQ(cancel.notesShown, 0);
    EXPECT_EQ(cancel.waitTexts.empty() ? wxString() : cancel.waitTexts.front(), "Quitting Kestrovan ...........");
    const std::vector<wxString> boxes = ShownSince(before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().Find("These settings of yours were not saved"), wxNOT_FOUND) << boxes.front();
    EXPECT_TRUE(boxes.front().StartsWith("Kestrovan: The wait for the web service was cancelled.")) << boxes.front();
    EXPECT_EQ(boxes.front().Find("Problem with Webservice"), wxNOT_FOUND) << boxes.front();
}

// The start-up's reads held after the log-in: the wait shows (there is no
// other window yet), and its Cancel stops the start-up before the main
// window, however the failed reads are told.
TEST_P(ServiceStallGuiTest, ACancelDuringTheStartUpStopsIt)
{
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Delay, 0, kHoldSeconds));
    CancelWhenShown cancel("stall_startup");
    const Clock::time_point began = Clock::now();
    EXPECT_FALSE(StartProgram());
    EXPECT_TRUE(m_loginPressed);
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_LT(Clock::now() - began, std::chrono::milliseconds(kEndsWithinMs));
    EXPECT_EQ(m_app->GetMainFrame(), nullptr);
}

// The main window's first read held as it is made during the start-up and
// ended by Cancel, or refused: that read and the window's other reads fail,
// and the start-up tells all of it in its one box, naming what the window
// lacks.
TEST_P(ServiceStallGuiTest, AFailureWhileTheMainWindowIsMadeGivesTheStartUpsOneBox)
{
    const struct
    {
        const char* name;
        TestServiceProcess::FaultMode mode;
        int waits;
    } cases[] = {
        {"held_and_cancelled", TestServiceProcess::FaultMode::Delay, 1},
        {"refused", TestServiceProcess::FaultMode::Http500, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_service.ClearFaults());
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", c.mode, 0, kHoldSeconds,
                                          "Inner join KV_ProdGroupShAppSettings"));
        CancelWhenShown cancel(wxString("stall_main_window_") + c.name);
        const size_t before = m_prompt->Shown().size();
        StartProgram();
        EXPECT_EQ(cancel.shown, c.waits);
        SettleEvents(10);
        const std::vector<wxString> boxes = ShownSince(before);
        EXPECT_EQ(boxes.size(), 1u) << (boxes.empty() ? wxString() : boxes.back());
        if (boxes.empty())
            continue;
        EXPECT_NE(boxes.front().Find("saved searches"), wxNOT_FOUND) << boxes.front();
        // Each line fits a 1024-pixel screen.
        for (const wxString& line : wxSplit(boxes.front(), '\n'))
            EXPECT_LE(line.length(), 100u) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, ServiceStallGuiTest, ::testing::Values("oracle"));
