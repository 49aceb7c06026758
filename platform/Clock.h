#pragma once
/// The program's notion of "now", replaceable in tests.
///
/// Every time the program shows, compares, counts or labels is the service's:
/// the database server's wall clock, in which every stored date was written
/// (its SYSDATE or GETDATE()). Workstations stand in other time zones and
/// their clocks drift, so the server's clock is kept here as an offset from
/// the workstation's, taken whenever the server's time is read, and read
/// back as a wall time of the same kind as the dates the service sends (a
/// wxDateTime whose local fields are the server's). The workstation's own
/// clock serves only what the workstation keeps itself (its log files).
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>

class CClock
{
public:
    /// The service's time now: the workstation's until the service's time
    /// has been read.
    static wxDateTime Now();
    /// The workstation's own time now.
    static wxDateTime WorkstationNow();
    /// Milliseconds from `from` to `to`, two wall times of the service's
    /// calendar: the workstation's time zone and its summer time play no part.
    static int64_t MillisecondsBetween(const wxDateTime& from, const wxDateTime& to);

    /// Keeps the server's time `serverTime` ("yyyy-mm-dd hh:mm:ss", a
    /// fraction or zone after it is not read), read just now, as the offset
    /// from the workstation's clock. False, and the offset unchanged, when
    /// the text is no such time.
    static bool KeepServiceTime(const wxString& serverTime);
    /// Forgets the server's time: Now() is the workstation's again.
    static void ForgetServiceTime();

    /// Replaces the workstation's clock; an empty function restores the
    /// system clock.
    static void Replace(std::function<wxDateTime()> now);
};
