// The real program started by a user whose window, sashes and all, were last
// laid out on a 1600x1000 screen: maximised on a 1024x768 one, and left
// maximised on a 1600x1000 one, then shrunk step by step down to the frame's
// least size; by a new user on a 1600x1000 screen, whose least size
// fits a 1024x768 one; and by a new user on a 1024x768 screen, who walks the
// search pages by key, which scrolls them. Every pane keeps at least the size
// it needs (GTK says nothing), every control of every detail page has its
// least size and lies where the page shows it or scrolls to it, a page that
// scrolls hides none of what it moves, the Order Info page shows its captions
// and note boxes whole, and the stored sash positions change only by a drag.
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/lists/AdReference.h"
#include "src/panes/ui/COrderInfoPanel.h"
#include "src/search/ui/CAdvanceSearchPane.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/GuiDialogFit.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <map>
#include <string>

namespace
{
constexpr const char* kOnSmallScreen = "small";
constexpr const char* kLeftMaximised = "unmaximised";
constexpr const char* kNewUserOnLarge = "new user on large";
constexpr const char* kNewUserOnSmall = "new user on small";

class SmallScreenGuiTest : public ProgramGuiTest
{
protected:
    /// The user's layout as the program stored it on the larger screen; a
    /// frame size of -1 leaves the maximised state at three quarters of the
    /// screen.
    void StoreLargeScreenLayout(const char* frameWidth, const char* frameHeight)
    {
        const char* const settings[][2] = {{"VerSashPos", "250"},        {"PreviewSashPos", "552"},
                                           {"SearchSashPos", "552"},     {"FrameXCoordinate", "-1"},
                                           {"FrameYCoordinate", "-1"},   {"FrameWidth", frameWidth},
                                           {"FrameHeight", frameHeight}, {"IsMaximizedWindow", "1"}};
        for (const auto& setting : settings)
        {
            m_service.RunSql(std::string("DELETE FROM SHAPPSETTINGS WHERE USERID = 1 AND VARNAME = '") +
                             setting[0] + "'");
            m_service.RunSql(std::string("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) "
                                         "VALUES (1, 161, '") +
                             setting[0] + "', '" + setting[1] + "')");
        }
    }

    /// The three sash positions the service holds for the user.
    std::map<std::string, std::string> StoredSashes()
    {
        std::map<std::string, std::string> stored;
        for (const auto& row : m_service.RunSql("SELECT VARNAME, VARVALUE FROM SHAPPSETTINGS WHERE USERID = 1 AND "
                                                "VARNAME IN ('VerSashPos', 'PreviewSashPos', 'SearchSashPos')"))
            if (row.size() == 2)
                stored[row[0]] = row[1];
        return stored;
    }

    /// Problems of a splitter whose pane is smaller than the toolkit draws it.
    static void ExpectPanesAtLeastToolkitSize(wxSplitterWindow* splitter, const std::string& where)
    {
        ASSERT_NE(splitter, nullptr) << where;
        for (wxWindow* pane : {splitter->GetWindow1(), splitter->GetWindow2()})
        {
            ASSERT_NE(pane, nullptr) << where;
            // A column (itself a splitter) is checked through its own panes.
            if (dynamic_cast<wxSplitterWindow*>(pane))
                continue;
            const wxSize least = ToolkitMinimumSize(pane);
            EXPECT_GE(pane->GetSize().x, least.x) << where << ": " << pane->GetName();
            EXPECT_GE(pane->GetSize().y, least.y) << where << ": " << pane->GetName();
        }
    }

    /// Every shown control in `container` at least its least size and inside
    /// what the container shows or scrolls to; a notebook's shown page and a
    /// panel are looked into.
    static void ExpectControlsWhole(wxWindow* container, const std::string& where)
    {
        auto* scrolled = dynamic_cast<wxScrollHelperBase*>(container);
        const wxSize area = scrolled ? container->GetVirtualSize() : container->GetClientSize();
        for (wxWindow* hidden : HiddenChildrenOfScrolledWindow(container))
            ADD_FAILURE() << where << ": " << hidden->GetClassInfo()->GetClassName() << " '" << hidden->GetLabel()
                          << "' is hidden in a window that scrolls: GTK complains of it at every scroll step";
        for (wxWindow* child : container->GetChildren())
        {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            const std::string what = where + " / " + std::string(wxString(child->GetClassInfo()->GetClassName()).utf8_str()) +
                                     " '" + std::string(child->GetLabel().utf8_str()) + "'";
            const wxSize least = child->GetEffectiveMinSize();
            EXPECT_GE(child->GetSize().x, least.x) << what;
            EXPECT_GE(child->GetSize().y, least.y) << what;
            wxRect rect = child->GetRect();
            if (scrolled)
                rect.SetPosition(scrolled->CalcUnscrolledPosition(rect.GetPosition()));
            EXPECT_TRUE(wxRect(area).Contains(rect)) << what << " at " << rect.x << "," << rect.y << " "
                                                     << rect.width << "x" << rect.height << " out of " << area.x
                                                     << "x" << area.y;
            if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            {
                if (wxWindow* page = book->GetCurrentPage())
                    ExpectControlsWhole(page, what);
            }
            else if (dynamic_cast<wxPanel*>(child))
            {
                ExpectControlsWhole(child, what);
            }
        }
    }

