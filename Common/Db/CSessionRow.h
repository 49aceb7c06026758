#pragma once
/// One editing session of an ad.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

struct CSessionRow
{
    int32_t userId = 0;
    wxDateTime start;
    wxDateTime end;
    int32_t duration = 0;
    int32_t idleTime = 0;
};
