// Enter in a dialog runs its default button only where the focused control
// does nothing with Enter of its own, and never a default button that is
// disabled.
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace
{
class EnterKeyDialog : public wxDialog
{
public:
    EnterKeyDialog() : wxDialog(nullptr, wxID_ANY, "Enter Key", wxPoint(50, 50), wxSize(400, 300))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        line = new wxTextCtrl(this, wxID_ANY, "one line");
        notes = new wxTextCtrl(this, wxID_ANY, "notes", wxDefaultPosition, wxSize(-1, 80), wxTE_MULTILINE);
        other = new wxButton(this, wxID_ANY, "Other");
        ok = new wxButton(this, wxID_OK, "OK");
        for (wxWindow* window : {static_cast<wxWindow*>(line), static_cast<wxWindow*>(notes),
                                 static_cast<wxWindow*>(other), static_cast<wxWindow*>(ok)})
            sizer->Add(window, 0, wxALL | wxEXPAND, 4);
        SetSizer(sizer);
        ok->SetDefault();
        ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++okClicks; });
        other->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {});
    }
    wxTextCtrl* line;
    wxTextCtrl* notes;
    wxButton* other;
    wxButton* ok;
    int okClicks = 0;
};

/// Presses Enter with `focus` focused, as the user does (without a window
/// manager the keys go where the pointer is); how often OK ran.
int OkRunsOnEnter(EnterKeyDialog& dialog, wxWindow* focus)
{
    dialog.okClicks = 0;
    dialog.Raise();
    focus->SetFocus();
    SettleEvents(5);
    const wxRect at = dialog.GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(at.x + at.width / 2, at.y + 4);
    SettleEvents(5);
    WaitUntil([&] { return wxWindow::FindFocus() == focus; }, 2000);
    sim.Char(WXK_RETURN);
    SettleEvents(10);
    return dialog.okClicks;
}
}  // namespace

TEST(DialogKeys, EnterRunsOnlyAnEnabledDefaultAndOnlyWhereTheFocusTakesNoEnter)
{
    auto* dialog = new EnterKeyDialog;
    dialog->Show();
    WaitUntil([&] { return dialog->IsShownOnScreen(); }, 3000);
    SettleEvents(5);
    // The control that shows the key works at all: Enter in a one-line field runs OK.
    EXPECT_EQ(OkRunsOnEnter(*dialog, dialog->line), 1);
    // A multi-line text takes Enter as a new line; a focused button is pressed itself.
    EXPECT_EQ(OkRunsOnEnter(*dialog, dialog->notes), 0) << "Enter in a multi-line text ran the default button";
    EXPECT_EQ(OkRunsOnEnter(*dialog, dialog->other), 0) << "Enter on another button ran the default button";
    // A disabled default button is not run, by Enter no more than by a click.
    dialog->ok->Disable();
    EXPECT_EQ(OkRunsOnEnter(*dialog, dialog->line), 0) << "Enter ran the disabled default button";
    dialog->Destroy();
    SettleEvents(3);
}

// Enter on a list's row is the row's activation, as a double click is: a
// picker whose Cancel is the default (Gutter Size) takes the row; a list
// whose rows nothing activates leaves Enter to the default button.
TEST(DialogKeys, EnterOnAListRowActivatesItWhereTheDialogTakesThat)
{
    for (const bool picker : {true, false})
    {
        SCOPED_TRACE(picker ? "rows activated" : "rows not activated");
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "Gutter Size", wxPoint(50, 50), wxSize(400, 300));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* list = new wxListCtrl(dialog, wxID_ANY, wxDefaultPosition, wxSize(360, 175),
                                    wxLC_REPORT | wxLC_SINGLE_SEL);
        list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 120);
        for (const char* name : {"Narrow", "Wide"})
            list->InsertItem(list->GetItemCount(), name);
        auto* ok = new wxButton(dialog, wxID_OK, "OK");
        auto* cancel = new wxButton(dialog, wxID_CANCEL, "Cancel");
        for (wxWindow* window : {static_cast<wxWindow*>(list), static_cast<wxWindow*>(ok),
                                 static_cast<wxWindow*>(cancel)})
            sizer->Add(window, 0, wxALL, 4);
        dialog->SetSizer(sizer);
        cancel->SetDefault();
        long activated = -1;
        int cancels = 0;
        if (picker)
            list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&](wxListEvent& event) { activated = event.GetIndex(); });
        cancel->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++cancels; });
        dialog->Show();
        WaitUntil([&] { return dialog->IsShownOnScreen(); }, 3000);
        list->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->SetFocus();
        SettleEvents(5);
        const wxRect at = dialog->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(at.x + at.width / 2, at.y + 4);
        SettleEvents(5);
        WaitUntil([&] { return wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == dialog; }, 2000);
        sim.Char(WXK_RETURN);
        SettleEvents(10);
        EXPECT_EQ(activated, picker ? 1 : -1);
        EXPECT_EQ(cancels, picker ? 0 : 1) << "Enter on the chosen row ran the default button";
        dialog->Destroy();
        SettleEvents(3);
    }
}

