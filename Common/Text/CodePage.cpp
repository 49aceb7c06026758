#include "Common/Text/CodePage.h"

namespace
{
// 0x80-0x9F; the five bytes Windows leaves unassigned map to the C1 controls
// of the same value, as Windows itself converts them.
const wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

std::string ToSystemCodePage(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
    {
        const unsigned long v = c.GetValue();
        if (v < 0x80 || (v >= 0xA0 && v <= 0xFF))
        {
            out += static_cast<char>(v);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
        {
            if (static_cast<unsigned long>(kHighControls[i]) == v)
            {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += byte;
    }
    return out;
}

wxString FromSystemCodePage(const std::string& bytes)
{
    wxString out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes)
    {
        if (b >= 0x80 && b < 0xA0)
            out += wxUniChar(kHighControls[b - 0x80]);
        else
            out += wxUniChar(static_cast<unsigned int>(b));
    }
    return out;
}
