// The menu bar's shortcut keys, pressed as a user presses them, after a menu
// was last opened on another ad or page: each runs its command exactly when
// a menu opened at that moment would offer it, wherever the focus is.
#include "Common/Base/CommandIds.h"
#include "src/actions/ui/CBleedInfoDlg.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "platform/SystemPaths.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/combobox.h>
#include <wx/generic/prntdlgg.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace
{
struct Shortcut
{
    int id;
    int modifiers;
    int keyCode;
    wxString label;
};

class MenuShortcutsGuiTest : public ProgramGuiTest
{
protected:
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        ASSERT_TRUE(StartAndSearchDemoAds());
        m_frame = dynamic_cast<CFrame*>(m_app->GetMainFrame());
        ASSERT_NE(m_frame, nullptr);
        m_frame->Raise();
        SettleEvents();
    }

    /// Shows the page and selects only this ad of the print list (none for
    /// an empty number); false when the ad is not listed.
    bool Select(int page, const wxString& adNumber)
    {
        CPrintAdView* view = CPrintAdView::Instance();
        CCatalogNoteBook::Instance()->SetSelection(page);
        const int row = adNumber.empty() ? -1 : CPrintAdController::Instance()->FindRowByAdNumber(adNumber);
        if (row < 0 && !adNumber.empty())
            return false;
        view->SelectOnly(row);
        if (row >= 0)
            CCatalogNoteBook::Instance()->GetPrintPage()->OnRowSelected(row);
        SettleEvents(5);
        return true;
    }

    /// Opens the File menu with F10 and closes it with Escape, as a user who
    /// looks and changes their mind; false when it did not open.
    bool OpenAndCloseFileMenu()
    {
        int opened = 0;
        const auto count = [&](wxMenuEvent& event) {
            ++opened;
            event.Skip();
        };
        m_frame->Bind(wxEVT_MENU_OPEN, count);
        PointAt(CPrintAdView::Instance());
        m_sim.Char(WXK_F10);
        WaitUntil([&] { return opened > 0; }, 3000);
        SettleEvents(5);
        m_sim.Char(WXK_ESCAPE);
        SettleEvents(10);
        m_frame->Unbind(wxEVT_MENU_OPEN, count);
        return opened > 0;
    }

    /// Opens the menus as the menu bar does (the rules run, no popup shows).
    void OpenMenus()
    {
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        {
            wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(i));
            m_frame->GetEventHandler()->ProcessEvent(open);
        }
    }

    /// What the menus offer: the item and the menus that hold it enabled.
    bool Offered(int id)
    {
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        if (!item || !item->IsEnabled())
            return false;
        for (const wxMenu* menu = item->GetMenu(); menu && menu->GetParent(); menu = menu->GetParent())
            for (const wxMenuItem* holder : menu->GetParent()->GetMenuItems())
                if (holder->GetSubMenu() == menu && !holder->IsEnabled())
                    return false;
        return true;
    }

    /// The state of every item and submenu as the last opening left it:
    /// all that the menus keep between two openings.
    std::vector<std::pair<wxMenuItem*, bool>> MenuStates()
    {
        std::vector<std::pair<wxMenuItem*, bool>> states;
        std::function<void(wxMenu*)> collect = [&](wxMenu* menu) {
            for (wxMenuItem* item : menu->GetMenuItems())
            {
                states.emplace_back(item, item->IsEnabled());
                if (item->GetSubMenu())
                    collect(item->GetSubMenu());
            }
        };
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            collect(bar->GetMenu(i));
        return states;
    }
    static void Restore(const std::vector<std::pair<wxMenuItem*, bool>>& states)
    {
        for (const auto& [item, enabled] : states)
            if (!item->IsSeparator())
                item->Enable(enabled);
    }

    /// Keeps keyboard input (which without a window manager follows the
    /// pointer) on the window that has the focus.
    void PointAt(wxWindow* window)
    {
        const wxRect r = window->GetScreenRect();
        m_sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        SettleEvents(3);
    }

    void Focus(wxWindow* window)
    {
        window->SetFocus();
        PointAt(window);
    }

    void Press(const Shortcut& key)
    {
        // Letters as the keyboard sends them: lower case, shift only where the label says.
        const int code = key.keyCode >= 'A' && key.keyCode <= 'Z' ? key.keyCode - 'A' + 'a' : key.keyCode;
        m_sim.Char(code, key.modifiers);
        SettleEvents(8);
    }

    /// Every shortcut the menu bar's labels carry.
    std::vector<Shortcut> Shortcuts()
    {
        std::vector<Shortcut> keys;
        std::function<void(wxMenu*)> collect = [&](wxMenu* menu) {
            for (wxMenuItem* item : menu->GetMenuItems())
            {
                if (item->GetSubMenu())
                    collect(item->GetSubMenu());
                else if (std::unique_ptr<wxAcceleratorEntry> accel{item->GetAccel()}; accel)
                {
                    const int f = accel->GetFlags();
                    keys.push_back({item->GetId(),
                                    ((f & wxACCEL_ALT) ? wxMOD_ALT : 0) | ((f & wxACCEL_CTRL) ? wxMOD_CONTROL : 0) |
                                        ((f & wxACCEL_SHIFT) ? wxMOD_SHIFT : 0),
                                    accel->GetKeyCode(), item->GetItemLabelText()});
                }
            }
        };
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            collect(bar->GetMenu(i));
        return keys;
    }

    /// The page text fields and panes where a user's focus may rest.
    std::vector<std::pair<const char*, wxWindow*>> FocusPlaces()
    {
        CMainPropertySheet::Instance()->SetSelection(kDetailSearch);
        SettleEvents(5);
        wxWindow* searchField = CSearchPanel::Instance() ? CSearchPanel::Instance()->FindWindow(10001) : nullptr;
        return {{"print list", CPrintAdView::Instance()->GetGridWindow()},
                {"quick-search text", m_frame->GetQuickSearchText()},
                {"search panel's ad number", searchField},
                {"search panel", CSearchPanel::Instance()}};
    }

    CFrame* m_frame = nullptr;
    wxUIActionSimulator m_sim;
};

