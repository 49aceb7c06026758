// A workstation in another time zone than the service, in a language that
// writes a decimal comma: what the program shows, counts and labels runs on
// the service's clock, which it follows while it runs, on the service's
// calendar, and what a machine reads keeps one form.
#include "Common/Base/SessionState.h"
#include "Common/Session/LoginState.h"
#include "Common/Db/CUtilsSql.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/Text/MachineForms.h"
#include "platform/FileTimes.h"
#include "platform/WallTime.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/SearchRowConversions.h"
#include "src/importing/JobJacketPacket.h"
#include "src/internetads/CInternetAdController.h"
#include "src/lists/HistoryPage.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/PrintListRules.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/WorkstationZone.h"
#include "tests/unit/src/printlist/PrintListFixture.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
/// An instant given as UTC.
wxDateTime Utc(int year, int month, int day, int hour, int minute)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return wxDateTime(timegm(&parts));
}

class OtherZoneTest : public PrintListTest
{
protected:
    /// The service (in UTC) answers its clock with `serverTime`; the
    /// workstation's clock stands at `workstation`; start-up reads the
    /// service's clock.
    void Clocks(const wxDateTime& workstation, const std::string& serverTime)
    {
        CClock::Replace([workstation] { return workstation; });
        for (const char* sql : {"select GETDATE() as COL", "Select SYSDATE as COL from dual"})
            m_service->Answer(sql, ResultXml({{{"COL", serverTime}}}));
        ASSERT_FALSE(ReadServerTime().empty());
    }
};
}  // namespace

TEST_F(OtherZoneTest, TimesShownCountedAndLabelledAreTheServices)
{
    struct Case
    {
        const char* zone;
        wxDateTime workstation;  ///< the workstation's clock, a little adrift
        const char* server;      ///< the service's clock (UTC)
        const char* deadline;    ///< as the service sends it
        const char* minutesLeft;
        const char* today;       ///< the service's date
    };
    const Case cases[] = {
        // Deadline 18:00 service time, about nine hours away.
        {"Asia/Kathmandu", Utc(2026, 12, 18, 8, 58), "2026-12-18 09:02:00.000", "2026-12-18 18:00:00", "538",
         "2026-12-18"},
        {"America/St_Johns", Utc(2026, 12, 18, 9, 5), "2026-12-18 09:02:00", "2026-12-18 18:00:01", "538",
         "2026-12-18"},
        // Just after midnight on the workstation, still the 18th at the service.
        {"Pacific/Chatham", Utc(2026, 12, 18, 10, 50), "2026-12-18T10:50:00", "2026-12-19 00:50:00", "840",
         "2026-12-18"},
        // Summer time begins on the workstation before the deadline: a day is
        // still a day at the service.
        {"America/St_Johns", Utc(2027, 3, 13, 12, 0), "2027-03-13 12:00:00", "2027-03-14 12:00:00", "1440",
         "2027-03-13"},
    };
    for (const Case& c : cases)
    {
        WorkstationZone zone(c.zone);
        Clocks(c.workstation, c.server);
        const wxString what = wxString(c.zone) + " " + c.server;

        CPrintAdSearch row = Ad("A1");
        row.m_dtDeadline = ReadSearchDateTime(c.deadline);
        EXPECT_EQ(GetTimeLeftValue(row), c.minutesLeft) << what;

        // The searches count days from the service's today; the tree's labels,
        // the pickers and a saved search's offsets count from the same day.
        EXPECT_EQ(WallTime::Format(CClock::Now(), "%Y-%m-%d"), c.today) << what;
        wxDateTime picked;
        ASSERT_TRUE(WallTime::Parse(c.today, false, picked));
        EXPECT_EQ(FormatDayOffsetFromToday(picked), "+0") << what;

        // A history row the program adds itself, and the date the plug-ins
        // get with a comment, are the service's time.
        EXPECT_EQ(CurrentDateText().Left(10), c.today) << what;
    }
}

