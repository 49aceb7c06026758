/*
 * Turns a selection of ads and a dropped file into an imported component. The collecting functions
 * fill a CDropTargets from the selected rows, or through a replaceable function, and answer
 * whether a drop may go on. ImportDroppedFile then takes the file through type, colour, checksum
 * and measuring, and either offers an already known component for the ads or writes a new one. Its
 * settings come from the remembered dialog or, for the ads, from the current selection. The count
 * of told webservice failures is compared before and after lookups, so that an unanswered question
 * ends the work instead of passing as a "no".
 */
#include "src/components/DroppedFileImport.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Files/ShareFiles.h"
#include "platform/AtomicFile.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/SharedLookups.h"
#include "Common/Text/CUtils.h"
#include "src/components/ComponentDrop.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/components/ImportEngineCalls.h"
#include "src/components/ImportIntake.h"
#include "src/components/ImportSave.h"
#include "platform/FileTimes.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <optional>

// Appends to the lists in `targets` without clearing them, so the caller passes an empty one.
// After Refused they may hold the rows gathered before the refusal. Ready requires that all rows
// share one production group and that the user table lists this group.
DropTargetVerdict CollectPrintDropTargets(const std::vector<AdReference>& selected, CDropTargets& targets)
{
    if (selected.empty())
        return DropTargetVerdict::NothingSelected;
    // A customer that could not be looked up is no "no customer": nothing is
    // imported without its customer link (the box told why).
    const unsigned failuresBefore = WebserviceFailuresTold();
    for (size_t i = 0; i < selected.size(); ++i)
    {
        const CPrintRowFacts& row = selected[i].print;
        CAssociatedAdInfo ad;
        ad.adNumber = row.Field(PrintAdField::AdNumber);
        ad.adId = row.Field(PrintAdField::AdId);
        ad.colorText = row.Field(PrintAdField::Colour);
        ad.isPreprint = row.preprint;
        const wxString group = row.Field(PrintAdField::ProdGroupId);
        // The first row sets the group the others are compared with, as text. Rows with groups
        // "3", "3", "5" are refused at the third.
        if (i == 0)
            targets.productionGroupId = group;
        else if (group != targets.productionGroupId)
        {
            ShowMessage(_("Cannot Import as Ads with Multiple Production Groups Selected"), _("User Error"), wxOK);
            return DropTargetVerdict::Refused;
        }
        targets.adNumbers.Add(ad.adNumber);
        targets.customerNames.Add(row.Field(PrintAdField::Customer));
        targets.customerAccountIds.Add(GetCustomerAccountIdByName(row.Field(PrintAdField::Customer)));
        if (WebserviceFailuresTold() != failuresBefore)
            return DropTargetVerdict::Refused;
        // Pushed only after the customer lookup went through, so at Ready the entries of `ads`,
        // `adNumbers` and `customerAccountIds` with the same index belong to the same row.
        targets.ads.push_back(ad);
    }
    // Read whole: "4294967297" is no group, not group 1 (told with the box).
    int32_t groupId = -1;
    // The read comes first, because `groupId` means nothing until the text has proved to be a
    // whole number. A group the table does not list is refused here without a box.
    if (!ReadAnswerInt(targets.productionGroupId, groupId, "the production group") ||
        CKvProdGroupUsersTbl::Instance()->IndexOfGroup(groupId) < 0)
        return DropTargetVerdict::Refused;
    return DropTargetVerdict::Ready;
}

// Returns a reference to one function-local static, so a caller installs its collector by
// assigning to the result. It is empty until then.
std::function<DropTargetVerdict(CDropTargets& targets)>& DropTargetsOfCatalog()
{
    static std::function<DropTargetVerdict(CDropTargets&)> road;
    return road;
}

DropTargetVerdict CollectDropTargets(CDropTargets& targets)
{
    const auto& road = DropTargetsOfCatalog();
    // With no collector installed the answer is the same as for an empty selection, and `targets`
    // stays untouched.
    return road ? road(targets) : DropTargetVerdict::NothingSelected;
}

// The startup check runs before the rows are collected, so a refusal costs no customer lookups.
DropTargetVerdict CollectFileDropTargets(CDropTargets& targets)
{
    if (RefuseComponentWriteWithoutStartupParts())
        return DropTargetVerdict::Refused;
    return CollectDropTargets(targets);
}