const Shortcut kBleedInfo{KV_ID_BLEED_INFO, wxMOD_ALT, '8', "Bleed Information"};

TEST_P(MenuShortcutsGuiTest, BleedInfoShortcutFollowsTheAdSelectedWhenPressed)
{
    for (const auto& [place, window] : FocusPlaces())
    {
        SCOPED_TRACE(place);
        ASSERT_NE(window, nullptr);
        // Last opened on A1001, which does not bleed; A1000 does.
        ASSERT_TRUE(Select(1, "A1001"));
        ASSERT_TRUE(OpenAndCloseFileMenu());
        ASSERT_FALSE(m_frame->GetMenuBar()->IsEnabled(KV_ID_BLEED_INFO));
        ASSERT_TRUE(Select(1, "A1000"));
        Focus(window);
        int shown = 0;
        {
            WhenShown<CBleedInfoDlg> close([&](CBleedInfoDlg& dialog) {
                ++shown;
                dialog.EndModal(wxID_OK);
            });
            Press(kBleedInfo);
            WaitUntil([&] { return shown > 0; }, 5000);
        }
        EXPECT_EQ(shown, 1);

        // And the other way round: last opened on A1000, pressed on A1001.
        ASSERT_TRUE(OpenAndCloseFileMenu());
        ASSERT_TRUE(m_frame->GetMenuBar()->IsEnabled(KV_ID_BLEED_INFO));
        ASSERT_TRUE(Select(1, "A1001"));
        Focus(window);
        std::vector<int> dispatched;
        const auto record = [&](wxCommandEvent& event) {
            dispatched.push_back(event.GetId());
            event.Skip();
        };
        m_frame->Bind(wxEVT_MENU, record);
        m_prompt->Clear();
        shown = 0;
        {
            WhenShown<CBleedInfoDlg> close([&](CBleedInfoDlg& dialog) {
                ++shown;
                dialog.EndModal(wxID_OK);
            });
            Press(kBleedInfo);
            SettleEvents(25);
        }
        m_frame->Unbind(wxEVT_MENU, record);
        EXPECT_TRUE(dispatched.empty()) << dispatched.front();
        EXPECT_EQ(shown, 0);
        EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown().front().message;
    }
}

