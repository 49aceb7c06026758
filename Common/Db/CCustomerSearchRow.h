#pragma once
/// One customer found by the customer search.
#include <wx/string.h>
#include <cstdint>

struct CCustomerSearchRow
{
    wxString name;
    wxString address;
    wxString city;
    wxString telephone;
    wxString email;
    wxString accountNumber;
    wxString customerType;
    int32_t accountId = 0;
};
