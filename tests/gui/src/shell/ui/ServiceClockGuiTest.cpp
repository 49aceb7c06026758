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
    // The service's clock in New York a minute before its summer time
    // begins; A1000's deadline is at 03:00 that night, A1001's at 03:30
    // (stored as the database's day numbers).
    ASSERT_TRUE(m_service.SetClock("2027-03-14 01:59:00", "America/New_York"));
    ASSERT_TRUE(m_service.RunScript("UPDATE AOADCONTENT SET PRODDEADLINE = 2461478.625 WHERE ADINFOID = 1000; "
                                    "UPDATE AOADCONTENT SET PRODDEADLINE = 2461478.645833333 WHERE ADINFOID = 1001"));
    ASSERT_TRUE(StartAndSearchDemoAds());
    const wxString ad = "A1001";
    const long before = MinutesLeft(ad);
    EXPECT_GE(before, 90);
    EXPECT_LE(before, 91);
    EXPECT_GE(MinutesLeft("A1000"), 60);

    // Two minutes on, the service's summer time has begun: its clock reads
    // 03:01, and the next refresh counts on it.
    ASSERT_TRUE(m_service.AdvanceClock(120));
    Refresh();
    const long summer = MinutesLeft(ad);
    EXPECT_GE(before - summer, 62);
    EXPECT_LE(before - summer, 64);
    int image = 0;
    EXPECT_EQ(FormatTimeLeft(GetTimeLeftValue(CPrintAdController::Instance()->GetRow(
                                 CPrintAdController::Instance()->FindRowByAdNumber("A1000"))),
                             image),
              "Deadline has passed");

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
