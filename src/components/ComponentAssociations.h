#pragma once
/// Links between components and the ads that use them: print ads and
/// preprints (KV_GRAPHICASADINFO), internet campaign units
/// (KV_GRAPHICASINTERNETADINFO) and customers (KV_GRAPHICASCUSTOMER). Reads
/// are selects; every write goes through the association procedures, never
/// plain SQL on the link tables.
///
/// The writers take parallel lists, one entry per target: target ids (ad,
/// preprint or campaign id), preprint flags, camera-ready flags, ad colours,
/// internet flags and ad numbers (an internet unit as campaign number, "-"
/// and unit id).
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/WriteResult.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

/// The component's targets (preprints, print ads, then internet units for a
/// user who may see them) and its customers' account ids.
void GetAdsUsingComponent(const wxString& componentId, std::vector<CAssociatedAdInfo>& ads,
                          std::vector<wxString>& customerAccountIds);

/// Brings the component's links into line with the wanted list; with
/// `keepPrintAssociations` the print and preprint links stay as they are.
/// Only what the user changed against `shownAds` (the list the dialog
/// opened with, camera-ready flags as shown) is written, of every kind, so
/// that a link another workstation made or removed meanwhile stays as it
/// is. False at the first write that failed, told once.
bool UpdateComponentAssociations(const std::vector<wxString>& adNumbers, const std::vector<int>& preprintFlags,
                                 const std::vector<wxString>& customerAccountIds, const wxString& componentId,
                                 const std::vector<int>& cameraReadyFlags, const std::vector<wxString>& targetIds,
                                 const std::vector<wxString>& adColours, const std::vector<int>& internetFlags,
                                 int value14, bool keepPrintAssociations, int spare,
                                 const std::vector<CAssociatedAdInfo>& shownAds);

/// Associates every component with every target after the colour check;
/// refuses more than 500 print targets, or more than 40 accepted for one
/// component. True when every component was written. Every failure is
/// told here, once: the callers add no box. A unit link that could not be
/// written ends it first (a lost answer is read back: links that landed
/// are success). A print link that is there already (another
/// workstation's) is not written again: it keeps its camera-ready mark, and
/// the user hears which ads kept a mark other than the one asked for.
/// `sent` (when given) gets the links this call sent, whether or not they
/// were written (ad or campaign id, preprint and internet flags, an internet
/// unit's number): only these are ours to take back, never a link that was
/// there already.
bool WriteComponentAssociations(const std::vector<wxString>& targetIds, const std::vector<int>& preprintFlags,
                                const std::vector<int>& cameraReadyFlags, const std::vector<wxString>& componentIds,
                                const std::vector<wxString>& adColours, const std::vector<int>& internetFlags,
                                const std::vector<wxString>& adNumbers, bool flagA, const wxString& customerList,
                                int colourContent, bool flagB, int value14,
                                std::vector<CAssociatedAdInfo>* sent = nullptr);

/// One procedure call for one component and all the given campaign units.
/// Modes: 1 write the links (or their camera-ready flags), 2 remove them
/// (0, the whole wanted list replacing the stored one, is no longer sent).
/// Quiet; a lost answer is settled as `settle` says.
WriteResult WriteInternetAssociations(const std::vector<wxString>& campaignIds, const std::vector<wxString>& unitIds,
                                      const std::vector<int>& cameraReadyFlags, const wxString& componentId, int mode,
                                      int value14, const class Settle& settle);

/// One internet link through the single-link procedure; a lost answer is
/// read back, and its box shown only when the link is not as sent. A
/// refusal is told here too: the callers add no box.
bool AssociateInternetAdUnit(const wxString& campaignId, const wxString& unitId, long cameraReady,
                             const wxString& componentId, int mode);

/// Links one component to one target and sets `filePath` to the component's
/// original file in its "Original" folder. A print link that is there
/// already is kept as it is (its camera-ready mark too). False (path
/// untouched) when the link could not be written, told here once: the
/// failure box for a lost answer that reading back did not find landed, or
/// for a read that failed, the link's words for a refusal. False too, told
/// once, when the link is written but the component's group (where its file
/// lies) could not be read: the link stays, the path is not made up.
bool AssociateComponentWithAd(const wxString& targetId, const wxString& componentId,
                              const wxString& productionGroupId, bool isPreprint, const wxString& graphicTypeId,
                              wxString& filePath, bool isInternet, const wxString& unitId);

/// How a link write or removal ended: done (a lost answer read back as
/// done), refused by the service (the caller tells the refusal), or not
/// known done with the failure box shown.
enum class LinkOutcome
{
    Done,
    Refused,
    FailureTold
};

/// Those of the components that are linked with the print ad (or
/// preprint) now, as given; none when the read failed (its box told why).
std::optional<std::vector<wxString>> ComponentsLinkedWithAd(const std::vector<wxString>& componentIds,
                                                            const wxString& adId, bool preprint);

/// Writes the print (or preprint) links of the components with the ads,
/// the lists parallel; a lost answer is done when every link is there with
/// the camera-ready mark sent.
LinkOutcome WritePrintLinks(const std::vector<wxString>& componentIds, const std::vector<wxString>& adIds,
                            const std::vector<int32_t>& cameraReadyFlags, const std::vector<int32_t>& preprintFlags);

/// Links the components with one print ad (or preprint) without a
/// camera-ready mark. A link there already is kept as it is, its mark too;
/// a lost answer is done when every link is there. A failed read is told
/// by its box (FailureTold).
LinkOutcome WriteMissingPrintLinks(const std::vector<wxString>& componentIds, const wxString& adId, bool preprint);

/// Removes the print (or preprint) links of the components with one ad.
LinkOutcome RemovePrintLinks(const std::vector<wxString>& componentIds, const wxString& adId, bool preprint);

/// Removes the component's link with one campaign unit.
LinkOutcome RemoveUnitLink(const wxString& componentId, const wxString& campaignId, const wxString& unitId);

/// Asks when the component's colour content does not suit the ad; true to
/// go on with this target.
bool ConfirmComponentColourMatch(const wxString& adColour, bool isPreprint, const wxString& componentId,
                                 const wxString& adLabel, int colourContent);

/// Removes print-ad links that are not wanted, corrects the camera-ready
/// flag of those that are, and returns the wanted numbers already linked.
/// `complete` (when given) is false when a read or write of it failed; the
/// linked numbers then say nothing of what is not linked.
std::vector<wxString> SyncPrintAdAssociations(const std::vector<wxString>& wantedNumbers,
                                              const std::vector<int>& preprintFlags, const wxString& componentId,
                                              const std::vector<int>& cameraReadyFlags, bool* complete = nullptr);
/// The same for preprints.
std::vector<wxString> SyncPreprintAssociations(const std::vector<wxString>& wantedNumbers,
                                               const std::vector<int>& preprintFlags, const wxString& componentId,
                                               const std::vector<int>& cameraReadyFlags, bool* complete = nullptr);

/// An internet ad number split at its last "-" into campaign number and
/// unit id (a number without "-" is all campaign).
void SplitInternetAdNumber(const wxString& adNumber, wxString& campaignNumber, wxString& unitId);
