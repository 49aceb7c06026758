// The preview's loader thread in the real program: quitting while it loads
// joins it, so that nothing it reads (the settings, the environment, the
// files) goes from under it, and cuts off its call to a stalled service
// rather than wait for the answer.
#include "Common/Graphics/CGhostscript.h"
#include "src/panes/PanesState.h"
#include "src/panes/ui/CPreviewPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "platform/SystemPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
class PreviewLoaderGuiTest : public ProgramGuiTest
{
protected:
    /// How many of the preview's selects the service has answered.
    int PreviewsAnswered()
    {
        int answered = 0;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            answered += request.operation == "WS_GetPreview" ? 1 : 0;
        return answered;
    }
};
}  // namespace

TEST_P(PreviewLoaderGuiTest, QuittingCutsOffAPreviewStillLoading)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0; }, 30000));
    SettleEvents(10);
    // A preview the search's selection started has had its answer: the one
    // counted below is the held one alone.
    ASSERT_TRUE(WaitUntil([] { return !PreviewLoaderRunning(); }, 30000));
    // The Display group's pictures come from the database: the service holds
    // this one's select far longer than quitting may take, however slow the
    // machine, and then drops it unanswered.
    const int before = PreviewsAnswered();
    ASSERT_TRUE(m_service.InjectFault("WS_GetPreview", TestServiceProcess::FaultMode::Hold, 1, 120));
    const int row = rows.FindRowByAdNumber("A1000");
    CCatalogNoteBook::Instance()->SetSelection(1);
    CPrintAdView::Instance()->SelectOnly(row);
    CCatalogNoteBook::Instance()->GetPrintPage()->OnRowSelected(row);
    ASSERT_TRUE(WaitUntil([&] { return m_service.HeldCalls() == 1; }, 30000));
    ASSERT_TRUE(PreviewLoaderRunning());
    ASSERT_EQ(PreviewsAnswered(), before);

    QuitProgram(m_app->GetMainFrame());
    // The loader ended with its select cut off, unanswered, and told nothing:
    // the service still holds it.
    EXPECT_EQ(m_service.HeldCalls(), 1);
    EXPECT_EQ(PreviewsAnswered(), before);
    EXPECT_FALSE(PreviewLoaderRunning());
    EXPECT_EQ(CPreviewPane::Get(), nullptr);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A preview whose drawing never ends holds no other row's: showing another
// row ends it, and that row's preview shows at once, not after the drawing's
// time-out. (After an earlier case's program quit in this process, too.)
TEST_P(PreviewLoaderGuiTest, AnotherRowShowsItsPreviewWhileTheLastOneStillDraws)
{
    // Classified looks for its previews in the file server's preview folder:
    // one of its ads has a small EPS there, the other one's draws for ever.
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    // The installation another test of this program may have left unset.
    for (const auto& location : CGhostscript::DefaultLocations())
        if (wxFileName::FileExists(location.first) && wxFileName::FileExists(location.second))
            CGhostscript::SetInstallation(location.first, location.second);
    ASSERT_FALSE(CGhostscript::LibraryPath().empty()) << "Ghostscript is not installed";
    CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+10"}});
    StartSearch();
    WaitForSearch();
    SettleEvents(25);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("0000011008-01") >= 0; }, 30000));
    ASSERT_GE(rows.FindRowByAdNumber("0000011001-01"), 0);
    SettleEvents(10);
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute(wxString(KV_PYTHON) + " \"" + KV_SOURCE_DIR + "/testservice/demo_files.py\" --ads \"" +
                            LocalDrivesRoot() + "\"",
                        output, errors, wxEXEC_SYNC),
              0);
    ASSERT_TRUE(WriteFileBytes(LocalPathOf("S:\\Previews\\0000011008-01.eps"),
                               "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n"
                               "0 0 1 setrgbcolor 0 0 40 30 rectfill showpage\n"));
    ASSERT_TRUE(WriteFileBytes(LocalPathOf("S:\\Previews\\0000011001-01.eps"),
                               "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n"));
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    struct Restore
    {
        ~Restore() { CSystemPaths::ReplaceTempFolder(""); }
    } restore;
    const auto show = [&](const wxString& adNumber) {
        const int row = rows.FindRowByAdNumber(adNumber);
        CPrintAdView::Instance()->SelectOnly(row);
        CCatalogNoteBook::Instance()->GetPrintPage()->OnRowSelected(row);
    };
    CCatalogNoteBook::Instance()->SetSelection(1);
    show("0000011001-01");
    // Ghostscript draws it in a folder of its own.
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const wxString& name : temp.Entries())
                if (name.StartsWith("kvgs-"))
                    return true;
            return false;
        },
        30000));
    ASSERT_TRUE(PreviewLoaderRunning());

    const auto start = std::chrono::steady_clock::now();
    show("0000011008-01");
    EXPECT_TRUE(WaitUntil(
        [] {
            const CPreviewPane* pane = CPreviewPane::Get();
            return pane && pane->GetImage().IsOk() && pane->GetImage().GetSize() == wxSize(40, 30);
        },
        30000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    SettleEvents(5);
    SaveScreenshot(m_app->GetMainFrame(), "preview_after_endless_one");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, PreviewLoaderGuiTest, ::testing::Values("oracle"));
