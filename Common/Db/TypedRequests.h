#pragma once
/// The three actions that are operations of their own on the service:
/// restarting an ad, reverting its status, and preflighting a component.
#include "Common/Db/WriteResult.h"

#include <wx/string.h>
#include <cstdint>

/// Restarts a print ad or preprint, as a write to run: done when the
/// service restarted it (no error reported and a positive history id, the
/// first output); refused in the service's words otherwise.
WriteCall HandleRestartAdCall(const wxString& adId, int32_t newStatusId, const wxString& comment, int32_t actionId,
                              int32_t isPreprint);
/// Reverts an ad's status after its document was closed, quietly (the
/// caller tells the outcome; a refusal carries the service's words). Landed
/// with its answer, the new history and status ids go to `historyId` and
/// `statusId`; they are untouched otherwise, and when `settle` found it.
WriteResult RevertStatus(int32_t& historyId, int32_t& statusId, int32_t adId, const wxString& workStation,
                         int32_t userId, bool preprint, const Settle& settle);
/// Asks the service, quietly, to preflight a component (or, request type 7,
/// to take its original). Landed: `historyId` gets the history id. Refused:
/// PreflightErrorCode names why. A lost answer is not known and is not
/// asked again: that could run a second preflight and history entry.
WriteResult DoComponentPreflight(int32_t& historyId, const wxString& componentId, int32_t applicationId,
                                 int32_t preflightStatus, const wxString& actionName);
/// The service's error code of a refused preflight request (-2: no scenario
/// is set for the component); 0 otherwise.
int32_t PreflightErrorCode(const WriteResult& result);
/// Tells the outcome of a preflight request of `componentId`: nothing when
/// it landed, the missing scenario or the service's refusal, the outage box,
/// or that `whether` is not known. True when it landed.
bool TellComponentPreflight(const WriteResult& result, const wxString& componentId, const wxString& whether);
