#pragma once
/// The times the program holds are the service's wall times: the dates and
/// times the service sends (written on its SYSDATE or GETDATE() calendar) and
/// its clock (CClock::Now). Each is held as a wxDateTime whose UTC fields are
/// the wall clock's fields, so the workstation's time zone and its summer
/// time never move one: a time in the workstation's own spring-forward hour
/// stays as it was sent, a day is 24 hours, and two times are as far apart as
/// their fields say.
///
/// The toolkit's own readers, writers and calendar steps of a wxDateTime
/// (Format, ParseFormat, GetDay, wxDateSpan, GetDateOnly…) work in the
/// workstation's zone: a wall time is read, written and stepped here only.
/// The two ends where the workstation's calendar is met are named: a date
/// control's day, and a moment of the workstation's own (a file's time, its
/// clock) made the service's by CClock.
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>

namespace WallTime
{
/// The wall time of those fields (`month` 1-12); invalid for a day or a
/// time no calendar has.
wxDateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
/// Milliseconds since 1970-01-01 00:00 of the wall calendar.
wxDateTime FromMilliseconds(int64_t ms);
int64_t Milliseconds(const wxDateTime& time);

/// Reads "yyyy-mm-dd" (`withTime` false) or "yyyy-mm-dd hh:mm:ss" at the
/// start of `text`, as the service writes its dates. Whatever follows is not
/// read; `used`, when given, is how many characters were. False, `time`
/// untouched, when no such date or time stands there.
bool Parse(const char* text, bool withTime, wxDateTime& time, size_t* used = nullptr);
bool Parse(const wxString& text, bool withTime, wxDateTime& time, size_t* used = nullptr);
/// A day in any form the toolkit reads as a date ("2026-12-18", "12/18/2026",
/// "18 Dec 2026"), as a wall day. False, `day` untouched, when it reads none.
bool ParseAnyDate(const wxString& text, wxDateTime& day);

/// The wall time's text in a strftime `format` ("%c", "%x", "%m-%d-%Y"), in
/// the user's language; no time zone is named ("%Z" gives nothing: the
/// service's zone is not known here).
wxString Format(const wxDateTime& time, const wxString& format);
/// The fields: year, month (wxDateTime::Jan…), day, hour, minute, second.
wxDateTime::Tm Fields(const wxDateTime& time);
wxDateTime::WeekDay WeekDay(const wxDateTime& time);
/// The day of `time`, at its midnight.
wxDateTime Day(const wxDateTime& time);
/// `days` calendar days later (earlier when negative), at the same hour.
wxDateTime AddDays(const wxDateTime& time, int days);
/// A count of days of the wall calendar: consecutive days, consecutive numbers.
long DayNumber(const wxDateTime& time);

/// A date control's day (a wxDateTime of the workstation's calendar) as the
/// wall calendar's day; and back, for showing a wall day in such a control.
wxDateTime FromControlDay(const wxDateTime& local);
wxDateTime ToControlDay(const wxDateTime& wall);
/// The workstation's own calendar fields of a moment (what its clock reads
/// there), taken as a wall time: what stands in for the service's while its
/// clock is not known.
wxDateTime WorkstationFields(const wxDateTime& moment);
}  // namespace WallTime
