#include "src/components/ComponentImport.h"
#include "platform/AsciiCase.h"

#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Text/NumberText.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentPictureMaker.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace
{
const int kThumbnailBox = 96;

std::mutex importProgressLock;
IImportProgress::Factory& ImportProgressFactory()
{
    static IImportProgress::Factory factory;
    return factory;
}

class CNoImportProgress : public IImportProgress
{
public:
    void Update(int, const wxString&) override {}
};

wxString CompletedMessage()
{
    return wxGetTranslation("Import") + " % " + wxGetTranslation("Completed....");
}

bool IsConvertedKind(const wxString& extension)
{
    return extension == "pdf" || extension == "eps" || extension == "txt" || extension == "text" ||
           extension == "psd";
}

/// A failed copy names what stood in its way, not whatever the system's
/// last error was.
bool CopyFailed(const wxString& source, const wxString& target, uint64_t bound)
{
    // The user ended it: no failure to tell.
    if (ShareCancelled())
    {
        KVLOG("The copy of a component's file was cancelled", source);
        return false;
    }
    wxLogError("%s", wxString::Format(wxGetTranslation("Failed to copy the file '%s' to '%s'"), source, target) +
                         "\n" + ShareCopyBlock(source, bound).Text());
    return false;
}

/// The file being imported (the user's own, one made in a temporary folder,
/// or one on the share, which is reached as the share's files are) onto the
/// component store.
bool CopyComponentFile(const wxString& source, const wxString& target)
{
    return ShareCopyLocalFile(source, target) || CopyFailed(source, target, kShareCopyBound);
}

/// A file of the component store to another place in it: whoever writes
/// the store may have put anything there, so it is bounded as a file taken in.
bool CopyStoredComponentFile(const wxString& source, const wxString& target)
{
    return ShareCopyFile(source, target, false, kShareCopyBound) || CopyFailed(source, target, kShareCopyBound);
}

/// Only a file of its own goes: never a folder, nor what a link points at.
void RemoveComponentFile(const wxString& path)
{
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    if (folder.Kind(name) == ShareEntry::File)
        folder.Remove(name);
}

bool MakeThumbnail(const wxString& lowResPath, const wxString& source)
{
    return IComponentPictureMaker::Instance()->SaveImageFileScaled(lowResPath, source, kThumbnailBox, kThumbnailBox);
}

/// The links one import or copy sent for its new row, as SQL conditions
/// (empty: none of that kind). A link that was there before ours (another
/// workstation's, to the row it found) is not among them.
struct COwnLinks
{
    /// Ad and kind together: a print ad and a preprint may share an id.
    wxString prints;
    /// Campaign and unit together: another unit of the same campaign may be
    /// another workstation's link.
    wxString units;
    wxString accounts;
};

COwnLinks OwnLinksOf(const std::vector<CAssociatedAdInfo>& sent, const std::vector<wxString>& accounts)
{
    // Filled once the links are sent: only those are ours to take back.
    COwnLinks own;
    for (const CAssociatedAdInfo& link : sent)
    {
        wxString target;
        if (!SqlCheckedInt(link.adId, target))
            continue;
        if (!link.isInternet)
        {
            own.prints << (own.prints.empty() ? "" : " OR ") << "(ADINFOID = " << target
                       << " AND ISPREPRINT = " << (link.isPreprint ? "1" : "0") << ")";
            continue;
        }
        wxString campaignNumber, unit, unitId;
        SplitInternetAdNumber(link.adNumber, campaignNumber, unit);
        if (SqlCheckedInt(unit, unitId))
            own.units << (own.units.empty() ? "" : " OR ") << "(CAMPAIGNID = " << target
                      << " AND CAMPAIGNUNIT = " << unitId << ")";
    }
    for (const wxString& account : accounts)
        own.accounts << (own.accounts.empty() ? "" : ",") << "'" << SqlEscape(account) << "'";
    return own;
}

/// Removes a component row that was made but not finished: its own links
/// first (the original removed only the ad links, leaving the customer
/// links pointing at nothing), then the row, unless another workstation
/// found the row meanwhile and linked to it, of whatever kind: their links
/// and the row they name stay. On a failed link delete the user is told at
/// once.
enum class UnfinishedRow
{
    Removed,
    InUse,  ///< another's link holds the row: it stays
    LinksLeft,
    RowLeft
};
/// The service answered that it did not run the statement.
bool ChangedNothing(const WriteResult& result)
{
    return result.IsRefused() && result.serviceWords == "not updated";
}

UnfinishedRow RemoveUnfinishedComponent(int32_t id, const COwnLinks& own)
{
    const wxString component = SqlInt(id);
    // A component may go to many customers: Oracle takes 1000 in one IN.
    const wxString accounts =
        own.accounts.empty() ? wxString() : SqlInList("CUSTOMERACCOUNTID", own.accounts, IsOracleDialect);
    const struct
    {
        const char* table;
        const char* ours;  ///< what names our own links, ^1 the list
        const wxString& list;
    } links[] = {{"KV_GRAPHICASADINFO", "(^1)", own.prints},
                 {"KV_GRAPHICASINTERNETADINFO", "(^1)", own.units},
                 {"KV_GRAPHICASCUSTOMER", "^1", accounts}};
    WriteWords words;
    words.whether = wxString::Format(wxGetTranslation("the unfinished component %s was removed"), component);
    words.lookIn = wxGetTranslation("the group's components");
    wxString unlinked;
    for (const auto& link : links)
    {
        if (link.list.empty())
        {
            unlinked << " AND NOT EXISTS (SELECT 1 FROM " << link.table << " WHERE GRAPHICADLOGOID = " << component
                     << ")";
            continue;
        }
        const wxString ours = " WHERE GRAPHICADLOGOID IN (" + component + ") AND " + FillSqlTemplate(link.ours, {link.list});
        // A lost answer: our links gone is the delete done.
        const WriteResult removed =
            RunWrite(WriteCall::Statement(wxString("DELETE ") + link.table + ours), Settle::ReadEndState([&] {
                         int32_t left = 0;
                         if (!RunNumberQuery(wxString("SELECT COUNT(*) AS COL FROM ") + link.table + ours, left))
                             return EndState::Unread;
                         return left == 0 ? EndState::There : EndState::NotThere;
                     }));
        if (!removed.IsLanded())
        {
            // The refusal's word is the road's own; a box before it keeps it quiet.
            if (!removed.IsRefused())
                TellWrite(removed, words);
            ShowDatabaseFailure(wxGetTranslation("Please contact DBA"), wxGetTranslation("Database Error"), wxOK);
            return UnfinishedRow::LinksLeft;
        }
        unlinked << " AND NOT EXISTS (SELECT 1 FROM " << link.table << " WHERE GRAPHICADLOGOID = " << component << ")";
    }
    // Whatever the delete's answer, the table tells whether the row went:
    // the guard keeps a row another import linked to meanwhile.
    const auto rowLeft = [&]() -> std::optional<bool> {
        int32_t left = 0;
        if (!RunNumberQuery("SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " + component, left))
            return std::nullopt;
        return left != 0;
    };
    const Settle rowGone = Settle::ReadEndState([&] {
        const std::optional<bool> left = rowLeft();
        return !left ? EndState::Unread : *left ? EndState::NotThere : EndState::There;
    });
    const wxString plain = "DELETE FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID IN (" + component + ")";
    WriteResult deleted = RunWrite(WriteCall::Statement(plain + unlinked), rowGone);
    if (deleted.IsRefused() && !ChangedNothing(deleted))
    {
        // A service that refuses the guard takes the delete as other clients send it.
        KVLOG("The service refused the guarded delete of an unfinished component; it goes unguarded", component);
        deleted = RunWrite(WriteCall::Statement(plain), rowGone);
    }
    if (!deleted.IsLanded())
    {
        // Not run, or lost and the row still there: it is left. The
        // service's "not updated" has no word of its own.
        if (!ChangedNothing(deleted))
            TellWrite(deleted, words);
        return UnfinishedRow::RowLeft;
    }
    if (deleted.settled)
        return UnfinishedRow::Removed;
    const std::optional<bool> left = rowLeft();
    if (!left)
    {
        // Not to be looked at: the delete's own answer says what became of it.
        if (LastDbCallRefused())
            return UnfinishedRow::Removed;
        ShowWebserviceError();
        return UnfinishedRow::RowLeft;
    }
    if (!*left)
        return UnfinishedRow::Removed;
    KVLOG("The unfinished component stays: another import linked its ads to it", component);
    return UnfinishedRow::InUse;
}

/// Writes the new row of `record` in the group whose folders are named
/// `groupName`. An insert whose answer did not come may have run: the row
/// it made is read back (the file's row in the group under its name, made
/// by this user, whose original is not stored yet, which a finished
/// component has), and the road goes on with it, so that it is finished
/// rather than left half made for others to link to. Only what this
/// settles is told: a refusal, or an outcome the read-back could not tell.
bool InsertComponentRow(const CComponentFileInfo& record, const wxString& groupName, int32_t& id)
{
    int32_t takenUp = 0;
    const auto ownRow = [&] {
        wxString group;
        if (!SqlCheckedInt(record.productionGroupId, group))
            return EndState::Unread;
        std::vector<wxString> ids;
        if (!RunListQuery(FillSqlTemplate("SELECT GRAPHICADLOGOID AS COL FROM KV_GRAPHICADLOGO WHERE CHECKSUM = ^1 "
                                          "AND ASSIGNEDPRODUCTIONGROUP = ^2 AND EXTERNALNAME = '^3' AND "
                                          "CREATINGUSERID = ^4 ORDER BY GRAPHICADLOGOID DESC",
                                          {SqlInt(record.checksum), group, SqlEscape(record.name),
                                           SqlInt(LoggedInUserId.load())}),
                          ids))
            return EndState::Unread;
        for (const wxString& candidate : ids)
        {
            wxString original;
            BuildComponentFilePath(groupName, candidate, &original);
            int32_t number = 0;
            if (ParseDbInteger(candidate, number) && number > 0 &&
                !ShareFileExists(original + ComponentStoredOriginalName(candidate, record.extension)))
            {
                KVLOG("The component insert got no answer; the row it made is taken up", candidate);
                takenUp = number;
                return EndState::There;
            }
        }
        return EndState::NotThere;
    };
    const WriteResult inserted = InsertComponentRecord(record, Settle::ReadEndState(ownRow));
    WriteWords words;
    words.whether = wxString::Format(wxGetTranslation("the component %s was written"), record.name);
    words.lookIn = wxGetTranslation("the group's components");
    if (!TellWrite(inserted, words))
        return false;
    id = inserted.HasValue() ? inserted.FirstNumber() : takenUp;
    return true;
}

/// Removes what a failed import wrote: its links first, then the row, then
/// the files. Whatever could not be removed, the user was told, or the
/// outcome says so. False when the row stays for another import's links.
bool RollBackImport(int32_t id, int& outcome, IImportProgress& progress, const std::vector<wxString>& files,
                    const COwnLinks& own)
{
    if (id <= 0)
        return true;
    // Undone also after the user ended the work's wait (a copy cancelled):
    // else the row would stay without its file.
    const CWsSettlingCalls settling;
    switch (RemoveUnfinishedComponent(id, own))
    {
    case UnfinishedRow::LinksLeft: return true;
    case UnfinishedRow::InUse: return false;
    case UnfinishedRow::RowLeft:
        progress.Update(100, CompletedMessage());
        outcome = kImportRowLeftBehind;
        return true;
    case UnfinishedRow::Removed: break;
    }
    for (const wxString& file : files)
        RemoveComponentFile(file);
    return true;
}
} // namespace

