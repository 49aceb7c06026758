#pragma once
/// The component import engine: one file and a filled descriptor become a
/// stored component (its row, its links to ads and customers, and its files:
/// the original, a high-resolution preview and a thumbnail), or an existing
/// component is copied into another production group. When a step fails
/// after the row was written, the rows and the files written so far are
/// removed again, so no half-imported component stays behind.
///
/// Outcome codes the caller owns: 4 a file could not be copied, 5 the new
/// row could not be removed after a failure, 6 done, 7 another workstation's
/// component of the same file came first; otherwise left as set.
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Session/CUtilsDb.h"
#include "platform/AtomicFile.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

/// The progress shown while a component is imported. The windowed program
/// installs a maker of progress boxes; without one nothing is shown.
class IImportProgress
{
public:
    virtual ~IImportProgress() = default;
    /// Moves the bar to `value` (0 to 100) with `message`.
    virtual void Update(int value, const wxString& message) = 0;

    using Factory = std::function<std::unique_ptr<IImportProgress>(const wxString& title, const wxString& message)>;
    /// A progress for one call; it closes when it goes.
    static std::unique_ptr<IImportProgress> Open(const wxString& title, const wxString& message);
    /// Installs the maker (empty: none) and returns the previous one.
    static Factory Replace(Factory factory);
};

enum ImportOutcome
{
    kImportCopyFailed = 4,
    kImportRowLeftBehind = 5,
    kImportDone = 6,
    kImportChecksumTaken = 7,
    /// The user ended the wait of a file's copy: nothing of it stays, nothing is told.
    kImportCancelled = 8
};

/// The box of an import whose files could not be copied (kImportCopyFailed):
/// the program's words, then what the disk said when one of the import's
/// writes failed (`writes` watched the import: a full disk is told as one).
void ShowImportCopyFailed(const CWriteWatch& writes, long style);

/// Two workstations importing one file both miss the road's checksum lookup
/// and both insert. So after its insert the engine looks again where the
/// road's lookup looked: when a component of the same checksum has a lower
/// id than ours, ours lost and its row is removed again, before any file of
/// it is stored, and the road goes on as if its lookup had found the winner.
/// The lowest id wins, so both workstations agree whichever looks first.
enum class ChecksumClaim
{
    /// Ours stands: no lower id, or the look failed (the runner told the
    /// user) and nothing is removed on a guess.
    Kept,
    /// Ours was removed; `winner` is the component to use.
    Lost,
    /// Ours lost but its links could not be removed (the user was told).
    LinksLeft,
    /// Ours lost but its row could not be removed (the road tells).
    RowLeft
};
/// The look after our insert of `ourId`, within `group` (decimal text) or,
/// when it is empty, in every group.
ChecksumClaim SettleChecksumClaim(uint32_t checksum, const wxString& group, int32_t ourId, CComponentMatch& winner);

/// Where an import road's checksum lookup looked, and what came first.
struct CChecksumLook
{
    /// Within the record's group (else anywhere).
    bool perGroup = false;
    /// Set with outcome 7: the component the road uses instead of ours.
    CComponentMatch winner;
};

/// The file names of a component in its folders: the original is the id,
/// "." and the extension (the id alone without an extension); the preview and
/// thumbnail end in "jpg" instead for the converted kinds (pdf, eps, txt,
/// text, psd).
wxString ComponentStoredOriginalName(const wxString& id, const wxString& extension);
wxString ComponentStoredPreviewName(const wxString& id, const wxString& extension);

/// Imports one file: the row, the associations with the parallel ad lists
/// (numbers, ids, preprint and camera-ready flags, colours, kinds: 1 for an
/// internet ad) and the customers, then the files. `record` gets the new id
/// and preview name; `originalPath` the stored original. `suppliedPreview`
/// is a JPEG made by the caller (copied, not deleted). True when the
/// component was stored completely; false with outcome 7 and `look.winner`
/// when another workstation's component of the file came first.
bool ImportComponentFiles(const wxString& sourcePath, CComponentFileInfo& record,
                          const std::vector<wxString>& adNumbers, const std::vector<int>& preprintFlags,
                          const std::vector<wxString>& customerAccountIds, const std::vector<int>& cameraReadyFlags,
                          int& outcome, const std::vector<wxString>& adIds, const std::vector<wxString>& adColours,
                          const std::vector<int>& adKinds, const bool* skipPreview, wxString& originalPath,
                          const wxString& suppliedPreview, CChecksumLook& look);

/// The file step of the import: copies the original and makes the preview
/// and thumbnail by file type. The three folder texts are extended in place
/// to the full paths of their files.
bool StoreImportedComponentFiles(const wxString& sourcePath, CComponentFileInfo& record, int& outcome, long newId,
                                 const wxString& suppliedPreview, bool skipPreview, wxString& originalFolder,
                                 wxString& lowResFolder, wxString& highResFolder);

/// Copies an existing component into another production group as a new
/// component linked with `ads` (each with `cameraReady`). `newId` and
/// `newOriginalPath` are left untouched when nothing was created or copied;
/// a new row whose links or original could not be written is removed again.
/// The road looked for the checksum in the target group: when another
/// workstation's copy came first there, `winner` names it and ours is gone.
/// A failure whose box the road showed already (a link or read that
/// failed, a row that could not be taken back) is `FailureTold`: the caller
/// adds no box of its own.
enum class ComponentCopy
{
    Done,         ///< copied, or another workstation's copy came first (`winner`)
    Failed,       ///< not copied, nothing told yet
    FailureTold,  ///< not copied, and a box told why
    Cancelled,    ///< not copied: the user ended the wait of its copy
};
ComponentCopy CopyComponentToProductionGroup(const wxString& sourceId, const wxString& sourceGroupId,
                                             const wxString& targetGroupId, const std::vector<CAssociatedAdInfo>& ads,
                                             int checksum, wxString& newId, wxString& newOriginalPath,
                                             int cameraReady, CComponentMatch& winner);
