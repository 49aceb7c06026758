#include "Common/Text/ResizeComments.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/NumberText.h"

#include <cstdlib>

wxString ResizeUnitName(const wxString& unitCode)
{
    // No code is twips; one that is no whole number names no unit.
    int32_t code = 0;
    if (!unitCode.empty() && !ParseDbInteger(unitCode, code))
        return wxString();
    switch (code)
    {
    case 0: return "Twips";
    case 1: return "Points";
    case 2: return "Millimeters";
    case 3: return "Centimeters";
    case 4: return "Inches";
    default: return wxString();
    }
}

bool IsResizeAction(const wxString& action)
{
    return action == "Resize Ad" || action == "Size Change";
}

namespace
{
// The inclusive range [first, last] of the text; empty when it runs
// backwards or starts outside the text (comments not made from the pattern).
wxString Range(const wxString& text, size_t first, size_t last)
{
    if (first == wxString::npos || last == wxString::npos || first > last || first >= text.length())
        return wxString();
    return text.Mid(first, last - first + 1);
}

size_t Minus(size_t pos, size_t n)
{
    return pos == wxString::npos || pos < n ? wxString::npos : pos - n;
}

size_t Plus(size_t pos, size_t n)
{
    return pos == wxString::npos ? wxString::npos : pos + n;
}

// False when the text is no whole decimal number of twips.
bool Converted(const wxString& number, const wxString& unit, float& converted)
{
    double twips = 0;
    if (!ParseDbDecimal(number, twips))
        return false;
    converted = ConvertTwipsToUnit(static_cast<float>(twips), std::string(unit.utf8_str()));
    return true;
}

wxString Whole(float value)
{
    return wxString::Format("%.0f", static_cast<double>(value));
}
} // namespace

void GetResizeComment(wxString& comment, wxString unit)
{
    KVLOG("Value of strComments Inside GetResizeComment", comment);
    KVLOG("Value of strDepthUnits Inside GetResizeComment", unit);
    if (comment.empty())
        return;
    const wxString stored = comment;

    const size_t t = comment.find("twips");
    const size_t p1 = comment.find('(');
    const size_t p2 = comment.rfind(')');
    wxString prefix;
    if (p1 != wxString::npos && t != wxString::npos)
    {
        prefix = comment.Left(p1 + 1);
        const size_t end = p2 != wxString::npos && p2 > p1 ? p2 : comment.length();
        comment = comment.Mid(p1 + 1, end - p1 - 1);
    }

    const size_t x = comment.find('x');
    const size_t k = comment.find(':');
    const size_t t2 = comment.find("twips");
    size_t last = t2;
    if (x != wxString::npos && k != wxString::npos)
    {
        const size_t x2 = comment.rfind('x');
        const size_t k2 = comment.rfind(':');
        const size_t s = comment.rfind(' ');
        float oldWidth = 0, oldHeight = 0, newWidth = 0, newHeight = 0;
        // A size that is no number is not shown as one: the comment stays
        // as it was written.
        if (!Converted(Range(comment, k + 2, Minus(x, 2)), unit, oldWidth) ||
            !Converted(Range(comment, x + 2, Minus(t2, 2)), unit, oldHeight) ||
            !Converted(Range(comment, Plus(k2, 2), Minus(x2, 2)), unit, newWidth) ||
            !Converted(Range(comment, Plus(x2, 2), Minus(s, 1)), unit, newHeight))
        {
            KVLOG("A resize comment holds a size that is no number; shown as written", stored);
            comment = stored;
            return;
        }
        // Built piece by piece so that the unit name is never a format.
        comment = "Old size: " + Whole(oldWidth) + " x " + Whole(oldHeight) + " " + unit +
                  "     New Size: " + Whole(newWidth) + " x " + Whole(newHeight) + " " + unit;
        last = s;
    }
    if (p1 != wxString::npos && last != wxString::npos)
        comment = prefix + comment + ")";
}
