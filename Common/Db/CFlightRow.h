#pragma once
/// One flight of an internet campaign unit.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

struct CFlightRow
{
    wxString campaignNumber;
    wxDateTime startDate;
    wxDateTime endDate;
    int32_t internetUnitId = 0;
    int32_t siteId = 0;
    int32_t sectionId = 0;
    int32_t pageId = 0;
    int32_t quantityRequested = 0;
};