// Each shortcut of the menu bar, pressed on a page and selection other than
// those of the menu's last opening, runs its command exactly when a menu
// opened then offers it. The commands themselves are held back.
TEST_P(MenuShortcutsGuiTest, EveryShortcutFollowsTheRulesOfTheMomentItIsPressed)
{
    struct Moment
    {
        int page;
        const char* adNumber;
    };
    const struct
    {
        Moment lastOpened, pressed;
    } kCases[] = {
        {{0, ""}, {1, "A1000"}},     // All Ads page, then one print ad
        {{1, "A1000"}, {0, ""}},     // and back
        {{1, ""}, {1, "A1000"}},     // no print ad selected, then one
        {{1, "A1000"}, {1, "A1001"}},  // another ad whose rules differ
    };
    std::vector<int> dispatched;
    const auto holdBack = [&](wxCommandEvent& event) { dispatched.push_back(event.GetId()); };
    m_frame->Bind(wxEVT_MENU, holdBack);
    const std::vector<Shortcut> keys = Shortcuts();
    ASSERT_GE(keys.size(), 40u);
    std::set<int> ran, held;
    wxWindow* grid = CPrintAdView::Instance()->GetGridWindow();
    Focus(grid);
    for (const auto& c : kCases)
    {
        ASSERT_TRUE(Select(c.lastOpened.page, c.lastOpened.adNumber));
        OpenMenus();
        const auto lastOpened = MenuStates();
        // What a menu opened at the moment of the keys offers.
        ASSERT_TRUE(Select(c.pressed.page, c.pressed.adNumber));
        OpenMenus();
        std::map<int, bool> offered;
        for (const Shortcut& key : keys)
            offered[key.id] = Offered(key.id);
        grid->SetFocus();
        for (const Shortcut& key : keys)
        {
            SCOPED_TRACE(key.label + wxString::Format(" pressed on page %d, ad '%s'", c.pressed.page, c.pressed.adNumber));
            Restore(lastOpened);
            dispatched.clear();
            Press(key);
            EXPECT_EQ(dispatched, offered[key.id] ? std::vector<int>{key.id} : std::vector<int>{});
            (offered[key.id] ? ran : held).insert(key.id);
        }
    }
    m_frame->Unbind(wxEVT_MENU, holdBack);
    // The cases reach both ways for most ad commands.
    EXPECT_GE(ran.size(), 30u);
    EXPECT_GE(held.size(), 25u);
}

TEST_P(MenuShortcutsGuiTest, StartAdLabelAndShortcutFollowThePageWhenPressed)
{
    // Opened on the All Ads page: Start Ad off. On the print page with A1000
    // the shortcut starts it (the label the rules give is that of the moment).
    ASSERT_TRUE(Select(0, ""));
    ASSERT_TRUE(OpenAndCloseFileMenu());
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_FALSE(bar->IsEnabled(KV_ID_START_AD));
    ASSERT_TRUE(Select(1, "A1000"));
    std::vector<int> dispatched;
    const auto holdBack = [&](wxCommandEvent& event) { dispatched.push_back(event.GetId()); };
    m_frame->Bind(wxEVT_MENU, holdBack);
    Focus(CPrintAdView::Instance()->GetGridWindow());
    Press({KV_ID_START_AD, wxMOD_ALT, 'B', "Start Ad"});
    m_frame->Unbind(wxEVT_MENU, holdBack);
    EXPECT_EQ(dispatched, std::vector<int>{KV_ID_START_AD});
    const wxString label = bar->GetLabel(KV_ID_START_AD);
    EXPECT_TRUE(label == "Start Ad\tAlt-B" || label == "Open Ad\tAlt-B") << label;
}

