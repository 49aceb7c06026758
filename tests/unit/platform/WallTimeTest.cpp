// The service's wall times keep their calendar in every workstation zone: a
// leap day, a year's end, an hour the workstation's clock skips or repeats
// and a day its calendar never had are read, written, stepped and counted by
// their fields alone, and a date control's day comes back as the same day.
#include "Common/Text/MachineForms.h"
#include "platform/WallTime.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkstationZone.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
const char* const kZones[] = {"UTC", "America/New_York", "Europe/London", "Australia/Lord_Howe", "Asia/Kathmandu",
                              "Pacific/Apia"};

wxDateTime Read(const char* text)
{
    wxDateTime time;
    EXPECT_TRUE(WallTime::Parse(text, true, time)) << text;
    return time;
}
}  // namespace

TEST(WallTime, TheCalendarIsTheFieldsInEveryZone)
{
    TempDir locales;
    const bool comma = UseDecimalCommaLocale(locales.Path());
    for (const char* zone : kZones)
    {
        SCOPED_TRACE(zone);
        WorkstationZone here(zone);
        // Each as sent: New York's and Lord Howe's skipped and repeated
        // hours, Apia's lost day, leap days, a year's end.
        for (const char* text : {"2027-03-14 02:30:00", "2027-11-07 01:30:00", "2027-10-03 02:15:00",
                                 "2027-04-04 01:45:00", "2011-12-30 12:00:00", "2028-02-29 23:59:59",
                                 "2000-02-29 00:00:00", "2026-12-31 23:59:59", "1969-12-31 23:00:00"})
        {
            SCOPED_TRACE(text);
            EXPECT_EQ(MachineDateTime(Read(text)), text);
            EXPECT_EQ(MachineDate(WallTime::Day(Read(text))), wxString(text).Left(10));
        }
        wxDateTime none;
        for (const char* text : {"2027-02-29 00:00:00", "1900-02-29 00:00:00", "2100-02-29 00:00:00",
                                 "2026-12-32 00:00:00", "2026-12-31 24:00:00"})
            EXPECT_FALSE(WallTime::Parse(text, true, none)) << text;

        const struct
        {
            const char* from;
            int days;
            const char* to;
        } steps[] = {
            {"2028-02-28 08:00:00", 1, "2028-02-29 08:00:00"},
            {"2028-02-29 08:00:00", 365, "2029-02-28 08:00:00"},
            {"2026-12-31 23:30:00", 1, "2027-01-01 23:30:00"},
            {"2027-01-01 00:30:00", -1, "2026-12-31 00:30:00"},
            {"2027-03-13 02:30:00", 1, "2027-03-14 02:30:00"},
            {"2011-12-29 12:00:00", 1, "2011-12-30 12:00:00"},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.from);
            EXPECT_EQ(MachineDateTime(WallTime::AddDays(Read(step.from), step.days)), step.to);
            EXPECT_EQ(WallTime::DayNumber(Read(step.to)) - WallTime::DayNumber(Read(step.from)), step.days);
        }
        // A day of New York's change and Lord Howe's half-hour one are 24 hours.
        EXPECT_EQ(WallTime::Milliseconds(Read("2027-03-15 00:00:00")) -
                      WallTime::Milliseconds(Read("2027-03-14 00:00:00")),
                  86400000);
        EXPECT_EQ(WallTime::WeekDay(Read("2028-02-29 23:59:59")), wxDateTime::Tue);
        EXPECT_EQ(WallTime::WeekDay(Read("1969-12-31 23:00:00")), wxDateTime::Wed);
        EXPECT_EQ(WallTime::Format(Read("2026-12-31 23:59:59"), "%d.%m.%Y %H:%M"), "31.12.2026 23:59");
    }
    if (comma)
        std::setlocale(LC_ALL, "C");
}

// A date control shows a day of the workstation's calendar: a wall day handed
// to it and taken back is the same day, also on the days the workstation's
// clock changes (midnight skipped in Santiago and Havana, half an hour at Lord
// Howe) and at a year's end.
TEST(WallTime, ADateControlsDayIsTheSameDayBack)
{
    for (const char* zone : {"UTC", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu", "Pacific/Apia",
                             "America/Santiago", "America/Havana"})
    {
        SCOPED_TRACE(zone);
        WorkstationZone here(zone);
        for (const char* day : {"2027-03-14", "2027-11-07", "2027-10-03", "2027-04-04", "2026-09-06", "2027-03-14",
                                "2028-02-29", "2026-12-31", "2027-01-01", "2011-12-29", "2011-12-31"})
        {
            SCOPED_TRACE(day);
            wxDateTime wall;
            ASSERT_TRUE(WallTime::Parse(day, false, wall));
            EXPECT_EQ(MachineDate(WallTime::FromControlDay(WallTime::ToControlDay(wall))), day);
            wxDateTime typed;
            ASSERT_TRUE(WallTime::ParseAnyDate(day, typed));
            EXPECT_EQ(MachineDate(typed), day);
        }
    }
}
