#pragma once
/// One user of the advertising database.
#include <wx/string.h>
#include <cstdint>

struct CUsrUsersRow
{
    wxString loginName;
    wxString firstName;
    wxString middleName;
    wxString lastName;
    wxString businessTelephone;
    wxString businessExtension;
    wxString homeTelephone;
    wxString homeExtension;
    wxString otherTelephone;
    wxString otherExtension;
    wxString emailAddress;
    int32_t loginDisabled = 0;
    int32_t jobFunctionId = 0;
    int32_t salesTeamId = 0;
    int32_t ignoreForcedPassword = 0;
};
