// The preview's loader thread in the real program: quitting while it loads
// joins it, so that nothing it reads (the settings, the environment, the
// files) goes from under it, and cuts off its call to a stalled service
// rather than wait for the answer.
#include "src/panes/PanesState.h"
#include "src/panes/ui/CPreviewPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>

#include <string>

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
    // The Display group's pictures come from the database: the service holds
    // this one's answer a while.
    const int before = PreviewsAnswered();
    ASSERT_TRUE(m_service.InjectFault("WS_GetPreview", TestServiceProcess::FaultMode::Delay, 1, 3.0));
    const int row = rows.FindRowByAdNumber("A1000");
    CCatalogNoteBook::Instance()->SetSelection(1);
    CPrintAdView::Instance()->SelectOnly(row);
    CCatalogNoteBook::Instance()->GetPrintPage()->OnRowSelected(row);
    SettleEvents(2);
    ASSERT_TRUE(PreviewLoaderRunning());
    ASSERT_EQ(PreviewsAnswered(), before);

    QuitProgram(m_app->GetMainFrame());
    // The loader ended with its select cut off, unanswered, and told nothing.
    EXPECT_EQ(PreviewsAnswered(), before);
    EXPECT_FALSE(PreviewLoaderRunning());
    EXPECT_EQ(CPreviewPane::Get(), nullptr);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, PreviewLoaderGuiTest, ::testing::Values("oracle"));
