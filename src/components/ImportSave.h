#pragma once
/// The Import button of the component-import dialog: the checks that may
/// refuse the attempt (each leaves the dialog open), the component record,
/// the camera-ready size checks with their history rows and the import
/// itself. Everything outside the dialog is reached through CSaveImportOps,
/// so a test can drive the chain and watch the order of the writes.
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Session/CUtilsDb.h"
#include "src/components/AdNumberLookup.h"
#include "src/components/ComponentImport.h"
#include "src/components/ImportAssociations.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>

/// The dialog's fields and file state for one attempt.
struct CSaveImportInput
{
    /// Empty: no production group selected.
    wxString groupName;
    wxString typedAdNumber;
    bool cameraReadyChecked = false;
    wxString name;
    wxString description;
    /// Cut to 128 characters when the user agrees.
    wxString notes;
    wxString filePath;
    wxString previewFilePath;
    wxString extension;
    uint32_t crc = 0;
    int colourContent = -2;
    int32_t userId = -1;
    /// -1: no status.
    int32_t statusId = -1;
    bool neverDelete = false;
    /// The application checks checksums per production group.
    bool checkCrcPerGroup = false;
};


struct CSaveImportOps
{
    /// The group's id as decimal text ("-1" when unknown).
    std::function<wxString(const wxString& groupName)> groupId;
    /// A component of this checksum within the group: its id.
    std::function<ChecksumLookup(uint32_t crc, const wxString& groupId, wxString& componentId)> findInGroup;
    std::function<void(const wxString& groupName)> selectGroup;
    /// Graphic type of the extension (-1 unknown) and its asset flag.
    std::function<int32_t(const wxString& extension, bool& asset)> graphicType;
    std::function<bool(const wxString& groupId, const wxString& groupName, int32_t typeId, bool asset,
                       const wxString& extension)>
        typeAllowed;
    /// The "Template" attribute id when the type is a template type of the group, else -1.
    std::function<int32_t(const wxString& groupId, int32_t typeId)> templateAttribute;
    std::function<CAdLookupHit(const wxString& number)> lookUpAdNumber;
    /// Whether the ad has a camera-ready component, other than `leaveOut`
    /// when that is not empty: that look comes after the writes, and one
    /// without an answer shows nothing.
    std::function<CameraReadyLookup(const wxString& number, int preprint, int internet, const wxString& leaveOut)>
        hasCameraReady;
    std::function<bool(const wxString& groupName)> fileServerFolderExists;
    /// Focus goes to the name field.
    std::function<void()> focusName;
    /// Fills size, times, width and depth of the record from the file.
    std::function<void(CComponentFileInfo& record)> measure;
    std::function<bool(const CComponentFileInfo& record, const wxString& adId, bool preprint)> sizeWithinTolerance;
    /// -1 when it could not be read.
    std::function<int32_t()> cameraReadyFailAction;
    /// True when the size failure is in the ad's history.
    std::function<bool(const wxString& adId, int32_t actionId, int32_t preprint)> recordAdHistory;
    /// The engine; the record gets the new id, `importedPath` the server file.
    std::function<bool(CComponentFileInfo& record, const CImportAssocData& data, int& errorKind, bool asset,
                       const wxString& filePath, const wxString& previewPath, wxString& importedPath,
                       CChecksumLook& look)>
        importFiles;
    /// True when the size failure is in the component's history.
    std::function<bool(const wxString& componentId, const wxString& adNumber, int32_t actionId, int32_t preprint)>
        recordComponentHistory;
};

/// The ops of the running program, except the engine (`importFiles`),
/// which the caller sets.
CSaveImportOps DefaultSaveImportOps();

enum class SaveImportOutcome
{
    /// Imported: `componentId` and `importedPath` are set.
    Imported,
    /// The checksum is known in the group, or another workstation's
    /// component of the file came first there (ours was taken back): close
    /// with result 5 and that component's id, nothing written.
    KnownInGroup,
    /// Looked for anywhere (when the file was loaded), and another
    /// workstation's component of the file came first (ours was taken back):
    /// offer `componentId` as a component found then is offered.
    KnownAnywhere,
    /// Refused or failed; the dialog stays open.
    Stopped
};

struct CSaveImportResult
{
    SaveImportOutcome outcome = SaveImportOutcome::Stopped;
    wxString componentId;
    /// With KnownAnywhere: the type of `componentId`.
    wxString graphicTypeId;
    wxString importedPath;
    /// Ad numbers whose camera-ready size check failed.
    wxArrayString failedCameraReady;
};

CSaveImportResult RunSaveImport(CSaveImportInput& input, CImportAssocData& data, const CSaveImportOps& ops);
