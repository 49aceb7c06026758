#pragma once
/// A name with one number: the template id of an ad type, the priority
/// of a production group, the colour count of a colour.
#include <wx/string.h>
#include <cstdint>

struct CNamedNumberRow
{
    wxString name;
    int32_t number = 0;
};
