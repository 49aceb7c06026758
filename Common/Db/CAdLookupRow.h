#pragma once
/// One row of the ad-number lookup: an ad, a preprint or a campaign unit.
#include <wx/string.h>

struct CAdLookupRow
{
    wxString number;
    wxString date;
    wxString colour;
    wxString accountNumber;
    wxString accountId;
    wxString customerName;
    wxString salesRep;
    wxString adId;
    wxString product;
    bool isPreprint = false;
    bool isInternet = false;
    wxString extra;
};
