#pragma once
/// What the layout applications' plug-ins report about an ad document:
/// a status change or a closed document (kind 4) and a production comment
/// (kind 5). Each is written to the database, passed on to every layout
/// application that has the ad open, and told to the print lists as a row
/// notice: the ad's row shows it when it is listed (and the History page
/// when that ad alone is selected). The ad need not be listed: what the
/// reports need of it comes from the database.
///
/// UI thread only: the callers that receive requests on other threads hand
/// them over first. The request stays the caller's; a null one is ignored.
/// An "Order" without an ad number's form is refused and logged.
#include "src/layoutapps/PluginRequests.h"

#include <wx/string.h>

/// A status report: closes the ad's editing session when asked to, follows
/// the ad's group's automatic-status rule or reverts the status, and writes
/// the status and comment the plug-in sent.
void ChangeStatusByAdNumber(const CChangeStatusRequest* request);
/// A comment report: records the comment (nothing for an empty one).
void AddCommentByAdNumber(const CChangeStatusRequest* request);
/// Records that the proof step was skipped ("Skip Proof").
void WriteSkipProofHistory(const wxString& recordId, const wxString& adNumber, bool preprint);
