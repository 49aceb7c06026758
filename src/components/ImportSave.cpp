/*
 * Turns one press of Import into a stored component, or into a refusal that leaves the dialog as
 * it is. RunSaveImport puts its reads and refusals first, fills a single record, judges the
 * camera-ready sizes and then hands record and associations to `importFiles`; the rows in the
 * component's history come last, as they need the new id. DefaultSaveImportOps ties most of the
 * steps to the program's tables, preferences and queries. The parallel lists in CImportAssocData
 * are the shared state: one index stands for one ad in all of them, so they have to grow together.
 */
#include "src/components/ImportSave.h"

#include "Common/Db/WebserviceErrors.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Files/ShareFiles.h"
#include "platform/AtomicFile.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentSizeCheck.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// The limit itself is allowed: notes of 128 characters pass without a question, 129 bring up the
// truncation box.
const size_t kMaxImportNotes = 128;

/// A refusal after the list was worked on: the user enters the associations again.
void DropAssociations(CImportAssocData& data)
{
    // Called for a blank name and for a declined truncation; the other refusals of RunSaveImport
    // leave the list as it stands.
    data.ClearAds();
}
/// Another workstation may have associated a camera-ready component between
/// the look before the import and its writes: the ad then has two, and the
/// user is told which ads (the read-back leaves this component out). The
/// import has landed whatever this look gets: one without an answer is
/// logged, and the user hears nothing of it.
void TellCameraReadyTakenMeanwhile(const CImportAssocData& data, const wxString& componentId,
                                   const CSaveImportOps& ops)
{
    // The numbers are gathered first, so the user gets one box such as "1001, 1002" and not one
    // for each ad.
    wxString twice;
    for (size_t i = 0; i < data.assocAdNumbers.size(); ++i)
    {
        // An ad whose size check failed had its mark cleared in RunSaveImport, so it is passed
        // over here.
        if (!data.assocIsCameraReady[i])
            continue;
        // The new component's own id is left out of the look; without it the component just stored
        // would count as the one already there.
        const CameraReadyLookup other = ops.hasCameraReady(data.assocAdNumbers[i], data.assocIsPreprint[i],
                                                           data.assocIsInternet[i], componentId);
        if (other == CameraReadyLookup::Attached)
            twice << (twice.empty() ? "" : ", ") << data.assocAdNumbers[i];
        else if (other == CameraReadyLookup::Failed)
            KVLOG("Camera-ready read-back after the import not answered", data.assocAdNumbers[i]);
    }
    if (!twice.empty())
        ShowMessage(wxString::Format(_("Another camera ready component was associated with %s at the same time: "
                                       "the ad now has two"),
                                     twice),
                    _("Import Error"), wxOK | kPromptStayOnTop);
}
} // namespace

// `focusName`, `measure` and `sizeWithinTolerance` stay empty here too. RunSaveImport tests
// `focusName`, `measure` and `importFiles` before it calls them, but calls `sizeWithinTolerance`
// directly: the caller has to set that one before an attempt with a camera-ready ad.
CSaveImportOps DefaultSaveImportOps()
{
    CSaveImportOps ops;
    ops.groupId = [](const wxString& name) {
        const int32_t id = CKvProdGroupUsersTbl::Instance()->GetIndexedId(name);
        return wxString::Format("%d", static_cast<int>(id));
    };
    ops.findInGroup = [](uint32_t crc, const wxString& groupId, wxString& componentId) {
        // Only the id and the lookup's answer go back to the caller; `group` and `type` are locals
        // that end with the call.
        wxString group = groupId, type;
        return FindComponentByChecksum(crc, true, group, componentId, type);
    };
    ops.selectGroup = [](const wxString& name) {
        if (CReadPrefs* prefs = CReadPrefs::Instance())
            prefs->SelectProdGroupByName(name);
    };
    ops.graphicType = [](const wxString& extension, bool& asset) {
        return CGraphicTypeTbl::Instance()->FindByExtension(extension, asset);
    };
    ops.typeAllowed = [](const wxString& groupId, const wxString& groupName, int32_t typeId, bool asset,
                         const wxString& extension) {
        // Has to stand before the test for -1: a file without an extension is let through whatever
        // its type id, and only one with an extension of unknown type is refused below.
        if (extension.empty())
            return true;
        if (typeId == -1)
            return false;
        // Asset types are asked for by group id and type id, the others by group name and
        // extension.
        return asset ? IsAssetTypeForGroup(groupId, typeId) : GroupHasFileType(groupName, extension);
    };
    ops.templateAttribute = [](const wxString& groupId, int32_t typeId) -> int32_t {
        // -1 makes RunSaveImport leave the record's attribute alone, since it takes over only ids
        // above 0.
        if (!IsTemplateTypeForGroup(groupId, typeId))
            return -1;
        return CKVAttributeTbl::Instance()->FindIdByName("Template");
    };
    ops.lookUpAdNumber = [](const wxString& number) {
        return LookUpImportAdNumber(number, CurrentAdLookupContext());
    };
    ops.hasCameraReady = [](const wxString& number, int preprint, int internet, const wxString& leaveOut) {
        // An empty `leaveOut` marks the look before the import, where a component of the ad counts
        // whichever it is; the look after the import names the new component and takes the other
        // query.
        return leaveOut.empty() ? CountCameraReadyComponents(number, preprint, internet, wxString())
                                : LookForOtherCameraReady(number, preprint, internet, leaveOut);
    };
    ops.fileServerFolderExists = [](const wxString& groupName) {
        const wxString path = GetGroupFileServerPath(groupName);
        return !path.empty() && ShareFolderExists(path);
    };
    ops.cameraReadyFailAction = []() { return ReadCameraReadyFailAction(); };
    ops.recordAdHistory = [](const wxString& adId, int32_t actionId, int32_t preprint) {
        return RecordAdSizeFailure(adId, "CameraReady manual Import, Size Validation fail", actionId, preprint != 0);
    };
    ops.recordComponentHistory = [](const wxString& componentId, const wxString& adNumber, int32_t actionId,
                                    int32_t preprint) {
        // Several ads can fail for one component, so the text of each row names the ad it is
        // about.
        return RecordComponentSizeFailure(componentId,
                                          "CameraReady manual Import, Size Validation fail with AdNumber:" + adNumber,
                                          actionId, preprint != 0);
    };
    return ops;
}

