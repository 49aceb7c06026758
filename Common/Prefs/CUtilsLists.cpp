#include "Common/Prefs/CUtilsLists.h"

#include "Common/Log/LogOnce.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "Common/Base/ClientVersion.h"
#include "Common/Files/ShellUtils.h"

#include <wx/crt.h>
#include <wx/filename.h>
#include "platform/SystemPaths.h"

#include <wx/stdpaths.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
// The size texts are written with a full stop (by the program and by the
// files they come from), whatever the user's language; a text that is no
// whole decimal number is no size.
bool SizeNumber(const wxString& text, double& value)
{
    return ParseDbDecimal(text, value);
}
}

wxString TruncateDecimals(const wxString& text, int n)
{
    if (n == 0)
    {
        double number = 0;
        if (!SizeNumber(text, number))
            return text;
        const double rounded = std::trunc(number + 0.5);
        if (!std::isfinite(rounded))
            return "0";
        // The low 32 bits, as an unsigned number.
        double low = std::fmod(rounded, 4294967296.0);
        if (low < 0)
            low += 4294967296.0;
        wxString out;
        return ULongToString(out, static_cast<uint32_t>(low));
    }
    size_t separator = text.find(',');
    if (separator == wxString::npos || separator == 0)
        separator = text.find('.');
    if (separator == wxString::npos)
        return text;
    const long length = static_cast<long>(separator) + n + 1;
    return text.Left(length > 0 ? static_cast<size_t>(length) : 0);
}

uint32_t ParseUnsigned(const wxString& text)
{
    // Read in place: the print list's sort reads one per row. A value that
    // does not fit gives the largest one; a minus sign wraps around.
    const wchar_t* p = text.wc_str();
    const bool negative = *p == L'-';
    if (*p == L'+' || *p == L'-')
        ++p;
    uint64_t value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p)
    {
        value = value * 10 + static_cast<uint64_t>(*p - L'0');
        if (value > std::numeric_limits<uint32_t>::max())
            return std::numeric_limits<uint32_t>::max();
    }
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value)) : static_cast<uint32_t>(value);
}

void SplitCommaList(const wxString& text, std::vector<int32_t>& list)
{
    size_t start = 0;
    while (start < text.length())
    {
        size_t comma = text.find(',', start);
        if (comma == wxString::npos)
            comma = text.length();
        // A piece that is no whole number ("7x", "1e3") names nothing: it is
        // left out, and the log names the list once.
        const wxString piece = text.Mid(start, comma - start);
        int32_t value = 0;
        if (piece.empty() || ParseDbInteger(piece, value))
            list.push_back(value);
        else if (FirstTimeThisRun(wxString("number list\n") + text))
            KVLOG("A stored list holds a piece that is no whole number; it is left out", text);
        start = comma + 1;
    }
}

bool FindByNameFromEnd(CListColumn& column, const std::vector<CListColumn>& stored)
{
    if (stored.empty())
        return false;
    size_t low = 0;
    size_t high = stored.size() - 1;
    const auto take = [&column](const CListColumn& match) {
        if (match.m_header != column.m_header)
            return false;
        column.m_shown = match.m_shown;
        column.m_width = match.m_width;
        return true;
    };
    while (low <= high)
    {
        if (take(stored[high]))
            return true;
        if (low != high && take(stored[low]))
            return true;
        if (high == 0)
            break;
        --high;
        ++low;
    }
    return false;
}

namespace
{
int UnitCode(const wxString& unit)
{
    if (unit == "Inches")
        return KV_UNIT_INCHES;
    if (unit == "Millimeters")
        return KV_UNIT_MILLIMETERS;
    if (unit == "Centimeters")
        return KV_UNIT_CENTIMETERS;
    if (unit == "Picas")
        return KV_UNIT_PICAS;
    if (unit == "Points")
        return KV_UNIT_POINTS;
    return 0;
}
}

wxString FormatComponentSizeText(const wxString& fileType, const wxString& widthText, const wxString& heightText)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString unit = prefs ? prefs->GetDepthUnits() : wxString();
    const int decimals = prefs ? prefs->Int(CReadPrefs::DecimalPos) : 0;
    const int code = UnitCode(unit);
    const bool points = fileType == "eps" || fileType == "pdf";

    double width = 0, height = 0;
    if (!SizeNumber(widthText, width) || !SizeNumber(heightText, height))
    {
        if (FirstTimeThisRun("size text\n" + widthText + "\n" + heightText))
            KVLOG("A component's size is no number; no size is shown", widthText + " x " + heightText);
        return wxString();
    }
    const auto size = [&](double value) {
        if (!points)
            value = ToTwips(KV_UNIT_PIXELS, value);
        else if (unit != "Points")
            value = ToTwips(KV_UNIT_POINTS, value);
        if (!(points && unit == "Points") && unit != "Twips")
            value = FromTwips(value, code);
        wxString written;
        DoubleToString4(written, RoundToDecimalsFloat(value, decimals));
        return TruncateDecimals(written, decimals);
    };
    return size(width) + " x " + size(height) + " " + unit;
}

wxString BuildVersionText()
{
    wxString major, minor, subMinor;
    LongToString(major, kClientVersionMajor);
    LongToString(minor, kClientVersionMinor);
    LongToString(subMinor, kClientVersionSubMinor);
    wxString text = major + "." + minor;
    if (!subMinor.empty())
        text << "." << subMinor;
    // The compiler's build date, "Mmm dd yyyy" with the day padded by a blank.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string built(__DATE__);
    int month = 0;
    while (month < 12 && built.compare(0, 3, months[month]) != 0)
        ++month;
    const int day = std::atoi(built.c_str() + 4);
    const int year = std::atoi(built.c_str() + 7);
    text << " 1." << wxString::Format("%02d%02d%02d", year % 100, month + 1, day);
    return text;
}

bool JsflScriptExists()
{
    // Installed in the data folder, or beside the program in a build tree.
    const wxString name = "/JSFL/Kestrovan.jsfl";
    const wxString installed = wxStandardPaths::Get().GetDataDir() + name;
    const wxString beside = wxFileName(CSystemPaths::ExecutablePath()).GetPath() + name;
    return FileExistsUtf8(installed.utf8_str()) || FileExistsUtf8(beside.utf8_str());
}

wxString EmptyText()
{
    return wxString();
}
