#pragma once
/// One ad in a component's association list: a print ad, a preprint or an
/// internet campaign unit.
#include <wx/string.h>

struct CAssociatedAdInfo
{
    /// Print ad: ADNUMBER; preprint: its number; internet ad: the campaign
    /// number, "-" and the unit id.
    wxString adNumber;
    /// The ad's, the preprint's or the campaign's id.
    wxString adId;
    /// Print ad: its colour name; preprint: "1"; internet ad: empty.
    wxString colorText;
    bool isPreprint = false;
    bool isCameraReady = false;
    bool isInternet = false;
    /// The association is marked used (ISUSED reads "1").
    bool isUsed = false;
    wxString spareText1;
    wxString spareText2;
};
