#pragma once
/// The import engine and association writes as the component-import dialog
/// calls them: its association state in, the engine's parallel lists out.
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/CComponentFileInfo.h"
#include "src/components/ImportAssociations.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// Stores the file as a new component linked with the state's parallel
/// lists and customers; `record` gets the id, `importedPath` the server file.
bool ImportDialogComponent(CComponentFileInfo& record, const CImportAssocData& data, int& errorKind, bool asset,
                           const wxString& filePath, const wxString& previewPath, wxString& importedPath);
/// Links an existing component with a print ad or preprint; `filePath` gets
/// the component's server file.
bool AssociateExistingComponent(const wxString& adId, const wxString& componentId, const wxString& groupId,
                                bool preprint, const wxString& graphicTypeId, wxString& filePath);
/// Links an existing component with an internet campaign unit.
bool AssociateExistingInternet(const wxString& campaignId, const wxString& unitId, bool cameraReady,
                               const wxString& componentId);
/// Copies an existing component into `toGroup`, linked with `ads`.
void CopyExistingToGroup(const wxString& componentId, const wxString& fromGroup, const wxString& toGroup,
                         const std::vector<CAssociatedAdInfo>& ads, uint32_t crc, wxString& newId,
                         wxString& newPath);
/// Whether a camera-ready component's size fits the ad's booked size (the
/// check has shown its own message when not).
bool ComponentSizeFits(CComponentFileInfo& record, const wxString& adId, bool preprint);
