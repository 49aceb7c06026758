#pragma once
/// Components dropped as text on an ad: the drag text, the loop that asks
/// about each dropped component, the drop on the ad preview, and the checks
/// and writes of one confirmed association with the camera-ready size check
/// they share with "Associate All" of the print list. The dialog that asks
/// is the window side's.
///
/// Drag text: entries separated by "#", each of seven fields separated by
/// ",": (unused), component id, production group id, name, extension,
/// colour-content code, file status text.
#include "Common/Db/CComponentFileInfo.h"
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
    /// The production group read whole; 0 when the entry names none.
    int32_t groupId = 0;
    /// What of the entry could not be read (an id or a group that is no
    /// whole number), as the box names it; empty when it was read whole.
    wxString unreadable;
};

/// One drop with its dialogs and Associate All: a dragged entry that could
/// not be read is told in one box, the later ones only logged. Scopes on
/// one thread nest; the outermost is the drop.
class CComponentDropScope
{
public:
    CComponentDropScope();
    ~CComponentDropScope();
    CComponentDropScope(const CComponentDropScope&) = delete;
    CComponentDropScope& operator=(const CComponentDropScope&) = delete;
};

/// Tells that the dragged data of `component` could not be read (once in a
/// drop, see CComponentDropScope; always logged): the data came from the
/// drag, not from the service. True when there was something to tell.
bool TellUnreadableDragEntry(const CDroppedComponent& component);

/// The non-empty entries of a drag text.
std::vector<wxString> SplitComponentDragText(const wxString& text);
/// One entry's fields; missing trailing fields read as empty. An id that
/// is missing, not digits or past the 32-bit range, or a group that is no
/// whole number, is named in `unreadable` (an entry naming nothing at all
/// is not: it is passed over).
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
/// Links the entries of the remaining text with the ad, checking each as a
/// drop on the print list does; the first one linked carries the
/// camera-ready value.
using DropAssociateAll = std::function<void(const wxString& remaining, int cameraReady)>;

/// Refuses, naming the part in one box, when a start-up part an import or
/// an association of components writes by (graphic types, attributes,
/// component statuses, component folders) did not come: true when refused.
bool RefuseComponentWriteWithoutStartupParts();

/// The drop loop: one dialog per entry until Cancel All, or Associate All
/// hands the current and every later entry to `associateAll`.
void RunComponentDrop(const wxString& text, const DropDialog& dialog, const DropAssociateAll& associateAll);

/// What a drop on the ad preview needs of the print list, which lives above
/// the components; the print list implements it.
class IPreviewDropPrintList
{
public:
    virtual ~IPreviewDropPrintList() = default;
    /// The ad of the list's first selected row; no ad when none is selected.
    virtual AdReference SelectedAd() const = 0;
    /// "Associate All": links the components of `remaining` with `ad` as
    /// "Associate All" of a drop on the ad's row does, with all its checks.
    virtual void AssociateAll(const wxString& remaining, const AdReference& ad, int cameraReady) = 0;
};

/// Asks about one entry for the ad: (entry, ad, several, camera-ready out)
/// -> DropAnswer.
using AdDropDialog = std::function<int(const wxString& entry, const AdReference& ad, bool several, int& cameraReady)>;

/// A drop on the ad preview while the catalog shows `catalogKind` (0 print
/// ads, 1 preprints, 2 internet ads, -1 none): false (refused) unless print
/// ads or preprints are shown. The ad selected first in `list` gets one
/// dialog per component; a row outside the user's groups, or no row, takes
/// nothing.
bool DropComponentsOnSelectedAd(const wxString& text, int catalogKind, IPreviewDropPrintList& list,
                                const AdDropDialog& dialog);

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
/// already linked) or the user may not use it. kDropOk to ask;
/// kDropCancelAll when the links could not be read (the failure box told
/// why): the drop stops.
int CheckDroppedComponent(const CDroppedComponent& component, const CDropTargetAd& ad);

/// A print ad as the drop shows it.
CDropTargetAd DropTargetOf(const AdReference& ad);

/// The size check of a camera-ready component (its size read from the
/// database, the ad's id, preprint); CheckComponentSizeTolerance unless a
/// test replaces it.
std::function<bool(CComponentFileInfo& component, const wxString& adId, bool preprint)>& ComponentSizeToleranceCheck();

/// Whether camera-ready component `componentId` (digits only) fits the ad's
/// booked size. When it does not, or the booked size cannot be read, the
/// ad and the component record "CameraReady fail" and the caller links it
/// as not camera-ready; a record that could not be written is told once.
bool CameraReadySizeFits(const wxString& componentId, const wxString& adNumber, const wxString& adId, bool preprint);

/// Tells that the ad got a camera-ready component from elsewhere after the
/// user chose one: component `componentId` was linked without the mark.
void ShowCameraReadyTakenMeanwhile(const wxString& adNumber, const wxString& componentId);

/// The association after OK: the colour check, the size check of a
/// camera-ready component, then the link. The links are read again just
/// before it is written: one made meanwhile is told and kept as it is, and
/// an ad that got a camera-ready component meanwhile gets this one without
/// the mark (told once it is linked). A read that failed (its box told why)
/// writes nothing. True when linked.
bool AssociateDroppedComponent(const CDroppedComponent& component, const CDropTargetAd& ad, bool cameraReady);
