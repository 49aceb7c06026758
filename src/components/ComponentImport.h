#pragma once
/// The component import engine: one file and a filled descriptor become a
/// stored component (its row, its links to ads and customers, and its files:
/// the original, a high-resolution preview and a thumbnail), or an existing
/// component is copied into another production group. When a step fails
/// after the row was written, the rows and the files written so far are
/// removed again, so no half-imported component stays behind.
///
/// Outcome codes the caller owns: 4 a file could not be copied, 5 the new
/// row could not be removed after a failure, 6 done; otherwise left as set.
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/CComponentFileInfo.h"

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
    kImportDone = 6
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
/// component was stored completely.
bool ImportComponentFiles(const wxString& sourcePath, CComponentFileInfo& record,
                          const std::vector<wxString>& adNumbers, const std::vector<int>& preprintFlags,
                          const std::vector<wxString>& customerAccountIds, const std::vector<int>& cameraReadyFlags,
                          int& outcome, const std::vector<wxString>& adIds, const std::vector<wxString>& adColours,
                          const std::vector<int>& adKinds, const bool* skipPreview, wxString& originalPath,
                          const wxString& suppliedPreview);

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
void CopyComponentToProductionGroup(const wxString& sourceId, const wxString& sourceGroupId,
                                    const wxString& targetGroupId, const std::vector<CAssociatedAdInfo>& ads,
                                    int checksum, wxString& newId, wxString& newOriginalPath, int cameraReady);