ChecksumClaim SettleChecksumClaim(uint32_t checksum, const wxString& group, int32_t ourId, CComponentMatch& winner)
{
    // 0 is no file's mark: it would match unrelated components.
    CComponentMatch first;
    if (checksum == 0 || FindFirstComponentByChecksum(checksum, group, first) != ChecksumLookup::Found)
        return ChecksumClaim::Kept;
    long firstId = 0;
    if (!first.id.ToLong(&firstId) || firstId >= ourId)
        return ChecksumClaim::Kept;
    switch (RemoveUnfinishedComponent(ourId, {}))
    {
    case UnfinishedRow::InUse: return ChecksumClaim::Kept;  // someone uses it: it is to be finished
    case UnfinishedRow::LinksLeft: return ChecksumClaim::LinksLeft;
    case UnfinishedRow::RowLeft: return ChecksumClaim::RowLeft;
    case UnfinishedRow::Removed: break;
    }
    winner = first;
    return ChecksumClaim::Lost;
}

std::unique_ptr<IImportProgress> IImportProgress::Open(const wxString& title, const wxString& message)
{
    Factory factory;
    {
        std::lock_guard<std::mutex> hold(importProgressLock);
        factory = ImportProgressFactory();
    }
    std::unique_ptr<IImportProgress> progress = factory ? factory(title, message) : nullptr;
    if (!progress)
        progress = std::make_unique<CNoImportProgress>();
    return progress;
}

