#pragma once
/// The component actions of the components pane's popup menu that act on
/// the component itself, without windows: unassociation, preflight
/// requests, the preflight log, camera-ready processing and regeneration of
/// the preview. The pane gathers the selection and the shown ad and calls
/// these.
#include "Common/Db/CComponentRow.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// The question asked before the components `rows` are unassociated: it
/// names each of them under the question, the first few when there are many.
wxString UnassociateQuestion(const std::vector<CComponentRow>& rows);
/// Removes the links of the components with one print ad or preprint in one
/// call; false (after the message) when the database refused.
bool UnassociateFromPrintAd(const std::vector<wxString>& componentIds, const wxString& adId, bool preprint);
/// Removes one component's link with an internet campaign unit; false
/// (after the message) when the database refused.
bool UnassociateFromInternetAd(const wxString& componentId, const wxString& campaignId, const wxString& unitId);

/// Sends each row for a manual preflight: users without right 9 are refused,
/// asset types get a message, a repeated preflight is confirmed first.
void SendSelectedForPreflight(const std::vector<CComponentRow>& rows);
/// Marks each component to use its original, overriding the preflight.
void UseOriginal(const std::vector<wxString>& componentIds);
/// The newest preflight result file of the component; empty when none.
wxString FindComponentPreflightLog(const CComponentRow& row);

/// The ad a camera-ready component is processed for.
struct CCameraReadyAd
{
    bool internet = false;
    bool preprint = false;
    /// The ad's or preprint's id; the campaign id of an internet ad.
    wxString adId;
    /// Internet: the campaign unit's id.
    wxString unitId;
    wxString productionGroupId;
    /// Print: the ad number; internet: the campaign number.
    wxString adNumber;
    /// Print: the ad's colour name.
    wxString colour;
};

/// Processes a camera-ready component for the ad: a component of another
/// production group is replaced by the identical one of the ad's group, or
/// copied there, and the ad's link moves to it. Records the processed state
/// only after every step succeeded; true then. A failed step stops with a
/// message.
bool AutoProcessCameraReady(const CComponentRow& row, const CCameraReadyAd& ad);

/// Rebuilds the row's preview and thumbnail and refreshes its file facts.
/// False when the preview was not made, after the box that tells why.
bool RegenerateRowPreview(const CComponentRow& row);
