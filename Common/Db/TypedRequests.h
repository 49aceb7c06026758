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
/// Reverts an ad's status after its document was closed; on success the new
/// history and status ids, otherwise the service's explanation is shown.
bool RevertStatus(int32_t& historyId, int32_t& statusId, int32_t adId, const wxString& workStation, int32_t userId,
                  bool preprint);
/// Starts the preflight of a component. True when the service updated it
/// (`code` the history id); otherwise `code` is the service's error code
/// (0 after a failed call), and -2 is explained to the user.
bool DoComponentPreflight(int32_t& code, const wxString& componentId, int32_t applicationId, int32_t preflightStatus,
                          const wxString& actionName);
