// Every window of the program read as a screen reader reads it: the main
// window with an ad chosen (its tools, the search pages, the detail pages),
// every dialog and every page of each: each control is told by the label it
// shows, a picture button by its caption or tip, a field without a label by
// a name of its own. A control told by its neighbour's label, or by none,
// fails here by window and control.
#include "src/prefs/ui/CPrefsDlg.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "tests/gui/src/shell/ui/DialogCases.h"
#include "tests/support/GuiAccessibleNames.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>

#include <set>

namespace
{
/// The books shown in `window` outside any book within it.
void OutermostBooks(wxWindow* window, std::vector<wxBookCtrlBase*>& books)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            books.push_back(book);
        else
            OutermostBooks(child, books);
    }
}

/// The controls of `top` told by another name than their label, with each
/// page of every book in `within` in front in turn.
void MisnamedOnEveryPage(wxWindow* top, wxWindow* within, std::set<wxString>& problems)
{
    for (const wxString& problem : MisnamedControls(top))
        problems.insert(problem);
    std::vector<wxBookCtrlBase*> books;
    OutermostBooks(within, books);
    for (wxBookCtrlBase* book : books)
    {
        const int shown = book->GetSelection();
        for (size_t page = 0; page < book->GetPageCount(); ++page)
        {
            book->SetSelection(page);
            SettleEvents(5);
            MisnamedOnEveryPage(top, book->GetPage(page), problems);
        }
        if (shown != wxNOT_FOUND)
            book->SetSelection(static_cast<size_t>(shown));
        SettleEvents(3);
    }
}

std::set<wxString> MisnamedOnEveryPage(wxWindow* top)
{
    std::set<wxString> problems;
    MisnamedOnEveryPage(top, top, problems);
    return problems;
}

class AccessibleNamesGuiTest : public ProgramGuiTest
{
};
}  // namespace

TEST_P(AccessibleNamesGuiTest, EveryControlIsToldByTheLabelItShows)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // An ad chosen, so that the detail pages show what they show for it.
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    CPrintAdController& controller = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return controller.FindRowByAdNumber("A1000") >= 0; }, 30000));
    ClickMouse(CellPoint(*view, controller.FindRowByAdNumber("A1000"), 1));
    SettleEvents(25);
    for (const wxString& problem : MisnamedOnEveryPage(frame))
        ADD_FAILURE() << "Main window: " << problem;

    for (const DialogCase& c : kDialogs)
    {
        wxDialog* dialog = c.make(frame);
        ASSERT_NE(dialog, nullptr) << c.name;
        dialog->Show();
        ASSERT_TRUE(WaitUntil([&] { return dialog->IsShownOnScreen(); }, 3000)) << c.name;
        SettleEvents(10);
        for (const wxString& problem : MisnamedOnEveryPage(dialog))
            ADD_FAILURE() << c.name << ": " << problem;
        dialog->Destroy();
        SettleEvents(3);
    }

    auto* prefs = new CPrefsDlg(frame);
    prefs->Show();
    ASSERT_TRUE(WaitUntil([&] { return prefs->IsShownOnScreen(); }, 3000));
    SettleEvents(10);
    for (const wxString& problem : MisnamedOnEveryPage(prefs))
        ADD_FAILURE() << "Preferences: " << problem;
    prefs->Destroy();
    SettleEvents(3);
}

INSTANTIATE_TEST_SUITE_P(Dialects, AccessibleNamesGuiTest, ::testing::Values("oracle"));
