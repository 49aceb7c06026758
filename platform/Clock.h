#pragma once
/// The program's notion of "now", replaceable in tests.
///
/// Every time the program shows, compares, counts or labels is the service's:
/// the database server's wall clock, in which every stored date was written
/// (its SYSDATE or GETDATE()). Workstations stand in other time zones and
/// their clocks drift or are stepped, and the server's own clock changes to
/// and from summer time, so the server's clock is kept here as an offset from
/// the workstation's, taken whenever the server's time is read (at start-up,
/// with every refresh of the lists and every few minutes while the program
/// runs), and read back as a wall time (WallTime.h). The workstation's own
/// clock serves only what the workstation keeps itself (its log files).
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>

class CClock
{
public:
    /// The service's wall time now; the workstation's wall time until the
    /// service's time has been read.
    static wxDateTime Now();
    /// A moment of the workstation's (a file's time, read from its clock) as
    /// the service's wall time then, by the same offset as Now().
    static wxDateTime ServiceTimeOf(const wxDateTime& moment);
    /// The workstation's own time now: a moment, not a wall time.
    static wxDateTime WorkstationNow();
    /// Milliseconds from `from` to `to`, two wall times: the workstation's
    /// time zone and its summer time play no part.
    static int64_t MillisecondsBetween(const wxDateTime& from, const wxDateTime& to);

    /// Keeps the server's time `serverTime` ("yyyy-mm-dd hh:mm:ss", a
    /// fraction or zone after it is not read), read just now, as the offset
    /// from the workstation's clock. `askedAt` is the workstation's time when
    /// the read was sent: the server read its clock somewhere between the
    /// two, so the offset is taken at the middle of the round trip, and a
    /// slow answer does not put the clock behind by its transit time. False,
    /// and the offset unchanged, when the text is no such time.
    static bool KeepServiceTime(const wxString& serverTime, const wxDateTime& askedAt = wxDateTime());
    /// Forgets the server's time: Now() is the workstation's again.
    static void ForgetServiceTime();

    /// Replaces the workstation's clock; an empty function restores the
    /// system clock.
    static void Replace(std::function<wxDateTime()> now);
};
