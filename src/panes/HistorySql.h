#pragma once
/// The history page's statements, in the dialect of the session. Ids go in
/// as integers, so no text from outside reaches the SQL.
#include <wx/string.h>
#include <cstdint>

/// Every history entry of a print ad (`preprint` false, the AOADINFO id) or
/// a preprint (the AOPREPRINTINFO id), newest first; with `historyId` above
/// 0 only that entry.
wxString PrintHistorySql(bool preprint, int32_t infoId, int32_t historyId = 0);
/// Every history entry of an internet campaign unit, newest first when
/// `ordered`; with `historyId` above 0 only that entry.
wxString InternetHistorySql(int32_t campaignId, uint32_t campaignUnitId, int32_t historyId, bool ordered);
/// The editing sessions of a print ad or preprint.
wxString SessionsOfAdSql(bool preprint, int32_t infoId);
/// One editing session by its id, when it is one of the ad (or preprint) `infoId`.
wxString SessionByIdSql(bool preprint, long sessionId, int32_t infoId);
