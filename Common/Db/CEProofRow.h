#pragma once
/// One e-proof delivery of an order.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

struct CEProofRow
{
    wxString adNumber;
    wxDateTime deliveryDate;
    wxString deliveryMedia;
    wxString deliveryMethod;
    wxString customerEmail;
    wxString customerAddressId;
};
