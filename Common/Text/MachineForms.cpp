#include "Common/Text/MachineForms.h"

#include "Common/Text/CUtils.h"
#include "platform/WallTime.h"

#include <charconv>
#include <cstring>

wxString MachineDate(const wxDateTime& date)
{
    return WallTime::Format(date, "%Y-%m-%d");
}

wxString MachineDateTime(const wxDateTime& time)
{
    return WallTime::Format(time, "%Y-%m-%d %H:%M:%S");
}

std::string MachineFloat8(double value)
{
    wxString text;
    return DoubleToString8(text, value).ToStdString();
}

bool ReadMachineNumbers(const std::string& text, double* values, int count)
{
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < count; ++i)
    {
        while (at < end && std::strchr(" \t\r\n", *at) && *at)
            ++at;
        if (at < end && *at == '+')
            ++at;
        const auto read = std::from_chars(at, end, values[i]);
        if (read.ec != std::errc())
            return false;
        at = read.ptr;
    }
    return true;
}
