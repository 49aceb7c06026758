#pragma once
/// One contact person of a customer as the e-proof administration lists it:
/// ten texts, filled from COL9, COL2 ... COL8, COL1, COL10.
#include <wx/string.h>

struct CContactDetailsRow
{
    wxString fullName;
    wxString primaryTelephone;
    wxString primaryExtension;
    wxString secondaryTelephone;
    wxString secondaryExtension;
    wxString faxNumber;
    wxString cellPhone;
    wxString sex;
    wxString email;
    wxString contactPersonId;
};
