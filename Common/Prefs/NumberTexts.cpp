#include "Common/Prefs/NumberTexts.h"
#include "Common/Text/NumberText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Text/CUtils.h"
#include "platform/Clock.h"
#include "platform/WallTime.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
int UserDecimals()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->Int(CReadPrefs::DecimalPos) : 0;
}

/// The number the text starts with, read in the C locale; 0 when none.
double LeadingNumber(const wxString& text)
{
    const std::string narrow = text.ToStdString();
    size_t start = narrow.find_first_not_of(" \t");
    if (start == std::string::npos)
        return 0;
    if (narrow[start] == '+')
        ++start;
    double value = 0;
    std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), value);
    return value;
}
}  // namespace

double RoundToDecimals(double value, int n)
{
    const double p = static_cast<double>(static_cast<long long>(std::pow(10.0, n)));
    return std::floor(value * p + 0.5) / p;
}

wxString TruncateToDecimalPos(const wxString& text, int n)
{
    if (n == 0)
        n = UserDecimals();
    int pos = text.Find(',');
    if (pos <= 0)
        pos = text.Find('.');
    if (n != 0)
        return text.Left(static_cast<size_t>(std::max(0, pos + n + 1)));
    const double rounded = std::trunc(LeadingNumber(text) + 0.5);
    wxString out;
    ULongToString(out, rounded > 0 && rounded < 4294967296.0 ? static_cast<uint32_t>(rounded) : 0);
    return out;
}

wxString FormatFileSizeKb(double size)
{
    const int n = UserDecimals();
    wxString written;
    DoubleToString4(written, RoundToDecimals(size, n));
    return TruncateToDecimalPos(written, n) + " KB";
}


wxString FormatDayOffsetFromToday(const wxDateTime& date)
{
    const long offset = WallTime::DayNumber(date) - WallTime::DayNumber(CClock::Now());
    wxString text = offset >= 0 ? "+" : "";
    text << offset;
    return text;
}

wxString FindParallelValue(const std::vector<wxString>& values, const std::vector<wxString>& keys,
                           const wxString& key)
{
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i] == key)
            return values[i];
    return wxString();
}
