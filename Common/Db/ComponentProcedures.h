#pragma once
/// Stored procedures of graphic components: the component row, its status,
/// its associations with print ads, preprints and internet ads, and the
/// camera-ready processing mark.
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include <wx/string.h>
#include <cstdint>
#include <vector>

// The settle strategies are named `class Settle`: a function of that name
// (the windowed tests' own) must not hide the type where both are seen.

/// What a component row's COMPSIZE holds for a file of `kilobytes` (the
/// record's own unit): its bytes, kept within what the column holds. Every
/// reader divides the column by 1024, so every road that writes it stores
/// this.
uint32_t StoredComponentSize(double kilobytes);
/// Writes a component's row, quietly; `componentId` gets the id the
/// procedure returns, true when it is positive. A lost answer is not known.
bool SaveComponentRecord(const CComponentFileInfo& component, int32_t& componentId);
/// The same insert, quietly, a lost answer settled as `settle` says; landed
/// with the new id as r.FirstNumber() when the service answered one.
WriteResult InsertComponentRecord(const CComponentFileInfo& component, const class Settle& settle);
/// Changes the status of components (-1 keeps it) or records an action on
/// them, quietly; landed when the service answers a positive history id,
/// which goes to `historyId`. A lost answer is settled as `settle` says.
WriteResult ChangeComponentStatus(int32_t& historyId, const wxString& componentIds, int32_t newStatusId,
                                  const wxString& comment, const wxString& workStation, int32_t actionId,
                                  int32_t userId, int32_t furtherId1, int32_t furtherId2, int32_t adKind,
                                  const class Settle& settle);
/// Creates or removes associations of components with print ads and
/// preprints, quietly; the ad ids and both number lists run in parallel.
/// Landed when the service answers its count (r.FirstNumber()).
WriteResult ManageAssociationUsage(const std::vector<wxString>& componentIds, const std::vector<wxString>& adIds,
                                   const std::vector<int32_t>& firstNumbers, const std::vector<int32_t>& secondNumbers,
                                   int32_t mode, const wxString& firstText, int32_t firstNumber, int32_t secondNumber,
                                   bool firstFlag, bool secondFlag, int32_t thirdNumber, const wxString& secondText,
                                   const class Settle& settle);
/// Associates a component with an internet ad, quietly.
WriteResult ManageInternetAssociation(const wxString& firstId, const wxString& secondId, const wxString& thirdId,
                                      const wxString& text, int32_t number, const class Settle& settle);
/// Marks a camera-ready association processed and writes its history,
/// quietly.
WriteResult MarkCameraReadyProcessed(const wxString& adId, const wxString& campaignUnitId, const wxString& componentId,
                                     bool internetAd, bool preprint, int32_t number, const class Settle& settle);