// The print preview is a frame of its own whose parent is the main window:
// the main menu's keys typed in it are the preview's, not the menu's.
TEST_P(MenuShortcutsGuiTest, KeysTypedInThePrintPreviewRunNoMainMenuCommand)
{
    ASSERT_TRUE(Select(1, "A1000"));
    Focus(CPrintAdView::Instance()->GetGridWindow());
    const Shortcut preview{KV_ID_PRINT_PREVIEW, wxMOD_ALT, 'N', "Preview..."};
    Press(preview);
    const auto previews = [] {
        std::vector<wxPreviewFrame*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && !frame->IsBeingDeleted())
                found.push_back(frame);
        return found;
    };
    ASSERT_TRUE(WaitUntil([&] { return previews().size() == 1; }, 5000));
    wxPreviewFrame* frame = previews().front();
    frame->Raise();
    wxWindow* canvas = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (dynamic_cast<wxPreviewCanvas*>(child))
            canvas = child;
    ASSERT_NE(canvas, nullptr);
    Focus(canvas);
    std::vector<int> dispatched;
    const auto holdBack = [&](wxCommandEvent& event) { dispatched.push_back(event.GetId()); };
    m_frame->Bind(wxEVT_MENU, holdBack);
    for (const Shortcut& key : {Shortcut{KV_ID_EXIT, wxMOD_ALT, 'X', "Exit"},
                                Shortcut{KV_ID_REFRESH_SELECTED, 0, WXK_F5, "Refresh Selected Ads"},
                                Shortcut{KV_ID_REFRESH_ALL, wxMOD_SHIFT, WXK_F5, "Refresh Kestrovan"}, preview})
    {
        SCOPED_TRACE(key.label);
        PointAt(canvas);
        Press(key);
        EXPECT_TRUE(dispatched.empty()) << dispatched.front();
        dispatched.clear();
    }
    m_frame->Unbind(wxEVT_MENU, holdBack);
    EXPECT_EQ(previews().size(), 1u);
    EXPECT_TRUE(m_frame->IsShown());
    frame->Close(true);
    SettleEvents(5);

    // Back in the main window the same keys are the menu's again.
    Focus(CPrintAdView::Instance()->GetGridWindow());
    m_frame->Bind(wxEVT_MENU, holdBack);
    Press({KV_ID_REFRESH_SELECTED, 0, WXK_F5, "Refresh Selected Ads"});
    m_frame->Unbind(wxEVT_MENU, holdBack);
    EXPECT_EQ(dispatched, std::vector<int>{KV_ID_REFRESH_SELECTED});
}

