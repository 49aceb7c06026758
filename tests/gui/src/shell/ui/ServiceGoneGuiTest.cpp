// The service goes away while the program runs: a click on an ad whose pages
// and preview can no longer load gives one message, whichever part fails
// when, a command's key gives one, what the user does in its dialog its own,
// and the program lives on.
#include "Common/Base/CommandIds.h"
#include "Common/Db/PrintAdFields.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/CGuiPromptHandler.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <mutex>

namespace
{
// Records each box and, as a modal box does, runs an event loop of its own
// until the user would have pressed OK (only the topmost box can be
// pressed): idle time and timers go on in it. Boxes asked for by a worker
// are shown on the UI thread, as the program's own handler does. Boxes
// nested deeper than a few are only counted, so that a program that opens
// box after box fails this test instead of overflowing its stack.
class ModalLikePrompt : public CGuiPromptHandler
{
public:
    ModalLikePrompt() : CGuiPromptHandler([this](const wxString& m, const wxString& c, long s) { return Box(m, c, s); })
    {
    }
    std::vector<wxString> Shown() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_shown;
    }
    /// Questions are answered Yes from now on (No before).
    void AnswerYes() { m_yes = true; }
    /// The boxes shown after the first `count`.
    std::vector<wxString> ShownAfter(size_t count) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return std::vector<wxString>(m_shown.begin() + std::min(count, m_shown.size()), m_shown.end());
    }

private:
    int Box(const wxString& message, const wxString& caption, long style)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_shown.push_back(caption + ": " + message);
        }
        if (m_depth < 3)
        {
            ++m_depth;
            wxGUIEventLoop loop;
            wxTimer ok;
            ok.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (wxEventLoopBase::GetActive() == &loop)
                    loop.Exit();
                else
                    ok.StartOnce(100);
            });
            ok.StartOnce(1500);
            loop.Run();
            --m_depth;
        }
        return (style & wxYES_NO) ? (m_yes ? wxYES : wxNO) : wxOK;
    }

    mutable std::mutex m_lock;
    bool m_yes = false;
    std::vector<wxString> m_shown;
    int m_depth = 0;
};

class ServiceGoneGuiTest : public ProgramGuiTest
{
};
}  // namespace

