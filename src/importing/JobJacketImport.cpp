#include "src/importing/JobJacketImport.h"
#include "platform/AsciiCase.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/OutsourcingSettings.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/CFtpDownload.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/SettingNumbers.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/Session/SharedLookups.h"
#include "Common/Text/CUtils.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentImport.h"
#include "src/components/ImportIntake.h"
#include "src/dblayer/AdLocks.h"
#include "platform/AtomicFile.h"
#include "src/importing/JobJacketPacket.h"
#include "webservice/WsSettlingCalls.h"
#include "platform/FileTimes.h"
#include "Common/Text/NumberText.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <optional>
#include <utility>
#include <vector>

namespace
{
const char* const kImportSource = "src/Dialogs/CImportJobJacket";

void ImportLog(const wxString& message, const wxString& detail)
{
    KvLogEntry(message, detail, kImportSource, 0);
}

wxString JobJacketSetting(const wxString& groupId, const char* name)
{
    wxString value;
    for (const COutsourcingSetting& setting : OutsourcingSettingsList)
        if (setting.productionGroupId == groupId && setting.name == name)
            value = setting.value;
    return value;
}

bool JobJacketRootUsable(const wxString& root)
{
    return root.length() >= 3 && ShareFolderExists(root);
}

// A file the group cannot take is no failure of the import, yet whoever
// expects it among the ad's components learns of it: once, at the end, for
// every such file (a long list names the first and counts the rest). Entries
// not copied are named first; `after` says where the job jacket stands then.
void TellPassedOver(const wxString& fileName, const std::vector<PacketNotTaken>& notTaken,
                    const std::vector<std::pair<wxString, wxString>>& passed, const wxString& after)
{
    if (passed.empty() && notTaken.empty())
        return;
    constexpr size_t kNamed = 20;
    wxString text = "The job jacket " + fileName + " brought files that were not imported:";
    size_t named = 0;
    for (size_t i = 0; i < notTaken.size() && named < kNamed; ++i, ++named)
        text += "\n" + ReadableName(notTaken[i].name) + ": " + notTaken[i].why + ".";
    for (size_t i = 0; i < passed.size() && named < kNamed; ++i, ++named)
        text += "\n" + ReadableName(passed[i].first) + ": " + passed[i].second + ".";
    if (notTaken.size() + passed.size() > kNamed)
        text += wxString::Format("\n... and %zu more, named in the log.", notTaken.size() + passed.size() - kNamed);
    if (!after.empty())
        text += "\n" + after;
    ShowMessage(text, "Importing Job Jacket", wxOK | (notTaken.empty() ? wxICON_INFORMATION : wxICON_WARNING));
}

// A file of the import that could not be written whole ended it: what the
// disk said, once, and where the job jacket stands (`left`, the clause after
// "and"). Nothing more of the import is recorded or mailed.
void TellNotWritten(const CWriteFailure& failure, const wxString& fileName, const wxString& left)
{
    const wxString why = failure.IsSet() ? WriteFailureText(failure) + "\n" : wxString();
    ShowMessage(why + "The job jacket " + fileName + " was not imported whole: the rest of it is not recorded, and" +
                    left +
                    (failure.NoRoom() ? " Import it again once there is room."
                                      : " Import it again once its files can be written."),
                "Importing Job Jacket", wxOK | wxICON_ERROR);
}
}  // namespace

wxString LeftClaimedHistoryText(const wxString& fileName, const wxString& notTakenText)
{
    return fileName + " stays claimed on the FTP server: " + notTakenText;
}

ClaimedArchive ReadWhyClaimed(const CJobJacketAd& ad, const wxString& fileName)
{
    wxString id, unit;
    if (!SqlCheckedInt(ad.adId, id))
        return ClaimedArchive::NotKnown;
    wxString sql;
    if (ad.internet)
        sql = FillSqlTemplate("SELECT REASON FROM KV_INTERNETADHISTORY WHERE CAMPAIGNID = ^1 AND CAMPAIGNUNITID = ^2",
                              {id, wxString::Format("%u", ad.campaignUnitId)});
    else if (ad.preprintText == "1")
        sql = FillSqlTemplate("SELECT REASON FROM KV_AOPREPRINTHISTORY WHERE PREPRINTINFOID = ^1", {id});
    else
        sql = FillSqlTemplate("SELECT REASON FROM AOADHISTORY WHERE ADINFOID = ^1", {id});
    // The read's failure is told in the box that asks, not in one of its own.
    const CQuietReads quiet;
    std::vector<wxString> reasons;
    if (!RunListQuery(sql, reasons))
        return ClaimedArchive::NotKnown;
    // The row the import that left it wrote.
    const wxString mark = LeftClaimedHistoryText(fileName, wxString());
    for (const wxString& reason : reasons)
        if (reason.StartsWith(mark))
            return ClaimedArchive::LeftWithFilesNotTaken;
    return ClaimedArchive::NotLeft;
}

