#pragma once
/// One history entry of an ad, preprint or campaign unit.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

struct CHistoryRow
{
    wxString number;
    wxString revision;
    int32_t userId = 0;
    wxString workStation;
    wxString action;
    wxDateTime time;
    wxString comments;
    wxString customerId;
    int32_t previousStatusId = -1;
    int32_t newStatusId = -1;
};