IImportProgress::Factory IImportProgress::Replace(Factory factory)
{
    std::lock_guard<std::mutex> hold(importProgressLock);
    Factory previous = std::move(ImportProgressFactory());
    ImportProgressFactory() = std::move(factory);
    return previous;
}

wxString ComponentStoredOriginalName(const wxString& id, const wxString& extension)
{
    return extension.empty() ? id : id + "." + extension;
}

wxString ComponentStoredPreviewName(const wxString& id, const wxString& extension)
{
    return id + "." + (IsConvertedKind(extension) ? wxString("jpg") : extension);
}

void ShowImportCopyFailed(const CWriteWatch& writes, long style)
{
    wxString text = _("Import operation failed ! File Copy Error, please check server security !");
    if (writes.Failed())
        text << "\n" << WriteFailureText(writes.First());
    ShowMessage(text, _("Import Error"), style);
}

bool ImportComponentFiles(const wxString& sourcePath, CComponentFileInfo& record,
                          const std::vector<wxString>& adNumbers, const std::vector<int>& preprintFlags,
                          const std::vector<wxString>& customerAccountIds, const std::vector<int>& cameraReadyFlags,
                          int& outcome, const std::vector<wxString>& adIds, const std::vector<wxString>& adColours,
                          const std::vector<int>& adKinds, const bool* skipPreview, wxString& originalPath,
                          const wxString& suppliedPreview, CChecksumLook& look)
{
    std::unique_ptr<IImportProgress> progress =
        IImportProgress::Open(wxGetTranslation("Import Process"), wxGetTranslation("Import"));
    progress->Update(5, CompletedMessage());
    int32_t newId = 0;
    if (!InsertComponentRow(record, record.productionGroupName, newId))
    {
        RollBackImport(0, outcome, *progress, {}, {});
        return false;
    }
    progress->Update(20, CompletedMessage());
    record.id = SqlInt(newId);
    switch (SettleChecksumClaim(record.checksum, look.perGroup ? record.productionGroupId : wxString(), newId,
                                look.winner))
    {
    case ChecksumClaim::Kept: break;
    case ChecksumClaim::Lost:
        progress->Update(100, CompletedMessage());
        outcome = kImportChecksumTaken;
        return false;
    case ChecksumClaim::LinksLeft: return false;
    case ChecksumClaim::RowLeft:
        progress->Update(100, CompletedMessage());
        outcome = kImportRowLeftBehind;
        return false;
    }

    wxString customers;
    for (const wxString& account : customerAccountIds)
        customers << account << ",";
    wxString originalFolder, lowResFolder, highResFolder;
    BuildComponentFilePath(record.productionGroupName, record.id, &originalFolder, &lowResFolder, &highResFolder);
    const auto storeFiles = [&](int& filesOutcome) {
        return StoreImportedComponentFiles(sourcePath, record, filesOutcome, newId, suppliedPreview,
                                           skipPreview && *skipPreview, originalFolder, lowResFolder, highResFolder);
    };
    std::vector<CAssociatedAdInfo> sent;
    const bool linked =
        WriteComponentAssociations(adIds, preprintFlags, cameraReadyFlags, {record.id}, adColours, adKinds, adNumbers,
                                   true, customers, record.colorContentType, true, record.neverDeleteFlag, &sent);
    const COwnLinks own = OwnLinksOf(sent, customerAccountIds);
    if (!linked)
    {
        // A row that stays for another import's links gets its files: what
        // they link to is whole. This import failed all the same.
        if (!RollBackImport(newId, outcome, *progress, {}, own))
        {
            int filesOutcome = outcome;
            storeFiles(filesOutcome);
        }
        return false;
    }

    progress->Update(40, CompletedMessage());
    const bool stored = storeFiles(outcome);
    originalPath = originalFolder;
    if (stored)
        return true;
    RollBackImport(newId, outcome, *progress, {originalFolder, lowResFolder, highResFolder}, own);
    return false;
}

