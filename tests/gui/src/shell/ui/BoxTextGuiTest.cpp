// Boxes that carry a text from outside (a web address, a plug-in's path, a
// job jacket's entry names): on the screen whatever their length, the end
// of the text (the reason) shown, and laid out in time linear in it.
#include "Common/DialogCommon/BoxText.h"
#include "src/shell/ui/CGuiPromptHandler.h"
#include "tests/support/GuiDialogFit.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>

namespace
{
struct LongBox
{
    const char* name;
    wxString message;
    wxString caption;
    wxString end;  // what the box must still show: the reason at its end
};

std::vector<LongBox> LongBoxes()
{
    const auto address = [](size_t length) {
        return "http://ads.example.com/" + wxString('a', length - 27) + ".jpg";
    };
    wxString names = "The job jacket JJ-1.zip brought files that were not imported:";
    for (const char letter : {'p', 'q', 'r', 's'})
        names += "\n" + wxString(letter, 60000) + ".eps: its type is not taken by the group.";
    return {
        {"address_6KB", "File could not downloaded from the web\n\n" + address(6 * 1024) + ": the server answered 404.",
         "Import Error", "the server answered 404."},
        {"address_64KB", "File could not downloaded from the web\n\n" + address(64 * 1024) + ": the server answered 404.",
         "Import Error", "the server answered 404."},
        {"plugin_path_60000", "Could not open the file /srv/" + wxString('d', 60000) + "/ad.indd for the plug-in.",
         "Plug-in", "for the plug-in."},
        {"job_jacket_names", names, "Importing Job Jacket", "its type is not taken by the group."},
    };
}

}  // namespace

TEST(BoxText, ALongOutsideTextKeepsTheBoxOnTheScreenWithItsReason)
{
    for (const LongBox& box : LongBoxes())
    {
        wxRect shownAt;
        wxRect area;
        wxString shownText;
        std::vector<wxString> problems;
        wxTimer check;
        check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxGenericMessageDialog*>(window); dialog && dialog->IsShown())
                {
                    check.Stop();
                    WaitUntil([&] { return dialog->IsShownOnScreen(); }, 3000);
                    SettleEvents(10);
                    shownAt = dialog->GetScreenRect();
                    area = wxDisplay(dialog).GetClientArea();
                    shownText = dialog->GetMessage();
                    // Its text and its OK whole inside it.
                    problems = DialogFitProblems(dialog);
                    SaveScreenshot(dialog, wxString("box_long_") + box.name);
                    dialog->EndModal(wxID_OK);
                    return;
                }
        });
        check.Start(100);
        const auto start = std::chrono::steady_clock::now();
        CGuiPromptHandler::ShowDialog(box.message, box.caption, wxOK | wxICON_ERROR);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(shownAt.IsEmpty()) << box.name;
        EXPECT_TRUE(area.Contains(shownAt)) << box.name << ": at " << shownAt.x << "," << shownAt.y << " "
                                            << shownAt.width << "x" << shownAt.height << " on " << area.width << "x"
                                            << area.height;
        for (const wxString& problem : problems)
            ADD_FAILURE() << box.name << ": " << problem;
        EXPECT_TRUE(shownText.EndsWith(box.end)) << box.name;
        EXPECT_TRUE(shownText.Contains("characters in all")) << box.name << ": the cut is not said";
        // A window frozen for seconds is what the user met; a box is up at once.
        EXPECT_LT(seconds, 10.0) << box.name;
    }
}

// A word without a blank is wrapped whole: each line as wide as fits, no
// wider. (What it costs is measured beside linear growth by bench_box_text.)
TEST(BoxText, AWordWithoutABlankIsWrappedWhole)
{
    const wxString lines = WrapBoxText(wxString('w', 60000), 600);
    EXPECT_EQ(lines.Freq('w'), 60000);
    EXPECT_GT(lines.Freq('\n'), 60000 / 200);
}

// A text longer than a box holds, made of short lines or ordinary words (a
// list of thousands of names), says how long it is where it is cut: the
// lines counted are those of its shortened form, and the cut's own word
// of its length fell among the lines left out.
TEST(BoxText, ATextOfShortLinesOrWordsSaysItsWholeLengthWhereCut)
{
    wxString lines;
    for (int line = 0; line < 10000; ++line)
        lines += "x\n";
    wxString names = "The job jacket JJ-2.zip brought files that were not imported:";
    for (int name = 0; name < 400; ++name)
        names += wxString::Format("\nad-%03d.eps: its type is not taken by the group.", name);
    for (const wxString& text : {lines, names})
    {
        const wxString shown = FitBoxText(text, nullptr);
        EXPECT_TRUE(shown.Contains(wxString::Format("(%zu characters in all)", text.length())))
            << text.length() << " characters shown as:\n" << shown;
        EXPECT_FALSE(shown.Contains("lines more")) << shown;
    }
}
