#include "platform/AsciiCase.h"

namespace
{
wxString Mapped(const wxString& text, wxUniChar::value_type from, wxUniChar::value_type to)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
    {
        const wxUniChar::value_type v = c.GetValue();
        out += (v >= from && v < from + 26) ? wxUniChar(v - from + to) : c;
    }
    return out;
}
}  // namespace

wxString AsciiLower(const wxString& text)
{
    return Mapped(text, 'A', 'a');
}

wxString AsciiUpper(const wxString& text)
{
    return Mapped(text, 'a', 'A');
}

bool AsciiSameNoCase(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && AsciiLower(a) == AsciiLower(b);
}