// Page Setup is a page setup, not the print window: the orientation chosen
// there is the one the print preview lays its pages out in.
TEST_P(MenuShortcutsGuiTest, PageSetupSetsTheOrientationThePreviewUses)
{
    ASSERT_TRUE(Select(1, "A1000"));
    ASSERT_EQ(m_frame->GetHtmlPrinter()->GetPrintData()->GetOrientation(), wxPORTRAIT);
    bool seen = false;
    {
        WhenShown<wxGenericPageSetupDialog> choose([&](wxGenericPageSetupDialog& dialog) {
            seen = true;
            EXPECT_EQ(::Shown<wxGenericPrintDialog>(), nullptr);
            SettleEvents(3);
            SaveScreenshot(&dialog, "PageSetup");
            ASSERT_NE(dialog.m_orientationRadioBox, nullptr);
            dialog.m_orientationRadioBox->SetSelection(1);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog.FindWindow(wxID_OK));
            dialog.ProcessWindowEvent(ok);
        });
        EXPECT_TRUE(m_frame->ProcessCommand(KV_ID_PAGE_SETUP));
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(m_frame->GetHtmlPrinter()->GetPrintData()->GetOrientation(), wxLANDSCAPE);

    EXPECT_TRUE(m_frame->ProcessCommand(KV_ID_PRINT_PREVIEW));
    wxPreviewFrame* preview = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && !frame->IsBeingDeleted())
                    preview = frame;
            return preview != nullptr;
        },
        5000));
    wxPreviewControlBar* bar = nullptr;
    for (wxWindow* child : preview->GetChildren())
        if (auto* found = dynamic_cast<wxPreviewControlBar*>(child))
            bar = found;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetPrintPreview(), nullptr);
    EXPECT_EQ(bar->GetPrintPreview()->GetPrintDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
    SettleEvents(5);
    SaveScreenshot(preview, "PageSetupLandscapePreview");
    preview->Close(true);
    SettleEvents(5);
}

// A paper of the user's own size (chosen in the print window, kept in
// millimetres) is offered by Page Setup as the paper shown: OK without
// touching it keeps it, in either orientation; a paper chosen there
// replaces it.
TEST_P(MenuShortcutsGuiTest, PageSetupKeepsAPaperOfTheUsersOwnSize)
{
    ASSERT_TRUE(Select(1, "A1000"));
    wxPrintData& print = *m_frame->GetHtmlPrinter()->GetPrintData();
    const struct
    {
        const char* name;
        wxSize own;
        wxPrintOrientation orientation;
        wxPaperSize chosen;  // wxPAPER_NONE: the paper left as shown
    } cases[] = {
        {"portrait, left as shown", {250, 400}, wxPORTRAIT, wxPAPER_NONE},
        {"larger than A3, landscape, left as shown", {500, 700}, wxLANDSCAPE, wxPAPER_NONE},
        {"Letter chosen", {250, 400}, wxPORTRAIT, wxPAPER_LETTER},
    };
    for (const auto& c : cases)
    {
        print.SetPaperId(wxPAPER_NONE);
        print.SetPaperSize(c.own);
        print.SetOrientation(c.orientation);
        wxString shown;
        {
            WhenShown<wxGenericPageSetupDialog> ok([&](wxGenericPageSetupDialog& dialog) {
                SettleEvents(3);
                ASSERT_NE(dialog.m_paperTypeChoice, nullptr);
                shown = dialog.m_paperTypeChoice->GetValue();
                if (c.chosen != wxPAPER_NONE)
                    dialog.m_paperTypeChoice->SetStringSelection(
                        wxGetTranslation(wxThePrintPaperDatabase->ConvertIdToName(c.chosen)));
                wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
                press.SetEventObject(dialog.FindWindow(wxID_OK));
                dialog.ProcessWindowEvent(press);
            });
            EXPECT_TRUE(m_frame->ProcessCommand(KV_ID_PAGE_SETUP)) << c.name;
        }
        EXPECT_TRUE(shown.Contains(wxString::Format("%d x %d mm", c.own.x, c.own.y))) << c.name << ": " << shown;
        EXPECT_EQ(print.GetPaperId(), c.chosen) << c.name;
        if (c.chosen == wxPAPER_NONE)
            EXPECT_EQ(print.GetPaperSize(), c.own) << c.name;
        EXPECT_EQ(print.GetOrientation(), c.orientation) << c.name;
        EXPECT_EQ(m_frame->GetHtmlPrinter()->GetPageSetupData()->GetPrintData().GetPaperId(), c.chosen) << c.name;
    }
}