bool StoreImportedComponentFiles(const wxString& sourcePath, CComponentFileInfo& record, int& outcome, long newId,
                                 const wxString& suppliedPreview, bool skipPreview, wxString& originalFolder,
                                 wxString& lowResFolder, wxString& highResFolder)
{
    std::unique_ptr<IImportProgress> progress =
        IImportProgress::Open(wxGetTranslation("Import Process"), wxGetTranslation("Import"));
    record.id = SqlInt(newId);
    progress->Update(60, CompletedMessage());
    originalFolder += ComponentStoredOriginalName(record.id, record.extension);
    highResFolder += ComponentStoredPreviewName(record.id, record.extension);
    lowResFolder += ComponentStoredPreviewName(record.id, record.extension);
    const wxString jpegPreviewName = record.id + ".jpg";

    auto fail = [&] {
        progress->Update(100, CompletedMessage());
        outcome = ShareCancelled() ? kImportCancelled : kImportCopyFailed;
        return false;
    };

    progress->Update(70, CompletedMessage());
    if (!CopyComponentFile(sourcePath, originalFolder))
        return fail();
    progress->Update(80, CompletedMessage());
    // A preview or thumbnail that could not be written whole (a full disk)
    // leaves the component without it: the import fails, and says why.
    const CWriteWatch previews;
    if (!skipPreview)
    {
        IComponentPictureMaker& pictures = *IComponentPictureMaker::Instance();
        const wxString kind = AsciiLower(wxFileName(sourcePath).GetExt());
        if (kind == "txt" || kind == "text")
        {
            int count = 0;
            const wxString text = ReadComponentTextStart(sourcePath, count);
            pictures.SaveTextPreview(highResFolder, text, count);
            // The thumbnail is read from what was written, not through the share again.
            const CPrivateFolder taken;
            MakeThumbnail(lowResFolder, CopyRealFile(highResFolder, taken.Path()));
            record.previewFile = jpegPreviewName;
        }
        else if (kind == "jpg" || kind == "jpeg")
        {
            const wxString preview = suppliedPreview.empty() ? sourcePath : suppliedPreview;
            if (!CopyComponentFile(preview, highResFolder))
                return fail();
            MakeThumbnail(lowResFolder, preview);
            record.previewFile = jpegPreviewName;
        }
        else if ((kind == "pdf" || kind == "eps" || kind == "psd") && !suppliedPreview.empty())
        {
            if (!CopyComponentFile(suppliedPreview, highResFolder))
            {
                RemoveComponentFile(originalFolder);
                return fail();
            }
            record.previewFile = jpegPreviewName;
            MakeThumbnail(lowResFolder, suppliedPreview);
        }
        else if (kind == "pdf" || kind == "eps" || kind == "psd")
            record.previewFile = pictures.MakeTypeThumbnail(lowResFolder, sourcePath);
        else
            MakeThumbnail(lowResFolder, sourcePath);
    }
    // A thumbnail whose read the user ended ends the import as a whole.
    if (ShareCancelled() || previews.Failed())
        return fail();
    outcome = kImportDone;
    progress->Update(100, CompletedMessage());
    return true;
}

