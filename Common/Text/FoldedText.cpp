#include "Common/Text/FoldedText.h"

#include <wx/wxcrt.h>

FoldedText FoldText(const wxString& text)
{
    FoldedText folded;
    folded.reserve(text.length());
    for (wxUniChar c : text)
    {
        const wxUniChar::value_type v = c.GetValue();
        if (v < 0x80)
            folded += static_cast<wchar_t>(v >= 'A' && v <= 'Z' ? v + ('a' - 'A') : v);
        else
            folded += static_cast<wchar_t>(wxTolower(static_cast<wchar_t>(v)));
    }
    return folded;
}
