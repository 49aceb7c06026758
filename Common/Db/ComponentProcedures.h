#pragma once
/// Stored procedures of graphic components: the component row, its status,
/// its associations with print ads, preprints and internet ads, and the
/// camera-ready processing mark.
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/StoredProcedures.h"
#include <wx/string.h>
#include <cstdint>
#include <vector>

/// Writes a component's row; `componentId` gets the id the procedure
/// returns, true when it is positive.
bool SaveComponentRecord(const CComponentFileInfo& component, int32_t& componentId);
/// The same insert, its answer as it came: a call without an answer may have
/// run, and `report` says whether its failure is shown at once.
CProcedureAnswer InsertComponentRecord(const CComponentFileInfo& component, DbFailure report);
/// Changes the status of components (-1 keeps it) or records an action on
/// them; `historyId` gets the history row, true when it is positive.
bool ChangeComponentStatus(int32_t& historyId, const wxString& componentIds, int32_t newStatusId,
                           const wxString& comment, const wxString& workStation, int32_t actionId, int32_t userId,
                           int32_t furtherId1, int32_t furtherId2, int32_t adKind);
/// Creates or removes associations of components with print ads and
/// preprints; the ad ids and both number lists run in parallel.
bool ManageAssociationUsage(const std::vector<wxString>& componentIds, const std::vector<wxString>& adIds,
                            const std::vector<int32_t>& firstNumbers, const std::vector<int32_t>& secondNumbers,
                            int32_t mode, const wxString& firstText, int32_t firstNumber, int32_t secondNumber,
                            bool firstFlag, bool secondFlag, int32_t thirdNumber, const wxString& secondText);
/// The same; `result` gets the first value as a number when one came back.
bool ManageAssociationUsage(int32_t& result, const std::vector<wxString>& componentIds,
                            const std::vector<wxString>& adIds, const std::vector<int32_t>& firstNumbers,
                            const std::vector<int32_t>& secondNumbers, int32_t mode, const wxString& firstText,
                            int32_t firstNumber, int32_t secondNumber, bool firstFlag, bool secondFlag,
                            int32_t thirdNumber, const wxString& secondText);
/// Associates a component with an internet ad.
bool ManageInternetAssociation(const wxString& firstId, const wxString& secondId, const wxString& thirdId,
                               const wxString& text, int32_t number);
/// Marks a camera-ready association processed and writes its history.
bool MarkCameraReadyProcessed(const wxString& adId, const wxString& campaignUnitId, const wxString& componentId,
                              bool internetAd, bool preprint, int32_t number);