// Replaces the ad lists of `settings` with those of the current selection; the production group,
// status and other values stay as they were. All lists except the customer ids get one entry per
// ad.
void TakeSelectedAds(CComponentImportSettings& settings, const CDropTargets& current)
{
    // Each ad comes from its own row: the remembered lists may be shorter.
    settings.adNumbers.clear();
    settings.customerAccountIds.clear();
    settings.isPreprintFlags.clear();
    settings.adIds.clear();
    settings.colorTexts.clear();
    settings.isInternetFlags.clear();
    settings.isCameraReadyFlags.clear();
    for (size_t i = 0; i < current.ads.size(); ++i)
    {
        const CAssociatedAdInfo& ad = current.ads[i];
        settings.adNumbers.Add(ad.adNumber);
        // Customer ids are kept once each and empty ones are dropped, so this list does not run
        // parallel to the ads. Three ads of customers 12, 12 and 15 give three ad numbers but two
        // customer ids. The bound check covers a `current` with fewer ids than ads.
        if (i < current.customerAccountIds.size() && !current.customerAccountIds[i].empty() &&
            settings.customerAccountIds.Index(current.customerAccountIds[i], true) == wxNOT_FOUND)
            settings.customerAccountIds.Add(current.customerAccountIds[i]);
        // An internet ad is never flagged as a preprint, whatever its row says.
        settings.isPreprintFlags.push_back(!ad.isInternet && ad.isPreprint ? 1 : 0);
        settings.adIds.push_back(ad.adId);
        settings.colorTexts.push_back(ad.colorText);
        settings.isInternetFlags.push_back(ad.isInternet ? 1 : 0);
        settings.isCameraReadyFlags.push_back(0);
    }
}

namespace
{
// The ad numbers decide the length: three numbers with one preprint flag give that flag and two
// zeros, and surplus entries are cut. The customer ids are left alone because they are a set
// without duplicates, not one per ad.
CImportAssocData AssocFromSettings(const CComponentImportSettings& s)
{
    CImportAssocData data;
    data.assocAdNumbers = s.adNumbers;
    data.assocIsPreprint = s.isPreprintFlags;
    data.assocIsCameraReady = s.isCameraReadyFlags;
    data.assocIsInternet = s.isInternetFlags;
    data.assocAdIds = s.adIds;
    data.assocColours = s.colorTexts;
    data.assocCustomerIds = s.customerAccountIds;
    // Lists of unequal length would be read past their end by the import.
    const size_t n = data.assocAdNumbers.size();
    data.assocIsPreprint.resize(n, 0);
    data.assocIsCameraReady.resize(n, 0);
    data.assocIsInternet.resize(n, 0);
    data.assocAdIds.resize(n);
    data.assocColours.resize(n);
    return data;
}
} // namespace

