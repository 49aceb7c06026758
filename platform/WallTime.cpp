/*
 * Converts between calendar fields, milliseconds since 1970-01-01 and text without letting the
 * workstation's time zone in. Make checks fields and turns them into a millisecond count;
 * BrokenDown goes the other way, and Format, Fields and WeekDay read from it. Divisions of the
 * count go through FloorDiv, so times before 1970 fall in the right day and second. Both Parse
 * overloads and ParseAnyDate end in Make, which turns away impossible dates. Only ParseAnyDate,
 * FromControlDay, ToControlDay and WorkstationFields touch the local calendar, and they carry over
 * fields, not the moment itself. No state is kept between calls.
 */
#include "platform/WallTime.h"

#include <cwchar>
#include <ctime>
#include <string>

namespace
{
constexpr int64_t kDayMs = 86400000;

/// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // The year is counted from March, so a leap day is the last day of its year and shifts no
    // later month. 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306, which
    // gives 584388 + 135080 - 719468 = 0.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil
{
    int64_t year;
    int month;  ///< 1-12
    int day;
};

Civil CivilFromDays(int64_t days)
{
    // The exact inverse of DaysFromCivil: day 0 becomes 719468, era 4, day of era 135080, year
    // 369, day of year 306, and so January 1 of 1970. The last line adds a year for January and
    // February, which belong to the March year before.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

int DaysInMonth(int64_t year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // `month` must be 1-12, since it indexes the table.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Rounds down where plain division rounds towards zero; `b` must be positive. For -1 ms and a
    // day's length it gives -1, the day before 1970-01-01, where `/` would give 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

/// Reads 1 to `most` digits at `at`; false when there is none.
bool Digits(const char* text, size_t& at, int most, int& value)
{
    value = 0;
    int n = 0;
    // A terminating null is no digit, so the loop cannot run past the end of the text. The small
    // `most` of the callers, 4 at the largest, keeps `value` from overflowing.
    while (n < most && text[at] >= '0' && text[at] <= '9')
    {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++n;
    }
    return n > 0;
}

/// The broken-down wall time, as strftime takes it: no zone.
std::tm BrokenDown(const wxDateTime& time)
{
    // `time` must be valid: there is no millisecond count to break down otherwise.
    const int64_t ms = WallTime::Milliseconds(time);
    const int64_t days = FloorDiv(ms, kDayMs);
    // Between 0 and 86399999 even before 1970, because `days` was rounded down.
    const int64_t inDay = ms - days * kDayMs;
    const Civil civil = CivilFromDays(days);
    std::tm parts{};
    parts.tm_year = static_cast<int>(civil.year - 1900);
    parts.tm_mon = civil.month - 1;
    parts.tm_mday = civil.day;
    parts.tm_hour = static_cast<int>(inDay / 3600000);
    parts.tm_min = static_cast<int>(inDay / 60000 % 60);
    parts.tm_sec = static_cast<int>(inDay / 1000 % 60);
    // The remainder runs from -6 to 6, and adding 11 (4 for Thursday plus 7) keeps it positive.
    // Day 0 gives 4, Thursday; day -1 gives 10 % 7 = 3, Wednesday.
    parts.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    parts.tm_yday = static_cast<int>(days - DaysFromCivil(civil.year, 1, 1));
    parts.tm_isdst = 0;
#ifdef __USE_MISC
    parts.tm_gmtoff = 0;
    parts.tm_zone = "";
#endif
    return parts;
}
}  // namespace

namespace WallTime
{
wxDateTime Make(int year, int month, int day, int hour, int minute, int second)
{
    // The month is tested before DaysInMonth is called, which would otherwise index outside its
    // table.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return wxDateTime();
    // DaysFromCivil returns 64 bits, which carries the whole product in 64 bits. 1970-01-02
    // 01:01:01 gives (25 * 60 + 1) * 60000 + 1000 = 90061000.
    return FromMilliseconds(((DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000 +
                            static_cast<int64_t>(second) * 1000);
}

wxDateTime FromMilliseconds(int64_t ms)
{
    return wxDateTime(wxLongLong(ms));
}

int64_t Milliseconds(const wxDateTime& time)
{
    return time.GetValue().GetValue();
}

bool Parse(const char* text, bool withTime, wxDateTime& time, size_t* used)
{
    if (!text)
        return false;
    size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The tests run left to right and stop at the first mismatch, so a text that ends early is
    // never read beyond its null. Months and days may have one digit: "2026-1-5" is read.
    if (!Digits(text, at, 4, year) || text[at++] != '-' || !Digits(text, at, 2, month) || text[at++] != '-' ||
        !Digits(text, at, 2, day))
        return false;
    if (withTime)
    {
        const size_t dayEnd = at;
        while (text[at] == ' ')
            ++at;
        // At least one blank must part the day from the hour; several are accepted.
        if (at == dayEnd || !Digits(text, at, 2, hour) || text[at++] != ':' || !Digits(text, at, 2, minute) ||
            text[at++] != ':' || !Digits(text, at, 2, second))
            return false;
    }
    const wxDateTime read = Make(year, month, day, hour, minute, second);
    if (!read.IsValid())
        return false;
    // Written only now, after the last check, so a failed call leaves the caller's value alone.
    time = read;
    if (used)
        *used = at;
    return true;
}

bool Parse(const wxString& text, bool withTime, wxDateTime& time, size_t* used)
{
    // The service's dates are plain digits and signs: a text with anything
    // wider is no date where those stand.
    std::string narrow;
    // One byte per character, so `used` counts characters of the wxString too.
    narrow.reserve(text.length());
    for (wxUniChar c : text)
        narrow.push_back(c.IsAscii() ? static_cast<char>(c) : '\x7f');
    return Parse(narrow.c_str(), withTime, time, used);
}

bool ParseAnyDate(const wxString& text, wxDateTime& day)
{
    if (Parse(text, false, day))
        return true;
    // The toolkit reads the day into its fields on the workstation's
    // calendar; only the fields are taken.
    wxDateTime local;
    wxString::const_iterator end;
    // `end` is not looked at: text after the date does not make the reading fail.
    if (text.empty() || !local.ParseDate(text, &end))
        return false;
    const wxDateTime read = FromControlDay(local);
    if (!read.IsValid())
        return false;
    day = read;
    return true;
}

wxString Format(const wxDateTime& time, const wxString& format)
{
    if (!time.IsValid())
        return wxString();
    const std::tm parts = BrokenDown(time);
    const std::wstring wide = format.ToStdWstring();
    std::wstring out(64, L'\0');
    for (;;)
    {
        // wcsftime returns 0 both when the buffer is too small and when the result is empty. The
        // buffer therefore grows from 64 through 256 and 1024 to 4096 and then stops; without that
        // limit an empty result would loop forever.
        const size_t n = std::wcsftime(&out[0], out.size(), wide.c_str(), &parts);
        if (n > 0 || out.size() >= 4096)
        {
            out.resize(n);
            break;
        }
        out.resize(out.size() * 4);
    }
    // A "%Z" the user's language puts last leaves its blank behind.
    while (!out.empty() && out.back() == L' ')
        out.pop_back();
    return wxString(out);
}

wxDateTime::Tm Fields(const wxDateTime& time)
{
    const std::tm parts = BrokenDown(time);
    wxDateTime::Tm tm;
    tm.year = parts.tm_year + 1900;
    tm.mon = static_cast<wxDateTime::Month>(parts.tm_mon);
    tm.mday = static_cast<wxDateTime::wxDateTime_t>(parts.tm_mday);
    tm.hour = static_cast<wxDateTime::wxDateTime_t>(parts.tm_hour);
    tm.min = static_cast<wxDateTime::wxDateTime_t>(parts.tm_min);
    tm.sec = static_cast<wxDateTime::wxDateTime_t>(parts.tm_sec);
    const int64_t ms = Milliseconds(time);
    // Rounded down as well: -1 ms gives 999, the last millisecond of the second before.
    tm.msec = static_cast<wxDateTime::wxDateTime_t>(ms - FloorDiv(ms, 1000) * 1000);
    tm.yday = static_cast<wxDateTime::wxDateTime_t>(parts.tm_yday);
    return tm;
}

wxDateTime::WeekDay WeekDay(const wxDateTime& time)
{
    return static_cast<wxDateTime::WeekDay>(BrokenDown(time).tm_wday);
}

wxDateTime Day(const wxDateTime& time)
{
    if (!time.IsValid())
        return time;
    // Midnight is a multiple of kDayMs, also before 1970: -1 ms gives -86400000.
    return FromMilliseconds(FloorDiv(Milliseconds(time), kDayMs) * kDayMs);
}

wxDateTime AddDays(const wxDateTime& time, int days)
{
    if (!time.IsValid())
        return time;
    // The product needs 64 bits: 25 days in milliseconds already exceed a 32-bit int.
    return FromMilliseconds(Milliseconds(time) + static_cast<int64_t>(days) * kDayMs);
}

long DayNumber(const wxDateTime& time)
{
    return static_cast<long>(FloorDiv(Milliseconds(time), kDayMs));
}

wxDateTime FromControlDay(const wxDateTime& local)
{
    if (!local.IsValid())
        return local;
    // GetTm reads in the workstation's zone, the zone in which the control made its day. The hour
    // is dropped, and the month goes from 0-11 to Make's 1-12.
    const wxDateTime::Tm tm = local.GetTm();
    return Make(tm.year, tm.mon + 1, tm.mday);
}

wxDateTime ToControlDay(const wxDateTime& wall)
{
    if (!wall.IsValid())
        return wall;
    const wxDateTime::Tm tm = Fields(wall);
    // This constructor takes its fields as local time, so the control shows the same day the wall
    // time has.
    return wxDateTime(tm.mday, tm.mon, tm.year);
}

wxDateTime WorkstationFields(const wxDateTime& moment)
{
    if (!moment.IsValid())
        return moment;
    const int64_t ms = Milliseconds(moment);
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm parts{};
    if (!localtime_r(&seconds, &parts))
        return wxDateTime();
    // localtime_r may report second 60 for a leap second, which Make would refuse, so it is held
    // at 59. The milliseconds, which std::tm cannot carry, are added back afterwards.
    const wxDateTime day = Make(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                                parts.tm_sec > 59 ? 59 : parts.tm_sec);
    return day.IsValid() ? FromMilliseconds(Milliseconds(day) + (ms - FloorDiv(ms, 1000) * 1000)) : day;
}
}  // namespace WallTime