// Proof Print Preview draws the ad's proof into pages only the user can
// read, kept while its window shows them and gone with it.
TEST_P(MenuShortcutsGuiTest, TheProofPreviewsPagesArePrivateAndGoWithItsWindow)
{
    // The demo's file server holds A1000's colour proof, a PDF.
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute(wxString(KV_PYTHON) + " \"" + KV_SOURCE_DIR + "/testservice/demo_files.py\" --ads \"" +
                            LocalDrivesRoot() + "\"",
                        output, errors, wxEXEC_SYNC),
              0);
    ASSERT_TRUE(Select(1, "A1000"));
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    struct Restore
    {
        ~Restore() { CSystemPaths::ReplaceTempFolder(""); }
    } restore;
    const auto previews = [] {
        std::vector<wxPreviewFrame*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(window); frame && !frame->IsBeingDeleted())
                found.push_back(frame);
        return found;
    };
    wxCommandEvent command(wxEVT_MENU, KV_ID_PROOF_PRINT_PREVIEW);
    m_frame->GetEventHandler()->ProcessEvent(command);
    ASSERT_TRUE(WaitUntil([&] { return previews().size() == 1; }, 30000));
    SettleEvents(5);
    const std::vector<wxString> pages = temp.Entries();
    ASSERT_EQ(pages.size(), 1u);
    struct stat page;
    ASSERT_EQ(lstat(temp.File(pages[0]).fn_str(), &page), 0);
    EXPECT_TRUE(S_ISREG(page.st_mode));
    EXPECT_EQ(page.st_mode & 07777, 0600u) << pages[0];
    EXPECT_GT(page.st_size, 0);

    previews().front()->Close(true);
    SettleEvents(5);
    EXPECT_TRUE(previews().empty());
    EXPECT_EQ(temp.Entries(), std::vector<wxString>{});
}

TEST_P(MenuShortcutsGuiTest, TextFieldKeepsItsSelectAllKeyAndABoxIsNotOpenedTwice)
{
    // Ctrl+A in the quick-search text selects the text, not all ads.
    ASSERT_TRUE(Select(1, "A1000"));
    wxTextCtrl* text = m_frame->GetQuickSearchText();
    text->ChangeValue("A100");
    Focus(text);
    std::vector<int> dispatched;
    const auto record = [&](wxCommandEvent& event) {
        dispatched.push_back(event.GetId());
        event.Skip();
    };
    m_frame->Bind(wxEVT_MENU, record);
    Press({KV_ID_SELECT_ALL_ADS, wxMOD_CONTROL, 'A', "Select All Ads"});
    EXPECT_TRUE(dispatched.empty());
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 4);
    EXPECT_EQ(CPrintAdView::Instance()->GetSelectedItems().size(), 1u);

    // Alt+8 again while its box is up (a key held down): one box only.
    Focus(CPrintAdView::Instance()->GetGridWindow());
    int shown = 0, nested = 0;
    {
        WhenShown<CBleedInfoDlg> close([&](CBleedInfoDlg& dialog) {
            ++shown;
            // A second box would be closed here rather than hang the test.
            wxTimer second;
            second.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* inner = dynamic_cast<CBleedInfoDlg*>(window); inner && inner != &dialog && inner->IsModal())
                    {
                        ++nested;
                        inner->EndModal(wxID_OK);
                    }
            });
            second.Start(100);
            wxKeyEvent repeat(wxEVT_CHAR_HOOK);
            repeat.m_keyCode = '8';
            repeat.m_altDown = true;
            repeat.SetEventObject(CPrintAdView::Instance()->GetGridWindow());
            m_frame->ProcessWindowEvent(repeat);
            SettleEvents(10);
            dialog.EndModal(wxID_OK);
        });
        Press(kBleedInfo);
        WaitUntil([&] { return shown > 0; }, 5000);
    }
    m_frame->Unbind(wxEVT_MENU, record);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), KV_ID_BLEED_INFO), 1);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Dialects, MenuShortcutsGuiTest, ::testing::Values("oracle"));
