// The keyboard focus comes back to a window that lost it, so a key works
// there without a click: to the control that had it, or, where a refresh
// or the work behind a modal window took that control away, hid it or
// disabled it, to the nearest control that takes the focus.
#include "tests/support/GuiRawInput.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace
{
struct KeeperWindow
{
    KeeperWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Focus", wxPoint(40, 40), wxSize(360, 220));
        auto* panel = new wxPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        first = new wxTextCtrl(panel, wxID_ANY);
        middle = new wxButton(panel, wxID_ANY, "Unassociate");
        last = new wxTextCtrl(panel, wxID_ANY);
        for (wxWindow* window : {static_cast<wxWindow*>(first), static_cast<wxWindow*>(middle),
                                 static_cast<wxWindow*>(last)})
            sizer->Add(window, 0, wxALL | wxEXPAND, 4);
        panel->SetSizer(sizer);
        frame->Show();
        frame->Raise();
        WaitUntil([&] { return frame->IsShownOnScreen(); }, 3000);
        // Without a window manager the keys go where the pointer is.
        const wxRect at = frame->GetScreenRect();
        wxUIActionSimulator().MouseMove(at.x + at.width / 2, at.y + at.height - 10);
        middle->SetFocus();
        SettleEvents(5);
    }
    ~KeeperWindow()
    {
        frame->Destroy();
        SettleEvents(3);
    }
    wxFrame* frame;
    wxTextCtrl* first;
    wxButton* middle;
    wxTextCtrl* last;
};
}  // namespace

TEST(FocusKeeper, AWindowWhoseFocusedControlWentGivesTheFocusToTheNearestOne)
{
    const struct
    {
        const char* what;
        bool behindAModalWindow;
        std::function<void(KeeperWindow&)> takeAway;
        bool toFirst;  // else to the control after it
    } cases[] = {
        {"destroyed behind a modal window", true, [](KeeperWindow& w) { w.middle->Destroy(); }, true},
        {"hidden by a refresh", false, [](KeeperWindow& w) { w.middle->Hide(); }, false},
        {"disabled by a refresh", false, [](KeeperWindow& w) { w.middle->Disable(); }, false},
        {"disabled behind a modal window", true, [](KeeperWindow& w) { w.middle->Disable(); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        KeeperWindow window;
        ASSERT_EQ(wxWindow::FindFocus(), window.middle);
        if (c.behindAModalWindow)
        {
            wxDialog dialog(window.frame, wxID_ANY, "Preview", wxPoint(80, 80), wxSize(200, 100));
            OnceShown close([&] {
                c.takeAway(window);
                SettleEvents(3);
                dialog.EndModal(wxID_CANCEL);
            });
            dialog.ShowModal();
        }
        else
            c.takeAway(window);
        window.frame->Raise();
        SettleEvents(10);
        wxTextCtrl* expected = c.toFirst ? window.first : window.last;
        EXPECT_EQ(wxWindow::FindFocus(), expected);
        wxUIActionSimulator().Text("x");
        SettleEvents(5);
        EXPECT_EQ(expected->GetValue(), "x");
    }
}

// A drop-down whose pick refills it (a short handler, no wait): the toolkit
// leaves it without the focus while it is empty, and keys typed on before
// the program idled went nowhere.
TEST(FocusKeeper, KeysTypedOnADropDownItsPickRefilledLandInIt)
{
    const wxString entries[] = {"Ada", "Bea", "Cal", "Dan", "Eve"};
    for (const bool combo : {false, true})
    {
        SCOPED_TRACE(combo ? "combo box" : "choice");
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Refilled", wxPoint(40, 40), wxSize(300, 160));
        wxChoice* choice = combo ? new wxComboBox(frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                                  nullptr, wxCB_READONLY)
                                 : new wxChoice(frame, wxID_ANY);
        choice->Set(wxArrayString(5, entries));
        choice->SetSelection(0);
        auto refill = [choice, &entries](wxCommandEvent&) {
            const int picked = choice->GetSelection();
            choice->Set(wxArrayString(5, entries));
            choice->SetSelection(picked);
        };
        choice->Bind(combo ? wxEVT_COMBOBOX : wxEVT_CHOICE, refill);
        frame->Show();
        frame->Raise();
        WaitUntil([&] { return frame->IsShownOnScreen(); }, 3000);
        const wxRect at = frame->GetScreenRect();
        wxUIActionSimulator().MouseMove(at.x + at.width / 2, at.y + at.height - 10);
        choice->SetFocus();
        SettleEvents(5);
        ASSERT_EQ(wxWindow::FindFocus(), choice);
        // All three reach the program before it has done the first.
        ASSERT_TRUE(SendRawKeys({"Down", "Down", "Down"}));
        SettleEvents(10);
        EXPECT_EQ(choice->GetStringSelection(), "Dan");
        EXPECT_EQ(wxWindow::FindFocus(), choice);
        frame->Destroy();
        SettleEvents(3);
    }
}
