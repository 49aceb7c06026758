#pragma once
/// The first start of an ad that picks up an earlier ad's material, or whose
/// order was rebilled from another: the source's layout document is copied
/// under the new number, its components are linked to the new ad, and, as
/// the application asks, the whole source folder is copied too. Rows are
/// controller rows; paths are Windows paths, mapped when files are touched.
#include <wx/string.h>

#include <cstdint>

/// Pass 0 the pickup, pass 1 the rebill source. `target` 0 QuarkXPress,
/// 1 InDesign (the document extension looked for first). False when Start
/// Ad must stop; the user has been told why, where there is a why.
bool ApplyPickup(const wxString& adNumber, int32_t row, int target, int pass);

/// Links the source ad's components in use to the ad `adId` (decimal id);
/// a link there already keeps its camera-ready mark. A refused link asks
/// whether to go on; false for No, when the source ad's components could
/// not be read, when its archived ones could not be brought back and
/// recorded, and when a lost answer could not be settled by reading back. Each failure is told here, once (the
/// question a failed link asks tells that one).
bool AssociatePickupComponents(const wxString& sourceNumber, const wxString& adId, int pass, bool preprint);
