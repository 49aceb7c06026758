#pragma once
/// One run date of a print ad or preprint.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

struct CScheduleRow
{
    wxString adNumber;
    wxString product;
    wxDateTime startDate;
    wxDateTime endDate;
    wxString placement;
    int32_t positionId = -1;
    int32_t editionId = -1;
    int32_t zoneId = -1;
    wxString sortText;
};