CJobJacketSettings LoadJobJacketSettings(const wxString& groupId)
{
    CJobJacketSettings s;
    if (groupId.empty())
        return s;
    s.connectivityPath = JobJacketSetting(groupId, "OSConnectivityPath");
    s.inProof = JobJacketSetting(groupId, "OSFtpInProof");
    s.inOutput = JobJacketSetting(groupId, "OSFtpInOutput");
    s.port = JobJacketSetting(groupId, "OSftpPort");
    s.user = JobJacketSetting(groupId, "OSftpUsername");
    s.password = JobJacketSetting(groupId, "OSftpPassword");
    s.jobJacketRequest = JobJacketSetting(groupId, "OSJJRequest");
    return s;
}

wxString NormaliseInDirectory(const wxString& directory)
{
    wxString out = directory;
    if (!out.StartsWith("/"))
        out.Prepend("/");
    if (!out.EndsWith("/"))
        out += "/";
    return out;
}

int32_t JobJacketStatusId(const wxString& groupId, const CJobJacketChoice& choice)
{
    const char* name = nullptr;
    if (choice.reason == "Output")
        name = "OSJJCreateOutput";
    else if (choice.reason == "Proof")
        name = choice.eproof || choice.statusIndex == 0 ? "OSJJProof" : "OSJJProofDisApproved";
    // 0, with which no status or history is written, when the group has no
    // such setting; one that is no number is logged as well.
    return name ? ReadSettingInt(name, JobJacketSetting(groupId, name), 0) : 0;
}

WriteResult SendJobJacketMail(const wxString& preprintText, const wxString& adNumber, const wxString& action,
                              bool internet)
{
    COutsourceMailInfo info;
    info.appId = 2;
    info.isInternet = internet ? 1 : 0;
    info.outsourceAction = action;
    info.adNumber = adNumber;
    info.isPreprint = preprintText == "1" ? 1 : 0;
    info.userId = wxString::Format("%d", LoggedInUserId.load());
    const WriteResult sent = SendOutsourceMail(info);
    WriteWords words;
    words.refused = "The mail to the outsourcer was not sent: the outsourcer is not told that the job jacket arrived.";
    words.caption = "Importing Job Jacket";
    words.style = wxOK | wxICON_ERROR;
    words.whether = _("the mail to the outsourcer was sent");
    words.lookIn = _("the ad's history or ask the outsourcer");
    TellWrite(sent, words);
    return sent;
}

