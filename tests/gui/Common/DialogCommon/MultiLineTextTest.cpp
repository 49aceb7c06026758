// A multi-line field given a long text with no blank in it (a stored
// comment, notes, a pasted address) wraps it at characters, whichever way
// the text arrives, lays it out only once it has its size, and reads back
// exactly what it was given.
#include "Common/DialogCommon/MultiLineText.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <functional>

namespace
{
/// The toolkit's own view of the field.
GtkTextView* ViewOf(wxTextCtrl* field)
{
    GtkWidget* view = field->GetConnectWidget();
    return GTK_IS_TEXT_VIEW(view) ? GTK_TEXT_VIEW(view) : nullptr;
}

/// How that view wraps its lines: at characters for a long run without a
/// blank, whose word wrap takes time in the square of its length (64,000
/// characters took some sixteen seconds).
GtkWrapMode WrapModeOf(wxTextCtrl* field)
{
    GtkTextView* view = ViewOf(field);
    return view ? gtk_text_view_get_wrap_mode(view) : GTK_WRAP_NONE;
}

/// How many characters the view holds to lay out.
int CharactersLaidOut(wxTextCtrl* field)
{
    GtkTextView* view = ViewOf(field);
    return view ? gtk_text_buffer_get_char_count(gtk_text_view_get_buffer(view)) : -1;
}
}  // namespace

TEST(MultiLineText, ALongRunWithoutBlankShowsInAMomentAndReadsBackAsGiven)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Notes", wxPoint(20, 20), wxSize(420, 320));
    auto* field = new CMultiLineText(frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 200));
    auto* readOnly = new CMultiLineText(frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 60), wxTE_READONLY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(field, 1, wxEXPAND);
    sizer->Add(readOnly, 0, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    SettleEvents();

    // Word wrap took about sixteen seconds for 64,000 such characters.
    const wxString run = "https://example.com/" + wxString(wxUniChar('a'), 64000);
    const wxString prose = "Logo top left, proof by noon.";
    const struct
    {
        const char* road;
        wxTextCtrl* into;
        std::function<void()> give;
        wxString reads;
    } cases[] = {
        {"ChangeValue", field, [&] { field->ChangeValue(run); }, run},
        {"SetValue of a read-only field", readOnly, [&] { readOnly->SetValue(run); }, run},
        {"AppendText after prose", field,
         [&] {
             field->ChangeValue(prose + " ");
             field->AppendText(run);
         },
         prose + " " + run},
        {"WriteText over a selection", field,
         [&] {
             field->ChangeValue(prose);
             field->SetSelection(0, 4);
             field->WriteText(run);
         },
         run + prose.Mid(4)},
        // As the user pastes it: the toolkit inserts it, and lays it out
        // unless the field's wrap changed first.
        {"Paste", field,
         [&] {
             field->SetFocus();
             field->SetInsertionPointEnd();
             field->Paste();
             WaitUntil([&] { return field->GetLastPosition() > 1000; }, 3000);
         },
         run},
    };
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(run));
    wxTheClipboard->Close();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.road);
        c.into->ChangeValue(wxString());
        SettleEvents();
        c.give();
        frame->Refresh();
        frame->Update();
        SettleEvents(5);
        EXPECT_EQ(WrapModeOf(c.into), GTK_WRAP_CHAR);
        EXPECT_EQ(c.into->GetValue(), c.reads);
    }
    SaveScreenshot(frame, "multi_line_text_long_run");

    // Prose keeps its words whole once the long run is gone.
    field->ChangeValue(prose);
    EXPECT_FALSE(static_cast<CMultiLineText*>(field)->WrapsCharacters());
    EXPECT_NE(WrapModeOf(field), GTK_WRAP_CHAR);
    EXPECT_EQ(field->GetValue(), prose);
    frame->Destroy();
    SettleEvents();
}

// Dialogs build the field with the stored text, fit themselves and show
// afterwards: the text is laid out before the field has its size.
TEST(MultiLineText, ALongRunGivenBeforeShowShowsInAMomentAndReadsBackAsGiven)
{
    const wxString run = "https://example.com/" + wxString(wxUniChar('a'), 64000);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Comment", wxPoint(20, 20), wxDefaultSize);
    auto* given = new CMultiLineText(frame, wxID_ANY, run, wxDefaultPosition, wxSize(-1, 200));
    auto* set = new CMultiLineText(frame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, 100), wxTE_READONLY);
    int changes = 0;
    set->Bind(wxEVT_TEXT, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetString(), run);
        ++changes;
    });
    set->SetValue(run);
    EXPECT_EQ(changes, 1);
    // Read before the dialog shows, as they are once it does.
    EXPECT_EQ(given->GetValue(), run);
    EXPECT_FALSE(given->IsEmpty());
    EXPECT_FALSE(given->IsModified());
    EXPECT_EQ(set->GetLastPosition(), static_cast<long>(run.length()));
    // Laid out before the field has its size, even at characters, such a
    // text took four seconds; given once it has one, a third of a second.
    EXPECT_EQ(CharactersLaidOut(given), 0);
    EXPECT_EQ(CharactersLaidOut(set), 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(given, 1, wxEXPAND);
    sizer->Add(set, 0, wxEXPAND);
    frame->SetSizerAndFit(sizer);
    frame->Show();
    frame->Refresh();
    frame->Update();
    SettleEvents(5);
    EXPECT_TRUE(WaitUntil([&] { return CharactersLaidOut(given) > 0 && CharactersLaidOut(set) > 0; }, 30000));
    EXPECT_EQ(WrapModeOf(given), GTK_WRAP_CHAR);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(given->GetValue(), run);
    EXPECT_EQ(given->GetLineText(0), run);
    EXPECT_EQ(set->GetValue(), run);
    SaveScreenshot(frame, "multi_line_text_long_run_before_show");
    frame->Destroy();
    SettleEvents();
}
