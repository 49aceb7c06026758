#include "Common/Text/MachineForms.h"

#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "platform/WallTime.h"

#include <cstring>
#include <string_view>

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
    std::string_view rest(text);
    const auto skipBlanks = [&rest] {
        while (!rest.empty() && std::strchr(" \t\r\n", rest.front()))
            rest.remove_prefix(1);
    };
    for (int i = 0; i < count; ++i)
    {
        skipBlanks();
        if (!rest.empty() && rest.front() == '+')
            rest.remove_prefix(1);
        size_t used = 0;
        if (!ReadLeadingNumber(rest, values[i], &used))
            return false;
        rest.remove_prefix(used);
    }
    // As many as there are: a fifth is no part of four.
    skipBlanks();
    return rest.empty();
}