bool ImportPacketComponent(const CShareFolder& folder, const wxString& name, const wxString& adId,
                           const wxString& adNumber, const wxString& customerName, bool preprint,
                           const wxString& adColour, int row, const wxString& groupId, const wxString& adFolder,
                           bool internet, const PacketFileMeasure& measure, ShareBlock* refused,
                           wxString* passedOver, wxString* unreadable)
{
    (void)row, (void)adFolder;
    const wxString filePath = folder.Path() + "\\" + name;
    // The component folder lies on a share others write to. Only a regular
    // file of its own is imported: never what a link points at, nor a part
    // file an unpacking cut short left behind. It is read once, through what
    // was opened, into a folder of the user's own, and every later step reads
    // that copy, so swapping the entry afterwards changes nothing.
    if (!PacketEntryNameRefusal(name).empty())
        return true;
    const CPrivateFolder scratch;
    const uint64_t bound = static_cast<uint64_t>(PacketEntryLimit());
    if (!folder.CopyTo(name, CShareFolder::Open(scratch.Path()), name, true, bound))
    {
        const ShareBlock block = ShareCopyBlock(filePath, bound);
        ImportLog(_("Tracking ImportJobJacket Request...."), block.Text());
        if (refused && block.IsRefusal())
            *refused = block;
        // A file too large for the import stays in the archive, which is kept.
        return folder.Kind(name) != ShareEntry::File;
    }
    const wxString local = scratch.Path() + "/" + name;
    const wxString tracking = _("Tracking ImportJobJacket Request....");
    wxFileName file(local);
    wxString ext = AsciiLower(file.GetExt());
    if (ext == "jpeg")
        ext = "jpg";
    else if (ext == "tiff")
        ext = "tif";
    else if (ext == "text")
        ext = "txt";
    // Read whole: a group id past the range names no group, not another one.
    int32_t group = 0;
    if (!ParseDbInteger(groupId, group))
        group = 0;
    const wxString* found = CKvProdGroupUsersTbl::Instance()->GetName(group);
    const wxString groupName = found ? *found : wxString();
    const wxString serverPath = groupName.empty() ? wxString() : GetGroupFileServerPath(groupName);
    if (serverPath.empty() || !ShareFolderExists(serverPath))
    {
        ImportLog(tracking, "Either file server path for selected production group doesn't exist or blank");
        return false;
    }
    const std::optional<uint32_t> checksum = ComputeFileCrc32(local);
    // Ended by the user: the file is not dealt with, and the jacket is kept.
    if (!checksum && ShareCancelled())
        return false;
    // A copy that could not be read has no checksum: nothing is looked up or
    // stored on a guess, and the job jacket is kept for the file.
    if (!checksum)
    {
        ImportLog(tracking, "The component's file could not be read: " + filePath);
        if (passedOver)
            *passedOver = _("it could not be read");
        return false;
    }
    const uint32_t crc = *checksum;
    if (crc == 0)
    {
        ImportLog(tracking, "File with 0 CRC value cant be Imported");
        if (passedOver)
            *passedOver = wxFileName::GetSize(local) == 0 ? _("it is empty") : _("its checksum is 0");
        return true;
    }
    CReadPrefs& prefs = *CReadPrefs::Instance();
    const bool perGroup = prefs.Flag(CReadPrefs::PrefsAppIsChkCRCOnPGLevel);
    // A component of the file found, by the lookup or after our insert, is
    // linked with the ad instead; a link that was not written leaves the
    // file not dealt with, so the job jacket is kept.
    const auto useKnown = [&](const wxString& componentId, const wxString& graphicType) {
        ImportLog(tracking, "CRC Fail, Not required to Import, Component already exist with ComponentId: " +
                                componentId);
        bool linked = false;
        if (internet)
        {
            wxString campaignNumber, unitId;
            SplitInternetAdNumber(adNumber, campaignNumber, unitId);
            // Both links tell their own failure.
            linked = AssociateInternetAdUnit(adId, unitId, 0, componentId, 1);
        }
        else
        {
            wxString stored;
            linked = AssociateComponentWithAd(adId, componentId, groupId, preprint, graphicType, stored, false,
                                              wxEmptyString);
        }
        if (!linked)
            ImportLog(tracking, "The component could not be linked with the ad: " + componentId);
        return linked;
    };
    CComponentFileInfo record;
    record.colorContentType = ReadImportColourContent(local, ext);
    wxString preview;
    // The preview is this import's alone: it goes however the import ends.
    const ImportFileRemover removePreview{preview};
    record.width = record.depth = "0";
    // Ended by the user (its colour scan or its picture's walk): the file is
    // not dealt with, nor called damaged, and the jacket is kept.
    const auto cancelled = [&] {
        if (!ShareCancelled())
            return false;
        ImportLog(tracking, "The reading of the component's file was cancelled: " + filePath);
        return true;
    };
    if (cancelled())
        return false;
    const ImportMeasure measured = measure ? measure(local, ext, record.colorContentType, record, preview)
                                           : ImportMeasure();
    if (measured.outcome != MeasureOutcome::Measured)
    {
        if (!preview.empty())
            wxRemoveFile(preview);
        // Ended by the user: the file is not dealt with, and the jacket is kept.
        if (measured.outcome == MeasureOutcome::Cancelled)
        {
            ImportLog(tracking, "The drawing of the component was cancelled: " + filePath);
            return false;
        }
        if (cancelled())
            return false;
        // A picture that cannot be read, or a page too large to draw, makes
        // no component (the type's picture is no stand-in), nor is it linked
        // as a known component its checksum matches: told in the ad's
        // history and in the import's summary.
        const bool tooLarge = measured.outcome == MeasureOutcome::TooLarge;
        wxString why = tooLarge ? TooLargeDrawingText(name, measured.tooLarge) : UnreadablePictureText(name);
        why.Replace("\n", " ");
        ImportLog(tracking, why);
        if (unreadable)
            *unreadable = why;
        if (passedOver)
            *passedOver = tooLarge ? _("it draws larger than can be shown:") + " " + measured.tooLarge
                                   : _("its picture cannot be read (the file is damaged or cut short)");
        return true;
    }
    wxString foundGroup = groupId, componentId, graphicType;
    const ChecksumLookup known = FindComponentByChecksum(crc, perGroup, foundGroup, componentId, graphicType);
    // A look that got no answer is no "not known yet": the file is not
    // imported a second time on a guess, and the job jacket is kept.
    if (known == ChecksumLookup::Failed)
    {
        ImportLog(tracking, "The component's checksum could not be looked up: " + filePath);
        return false;
    }
    if (known == ChecksumLookup::Found)
        return useKnown(componentId, graphicType);
    prefs.SelectProdGroupByName(groupName);
    bool asset = true;
    const int32_t typeId = CGraphicTypeTbl::Instance()->FindByExtension(ext, asset);
    if ((!ext.empty() && typeId < 0) || (!asset && !GroupHasFileType(groupName, ext)))
    {
        ImportLog(tracking, "File with this extension cannot be Imported in Kestrovan." + ext);
        if (passedOver)
            *passedOver = ext.empty()           ? _("the production group takes no files without an extension")
                          : typeId < 0          ? wxString::Format(_("files of the kind .%s are not imported"), ext)
                                                : wxString::Format(_("the production group takes no .%s files"), ext);
        return true;
    }
    // A customer that could not be looked up is no "no customer": the
    // component is not made without its customer link (the box told why),
    // and the file is left for the job jacket's next import.
    const unsigned failuresBefore = WebserviceFailuresTold();
    const wxString customerAccountId = GetCustomerAccountIdByName(customerName);
    if (WebserviceFailuresTold() != failuresBefore)
    {
        ImportLog(tracking, "The customer could not be looked up: " + customerName);
        return false;
    }
    record.name = file.GetFullName();
    record.extension = ext;
    record.extensionUpper = AsciiUpper(ext);
    record.checksum = crc;
    record.productionGroupId = groupId;
    record.productionGroupName = groupName;
    record.graphicTypeId = typeId;
    if (IsTemplateTypeForGroup(groupId, typeId))
        record.attributeId = CKVAttributeTbl::Instance()->FindIdByName("Template");
    record.notes = "Component Imported via JobJacket Import request.";
    record.size = static_cast<double>(file.GetSize().ToDouble()) / 1024.0;
    GetFileTimesOnServiceClock(file, &record.dateLastAccessed, &record.dateLastModified, &record.dateCreated);
    record.creatingUserId = record.lastModifyUserId = LoggedInUserId.load();
    record.statusId = prefs.Int(CReadPrefs::PrefsImportedCompStatus);
    ImportLog(tracking, "Calling Insert Function for Component: " + filePath);
    int outcome = 0;
    wxString originalPath;
    // The association compares the file's colour content with the ad's colour,
    // given as the associations list them: "1" for a preprint, none for an
    // internet unit.
    const wxString colour = internet ? wxString() : preprint ? wxString("1") : adColour;
    CChecksumLook look;
    look.perGroup = perGroup;
    const bool imported = ImportComponentFiles(local, record, {adNumber}, {preprint ? 1 : 0},
                                               {customerAccountId}, {0}, outcome, {adId},
                                               {colour}, {internet ? 1 : 0}, nullptr, originalPath, preview, look);
    if (!preview.empty())
        wxRemoveFile(preview);
    if (outcome == kImportChecksumTaken)
        return useKnown(look.winner.id, look.winner.graphicType);
    if (!imported)
        ImportLog(tracking, "Please contact DBA");
    return imported;
}

