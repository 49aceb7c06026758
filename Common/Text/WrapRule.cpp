#include "Common/Text/WrapRule.h"

#include <wx/wxcrt.h>

bool NeedsCharacterWrap(const wxString& text)
{
    size_t run = 0;
    for (const wxUniChar c : text)
    {
        if (wxIsspace(c))
            run = 0;
        else if (++run > kWordWrapLongestRun)
            return true;
    }
    return false;
}