    /// The panes, the preview and every page of the detail notebook, as the
    /// window stands now (`where` names it); with screenshots when `shots`.
    void ExpectEveryPageWhole(const std::string& where, const wxString& shots = wxString())
    {
        ExpectPanesAtLeastToolkitSize(CVerticalSplitter::Instance(), where + ", vertical splitter");
        ExpectPanesAtLeastToolkitSize(CPreviewPaneSplitter::Instance(), where + ", preview splitter");
        ExpectPanesAtLeastToolkitSize(CSearchPaneSplitter::Instance(), where + ", search splitter");
        wxWindow* preview = CPreviewPaneSplitter::Instance()->GetPreviewPane()->GetWindow();
        EXPECT_GE(preview->GetSize().x, preview->GetMinSize().x) << where << ": the preview";
        EXPECT_GE(preview->GetSize().y, preview->GetMinSize().y) << where << ": the preview";

        CMainPropertySheet* details = CMainPropertySheet::Instance();
        ASSERT_NE(details, nullptr);
        for (size_t page = 0; page < details->GetPageCount(); ++page)
        {
            details->SetSelection(page);
            SettleEvents(5);
            wxWindow* shown = details->GetPage(page);
            const std::string name = where + ", " + std::string(details->GetPageText(page).utf8_str());
            const wxSize least = ToolkitMinimumSize(shown);
            EXPECT_GE(shown->GetSize().x, least.x) << name;
            EXPECT_GE(shown->GetSize().y, least.y) << name;
            EXPECT_GT(shown->GetSize().y, 0) << name;
            ExpectControlsWhole(shown, name);
            if (!shots.empty())
                SaveScreenshot(m_app->GetMainFrame(), shots + details->GetPageText(page).Lower().Before(' ') +
                                                          details->GetPageText(page).Lower().AfterLast(' '));
        }

        // Every caption of the Order Info page reads whole and every note box
        // takes at least a caption's width: the page scrolls rather than squeezes.
        details->SetSelection(kDetailOrderInfo);
        SettleEvents(5);
        COrderInfoPanel* orderInfo = COrderInfoPanel::Get();
        ASSERT_NE(orderInfo, nullptr);
        for (wxWindow* child : orderInfo->Controls()->GetChildren())
        {
            if (!child->IsShown())
                continue;
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && !text->GetLabel().empty())
            {
                EXPECT_GE(text->GetSize().x, text->GetTextExtent(text->GetLabel()).x) << where << ": " << text->GetLabel();
            }
            if (auto* box = dynamic_cast<wxTextCtrl*>(child))
            {
                EXPECT_GE(box->GetSize().x, 150) << where << ": a note box";
            }
        }
    }

    /// Presses Tab up to `presses` times, as a user walks a page by key; says
    /// whether `page` scrolled on the way (to a control that took the focus
    /// beyond its room).
    static bool TabWalkScrolls(wxScrolledWindow* page, int presses)
    {
        wxUIActionSimulator sim;
        const wxPoint start = page->GetViewStart();
        for (int i = 0; i < presses; ++i)
        {
            sim.Char(WXK_TAB);
            SettleEvents(3);
            if (page->GetViewStart() != start)
                return true;
        }
        return false;
    }

