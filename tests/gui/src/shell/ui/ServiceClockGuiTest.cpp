// The program left running while the service's clock changes to summer time
// (it jumps an hour on) and while a time service steps the workstation's
// clock: one refresh of the lists, which reads the service's time again, and
// Time Left counts on the service's clock again.
#include "Common/Base/CommandIds.h"
#include "platform/Clock.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>

namespace
{
class ServiceClockGuiTest : public ProgramGuiTest
{
protected:
    /// The minutes left of the ad `number` as the list shows them.
    static long MinutesLeft(const wxString& number)
    {
        CPrintAdController& rows = *CPrintAdController::Instance();
        const int row = rows.FindRowByAdNumber(number);
        long minutes = 0;
        if (row < 0 || !GetTimeLeftValue(rows.GetRow(row)).ToLong(&minutes))
            ADD_FAILURE() << number << " shows no time left";
        return minutes;
    }
    void Refresh()
    {
        wxCommandEvent refresh(wxEVT_MENU, KV_ID_REFRESH_ALL);
        m_app->GetMainFrame()->GetEventHandler()->ProcessEvent(refresh);
        SettleEvents(25);
    }
};
}  // namespace

TEST_P(ServiceClockGuiTest, ARefreshFollowsTheServicesClockAndAStepOfTheWorkstations)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    CPrintAdController& rows = *CPrintAdController::Instance();
    wxString ad;
    for (int row = 0; row < rows.GetRowCount() && ad.empty(); ++row)
        if (rows.GetRow(row).m_dtDeadline.IsValid())
            ad = rows.GetRow(row).m_strAdNumber;
    ASSERT_FALSE(ad.empty());
    const long before = MinutesLeft(ad);

    // The service's summer time begins: its clock an hour on.
    ASSERT_TRUE(m_service.AdvanceClock(3600));
    Refresh();
    const long summer = MinutesLeft(ad);
    EXPECT_GE(before - summer, 60);
    EXPECT_LE(before - summer, 62);

    // A time service steps the workstation's clock ten minutes back.
    CClock::Replace([] { return wxDateTime::Now() - wxTimeSpan::Minutes(10); });
    Refresh();
    const long stepped = MinutesLeft(ad);
    CClock::Replace(nullptr);
    EXPECT_GE(summer - stepped, 0);
    EXPECT_LE(summer - stepped, 2);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ServiceClockGuiTest, ::testing::Values("oracle", "sqlserver"));
