#pragma once
/// The database questions of the Components page.
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/CComponentRow.h"
#include "src/lists/AdReference.h"

#include <wx/string.h>
#include <optional>
#include <vector>

/// The components of the ad in the current dialect; none for a reference
/// that names no ad. After a failed call (whose message the fetch shows)
/// none either, and `read` (when given) is false: that is no ad without
/// components.
std::vector<CComponentRow> LoadComponents(const AdReference& ad, uint32_t campaignUnitId, bool* read = nullptr);
/// Whether a finished preflight (status 4) is recorded for any of the components.
bool AnyPreflightFinished(const std::vector<wxString>& componentIds);
/// Whether the component's row is still in the database; none when that
/// could not be read (the box shown): not read is not deleted.
std::optional<bool> ComponentStillExists(const wxString& componentId);
/// The component read back after its import; false when no row came back.
bool ReadImportedComponent(const wxString& componentId, CComponentFileInfo& info);
