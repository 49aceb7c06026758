#pragma once
/// One outsourcing setting of a production group.
#include <wx/string.h>

struct CThreeTextRecord
{
    wxString productionGroupId;
    wxString settingName;
    wxString settingValue;
};
