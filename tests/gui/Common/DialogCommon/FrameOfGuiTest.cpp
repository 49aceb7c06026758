// The window manager's frame around a window, asked of a window manager that
// says it answers and never does: the answer is awaited once per window, not
// at every measure (each of which held the program half a second).
#include "Common/DialogCommon/ToolkitSizes.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/GuiStacking.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <chrono>

TEST(FrameOfGuiTest, AWindowManagerThatNeverAnswersIsAwaitedOncePerWindow)
{
    // GTK looks for a window manager at most every few seconds: a fresh
    // program without one, posing as one before any window shows.
    if (FreshProgramCase().empty())
    {
        for (const FreshRun& run : RunFreshProgramsOnScreens("FrameOfGuiTest.*", {{"silent", "", 0, ""}}))
            EXPECT_EQ(run.status, 0) << FreshRunFailures(run);
        return;
    }
    ASSERT_TRUE(GuiStacking::PoseAsWindowManagerThatNeverStatesFrames());
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Frame");
    dialog->Show();
    SettleEvents(5);
    FrameOf(dialog);
    using namespace std::chrono;
    const auto start = steady_clock::now();
    for (int measure = 0; measure < 4; ++measure)
        FrameOf(dialog);
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 400) << "ms for four measures";
    dialog->Destroy();
    SettleEvents(3);
}