// The service's clock changes to summer time (New York, 2027-03-14 02:00)
// and a time service steps the workstation's clock while the program runs:
// Time Left, a passed deadline and a day picked in the search panel follow
// within one refresh, which reads the service's time again.
TEST_F(OtherZoneTest, TimeLeftDeadlinesAndPickedDaysFollowTheServicesClockWithinOneRefresh)
{
    WorkstationZone zone("Europe/Berlin");
    wxDateTime workstation = Utc(2027, 3, 14, 6, 50);  // 01:50 at the service, an hour before its change
    CClock::Replace([&workstation] { return workstation; });
    const auto refresh = [this](const std::string& serviceTime) {
        for (const char* sql : {"select GETDATE() as COL", "Select SYSDATE as COL from dual"})
            m_service->Answer(sql, ResultXml({{{"COL", serviceTime}}}));
        RereadServerTime();
    };
    refresh("2027-03-14 01:50:00");  // as at login
    CPrintAdSearch row = Ad("A1");
    row.m_dtDeadline = ReadSearchDateTime("2027-03-14 05:00:00");
    CPrintAdSearch soon = Ad("A2");
    soon.m_dtDeadline = ReadSearchDateTime("2027-03-14 03:05:00");
    EXPECT_EQ(GetTimeLeftValue(row), "190");
    int image = 0;
    EXPECT_EQ(FormatTimeLeft(GetTimeLeftValue(soon), image), "1 h 15 min");

    struct Step
    {
        const char* what;
        wxDateTime workstation;
        const char* service;      ///< what the service's clock reads then
        const char* timeLeft;     ///< of the deadline at 05:00
        const char* soon;         ///< the cell of the deadline at 03:05
        const char* pickedToday;  ///< the offset of the service's today picked in the panel
    } steps[] = {
        // Twenty minutes on, the service's clock is past its change: 03:10.
        {"summer time at the service", Utc(2027, 3, 14, 7, 10), "2027-03-14 03:10:00", "110", "Deadline has passed",
         "+0"},
        // The workstation's clock stepped ten minutes back by a time service.
        {"workstation clock stepped", Utc(2027, 3, 14, 7, 2), "2027-03-14 03:12:00", "108", "Deadline has passed",
         "+0"},
        // The service's clock set back an hour and more (corrected by hand):
        // what had passed is ahead again.
        {"service clock set back", Utc(2027, 3, 14, 7, 3), "2027-03-14 01:55:00", "185", "1 h 10 min", "+0"},
        // Half an hour after the service's midnight: its new day.
        {"the service's next day", Utc(2027, 3, 15, 4, 20), "2027-03-15 00:30:00", "-1170", "Deadline has passed",
         "+0"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        workstation = step.workstation;
        refresh(step.service);
        EXPECT_EQ(GetTimeLeftValue(row), step.timeLeft);
        EXPECT_EQ(FormatTimeLeft(GetTimeLeftValue(soon), image), step.soon);
        wxDateTime picked;
        ASSERT_TRUE(WallTime::Parse(wxString(step.service).Left(10), false, picked));
        EXPECT_EQ(FormatDayOffsetFromToday(picked), step.pickedToday);
        EXPECT_EQ(WallTime::Format(CClock::Now(), "%Y-%m-%d %H:%M"), wxString(step.service).Left(16));
    }
}

// A time of the service's that the workstation's own calendar has not (its
// spring-forward hour) or has twice (its fall-back hour) is shown, counted,
// sorted and sent as the service wrote it.
TEST_F(OtherZoneTest, AServiceTimeInTheWorkstationsSummerTimeChangeStaysAsSent)
{
    WorkstationZone zone("America/New_York");
    Clocks(Utc(2027, 3, 14, 4, 0), "2027-03-14 00:00:00");
    const char* const times[] = {"2027-03-14 02:30:00", "2027-11-07 01:30:00"};
    for (const char* text : times)
    {
        SCOPED_TRACE(text);
        const wxDateTime time = ReadSearchDateTime(text);
        EXPECT_EQ(MachineDateTime(time), text);
        EXPECT_EQ(WallTime::Format(time, "%H:%M"), wxString(text).Mid(11, 5));
    }
    // Half an hour apart on the service's calendar, whatever the workstation's.
    EXPECT_EQ(CClock::MillisecondsBetween(ReadSearchDateTime("2027-03-14 02:00:00"),
                                          ReadSearchDateTime("2027-03-14 02:30:00")),
              30 * 60 * 1000);
    CPrintAdSearch row = Ad("A1");
    row.m_dtDeadline = ReadSearchDateTime("2027-03-14 02:30:00");
    EXPECT_EQ(GetTimeLeftValue(row), "150");
    // The run date of an ad that starts on the service's day of the change.
    EXPECT_EQ(MachineDate(ReadSearchDate("2027-03-14")), "2027-03-14");
}

// A file imported on a workstation whose calendar is already on the next day
// is dated on the service's calendar, where its other dates are.
TEST_F(OtherZoneTest, AnImportedFilesDatesAreTheServicesCalendarDays)
{
    WorkstationZone zone("Pacific/Chatham");
    Clocks(Utc(2026, 12, 18, 11, 30), "2026-12-18 11:30:00");
    const wxString path = m_dir.Path() + "/logo.eps";
    {
        wxFFile file(path, "w");
        file.Write("x");
    }
    const wxDateTime moment = Utc(2026, 12, 18, 11, 0);  // 00:45 the next day in Chatham
    wxFileName(path).SetTimes(&moment, &moment, nullptr);
    wxDateTime accessed, modified;
    ASSERT_TRUE(GetFileTimesOnServiceClock(wxFileName(path), &accessed, &modified, nullptr));
    EXPECT_EQ(MachineDateTime(modified), "2026-12-18 11:00:00");
    IsOracleDialect = false;
    EXPECT_EQ(FormatSqlDateLiteral(modified), "CONVERT(datetime, '12-18-2026', 110)");
    IsOracleDialect = true;
    EXPECT_EQ(FormatSqlDateLiteral(accessed), "TO_DATE('12/18/2026', 'MM/DD/YYYY')");
}

// The rows the History page adds itself (Resize Ad, Gutter Size Used, Assign
// Complexity) and the test whether a reminder may be sent count on the
// service's clock: here two days ahead of the workstation's, and years away
// from the real one.
TEST_F(OtherZoneTest, TheHistoryPagesOwnRowsAndTheReminderRunOnTheServicesClock)
{
    WorkstationZone zone("Asia/Kathmandu");
    Clocks(Utc(2030, 6, 16, 3, 15), "2030-06-18 09:00:00");
    ScopedFakeAdLists lists;
    lists->historyShown = true;
    AddLocalHistoryRow("ws", "Resize Ad", "1 x 2 to 2 x 2", 5, 6);
    ASSERT_EQ(lists->historyRows.size(), 1u);
    EXPECT_EQ(MachineDateTime(lists->historyRows[0].time).Left(16), "2030-06-18 09:00");

    SorwickSettingsEnabled = true;
    CPrintAdSearch started = Ad("A1");
    started.m_dtStart = ReadSearchDate("2030-06-17");  // tomorrow on the workstation's clock
    CPrintAdSearch coming = Ad("A2");
    coming.m_dtStart = ReadSearchDate("2030-06-19");
    Load({started, coming});
    EXPECT_FALSE(IsReminderPossible(0));
    EXPECT_TRUE(IsReminderPossible(1));
    SorwickSettingsEnabled = false;
}

TEST_F(OtherZoneTest, ProofFileNamesAndPluginDatesKeepOneForm)
{
    if (!UseDecimalCommaLocale(m_dir.Path()))
        GTEST_SKIP() << "no decimal-comma locale is installed or can be built here";
    {
        WorkstationZone zone("Pacific/Chatham");
        Clocks(Utc(2026, 12, 18, 11, 30), "2026-12-18 11:30:00");

        // Two workstations name one proof alike, whatever their language or zone.
        EXPECT_EQ(ProofDateText(), "2026-12-18");
        wxString eproof, bw, colour, inAdFolder, final;
        CInternetAdController::Instance()->BuildProofPaths("C1-57", "X", eproof, bw, colour, inAdFolder, final,
                                                           "R:\\ads\\C1\\");
        EXPECT_TRUE(inAdFolder.StartsWith("R:\\ads\\C1\\C1-57_PROOF_2026-12-18")) << inAdFolder;
        EXPECT_EQ(CurrentDateText(), "2026-12-18 11:30:00");
    }
    CInternetAdController::Reset();
    std::setlocale(LC_ALL, "C");
}
