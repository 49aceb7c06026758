#pragma once
/// Components dropped on a print-list row. The drop text holds one entry per
/// component, entries separated by "#", fields by ",": (1) unused, (2) the
/// component id, (3) its production-group id, (4) only its emptiness
/// counts, (5) the file extension, (6) the colour content, (7) the status
/// name. Each component is put to the drop dialog, which may associate it
/// itself or hand all the remaining ones to AssociateComponent; that one
/// checks each component against the ad and writes the associations in one
/// call.
#include "src/components/ComponentDrop.h"
#include "src/lists/AdReference.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>

/// At most this many components are associated with an ad at once.
constexpr int kMaxComponentsPerDrop = 40;

/// The drop dialog for one entry: -1 refused, 0 associated by the dialog,
/// 1 Cancel, 2 Cancel All, 4 Associate All; it sets the camera-ready value.
/// The print list installs the real one; without one every entry is
/// cancelled.
std::function<int(const wxString& entry, const AdReference& ad, bool severalEntries, int& cameraReady)>&
ComponentDropDialogRunner();

/// A drop of `text` on print row `row` (-1: no row there). Rows outside the
/// user's production groups take nothing.
void DropComponentsOnRow(const wxString& text, int32_t row);
/// Associates every component of `text` with the ad of print row `row`; the
/// first one accepted carries `cameraReady`, the others none.
void AssociateComponent(const wxString& text, int32_t row, int cameraReady);
/// "Associate All" of a drop on `ad`, after its dialogs: the ad as the
/// reference names it, whether a search that ended meanwhile moved its row
/// or took it off the list, as the dialog's own association does.
void AssociateComponentWithAd(const wxString& text, const AdReference& ad, int cameraReady);
/// The list as a drop on the ad preview sees it: its first selected row's
/// ad, and "Associate All" by AssociateComponentWithAd.
std::shared_ptr<IPreviewDropPrintList> PreviewDropPrintList();
