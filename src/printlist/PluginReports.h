#pragma once
/// What the layout applications' plug-ins report about an ad document:
/// a status change or a closed document (kind 4) and a production comment
/// (kind 5). Each is written to the database, shown in the ad's print-list
/// row when it is listed (and in the History page when that ad alone is
/// selected), and passed on to every layout application that has the ad
/// open. The ad need not be listed.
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
/// Reverts the ad's last status change and shows the resulting status in
/// its row when it is listed.
void UpdateStatusInList(const wxString& adNumber, const wxString& recordId, bool preprint);
/// Records that the proof step was skipped ("Skip Proof").
void WriteSkipProofHistory(const wxString& recordId, const wxString& adNumber, bool preprint);