bool IsJobJacketAd(const CJobJacketAd& ad, const AdReference& shown)
{
    if (!shown.IsAd())
        return false;
    if (ad.internet)
        return shown.IsInternet() && static_cast<uint32_t>(shown.internet.campaignUnitId) == ad.campaignUnitId;
    return shown.IsPrint() && (shown.kind == kAdRefPreprint) == (ad.preprintText == "1") &&
           wxString::Format("%ld", static_cast<long>(shown.id)) == ad.adId;
}

bool ImportJobJacket(const CJobJacketAd& ad, const CJobJacketChoice& choice, const OutsourceProgress& progress,
                     const PacketFileMeasure& measure, CAdRowChanges& changes)
{
    const OutsourceProgress step = progress ? progress : [](int, const wxString&) {};
    const auto stepText = [&](int value, const char* text) {
        step(value, _("Import") + wxString(text) + _("Completed...."));
    };
    wxString folder;
    wxString adNumber = ad.adNumber;
    if (ad.internet)
    {
        stepText(5, " 5% ");
        adNumber = ad.adNumber + "-" + wxString::Format("%u", ad.campaignUnitId);
        bool created = false;
        folder = BuildJobFolderPath(adNumber, ad.customerName, &created);
        if (created)
            step(10, wxString(" 10% ") + _("Completed...."));
    }
    else
    {
        if (!JobJacketRootUsable(CReadPrefs::Instance()->GetRootPath()))
            return false;
        stepText(5, " 5% ");
        folder = ad.adFolder;
    }
    // An empty folder would fetch the archive relative to the top of a drive.
    if (folder.empty())
    {
        ImportLog("Unable to process request because Adfolder is empty.", "Importing component from JobJackettmp");
        stepText(100, " 100% ");
        return false;
    }
    if (choice.reason.empty())
    {
        ShowMessage("Please, Select Reason for Import. ", "Importing Job Jacket Error!", wxOK);
        return false;
    }
    const CJobJacketSettings settings = LoadJobJacketSettings(ad.groupId);
    wxString directory = choice.reason == "Proof" ? settings.inProof : settings.inOutput;
    if (directory.empty())
    {
        ShowMessage("'In' directory on FTP is Blank. so can't do selected operation.", "Download File from FTP Server",
                    wxOK);
        stepText(100, " 100% ");
        return false;
    }
    directory = NormaliseInDirectory(directory);
    // The archive's files replace the ad's document and outputs: taken
    // under the ad's lock, before the archive is claimed on the server.
    CAdLockKey key = PrintAdLockKey(ad.adId, ad.preprintText == "1");
    if (ad.internet)
    {
        key.kind = 2;
        key.unit = wxString::Format("%u", ad.campaignUnitId);
    }
    CAdLock lock;
    if (!TakeAdLockForFiles(key, kJobJacketLockReason, lock))
    {
        stepText(100, " 100% ");
        return false;
    }
    const CHeldAdLock held(key, lock);
    const wxString mask = adNumber + "_*" + ".zip";
    wxString fileName;
    bool failureTold = false;
    const bool downloaded =
        DownloadZipFromFtp(folder, mask, settings.connectivityPath, settings.user, settings.password, settings.port,
                           directory, wxEmptyString, fileName, &failureTold,
                           [&ad](const wxString& claimed) { return ReadWhyClaimed(ad, claimed); });
    stepText(30, " 30% ");
    if (!downloaded)
    {
        // The user who ended the download's wait was told nothing failed;
        // a failure the download told (a refusal, a claim not taken, one not
        // given back) is told once, as what it is.
        if (failureTold)
            ImportLog("The job jacket's download failure was told: nothing was imported.", fileName);
        else if (CWsSettlingCalls::WorkCancelled())
            ImportLog("The download of the job jacket was cancelled.", fileName);
        else
            ShowMessage("Error while Downloading File! ", "Download File From FTP Server", wxOK);
        stepText(100, " 100% ");
        return false;
    }
    // The archive stands claimed on the server from its download on: an
    // import that ends before it is recorded gives it back its name for the
    // next one (even after the user's Cancel, else no import would take it).
    const auto giveBack = [&] {
        return GiveBackZipOnFtp(settings.connectivityPath, settings.user, settings.password, settings.port,
                                directory, fileName);
    };
    const wxString notGivenBack = " it could not be given back its name on the FTP server: it may stand there as "
                                  "claimed_" + fileName + ", which no import takes. Rename it back to " + fileName +
                                  " there to import it again.";
    const wxString archive = folder + "\\" + fileName;
    const int32_t statusId = JobJacketStatusId(ad.groupId, choice);
    const bool preprint = !ad.internet && ad.preprintText == "1";
    bool colour = true;
    if (!ad.internet && !preprint)
    {
        ImportLog("Importing component from JobJackettmp: AdColor", ad.colourText);
        colour = !ad.colourText.empty();
    }
    // The ad's row shows the status once a write of it went through, and
    // only then: neither list reads the row back.
    const auto showStatus = [&] {
        CAdRowChange change;
        change.row = ad.row;
        if (ad.internet)
            change.campaignUnitId = static_cast<int32_t>(ad.campaignUnitId);
        else
        {
            change.adNumber = ad.adNumber;
            change.preprint = preprint;
        }
        change.statusId = statusId;
        change.statusName = ProdStatusName(statusId);
        changes.push_back(change);
    };
    bool statusSet = false;
    bool everyEntryCopied = false;
    // The ad refuses every entry alike: one box says so for the import.
    bool historyFailureTold = false;
    PacketStop stop = PacketStop::None;
    std::vector<wxString> emptyEntries;
    // What the archive brought and the import did not take: one row, one box.
    std::vector<PacketNotTaken> notTaken;
    // A file of the import that could not be written (a full disk most
    // often) ends it, told once by what the disk said.
    const CWriteWatch writes;
    const bool unpacked = UnZipJobJacketPacket(folder, archive, choice.reason, adNumber, ad.customerName, preprint,
                                               ad.adId, statusId, colour, ad.internet, ad.campaignUnitId, statusSet,
                                               everyEntryCopied, &historyFailureTold, &stop, &emptyEntries,
                                               &notTaken);
    if (statusSet)
        showStatus();
    // An archive that is not whole (one still being uploaded, most often),
    // or that unpacks to too much, changed nothing: it stays on the server
    // under its name for the next import, and the copy fetched goes.
    if (stop != PacketStop::None)
    {
        // Ended during the unpacking, the components copied so far come again
        // with the next import.
        if ((stop == PacketStop::Cancelled || stop == PacketStop::NotWritten) && unpacked)
            CShareFolder::Open(folder).Remove(kJobJacketCompTemp);
        RemoveTree(archive);
        const bool givenBack = giveBack();
        const wxString left = givenBack ? wxString(" it is left on the FTP server under its name.") : notGivenBack;
        if (stop == PacketStop::NotWhole)
            ShowMessage("The job jacket " + fileName + " is not complete or is damaged (it may still be being " +
                            "uploaded): nothing was imported, and" + left +
                            " Import it again later; if it stays so, ask the outsourcer to send it again.",
                        "Importing Job Jacket", wxOK | wxICON_ERROR);
        else if (stop == PacketStop::TooLarge)
            ShowMessage(wxString::Format("The job jacket %s unpacks to more than a job jacket may (%lld times its "
                                         "own size, at most %lld MB): nothing was imported, and",
                                         fileName, static_cast<long long>(kMaxPacketRatio),
                                         static_cast<long long>(PacketAllowedBytes(kMaxPacketTotalBytes) >> 20)) +
                            left,
                        "Importing Job Jacket", wxOK | wxICON_ERROR);
        else if (stop == PacketStop::NotWritten)
            TellNotWritten(writes.First(), fileName, left);
        else if (unpacked || statusSet || !givenBack)
            ShowMessage("The import of " + fileName + " was cancelled: the files copied until then stay, and" + left,
                        "Importing Job Jacket", wxOK | wxICON_INFORMATION);
        ImportLog(givenBack ? "The job jacket is left on the FTP server under its name."
                            : "The job jacket stays claimed on the FTP server.",
                  fileName);
        stepText(100, " 100% ");
        return false;
    }
    stepText(60, " 60% ");
    std::vector<wxString> unreadableRows;
    const auto history = [&](const wxString& comment) {
        WriteJobJacketHistory(ad.adId, ad.internet ? wxString("0") : ad.preprintText, statusId, comment, ad.internet,
                              ad.campaignUnitId, &historyFailureTold);
    };
    const auto writeNotTaken = [&] {
        constexpr size_t kRows = 3;
        for (size_t i = 0; i < unreadableRows.size() && i < kRows; ++i)
            history(unreadableRows[i]);
        if (unreadableRows.size() > kRows)
            history(wxString::Format("%zu more pictures of the job jacket cannot be read and are not imported.",
                                     unreadableRows.size() - kRows));
        // Named by the archive: an import finding it claimed later tells
        // it as left so on purpose, not as one being imported.
        if (!notTaken.empty())
            history(LeftClaimedHistoryText(fileName, PacketNotTakenText(notTaken)));
    };
    bool historyWritten = false;
    bool everyComponentStored = true;
    // A component whose files found no room (the store's disk or the
    // temporary folder full) ends the import as the unpacking does.
    CWriteFailure storeFull;
    std::vector<std::pair<wxString, wxString>> passedOver;
    for (const wxString& name : emptyEntries)
        passedOver.emplace_back(name, _("it is empty"));
    if (unpacked)
    {
        stepText(70, " 70% ");
        // The component folder is opened once, never through a link (files
        // behind one are no components of the ad), and its files are taken
        // by their plain names only: a listed name holding a backslash or ".."
        // would name a file elsewhere once joined to a path.
        const CShareFolder adFolder = CShareFolder::Open(folder);
        const CShareFolder components = adFolder.Sub(kJobJacketCompTemp);
        if (components.IsOpen())
        {
            for (const wxString& name : components.Names())
            {
                // Ended by the user: the entries left wait for the next import.
                if (CWsSettlingCalls::WorkCancelled())
                {
                    ImportLog("The import was cancelled before this component: ", components.Path() + "\\" + name);
                    everyComponentStored = false;
                    break;
                }
                // Taken by the rule the unpacking wrote by: a file of another
                // name (one left behind) is named, not passed over unseen.
                if (const wxString refused = PacketEntryNameRefusal(name); !refused.empty())
                {
                    ImportLog("The file in the component folder is not imported: " + refused,
                              components.Path() + "\\" + ReadableName(name));
                    notTaken.push_back({name, refused});
                    continue;
                }
                ImportLog(ad.internet ? "Importing component from JobJackettmp path: "
                                      : "Importing component from JobJackettmp: ",
                          components.Path() + "\\" + name);
                ShareBlock refused;
                wxString why;
                wxString unreadable;
                const CWriteWatch stored;
                if (!ImportPacketComponent(components, name, ad.adId, adNumber, ad.customerName, preprint,
                                           ad.colourText, ad.row, ad.groupId, folder, ad.internet, measure, &refused,
                                           &why, &unreadable))
                    everyComponentStored = false;
                if (stored.NoRoom())
                {
                    ImportLog("A file of this component found no room: the import ends at it: ",
                              components.Path() + "\\" + name);
                    storeFull = stored.First();
                    everyComponentStored = false;
                    break;
                }
                if (!why.empty())
                    passedOver.emplace_back(name, why);
                if (!unreadable.empty())
                    unreadableRows.push_back(unreadable);
                // What was declined is in the ad's history, as an entry not copied is.
                if (refused.Stops())
                    notTaken.push_back({name, refused.Text()});
            }
            adFolder.Remove(kJobJacketCompTemp);
        }
        // However many files were not taken, one row names a few and counts them.
        if (!CWsSettlingCalls::WorkCancelled() && !storeFull.IsSet())
            writeNotTaken();
        // A cancelled import, or one whose files found no room, is not
        // recorded: no mail, no last history row.
        if (!CWsSettlingCalls::WorkCancelled() && !storeFull.IsSet())
        {
            const wxString action = choice.reason == "Proof" ? "JJ Proof" : "JJ Output";
            // Told on its own; the import goes on whatever became of it.
            (void)SendJobJacketMail(ad.internet ? wxString("0") : ad.preprintText, adNumber, action, ad.internet);
            stepText(90, " 90 ");
            stepText(95, " 95% ");
            historyWritten = WriteJobJacketHistory(ad.adId, ad.internet ? wxString("0") : ad.preprintText,
                                                   statusId, wxEmptyString, ad.internet, ad.campaignUnitId,
                                                   &historyFailureTold);
            if (historyWritten && !statusSet)
                showStatus();
            stepText(97, " 97% ");
        }
    }
    else if (!CWsSettlingCalls::WorkCancelled())
        writeNotTaken();
    // The archive is the only copy left of a file that was not copied, and of
    // a component that was copied out of it but not stored: the component
    // folder goes with the import.
    if (!everyEntryCopied || !notTaken.empty())
        ImportLog("The job jacket is kept: not all of its files were copied.", archive);
    else if (!everyComponentStored)
        ImportLog("The job jacket is kept: not all of its components were stored.", archive);
    else
        RemoveTree(archive);
    // Not all of it stored for a full disk: the next import, once there is
    // room, takes it again.
    if (storeFull.IsSet())
    {
        const bool givenBack = giveBack();
        ImportLog(givenBack ? "The import ended for a full disk: the job jacket is left on the FTP server under its name."
                            : "The import ended for a full disk: the job jacket stays claimed on the FTP server.",
                  fileName);
        TellNotWritten(storeFull, fileName,
                       givenBack ? wxString(" it is left on the FTP server under its name.") : notGivenBack);
        stepText(100, " 100% ");
        return false;
    }
    // Ended by the user before the import was recorded (the components
    // stored, the mail, the last history row): the next import takes it again.
    if (!historyWritten && CWsSettlingCalls::WorkCancelled())
    {
        const bool givenBack = giveBack();
        ImportLog(givenBack ? "The import was cancelled: the job jacket is left on the FTP server under its name."
                            : "The import was cancelled: the job jacket stays claimed on the FTP server.",
                  fileName);
        ShowMessage("The import of " + fileName + " was cancelled: the files copied until then stay, and" +
                        (givenBack ? wxString(" it is left on the FTP server under its name.") : notGivenBack),
                    "Importing Job Jacket", wxOK | wxICON_INFORMATION);
        stepText(100, " 100% ");
        return false;
    }
    // Given back its name, a job jacket imported whole would be found by the
    // next import, which would record it and mail the outsourcer a second
    // time: one recorded stays claimed when it could not be marked. The
    // import is recorded even when the user's Cancel came as it was: its
    // claim is settled all the same, else no import would take it again.
    // One that brought files the import did not take is not marked as done:
    // it stays claimed (no import takes it again and writes it all once
    // more) until someone has dealt with those files.
    if (!notTaken.empty())
    {
        ImportLog("The job jacket is not marked processed: not all of its files were taken.", fileName);
        TellPassedOver(fileName, notTaken, passedOver,
                       "The job jacket is kept in the ad folder as " + fileName +
                           " and stands on the FTP server as claimed_" + fileName +
                           ", which no import takes: once these files are dealt with, rename it to processed_" +
                           fileName + " there.");
        stepText(100, " 100% ");
        return historyWritten;
    }
    bool renameCancelled = false;
    bool processed = false;
    {
        std::optional<CWsSettlingCalls> settling;
        if (historyWritten)
            settling.emplace();
        processed = RenameZipOnFtp("processed_", settings.connectivityPath, settings.user, settings.password,
                                   settings.port, directory, fileName, &renameCancelled);
    }
    if (!processed && !historyWritten && !giveBack())
    {
        ImportLog("The job jacket stays claimed on the FTP server.", fileName);
        ShowMessage("The job jacket " + fileName + " could not be renamed to processed_" + fileName + ", and" +
                        notGivenBack,
                    "Importing Job Jacket", wxOK | wxICON_WARNING);
    }
    if (!processed && historyWritten)
    {
        ImportLog("The job jacket could not be marked processed on the FTP server.", fileName);
        // Ended by the user, the rename may or may not have been done.
        const wxString why =
            renameCancelled
                ? "the renaming of " + fileName + " to processed_" + fileName +
                      " on the FTP server was cancelled: it may or may not have been done."
                : fileName + " could not be renamed to processed_" + fileName + " on the FTP server.";
        ShowMessage("The job jacket is imported, but " + why +
                        " If it stands there as claimed_" + fileName + ", no import takes it: rename it to " +
                        "processed_" + fileName + " there.",
                    "Importing Job Jacket", wxOK | wxICON_WARNING);
    }
    TellPassedOver(fileName, notTaken, passedOver, wxString());
    stepText(100, " 100% ");
    return historyWritten;
}