// Returns true only when a new component was written; offering a known one returns false, as do
// refusals and cancellations. With `useDialogSettings` the remembered ads, name and notes apply
// and the ad list may be empty. Without it the ads come from `current`, and at least one is
// needed.
bool ImportDroppedFile(const wxString& dropped, bool useDialogSettings, const CComponentImportSettings& remembered,
                       const CDropTargets& current, const CDroppedFileOps& ops)
{
    // Whatever was dropped is read once, into a copy every step then reads.
    const CImportSource source(dropped);
    if (!source.Refusal().empty())
        ShowMessage(source.Refusal(), _("Import Error"), wxOK);
    else if (source.Gone())
        ShowMessage(ImportGoneText(dropped), _("Import Error"), wxOK);
    const wxString& path = source.Path();
    // Ends the import after either box above, and also when there is no path and nothing was told.
    if (path.empty())
        return false;
    const wxString extension = NormaliseImportExtension(path);
    CComponentImportSettings settings = remembered;
    CComponentFileInfo record;
    record.productionGroupId = settings.productionGroupId;
    // May be null, so each later use tests it. The group is selected before the preferences below
    // are read.
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs)
        prefs->SelectProdGroupByName(settings.productionGroupName);

    bool asset = true;
    const int32_t typeId = CGraphicTypeTbl::Instance()->FindByExtension(extension, asset);
    const wxString typeMessage = _("File with this extension cannot be Imported in Kestrovan.");
    // Only a file with an extension is turned away here. One without an extension goes on with
    // type -1, which the permission check further down allows for an asset.
    if (!extension.empty() && typeId == -1)
    {
        ShowMessage(typeMessage + " : " + extension, _("Import Error"), wxOK);
        return false;
    }
    const int colourContent = ReadImportColourContent(path, extension);
    // The user ended the colour scan: nothing to tell, no question asked.
    if (ShareCancelled())
        return false;
    const wxFileName file(path);
    if (!useDialogSettings)
    {
        // The RGB rule is applied only on the path without the dialog. An unidentified colour
        // content (-1) that passes it is told, but does not stop the import.
        if (!RgbPolicyAllows(colourContent, prefs ? prefs->GetPrefsAppIsBlockRGB() : wxString(), file.GetFullName()))
            return false;
        if (colourContent == -1)
            ShowMessage(_("Image Content : Unidentified"), _("Import Error"), wxOK | wxICON_ERROR);
        TakeSelectedAds(settings, current);
        if (settings.adNumbers.empty())
            return false;
    }

    // As the dialog does: a checksum of 0 would match unrelated components.
    const std::optional<uint32_t> checksum = ComputeFileCrc32(path);
    // Ended by the user: nothing to tell.
    if (!checksum && ShareCancelled())
        return false;
    if (!checksum)
    {
        ShowMessage(UnreadableFileText(file.GetFullName()), _("Import Error"), wxOK);
        return false;
    }
    const uint32_t crc = *checksum;
    if (crc == 0)
    {
        ShowMessage(_("File with 0 CRC value cant be Imported"), _("Import Error"), wxOK);
        return false;
    }
    // The same scope is used for the lookup before the import and, through `look`, for the import
    // itself. If they differed, the two could disagree on whether the file is known.
    const bool perGroup = prefs && prefs->Flag(CReadPrefs::PrefsAppIsChkCRCOnPGLevel);
    // A component of the file found, by the lookup or after our insert, is
    // offered for the ads.
    const auto offerKnown = [&ops](const CImportAssocData& lists, const wxString& foundId,
                                   const wxString& foundType, const wxString& group) {
        std::vector<CAssociatedAdInfo> ads;
        // The other lists can be indexed by the ad number's position because AssocFromSettings
        // brought them to the same length.
        for (size_t i = 0; i < lists.assocAdNumbers.size(); ++i)
        {
            CAssociatedAdInfo ad;
            ad.adNumber = lists.assocAdNumbers[i];
            ad.adId = lists.assocAdIds[i];
            ad.colorText = lists.assocColours[i];
            ad.isPreprint = lists.assocIsPreprint[i] == 1;
            ad.isCameraReady = lists.assocIsCameraReady[i] != 0;
            ad.isInternet = lists.assocIsInternet[i] == 1;
            ads.push_back(ad);
        }
        if (ops.offerDuplicate)
            ops.offerDuplicate(foundId, foundType, group, wxString(), ads);
        // False goes straight back to the caller of ImportDroppedFile: an offer is not a new
        // component.
        return false;
    };
    wxString preview;
    // The preview is this import's alone: it goes however the import ends.
    const ImportFileRemover removePreview{preview};
    record.width = record.depth = "0";
    // A file whose picture cannot be read becomes no component of 0 x 0, nor
    // does one too large to draw stand in its type's picture; nor is it
    // offered for a known component its checksum matches. Ended by the user:
    // nothing to tell, and the drop ends with it.
    const ImportMeasure measured = ops.measure ? ops.measure(path, extension, colourContent, record, preview)
                                               : ImportMeasure();
    switch (measured.outcome)
    {
    case MeasureOutcome::Measured: break;
    case MeasureOutcome::Unreadable:
        // Ended by the user (its picture's walk): the file is not damaged.
        if (ShareCancelled())
            return false;
        ShowMessage(UnreadablePictureText(file.GetFullName()), _("Import Error"), wxOK);
        return false;
    case MeasureOutcome::TooLarge:
        ShowMessage(TooLargeDrawingText(file.GetFullName(), measured.tooLarge), _("Import Error"), wxOK);
        return false;
    case MeasureOutcome::Cancelled: return false;
    }

    // `group` enters the lookup as the settings' group and goes on to the offer as the lookup
    // leaves it.
    wxString group = settings.productionGroupId, foundId, foundType;
    // Counted before the checksum lookup and compared again after the size check below, so a
    // failure told anywhere between ends the import.
    const unsigned failuresBefore = WebserviceFailuresTold();
    const ChecksumLookup known = FindComponentByChecksum(crc, perGroup, group, foundId, foundType);
    // A look that got no answer is no "not known yet" (the box told why):
    // the file is not imported a second time on a guess.
    if (known == ChecksumLookup::Failed)
        return false;
    if (known == ChecksumLookup::Found)
        return offerKnown(AssocFromSettings(settings), foundId, foundType, group);

    const wxULongLong length = file.GetSize();
    // Bytes to kilobytes, the factor being 1/1024: 2048 bytes give 2.0. An unreadable size must be
    // caught first, since wxInvalidSize would otherwise count as an enormous number.
    record.size = length == wxInvalidSize ? 0.0 : length.ToDouble() * 0.0009765625;
    record.checksum = crc;
    if (useDialogSettings)
    {
        record.name = settings.name;
        record.notes = settings.notes;
        record.description = settings.description;
        record.neverDeleteFlag = settings.neverDeleteFlag;
    }
    else
    {
        record.name = record.description = ImportComponentName(file.GetName());
        record.notes = " ";
        record.neverDeleteFlag = 0;
    }
    record.extension = record.extensionUpper = extension;
    record.graphicTypeId = typeId;
    GetFileTimesOnServiceClock(file, &record.dateLastAccessed, &record.dateLastModified, &record.dateCreated);
    record.statusId = settings.statusId;
    record.productionGroupName = settings.productionGroupName;
    record.colorContentType = colourContent;
    record.creatingUserId = record.lastModifyUserId = record.lastAccessUserId = LoggedInUserId.load();

    // Assets are checked by group id and type id, other files by group name and extension. Type -1
    // can only mean a file without an extension here, as the others were refused above.
    const bool allowed = asset ? (typeId == -1 || IsAssetTypeForGroup(settings.productionGroupId, typeId))
                               : GroupHasFileType(settings.productionGroupName, extension);
    if (!allowed)
    {
        ShowMessage(typeMessage, _("Import Error"), wxOK);
        return false;
    }
    if (IsTemplateTypeForGroup(settings.productionGroupId, typeId))
    {
        const int32_t templateId = CKVAttributeTbl::Instance()->FindIdByName("Template");
        // The attribute is set only when the table knows "Template"; otherwise the record keeps
        // the one it had.
        if (templateId > 0)
            record.attributeId = templateId;
    }
    CImportAssocData lists = AssocFromSettings(settings);
    bool cameraReadyFailed = false;
    // Keeps the user from seeing the same box twice. If the ad's failure could not be recorded,
    // the component's record is still attempted after the import, but a second failure stays
    // silent.
    bool unrecordedTold = false;
    int32_t actionId = -1;
    // Only the first ad is looked at for camera-ready. The emptiness test must come first, as a
    // dialog import may have no ads.
    if (!lists.assocAdNumbers.empty() && lists.assocIsCameraReady[0])
    {
        if (lists.assocIsInternet[0] || !useDialogSettings)
            lists.assocIsCameraReady[0] = 0;
        else
        {
            record.adNumber = lists.assocAdNumbers[0];
            const bool fits = CheckComponentSizeTolerance(record, lists.assocAdIds[0], lists.assocIsPreprint[0] != 0);
            // A booked size that could not be read is no size failure (the
            // box told why): the file is not imported on a guess.
            if (WebserviceFailuresTold() != failuresBefore)
                return false;
            if (!fits)
            {
                // A failed size does not stop the import: the ad is still linked, but no longer as
                // camera-ready. The ad's failure is recorded now, the component's only after the
                // import, when its id is used.
                lists.assocIsCameraReady[0] = 0;
                actionId = ReadCameraReadyFailAction();
                if (!RecordAdSizeFailure(lists.assocAdIds[0], _("Manual CameraReady, Size Validation fail."), actionId,
                                         lists.assocIsPreprint[0] != 0))
                {
                    ShowSizeFailureNotRecorded();
                    unrecordedTold = true;
                }
                cameraReadyFailed = true;
            }
        }
    }

    int outcome = kImportDone;
    wxString importedPath;
    CChecksumLook look;
    look.perGroup = perGroup;
    const CWriteWatch writes;
    if (!ImportDialogComponent(record, lists, outcome, asset, path, preview, importedPath, look))
    {
        // The checksum can be taken between the lookup above and the insert. The winner is then
        // offered as a found component would be, with `lists`, whose camera-ready flag may have
        // been cleared since.
        if (outcome == kImportChecksumTaken)
            return offerKnown(lists, look.winner.id, look.winner.graphicType, look.winner.group);
        if (outcome == kImportCopyFailed)
            ShowImportCopyFailed(writes, wxOK);
        else if (outcome == kImportRowLeftBehind)
            ShowDatabaseFailure(_("Please contact DBA"), _("Database Error"), wxOK);
        return false;
    }
    // Without a preview the imported file itself is shown. The preview is removed when this
    // function ends, so the callback has to be done with it before it returns.
    if (ops.showImported)
        ops.showImported(record, preview.empty() ? path : preview);
    if (!asset)
        AskSkipPreflight(record.id, settings.productionGroupId, 161, ops.preflightAnswer);
    // The component's record is written with the action of the road's
    // program, as it always was.
    if (cameraReadyFailed &&
        !RecordComponentSizeFailure(record.id,
                                    "CameraReady manual Import, Size Validation fail with AdNumber:" +
                                        lists.assocAdNumbers[0],
                                    161, lists.assocIsPreprint[0] != 0) &&
        !unrecordedTold)
        ShowSizeFailureNotRecorded();
    return true;
}
