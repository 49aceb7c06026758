#pragma once
/// Names one ad that a list shows. The list that owns the selection makes it;
/// the detail pages, the preview and the commands on "the selected ad" take
/// it, so none of them has to know which list the ad came from or read a
/// bare row number.
#include <wx/string.h>

#include <cstdint>

/// Kinds of ad, as the all-ads list stores them with its rows.
enum : long
{
    kAdRefNone = -1,
    kAdRefPrint = 0,
    kAdRefPreprint = 1,
    kAdRefInternet = 2
};

struct AdReference
{
    /// kAdRefPrint, kAdRefPreprint or kAdRefInternet; kAdRefNone names no ad.
    long kind = kAdRefNone;
    /// The ad's id (AdId of a print ad or preprint, the campaign of an internet ad).
    int32_t id = 0;
    wxString adNumber;
    /// The row of the print or internet list that shows the ad; -1 when none.
    int row = -1;

    bool IsAd() const { return kind != kAdRefNone && row >= 0; }
    bool IsPrint() const { return kind == kAdRefPrint || kind == kAdRefPreprint; }
    bool IsInternet() const { return kind == kAdRefInternet; }
};

/// The ad whose detail pages wait for idle time: the print or internet list
/// sets it when its selection changes, the idle handler takes it. No ad when
/// nothing waits.
void SetPendingDetailAd(const AdReference& ad);
const AdReference& PendingDetailAd();
void ClearPendingDetailAd();