// A button that disables itself when clicked (a Save with nothing more to
// save) does not keep the focus: the keys, Escape among them, work on.
TEST(DialogKeys, AButtonThatDisablesItselfHandsTheFocusOn)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Proof E-mails", wxPoint(50, 50), wxSize(360, 200));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* address = new wxTextCtrl(dialog, wxID_ANY, "proofs@example.com");
    auto* save = new wxButton(dialog, wxID_ANY, "Save");
    auto* close = new wxButton(dialog, wxID_CANCEL, "Close");
    for (wxWindow* window : {static_cast<wxWindow*>(address), static_cast<wxWindow*>(save),
                             static_cast<wxWindow*>(close)})
        sizer->Add(window, 0, wxALL, 4);
    dialog->SetSizer(sizer);
    save->Bind(wxEVT_BUTTON, [save](wxCommandEvent&) { save->Disable(); });
    int ended = wxID_NONE;
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog->IsShownOnScreen())
            return;
        press.Stop();
        save->SetFocus();
        SettleEvents(5);
        wxUIActionSimulator sim;
        const wxRect at = save->GetScreenRect();
        sim.MouseMove(at.x + at.width / 2, at.y + at.height / 2);
        SettleEvents(3);
        sim.MouseClick();
        SettleEvents(10);
        EXPECT_FALSE(save->IsEnabled());
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(focus && focus->IsEnabled()) << "the focus stayed on the disabled button: " << (focus ? focus->GetLabel() : wxString("none"));
        sim.Char(WXK_ESCAPE);
    });
    press.Start(100);
    wxTimer fallback;
    fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog->IsModal())
            dialog->EndModal(wxID_ABORT);
    });
    fallback.StartOnce(8000);
    ended = dialog->ShowModal();
    EXPECT_EQ(ended, wxID_CANCEL) << "Escape did nothing after the click";
    dialog->Destroy();
    SettleEvents(3);
}

// Escape and the close box do what Cancel does: press it while it can be
// pressed, and nothing while it is disabled (a wait, a step that cannot be
// undone), whatever id the dialog gives its Cancel.
TEST(DialogKeys, EscapeAndTheCloseBoxDoNothingWhileCancelIsDisabled)
{
    const struct
    {
        const char* what;
        int cancelId;
        bool escapeIdSet;
    } cases[] = {
        {"the toolkit's Cancel", wxID_CANCEL, false},
        {"a Cancel of the dialog's own", 5101, true},
    };
    for (const auto& c : cases)
        for (const bool closeBox : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (closeBox ? ", the close box" : ", Escape"));
            auto* dialog = new wxDialog(nullptr, wxID_ANY, "Import Component", wxPoint(50, 50), wxSize(360, 200));
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            auto* name = new wxTextCtrl(dialog, wxID_ANY, "logo.eps");
            auto* cancel = new wxButton(dialog, c.cancelId, "Cancel");
            sizer->Add(name, 0, wxALL, 4);
            sizer->Add(cancel, 0, wxALL, 4);
            dialog->SetSizer(sizer);
            if (c.escapeIdSet)
                dialog->SetEscapeId(c.cancelId);
            int cancels = 0;
            cancel->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
                ++cancels;
                dialog->EndModal(7);
            });
            cancel->Disable();
            bool stillOpen = false;
            wxTimer press;
            press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (!dialog->IsShownOnScreen())
                    return;
                press.Stop();
                name->SetFocus();
                const auto ask = [&] {
                    if (closeBox)
                    {
                        dialog->Close();
                        SettleEvents(10);
                        return;
                    }
                    const wxRect at = dialog->GetScreenRect();
                    wxUIActionSimulator sim;
                    sim.MouseMove(at.x + at.width / 2, at.y + 4);
                    SettleEvents(5);
                    WaitUntil([&] { return wxWindow::FindFocus() == name; }, 2000);
                    sim.Char(WXK_ESCAPE);
                    SettleEvents(10);
                };
                ask();
                stillOpen = dialog->IsModal();
                // Enabled again, it is pressed as a click would.
                cancel->Enable();
                if (dialog->IsModal())
                    ask();
            });
            press.Start(100);
            wxTimer fallback;
            fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (dialog->IsModal())
                    dialog->EndModal(wxID_ABORT);
            });
            fallback.StartOnce(8000);
            const int ended = dialog->ShowModal();
            EXPECT_TRUE(stillOpen) << "the dialog ended while its Cancel was disabled";
            EXPECT_EQ(ended, 7) << "not ended as its Cancel ends it";
            EXPECT_EQ(cancels, 1);
            dialog->Destroy();
            SettleEvents(3);
        }
}