    /// Clicks the scrollbar of `page` that runs along `direction` near its far
    /// end, as a user reaches what lies beyond the page's room; says whether
    /// the page scrolled.
    static bool ScrollbarClickScrolls(wxScrolledWindow* page, wxOrientation direction = wxHORIZONTAL)
    {
        const wxPoint start = page->GetViewStart();
        const wxSize client = page->GetClientSize();
        const bool across = direction == wxHORIZONTAL;
        const int bar = across ? page->GetSize().y - client.y : page->GetSize().x - client.x;
        if (bar <= 0)
            return false;
        ClickMouse(page->ClientToScreen(across ? wxPoint(client.x - 8, client.y + bar / 2)
                                               : wxPoint(client.x + bar / 2, client.y - 8)));
        SettleEvents(5);
        return page->GetViewStart() != start;
    }

    /// Shrinks the window as far as it goes: its least size holds every pane.
    void ShrinkToTheLeastSize(wxFrame* frame)
    {
        frame->SetSize(wxSize(1, 1));
        SettleEvents(20);
        EXPECT_EQ(frame->GetSize(), frame->GetMinSize());
        EXPECT_GE(frame->GetMinSize().x, 400);
        EXPECT_GE(frame->GetMinSize().y, 300);
    }
};
} // namespace

TEST(SmallScreenAfterLargeGuiTest, PanesKeepTheirLeastSizes)
{
    for (const FreshRun& run : RunFreshProgramsOnScreens("Dialects/SmallScreenGuiTest.LayoutFromALargerScreen/*",
                                                         {{kOnSmallScreen, "1024x768x24"},
                                                          {kLeftMaximised, "1600x1000x24"},
                                                          {kNewUserOnLarge, "1600x1000x24"},
                                                          {kNewUserOnSmall, "1024x768x24"}}))
        EXPECT_EQ(run.status, 0) << run.value << ":\n" << FreshRunFailures(run);
}