ComponentCopy CopyComponentToProductionGroup(const wxString& sourceId, const wxString& sourceGroupId,
                                             const wxString& targetGroupId, const std::vector<CAssociatedAdInfo>& ads,
                                             int checksum, wxString& newId, wxString& newOriginalPath,
                                             int cameraReady, CComponentMatch& winner)
{
    wxString id;
    if (!SqlCheckedInt(sourceId, id))
        return ComponentCopy::Failed;
    // A read or write whose failure box was shown: the caller adds none.
    const unsigned failuresBefore = WebserviceFailuresTold();
    const auto failed = [failuresBefore] {
        return WebserviceFailuresTold() != failuresBefore ? ComponentCopy::FailureTold : ComponentCopy::Failed;
    };
    std::vector<CComponentFileInfo> found;
    if (RunComponentDetailsQuery(
            "SELECT KVG.graphicAdLogoID as C1 , KVG.description as C2 , KVG.ExternalName as C3, KVG.notes as C4, "
            "KVG.dateCreated as C5, KVG.dateLastModified as C6 , KVG.dateLastAccessed as C7, KVG.colorContentType as "
            "C8, KVG.graphicType as C9, KVG.xPixelCount as C10, KVG.yPixelCount as C11, KVG.creatinguserid C12, "
            "KVG.lastmodifyuserid as C13, KVG.lastaccessuserid as C14, KVG.AssignedProductionGroup as C15, "
            "KVG.StatusId as C17, KVG.CompSize as C18,KVG.WatchfolderId as C20, KVG.AttributeId as C21 , KVG.USEDCOUNT "
            "as C22, KVG.ASSOCIATIONCOUNT as C23, KVG.NEVERDELETEFLAG as C24, KVG.FILESTATUS as C25, KVG.LASTEDITDATE "
            "as C26 From KV_GraphicAdlogo KVG  WHERE KVG.GRAPHICADLOGOID = " +
                id,
            found) <= 0 ||
        found.empty())
        return failed();
    CComponentFileInfo record = found.front();
    const wxString extension = record.extension;
    record.productionGroupId = targetGroupId;
    record.checksum = static_cast<uint32_t>(checksum);
    const auto groupName = [](const wxString& groupId) {
        const wxString* name = NameOfAnswerId(CProductionGroupTbl::Instance(), groupId, "the production group");
        return name ? *name : wxString();
    };
    int32_t created = 0;
    if (!InsertComponentRow(record, groupName(targetGroupId), created))
        return failed();
    const wxString createdId = SqlInt(created);
    const auto rowLeft = [] {
        ShowDatabaseFailure(wxGetTranslation("Please contact DBA"), wxGetTranslation("Database Error"), wxOK);
    };
    switch (SettleChecksumClaim(record.checksum, targetGroupId, created, winner))
    {
    case ChecksumClaim::Kept: break;
    case ChecksumClaim::Lost: return ComponentCopy::Done;
    case ChecksumClaim::LinksLeft: return ComponentCopy::FailureTold;  // "Please contact DBA" was shown
    case ChecksumClaim::RowLeft: rowLeft(); return ComponentCopy::FailureTold;
    }
    // Until its original is copied the new row is only half made: any step
    // that fails takes it away again, so no component without files stays.
    // Filled once the links are sent: only those are ours to take back.
    COwnLinks own;
    wxString sourceOriginal, sourceLowRes, sourceHighRes, targetOriginal, targetLowRes, targetHighRes;
    BuildComponentFilePath(groupName(sourceGroupId), id, &sourceOriginal, &sourceLowRes, &sourceHighRes);
    BuildComponentFilePath(groupName(targetGroupId), createdId, &targetOriginal, &targetLowRes, &targetHighRes);
    sourceOriginal += ComponentStoredOriginalName(id, extension);
    targetOriginal += ComponentStoredOriginalName(createdId, extension);
    const wxString targetFiles[] = {targetOriginal, targetLowRes + ComponentStoredPreviewName(createdId, extension),
                                    targetHighRes + ComponentStoredPreviewName(createdId, extension)};
    // A preview not copied does not stop the copy, unless the user ended it:
    // then the copy ends as a whole.
    const auto copyFiles = [&] {
        if (!CopyStoredComponentFile(sourceOriginal, targetFiles[0]))
            return false;
        CopyStoredComponentFile(sourceLowRes + ComponentStoredPreviewName(id, extension), targetFiles[1]);
        CopyStoredComponentFile(sourceHighRes + ComponentStoredPreviewName(id, extension), targetFiles[2]);
        return !ShareCancelled();
    };
    // A row another workstation's road found and linked meanwhile stays:
    // it gets its files, so that what they link to is whole. This copy
    // failed all the same.
    const auto unmake = [created, &rowLeft, &own, &copyFiles, &targetFiles] {
        const CWsSettlingCalls settling;
        switch (RemoveUnfinishedComponent(created, own))
        {
        case UnfinishedRow::RowLeft: rowLeft(); break;
        case UnfinishedRow::InUse: copyFiles(); break;
        case UnfinishedRow::Removed:
            // Files copied before the copy ended belong to no row now.
            for (const wxString& file : targetFiles)
                RemoveComponentFile(file);
            break;
        case UnfinishedRow::LinksLeft: break;
        }
    };

    std::vector<wxString> numbers, adIds, colours;
    std::vector<int> cameraReadyFlags, preprintFlags, internetFlags;
    for (const CAssociatedAdInfo& ad : ads)
    {
        numbers.push_back(ad.adNumber);
        adIds.push_back(ad.adId);
        colours.push_back(ad.colorText);
        cameraReadyFlags.push_back(cameraReady);
        internetFlags.push_back(ad.isInternet ? 1 : 0);
        preprintFlags.push_back(!ad.isInternet && ad.isPreprint ? 1 : 0);
    }
    std::vector<CAssociatedAdInfo> sent;
    const bool linked = WriteComponentAssociations(adIds, preprintFlags, cameraReadyFlags, {createdId}, colours,
                                                   internetFlags, numbers, true, wxString(), record.colorContentType,
                                                   true, record.neverDeleteFlag, &sent);
    own = OwnLinksOf(sent, {});
    if (!linked)
    {
        // The association told its failure.
        unmake();
        return ComponentCopy::FailureTold;
    }

    if (!copyFiles())
    {
        const bool cancelled = ShareCancelled();
        unmake();
        return cancelled ? ComponentCopy::Cancelled : ComponentCopy::Failed;
    }
    newId = createdId;
    newOriginalPath = targetOriginal;
    return ComponentCopy::Done;
}