TEST_P(ServiceGoneGuiTest, AClickAfterTheServiceStoppedGivesOneMessageAndTheProgramLivesOn)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& controller = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return controller.FindRowByAdNumber("A1000") >= 0; }, 30000));
    ASSERT_GE(controller.FindRowByAdNumber("A1001"), 0);
    CMainPropertySheet::Instance()->SetSelection(kDetailOrderInfo);
    SettleEvents(5);
    ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1));
    SettleEvents(25);
    ASSERT_TRUE(m_prompt->Shown().empty());

    auto prompt = std::make_shared<ModalLikePrompt>();
    auto previous = IPromptHandler::Replace(prompt);
    const wxString problem = "Webservice Error: Problem with Webservice, Please contact your network administrator";
    const wxString notKnown = "Message: The service did not answer: whether the comment was recorded is not known. Look "
                              "in the ad's history before doing it again.";
    const auto refresh = [&] {
        const wxRect grid = view->GetGridWindow()->GetScreenRect();
        wxUIActionSimulator keys;
        keys.MouseMove(grid.x + grid.width / 2, grid.y + grid.height - 5);
        SettleEvents(3);
        keys.Char(WXK_F5, wxMOD_SHIFT);
        WaitUntil([] { return false; }, 4000);
    };

    // Refresh Kestrovan while the service answers nothing: one box, and the
    // list keeps what it showed; the next refresh after the service is back
    // reads the rows again.
    const int shownRows = view->GetNumberRows();
    ASSERT_GT(shownRows, 0);
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Http500));
    refresh();
    EXPECT_EQ(prompt->Shown(), std::vector<wxString>{problem});
    EXPECT_EQ(view->GetNumberRows(), shownRows);
    EXPECT_GE(controller.FindRowByAdNumber("A1000"), 0);
    ASSERT_TRUE(m_service.ClearFaults());
    m_service.RunSql("UPDATE AOADINFO SET PRODCOMMENTS = 'read again' WHERE ID = 1000");
    refresh();
    EXPECT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(view->GetNumberRows(), shownRows);
    ASSERT_GE(controller.FindRowByAdNumber("A1000"), 0);
    EXPECT_EQ(controller.GetColumnText(controller.FindRowByAdNumber("A1000"), PrintAdField::ProdComments),
              "read again");
    const size_t beforeClick = prompt->Shown().size();

    // The service goes while the click's work runs: the detail page's calls
    // fail at once, the preview's (on its worker) only after the page's box
    // was answered. One click is one piece of work: one box.
    ASSERT_TRUE(m_service.InjectFault("WS_GetPreview", TestServiceProcess::FaultMode::Delay, 0, 5.0));
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Http500));
    ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1001"), 1));
    WaitUntil([] { return false; }, 2500);
    m_service.Stop();
    // Long enough for a box to be answered and idle time to come back a few times.
    WaitUntil([] { return false; }, 6000);
    const std::vector<wxString> afterFirst = prompt->Shown();
    EXPECT_EQ(afterFirst.size(), beforeClick + 1) << (afterFirst.empty() ? wxString() : afterFirst.back());

    // Another ad is another failure, with its own one message.
    ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1));
    WaitUntil([] { return false; }, 6000);
    EXPECT_EQ(prompt->Shown().size(), afterFirst.size() + 1);

    // What the user does in a dialog is work of its own: Change Status first
    // reads the ad's order lock. With the service gone that read fails: its
    // message is the only one, and no dialog opens on a lock nobody read.
    const size_t beforeStatus = prompt->Shown().size();
    bool opened = false;
    {
        WhenShown<CChangeStatusDlg> confirm([&](CChangeStatusDlg& dialog) {
            opened = true;
            if (dialog.IsModal())
                dialog.EndModal(wxID_CANCEL);
        });
        wxCommandEvent status(wxEVT_MENU, KV_ID_MODIFY_STATUS);
        m_app->GetMainFrame()->GetEventHandler()->ProcessEvent(status);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompt->ShownAfter(beforeStatus), std::vector<wxString>{problem});

    // Add Comment's OK: one failure, one box. Its write never left (the
    // service is gone): the outage, not a write whose outcome is not known.
    const size_t beforeComment = prompt->Shown().size();
    bool commented = false;
    {
        WhenShown<CAddCommentDlg> add([&](CAddCommentDlg& dialog) {
            dialog.GetComment()->SetValue("called the customer");
            commented = dialog.GetOkButton()->IsEnabled();
            Press(&dialog, wxID_OK);
            if (dialog.IsModal())
                dialog.EndModal(wxID_CANCEL);
        });
        wxCommandEvent comment(wxEVT_MENU, KV_ID_ADD_COMMENT);
        m_app->GetMainFrame()->GetEventHandler()->ProcessEvent(comment);
    }
    EXPECT_TRUE(commented);
    EXPECT_EQ(prompt->ShownAfter(beforeComment), std::vector<wxString>{problem});

    // One key, one message: Refresh Kestrovan reads the saved searches and
    // both lists again, each call failing.
    const size_t beforeRefresh = prompt->Shown().size();
    refresh();
    EXPECT_EQ(prompt->ShownAfter(beforeRefresh), std::vector<wxString>{problem});
    EXPECT_EQ(view->GetNumberRows(), shownRows);
    const std::vector<wxString> afterRefresh = prompt->Shown();
    for (size_t i = 0; i < afterRefresh.size(); ++i)
        EXPECT_TRUE(afterRefresh[i].StartsWith("Webservice Error") || afterRefresh[i] == notKnown) << afterRefresh[i];

    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());

    // The toolbar's search for an internet ad, from the Print Ads page: one
    // search, one box.
    const size_t beforeSearch = prompt->Shown().size();
    auto* kind = dynamic_cast<wxChoice*>(frame->FindWindow(KV_ID_AD_KIND));
    auto* by = dynamic_cast<wxChoice*>(frame->FindWindow(KV_ID_SEARCH_BY));
    auto* text = dynamic_cast<wxTextCtrl*>(frame->FindWindow(KV_ID_QUICK_SEARCH_TEXT));
    ASSERT_TRUE(kind && by && text);
    kind->SetStringSelection("Internet Ads");
    by->SetStringSelection("Ad Number");
    text->SetValue("W4000");
    wxCommandEvent search(wxEVT_TOOL, KV_ID_TOOL_QUICK_SEARCH);
    frame->GetEventHandler()->ProcessEvent(search);
    WaitUntil([] { return false; }, 6000);
    EXPECT_EQ(prompt->ShownAfter(beforeSearch), std::vector<wxString>{problem});

    // Quit with an ad document open: the service-status reading, as its
    // timer makes it, comes while the user answers Exit's question and while
    // the program ends; the outage was told, and it shows no box of its own.
    const size_t beforeQuit = prompt->Shown().size();
    prompt->AnswerYes();
    KvShellPanes().services.hasOpenDocuments = [] { return true; };
    wxTimer reading;
    reading.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        if (KvShellPanes().services.updateServiceStatus)
            KvShellPanes().services.updateServiceStatus();
    });
    reading.Start(200);
    QuitProgram(frame);
    reading.Stop();
    KvShellPanes().services.hasOpenDocuments = nullptr;
    // The question, and Exit's own failure to store the window's settings,
    // which names the settings not saved.
    const std::vector<wxString> atQuit = prompt->ShownAfter(beforeQuit);
    ASSERT_EQ(atQuit.size(), 2u) << atQuit.back();
    EXPECT_TRUE(atQuit.front().StartsWith("Warning: Some Ad Documents are still open")) << atQuit.front();
    EXPECT_TRUE(atQuit[1].StartsWith(problem + "\n\nThese settings of yours were not saved: ")) << atQuit[1];
    EXPECT_NE(atQuit[1].find("the main window's size, position and panes"), wxString::npos) << atQuit[1];
    EXPECT_EQ(atQuit[1].find("FrameWidth"), wxString::npos) << atQuit[1];
    IPromptHandler::Replace(previous);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ServiceGoneGuiTest, ::testing::Values("oracle"));