// `result` starts as Stopped, so a plain `return result` means refused or failed, and the other
// outcomes are set explicitly. `input` and `data` are changed in place: truncated notes, for
// example, stay cut for the next attempt.
CSaveImportResult RunSaveImport(CSaveImportInput& input, CImportAssocData& data, const CSaveImportOps& ops)
{
    CSaveImportResult result;
    const long onTop = kPromptStayOnTop;
    // What the reads below decide rests on their answers: one that did not
    // come (the failure box told why) stops the import before anything is
    // written, and is no "not found" nor "none there".
    const unsigned failuresBefore = WebserviceFailuresTold();
    // The counter is compared and not reset, so only failures of this attempt count: with 3 told
    // before, the answer turns true at 4.
    const auto readFailed = [failuresBefore] { return WebserviceFailuresTold() != failuresBefore; };
    // Exactly kMaxImportAssociations entries pass. The number in the message is plain text and has
    // to be changed along with the constant.
    if (data.assocAds.size() > kMaxImportAssociations)
    {
        ShowMessage(_("Max 40 Ad can be associated to component at a time"), _("Import Error"),
                    wxOK | wxICON_INFORMATION | onTop);
        return result;
    }
    // Has to run before anything indexes the parallel lists. It also drops an ad number that an
    // earlier refused attempt had added to them.
    data.RebuildParallelLists();
    if (input.groupName.empty())
        return result;

    CComponentFileInfo record;
    record.productionGroupName = input.groupName;
    record.productionGroupId = ops.groupId(input.groupName);

    // Without the check per group nothing is looked up here; a checksum that is taken then shows
    // only through `importFiles`, as kImportChecksumTaken.
    if (input.checkCrcPerGroup)
    {
        wxString found;
        const ChecksumLookup known = ops.findInGroup(input.crc, record.productionGroupId, found);
        if (known == ChecksumLookup::Failed)
            return result;
        if (known == ChecksumLookup::Found)
        {
            result.outcome = SaveImportOutcome::KnownInGroup;
            result.componentId = found;
            return result;
        }
    }
    // Comes after the checksum look, so an attempt that ends with a known component leaves the
    // selected group as it was.
    ops.selectGroup(input.groupName);

    bool asset = true;
    const int32_t typeId = ops.graphicType(input.extension, asset);
    if (!ops.typeAllowed(record.productionGroupId, input.groupName, typeId, asset, input.extension))
    {
        ShowMessage(_("File with this extension cannot be Imported in Kestrovan."), _("Import Error"), wxOK | onTop);
        return result;
    }
    const int32_t attributeId = ops.templateAttribute(record.productionGroupId, typeId);

    // Remembers the ad that is looked up here, so that the loop over all ads does not ask for it
    // again. wxNOT_FOUND is -1 and matches no index.
    int typedIndex = wxNOT_FOUND;
    if (!input.typedAdNumber.empty())
    {
        const wxString& typed = input.typedAdNumber;
        // The comparison minds case. A number already in the list uses its entry there and gets no
        // second one.
        int index = data.assocAdNumbers.Index(typed, true);
        int preprint = 0, internet = 0;
        if (index == wxNOT_FOUND)
        {
            const CAdLookupHit hit = ops.lookUpAdNumber(typed);
            // A number not found is called invalid only if the reads were answered; if one failed,
            // the attempt ends without blaming the entry.
            if (hit.readFailed || (!hit.found && readFailed()))
                return result;
            if (!hit.found)
            {
                ShowMessage(_("Entered AdNumber is not valid"), _("User Error"), wxOK | onTop);
                return result;
            }
            // Only the parallel lists get the typed ad: a refused attempt
            // rebuilds them from the list proper.
            data.assocAdNumbers.Add(hit.number);
            // All six lists get an element, also where it is empty or 0. Leaving one out would
            // shift the later indexes and give an ad another one's id or flags.
            data.assocAdIds.push_back(hit.id);
            data.assocColours.push_back(hit.preprint || hit.internet ? wxString() : hit.colour);
            data.assocIsPreprint.push_back(hit.preprint ? 1 : 0);
            data.assocIsInternet.push_back(hit.internet ? 1 : 0);
            data.assocIsCameraReady.push_back(0);
            index = static_cast<int>(data.assocAdNumbers.size()) - 1;
        }
        preprint = data.assocIsPreprint[index];
        internet = data.assocIsInternet[index];
        bool cameraReady = false;
        // With `cameraReadyFormat` the check box decides. Otherwise the typed ad counts as
        // camera-ready as soon as one internet ad in the list is marked so.
        if (data.cameraReadyFormat)
            cameraReady = input.cameraReadyChecked;
        else
            for (size_t i = 0; i < data.assocIsInternet.size(); ++i)
                if (data.assocIsInternet[i] && data.assocIsCameraReady[i])
                    cameraReady = true;
        const CameraReadyLookup taken =
            cameraReady ? ops.hasCameraReady(typed, preprint, internet, wxString()) : CameraReadyLookup::None;
        if (taken == CameraReadyLookup::Failed)
            return result;
        if (taken == CameraReadyLookup::Attached)
        {
            ShowMessage(_("Entered AdNumber has already camera ready component associated with it"), _("User Error"),
                        wxOK | onTop);
            return result;
        }
        // Set only once the look above has refused nothing; it replaces the mark an entry already
        // in the list had.
        data.assocIsCameraReady[index] = cameraReady ? 1 : 0;
        typedIndex = index;
    }
    data.AddSelectedCustomer();

    if (!ops.fileServerFolderExists(input.groupName))
    {
        ShowMessage(_("Either file server path for selected production group doesn't exist or blank"),
                    _("Import Error"), wxOK | onTop);
        return result;
    }
    if (input.name.empty())
    {
        if (ops.focusName)
            ops.focusName();
        ShowMessage(_("Name Field cannot be blank"), _("User Error"), wxOK | onTop);
        DropAssociations(data);
        return result;
    }
    // Notes of 130 characters lose the last two when the user agrees; Cancel ends the attempt and
    // drops the ads.
    if (input.notes.length() > kMaxImportNotes)
    {
        if (ShowMessage(_("Notes exceeds the maximum limit of 128 characters. Truncate ?"), _("Warning"),
                        wxOK | wxCANCEL | onTop) != wxOK)
        {
            DropAssociations(data);
            return result;
        }
        input.notes = input.notes.Left(kMaxImportNotes);
    }
    record.name = input.name;
    record.description = input.description;
    // Empty notes go into the record as one space.
    record.notes = input.notes.empty() ? wxString(" ") : input.notes;

    record.extension = input.extension;
    record.extensionUpper = input.extension;
    record.graphicTypeId = typeId;
    record.creatingUserId = record.lastModifyUserId = record.lastAccessUserId = input.userId;
    // Has to come before the size checks, which get the record with the width and depth filled in
    // here.
    if (ops.measure)
        ops.measure(record);
    // The user ended the reading of the file: nothing to tell, nothing stored.
    if (ShareCancelled())
        return result;
    record.checksum = input.crc;
    record.statusId = input.statusId;
    record.neverDeleteFlag = input.neverDelete ? 1 : 0;
    record.colorContentType = input.colourContent;

    // Catches failed reads that have no failure value of their own, such as the group id or the
    // template attribute, before the sizes are judged.
    if (readFailed())
        return result;

    int32_t actionId = -1;
    int32_t lastPreprint = 0;
    // Every size is checked before a size failure is recorded: a booked
    // size that could not be read is no misfit, and stops the import
    // before anything is written.
    std::vector<size_t> misfits;
    for (size_t i = 0; i < data.assocAdNumbers.size(); ++i)
    {
        // Set for each ad because `sizeWithinTolerance` gets the record; afterwards it holds the
        // number of the last ad in the list, marked or not.
        record.adNumber = data.assocAdNumbers[i];
        lastPreprint = data.assocIsPreprint[i];
        if (!data.assocIsCameraReady[i])
            continue;
        // Every ad marked here is looked at, not only the first: one whose
        // camera-ready component another workstation associated since the
        // list was made is refused as a typed one is.
        if (static_cast<int>(i) != typedIndex)
        {
            // The typed ad had this look above. For the others a failed look stops the attempt
            // just as a component already attached does, but without a box from here.
            const CameraReadyLookup taken = ops.hasCameraReady(data.assocAdNumbers[i], data.assocIsPreprint[i],
                                                               data.assocIsInternet[i], wxString());
            if (taken == CameraReadyLookup::Failed)
                return result;
            if (taken == CameraReadyLookup::Attached)
            {
                ShowMessage(wxString::Format(_("Ad %s has already camera ready component associated with it"),
                                             data.assocAdNumbers[i]),
                            _("User Error"), wxOK | onTop);
                return result;
            }
        }
        // An internet ad keeps its mark without any size check.
        if (data.assocIsInternet[i])
            continue;
        if (ops.sizeWithinTolerance(record, data.assocAdIds[i], data.assocIsPreprint[i] != 0))
            continue;
        if (readFailed())
            return result;
        // Only the index is kept for now. If ad 0 does not fit and ad 2 then turns out to be
        // taken, the attempt ends with no history row written for ad 0.
        misfits.push_back(i);
    }
    // A size failure not recorded is told once; the import goes on.
    bool unrecordedTold = false;
    for (const size_t i : misfits)
    {
        // The entry in the list proper keeps its flag for a later attempt.
        data.assocIsCameraReady[i] = 0;
        actionId = ops.cameraReadyFailAction();
        // The recording stands first in the condition, so it runs for each misfit even after the
        // box was shown.
        if (!ops.recordAdHistory(data.assocAdIds[i], actionId, data.assocIsPreprint[i]) && !unrecordedTold)
        {
            ShowSizeFailureNotRecorded();
            unrecordedTold = true;
        }
        // Kept for after the import: the component has no id yet that a row in its history could
        // be written under.
        result.failedCameraReady.Add(data.assocAdNumbers[i]);
    }
    if (attributeId > 0)
        record.attributeId = attributeId;

    int errorKind = kImportDone;
    wxString importedPath;
    CChecksumLook look;
    look.perGroup = input.checkCrcPerGroup;
    const CWriteWatch writes;
    // An empty `importFiles` counts as a failure; `errorKind` then stays kImportDone, and the
    // attempt stops without a box.
    if (!ops.importFiles || !ops.importFiles(record, data, errorKind, asset, input.filePath, input.previewFilePath,
                                             importedPath, look))
    {
        // Another component with this checksum came first. No error is shown; the caller gets that
        // component's id and type, and the outcome follows the scope that was searched.
        if (errorKind == kImportChecksumTaken)
        {
            result.outcome = look.perGroup ? SaveImportOutcome::KnownInGroup : SaveImportOutcome::KnownAnywhere;
            result.componentId = look.winner.id;
            result.graphicTypeId = look.winner.graphicType;
            return result;
        }
        if (errorKind == kImportCopyFailed)
            ShowImportCopyFailed(writes, wxOK | onTop);
        else if (errorKind == kImportRowLeftBehind)
            ShowDatabaseFailure(_("Please contact DBA"), _("Database Error"), wxOK | onTop);
        return result;
    }
    result.componentId = record.id;
    result.importedPath = importedPath;
    TellCameraReadyTakenMeanwhile(data, result.componentId, ops);
    // `unrecordedTold` carries over from the ads' history, so the box comes up at most once in an
    // attempt, whichever rows fail.
    for (const wxString& adNumber : result.failedCameraReady)
        if (!ops.recordComponentHistory(result.componentId, adNumber, actionId, lastPreprint) && !unrecordedTold)
        {
            ShowSizeFailureNotRecorded();
            unrecordedTold = true;
        }
    // Rows that could not be recorded do not change the outcome: the component is stored by now.
    result.outcome = SaveImportOutcome::Imported;
    return result;
}
