#pragma once
/// Components dropped as text on an ad: the drag text, the loop that asks
/// about each dropped component, and the checks and writes of one confirmed
/// association. The dialog that asks is the window side's.
///
/// Drag text: entries separated by "#", each of seven fields separated by
/// ",": (unused), component id, production group id, name, extension,
/// colour-content code, file status text.
#include "src/lists/AdReference.h"

#include <wx/string.h>

#include <functional>
#include <vector>

struct CDroppedComponent
{
    wxString componentId;
    wxString productionGroupId;
    wxString name;
    wxString extension;
    int colorContent = 0;
    wxString fileStatus;
};

/// The non-empty entries of a drag text.
std::vector<wxString> SplitComponentDragText(const wxString& text);
/// One entry's fields; missing trailing fields read as empty.
CDroppedComponent ParseComponentDragEntry(const wxString& entry);

/// What the drop dialog answers for one entry.
enum DropAnswer
{
    kDropNotShown = -1,
    kDropOk = 0,
    kDropCancel = 1,
    kDropCancelAll = 2,
    kDropAssociateAll = 4
};

/// Asks about one entry: (entry, several, camera-ready out) -> DropAnswer.
using DropDialog = std::function<int(const wxString& entry, bool several, int& cameraReady)>;
/// Links every entry of the remaining text with the ad, each with the
/// camera-ready value.
using DropAssociateAll = std::function<void(const wxString& remaining, int cameraReady)>;

/// The drop loop: one dialog per entry until Cancel All, or Associate All
/// hands the current and every later entry to `associateAll`.
void RunComponentDrop(const wxString& text, const DropDialog& dialog, const DropAssociateAll& associateAll);

/// The print ad or preprint a component is dropped on.
struct CDropTargetAd
{
    wxString adNumber;
    wxString adId;
    wxString customer;
    wxString colour;
    bool preprint = false;
};

/// Why an entry gets no dialog: a message was shown (archived, purged,
/// already linked) or the user may not use it. kDropOk to ask.
int CheckDroppedComponent(const CDroppedComponent& component, const CDropTargetAd& ad);

/// A print ad as the drop shows it.
CDropTargetAd DropTargetOf(const AdReference& ad);

/// Links every component of a drag text with the ad in one call, each with
/// `cameraReady`; false (after the message) when the database refused.
bool AssociateComponentEntries(const wxString& text, const CDropTargetAd& ad, int cameraReady);

/// The association after OK: the colour check, the size check of a
/// camera-ready component (a size that differs links it as not camera-ready
/// and records "CameraReady fail"), then the link. True when linked.
bool AssociateDroppedComponent(const CDroppedComponent& component, const CDropTargetAd& ad, bool cameraReady);
