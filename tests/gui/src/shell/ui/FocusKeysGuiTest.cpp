// Where the keys go, as a keyboard user meets it: typed on while the window
// waits, they land in order in the field they were typed in, which keeps
// the focus, and only Escape ends the wait; a refresh leaves the focus where
// it was, every modal window gives it back when it closes, and Tab leaves
// every list.
#include "Common/Base/CommandIds.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/prefs/PrefsApply.h"
#include "src/prefs/PrefsHost.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/CommandProgress.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/CAppTimers.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CServiceWait.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiRawInput.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/print.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
class FocusKeysGuiTest : public ProgramGuiTest
{
protected:
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        ASSERT_TRUE(StartAndSearchDemoAds());
        m_frame = dynamic_cast<CFrame*>(m_app->GetMainFrame());
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(WaitUntil([] { return CPrintAdController::Instance()->FindRowByAdNumber("A1001") >= 0; }, 30000));
        m_quick = m_frame->GetQuickSearchText();
        ASSERT_NE(m_quick, nullptr);
    }

    /// Keyboard input follows the pointer where no window manager gives the
    /// keyboard to a window.
    void PointAt(wxWindow* window)
    {
        const wxRect r = window->GetScreenRect();
        m_sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        SettleEvents(3);
    }

    /// The user typing in the toolbar's quick search: `text` in it, the
    /// cursor at its end.
    void TypingInQuickSearch(const wxString& text)
    {
        m_frame->Raise();
        m_quick->ChangeValue(text);
        m_quick->SetFocus();
        m_quick->SetInsertionPointEnd();
        PointAt(m_quick);
        ASSERT_EQ(wxWindow::FindFocus(), m_quick);
    }

    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    CFrame* m_frame = nullptr;
    wxTextCtrl* m_quick = nullptr;
    wxUIActionSimulator m_sim;
};

// Whether the focus is in `window` or in a window inside it.
bool FocusIn(wxWindow* window)
{
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        if (focus == window)
            return true;
    return false;
}
}  // namespace

// Keys typed on while a refresh waits on the service, into the main window
// or into the wait's window the user clicked: neither Enter nor Space ends
// the wait; they land in order in the field they were typed in, which has
// the focus again. Escape, typed in any window, is the wait's Cancel.
TEST_P(FocusKeysGuiTest, KeysTypedDuringAWaitLandInTheirFieldAndOnlyEscapeEndsIt)
{
    const struct
    {
        const char* name;
        bool intoTheWait;
        std::vector<std::string> keys;
        wxString typed;  // the field's text after the wait
        bool searched;   // the Enter ran the quick search
        bool cancelled;
    } cases[] = {
        {"typed in the main window", false, {"1", "space", "BackSpace"}, "A1001", false, false},
        {"Escape in the main window", false, {"Escape"}, "A100", false, true},
        // Last: its search lists A1001 alone.
        {"typed in the wait's window", true, {"1", "space", "BackSpace", "Return"}, "A1001", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TypingInQuickSearch("A100"));
        ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 3));
        int shown = 0;
        bool sent = false;
        CServiceWait::SetShownHook([&](wxDialog& wait) {
            ++shown;
            if (c.intoTheWait)
            {
                // The user clicks the wait's text: its window has the keyboard.
                wait.Raise();
                wxWindow* text = nullptr;
                for (wxWindow* child : wait.GetChildren())
                    if (dynamic_cast<wxStaticText*>(child))
                        text = child;
                ASSERT_NE(text, nullptr);
                const wxRect at = text->GetScreenRect();
                ASSERT_TRUE(SendRawClick(at.x + at.width / 2, at.y + at.height / 2));
            }
            sent = SendRawKeys(c.keys);
        });
        const size_t before = m_prompt->Shown().size();
        Command(KV_ID_REFRESH_ALL);
        CServiceWait::SetShownHook(nullptr);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(sent);
        EXPECT_EQ(m_quick->GetValue(), c.typed);
        // The one box a cancelled refresh gives, and none else.
        const std::vector<RecordedPrompt> boxes = m_prompt->Shown();
        const wxString last = boxes.size() > before ? boxes.back().message : wxString();
        ASSERT_EQ(boxes.size(), before + (c.cancelled ? 1 : 0)) << last;
        if (c.cancelled)
            EXPECT_TRUE(last.StartsWith("The refresh was cancelled")) << last;
        if (!c.searched)
        {
            EXPECT_EQ(wxWindow::FindFocus(), m_quick);
            SettleEvents(5);
            wxString shot = c.name;
            shot.Replace(" ", "_");
            SaveScreenArea(m_frame->GetQuickSearchToolBar()->GetScreenRect(), "KeysAfterAWait_" + shot);
            continue;
        }
        WaitForSearch();
        SettleEvents(10);
        const CPrintAdController& rows = *CPrintAdController::Instance();
        EXPECT_GE(rows.FindRowByAdNumber("A1001"), 0);
        EXPECT_LT(rows.FindRowByAdNumber("A1000"), 0);
    }
}