// Runs as a fresh program on a screen of its case with a window manager,
// started by the case above; GTK's complaints fail it (GuiTestMain).
TEST_P(SmallScreenGuiTest, LayoutFromALargerScreen)
{
    const std::string run = FreshProgramCase();
    if (run != kOnSmallScreen && run != kLeftMaximised && run != kNewUserOnLarge && run != kNewUserOnSmall)
        GTEST_SKIP() << "runs as a fresh program, started by SmallScreenAfterLargeGuiTest";

    if (run == kNewUserOnSmall)
    {
        // Nothing stored, maximised on 1024x768: the Search page shown for
        // the first time (by its key), a Status picked by key and the page
        // scrolled to its date column by its scrollbar; then the Advanced
        // Search page, a Status picked from its tree and the page walked by
        // Tab, which scrolls it to the control that takes the focus; then the
        // Order Info page of an internet ad, which has fewer rows, scrolled.
        // Each scroll step moves every control of the page.
        ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 768));
        ASSERT_TRUE(StartProgram());
        SettleEvents(40);
        CMainPropertySheet* details = CMainPropertySheet::Instance();
        ASSERT_NE(details, nullptr);
        wxUIActionSimulator sim;

        sim.Char('6', wxMOD_ALT);
        SettleEvents(10);
        ASSERT_EQ(details->GetSelection(), kDetailSearch);
        CSearchPanel* search = CSearchPanel::Instance();
        auto* status = dynamic_cast<wxChoice*>(search->FindWindow(10011));
        ASSERT_NE(status, nullptr);
        status->SetFocus();
        SettleEvents(3);
        const int before = status->GetSelection();
        sim.Char(WXK_DOWN);
        SettleEvents(5);
        EXPECT_EQ(status->GetSelection(), before + 1) << "the Status pick did not reach the list";
        EXPECT_TRUE(ScrollbarClickScrolls(search)) << "the click did not scroll the Search page";

        sim.Char('7', wxMOD_ALT);
        SettleEvents(10);
        ASSERT_EQ(details->GetSelection(), kDetailAdvancedSearch);
        CAdvanceSearchPane* advanced = CAdvanceSearchPane::Instance();
        auto* tree = dynamic_cast<wxTreeCtrl*>(advanced->FindWindow(10016));
        auto* picked = dynamic_cast<wxListCtrl*>(advanced->FindWindow(10011));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(picked, nullptr);
        tree->SetFocus();
        SettleEvents(3);
        // The root, its first category (Status), opened, its first value, picked.
        for (const int key : {WXK_HOME, WXK_DOWN, WXK_RIGHT, WXK_DOWN, WXK_RETURN})
        {
            sim.Char(key);
            SettleEvents(3);
        }
        ASSERT_EQ(picked->GetItemCount(), 1) << "the Status pick did not reach the criteria";
        EXPECT_TRUE(picked->GetItemText(0).StartsWith("Status")) << picked->GetItemText(0);
        EXPECT_TRUE(TabWalkScrolls(advanced, 40)) << "the walk did not scroll the Advanced Search page";

        details->SetSelection(kDetailOrderInfo);
        SettleEvents(5);
        COrderInfoPanel* orderInfo = COrderInfoPanel::Get();
        ASSERT_NE(orderInfo, nullptr);
        orderInfo->ShowInternetAd(CInternetRowFacts());
        SettleEvents(5);
        EXPECT_TRUE(ScrollbarClickScrolls(orderInfo, wxHORIZONTAL) || ScrollbarClickScrolls(orderInfo, wxVERTICAL))
            << "the click did not scroll the Order Info page";

        ExpectEveryPageWhole("a new user's walk on 1024x768");
        return;
    }

    if (run == kNewUserOnLarge)
    {
        // Nothing stored: the program lays its panes out for the search
        // filters while it opens maximised on the large screen. The least
        // size is what the panes need, which fits the 1024x768 screen the
        // program serves, however large the layout it was taken from.
        ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1600, 1000));
        ASSERT_TRUE(StartProgram());
        SettleEvents(40);
        wxFrame* frame = m_app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_LE(frame->GetMinSize().x, 1024);
        EXPECT_LE(frame->GetMinSize().y, 768);
        frame->Maximize(false);
        SettleEvents(20);
        ShrinkToTheLeastSize(frame);
        return;
    }

    if (run == kOnSmallScreen)
    {
        // Maximised on 1024x768, then as small as the window goes.
        ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 768));
        StoreLargeScreenLayout("1600", "1000");
        ASSERT_TRUE(StartProgram());
        SettleEvents(40);
        wxFrame* frame = m_app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ExpectEveryPageWhole("maximised on 1024x768", "small_screen_");
        frame->Maximize(false);
        SettleEvents(20);
        ShrinkToTheLeastSize(frame);
        ExpectEveryPageWhole("at the window's least size");

        // A click on a sash held back by the small window moves nothing: it
        // is no choice of position.
        CSearchPaneSplitter* search = CSearchPaneSplitter::Instance();
        const int shown = search->GetSashPosition();
        ClickMouse(search->ClientToScreen(wxPoint(search->GetClientSize().x / 2, shown + search->GetSashSize() / 2)));
        SettleEvents(5);
        EXPECT_EQ(search->GetSashPosition(), shown);

        // No sash was dragged: the larger screen's positions stay stored.
        QuitProgram(frame);
        const std::map<std::string, std::string> stored = StoredSashes();
        EXPECT_EQ(stored, (std::map<std::string, std::string>{
                              {"VerSashPos", "250"}, {"PreviewSashPos", "552"}, {"SearchSashPos", "552"}}));
        return;
    }

    // Maximised on 1600x1000, then left maximised (three quarters of the
    // screen) and shrunk in steps to the window's least size.
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1600, 1000));
    StoreLargeScreenLayout("-1", "-1");
    ASSERT_TRUE(StartProgram());
    SettleEvents(40);
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->Maximize(false);
    SettleEvents(20);
    ASSERT_LT(frame->GetSize().x, 1600);
    ExpectEveryPageWhole("left maximised");
    const wxSize leftMaximised = frame->GetSize();
    for (const wxSize step : {wxSize(900, 600), wxSize(640, 480)})
    {
        frame->SetSize(step);
        SettleEvents(20);
    }
    ShrinkToTheLeastSize(frame);
    ExpectEveryPageWhole("at the window's least size");

    // A drag is the user's choice: it is stored; the sashes not dragged keep
    // what was stored.
    frame->SetSize(leftMaximised);
    SettleEvents(20);
    CSearchPaneSplitter* search = CSearchPaneSplitter::Instance();
    const int before = search->GetSashPosition();
    const wxPoint sash = search->ClientToScreen(wxPoint(search->GetClientSize().x / 2,
                                                        before + search->GetSashSize() / 2));
    DragMouse(sash, sash - wxPoint(0, 60));
    const int dragged = search->GetSashPosition();
    ASSERT_NE(dragged, before) << "the drag did not reach the sash";
    QuitProgram(frame);
    const std::map<std::string, std::string> stored = StoredSashes();
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"VerSashPos", "250"},
                                                          {"PreviewSashPos", "552"},
                                                          {"SearchSashPos", std::to_string(dragged)}}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, SmallScreenGuiTest, ::testing::Values("oracle"));
