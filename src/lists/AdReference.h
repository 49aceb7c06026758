#pragma once
/// Names one ad that a list shows. The list that owns the selection makes it;
/// the detail pages, the preview and the commands on "the selected ad" take
/// it, so none of them has to know which list the ad came from or read a
/// bare row number. It is a snapshot: what the pages and commands read of
/// the ad travels with it, so none of them calls back up to the list.
#include "Common/Db/PrintAdFields.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <map>

/// Kinds of ad, as the all-ads list stores them with its rows.
enum : long
{
    kAdRefNone = -1,
    kAdRefPrint = 0,
    kAdRefPreprint = 1,
    kAdRefInternet = 2
};

/// What a print ad or preprint row shows, as its list read it.
struct CPrintRowFacts
{
    /// The row's column texts by field (PrintAdField::AdNumber, ::Order, ::AdId ...).
    std::map<int, wxString> fields;
    bool preprint = false;
    /// Its run dates are standby dates.
    bool standby = false;
    int32_t salesRepId = 0;
    int32_t orderTakerId = 0;
    int32_t prodGroupId = 0;
    /// The production status id; -1 when the row has none.
    int32_t statusId = -1;
    /// A preprint's pages; 1 for a print ad.
    int pageCount = 1;
    /// Its first run date, as the plug-ins are sent it; the shown text is
    /// the locale's (PrintAdField::StartDate).
    wxDateTime startDate;

    wxString Field(int field) const
    {
        const auto found = fields.find(field);
        return found == fields.end() ? wxString() : found->second;
    }
};

/// What an internet ad row shows, as its list read it.
struct CInternetRowFacts
{
    wxString orderNumber, firstRun, customerName, customerNumber, campaignNumber;
    int32_t campaignTypeId = 0, internetUnitId = 0, unitWidth = 0, unitHeight = 0, statusId = 0, productId = 0;
    int32_t salesRepId = 0, orderTakerId = 0, customerAccountId = 0, campaignId = 0, orderKey = 0;
    int32_t campaignUnitId = 0, prodGroupId = 0;
    wxDateTime rowDate, createDate;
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
    /// The row's facts at the moment the list made the reference: `print`
    /// for a print ad or preprint, `internet` for an internet ad.
    CPrintRowFacts print;
    CInternetRowFacts internet;

    bool IsAd() const { return kind != kAdRefNone && row >= 0; }
    bool IsPrint() const { return kind == kAdRefPrint || kind == kAdRefPreprint; }
    bool IsInternet() const { return kind == kAdRefInternet; }
};