// The focus stays in the field the user is typing in, the text as it was,
// through every road that refreshes the lists (the minute's automatic
// refresh too), and comes back there when a modal window closes: the print
// preview, a dialog a wait showed over, a progress box.
TEST_P(FocusKeysGuiTest, TheFocusStaysWhereTheUserHadItThroughRefreshesAndModalWindows)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    const auto preview = [] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && !frame->IsBeingDeleted())
                return frame;
        return static_cast<wxPreviewFrame*>(nullptr);
    };
    const struct
    {
        const char* name;
        std::function<void()> act;
    } roads[] = {
        {"Refresh Kestrovan", [&] { Command(KV_ID_REFRESH_ALL); }},
        {"Refresh Selected Ads", [&] { Command(KV_ID_REFRESH_SELECTED); }},
        {"a preference change's refill",
         [&] {
             CPrefsChanges changes;
             changes.listOptions = true;
             RefreshListsAfterPrefs(changes, CPrefsHost::Instance().lists);
         }},
        {"the print preview",
         [&] {
             Command(KV_ID_PRINT_PREVIEW);
             ASSERT_TRUE(WaitUntil([&] { return preview() != nullptr; }, 10000));
             SettleEvents(5);
             SaveScreenshot(preview(), "FocusPrintPreview");
             preview()->Close(true);
         }},
        {"a dialog a wait showed over",
         [&] {
             OnceShown add([&] {
                 CAddCommentDlg* dialog = nullptr;
                 for (wxWindow* window : wxTopLevelWindows)
                     if (auto* shown = dynamic_cast<CAddCommentDlg*>(window); shown && shown->IsModal())
                         dialog = shown;
                 ASSERT_NE(dialog, nullptr);
                 dialog->GetComment()->SetValue("called the customer");
                 ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Delay, 1, 1.5));
                 wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                 ok.SetEventObject(dialog->FindWindow(wxID_OK));
                 dialog->GetEventHandler()->ProcessEvent(ok);
                 if (dialog->IsModal())
                     dialog->EndModal(wxID_CANCEL);
             });
             Command(KV_ID_ADD_COMMENT);
         }},
        // The list commands' box (Restart Ad's, Export PDF's), which takes
        // the whole program while it shows.
        {"a progress box",
         [&] {
             std::unique_ptr<ICommandProgress> progress = ICommandProgress::Open("Restarting Ad");
             ASSERT_NE(progress, nullptr);
             progress->Update(50, "Cleaning Ad Folder.....");
             SettleEvents(5);
             EXPECT_FALSE(m_frame->IsEnabled());
             progress->Update(100, "Done");
         }},
        // Last: another workstation takes A1000 off the run, which tells
        // when the timer's refresh has read.
        {"the automatic refresh",
         [&] {
             ASSERT_TRUE(m_service.RunScript("DELETE FROM AOADRUNDATES WHERE ADRUNSCHEDULEID IN (2000, 2001);"
                                             "DELETE FROM AOADRUNSCHEDULE WHERE ADID = 1000;"));
             const int minute = CAppTimers::Intervals().minuteMs;
             CAppTimers::Intervals().minuteMs = 300;
             CPrefsHost::Instance().restartAutoRefresh(1);
             EXPECT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") < 0; }, 15000));
             CPrefsHost::Instance().stopAutoRefresh();
             CAppTimers::Intervals().minuteMs = minute;
         }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.name);
        const int row = rows.FindRowByAdNumber("A1001");
        CPrintAdView::Instance()->SelectOnly(row);
        CPrintAdView::Instance()->OnRowSelected(row);
        ASSERT_NO_FATAL_FAILURE(TypingInQuickSearch("A10"));
        road.act();
        // A window manager gives the main window the keyboard back after a
        // window of its own.
        m_frame->Raise();
        PointAt(m_quick);
        SettleEvents(10);
        EXPECT_EQ(wxWindow::FindFocus(), m_quick);
        m_sim.Text("0");
        SettleEvents(5);
        EXPECT_EQ(m_quick->GetValue(), "A100");
    }
}

// Tab and Shift+Tab (Ctrl+Tab too) leave every list of the main window, on
// every page, for the next or the previous control.
TEST_P(FocusKeysGuiTest, TabLeavesEveryListOfTheMainWindow)
{
    std::vector<wxWindow*> lists;
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        if (dynamic_cast<CKvListCtrl*>(window) || dynamic_cast<wxListCtrl*>(window) ||
            dynamic_cast<wxTreeCtrl*>(window) || dynamic_cast<wxListBox*>(window))
            lists.push_back(window);
        for (wxWindow* child : window->GetChildren())
            collect(child);
    };
    collect(m_frame);
    ASSERT_GE(lists.size(), 8u);
    for (wxWindow* list : lists)
    {
        // The pages it stands on shown.
        for (wxWindow* page = list; page->GetParent(); page = page->GetParent())
            if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent()))
                book->SetSelection(book->FindPage(page));
        SettleEvents(5);
        // Named by its class and those of the windows it stands in.
        wxString name = typeid(*list).name();
        for (wxWindow* up = list->GetParent(); up && !up->IsTopLevel(); up = up->GetParent())
            name += wxString(" < ") + typeid(*up).name();
        SCOPED_TRACE(name);
        // One schedule list shows at a time, the flights of an internet ad.
        if (!list->IsShownOnScreen())
            continue;
        for (const int modifiers : {wxMOD_NONE, wxMOD_SHIFT, wxMOD_CONTROL})
        {
            list->SetFocus();
            PointAt(list);
            ASSERT_TRUE(FocusIn(list));
            m_sim.Char(WXK_TAB, modifiers);
            SettleEvents(5);
            EXPECT_FALSE(FocusIn(list)) << "modifiers " << modifiers;
            EXPECT_NE(wxWindow::FindFocus(), nullptr) << "modifiers " << modifiers;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, FocusKeysGuiTest, ::testing::Values("oracle"));
