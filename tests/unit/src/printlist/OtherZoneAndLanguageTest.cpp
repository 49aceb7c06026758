// A workstation in another time zone than the service, in a language that
// writes a decimal comma: what the program shows, counts and labels runs on
// the service's clock, and what a machine reads keeps one form.
#include "Common/Prefs/NumberTexts.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/SearchRowConversions.h"
#include "src/importing/JobJacketPacket.h"
#include "src/internetads/CInternetAdController.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/unit/src/printlist/PrintListFixture.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
/// The workstation's time zone for one scope.
class WorkstationZone
{
public:
    explicit WorkstationZone(const char* zone)
    {
        const char* was = std::getenv("TZ");
        m_had = was != nullptr;
        if (was)
            m_was = was;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~WorkstationZone()
    {
        if (m_had)
            setenv("TZ", m_was.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_was;
};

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
        EXPECT_EQ(CClock::Now().Format("%Y-%m-%d"), c.today) << what;
        wxDateTime picked;
        picked.ParseISODate(c.today);
        EXPECT_EQ(FormatDayOffsetFromToday(picked), "+0") << what;

        // A history row the program adds itself, and the date the plug-ins
        // get with a comment, are the service's time.
        EXPECT_EQ(CurrentDateText().Left(10), c.today) << what;
    }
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
