#pragma once
/// Folder moves around the job-jacket import and the moves of ads and
/// components. Paths are Windows-style texts; entries are joined with "\".
/// Every step goes through the share module (ShareFiles.h): below the path's
/// root no link is followed, in any part of the path.
///
/// RemoveTree, IsRealFolder and MakeRealFolder act on the entry the path's
/// last part names, never on what a link there points at. Trailing
/// separators of either kind and "." parts ("dir\", "dir/.", "dir\.\",
/// "dir//") are passed over, so such a path names dir itself. A path with a
/// ".." part anywhere (which means wherever a link before it leads), or that
/// names no entry below its root (empty, only separators, "." alone, a drive
/// or share root such as "S:", "S:\" or "s:/"), is refused: the functions
/// answer false and touch nothing.
#include "Common/Files/ShareFiles.h"

#include <wx/string.h>

#include <vector>

/// Deletes a file, or a folder with everything in it. A symbolic link, at
/// the top or anywhere below, is removed itself and never followed: what it
/// points at stays.
bool RemoveTree(const wxString& path);

/// Whether `path` is a folder itself; a link to a folder is not.
bool IsRealFolder(const wxString& path);

/// Makes `path` a folder of its own, creating it (and its parents) when
/// missing. A symbolic link in its place is removed first (never what it
/// points at) and `replacedLink` says so. False when something else stands
/// there or the folder cannot be made.
bool MakeRealFolder(const wxString& path, bool& replacedLink);

/// The names in the folder `path`, in the order the file system lists them,
/// hidden ones included ("." and ".." left out). A link in the folder's place
/// lists nothing.
std::vector<wxString> RealFolderEntries(const wxString& path);

/// Copies the file `path` into the local folder `targetFolder` under its own
/// name when it is a regular file (a hard-linked one too): not a symbolic
/// link, not in a folder that is one, not a device or pipe, and not larger
/// than `bound`. The file is opened once without following links and judged
/// by what was opened, so a swap for a link after any check gains nothing;
/// the copy keeps its permission bits and its access and modification times.
/// Returns the copy's path, or empty text (nothing left behind) when `path`
/// is no such file or the copy failed; ShareBlockOf tells which.
wxString CopyRealFile(const wxString& path, const wxString& targetFolder, uint64_t bound = kShareCopyBound);

/// A new folder of the user's own (mode 0700) in the temporary folder, which
/// no one else can write; removed with everything in it when this goes.
class CPrivateFolder
{
public:
    CPrivateFolder();
    ~CPrivateFolder();
    CPrivateFolder(const CPrivateFolder&) = delete;
    CPrivateFolder& operator=(const CPrivateFolder&) = delete;
    /// The folder's local path; empty when it could not be made.
    const wxString& Path() const { return m_path; }

private:
    wxString m_path;
};

/// Moves the files directly in `source` into `target` (overwriting); each
/// source file goes once its copy succeeded, and the source folder goes when
/// nothing is left in it. Across file systems a move is a copy, held to
/// kShareCopyBound and ended by the user as any copy off the share; after a
/// Cancel no further file is begun. True only when there was a file and
/// every one moved: a file whose move failed or was not begun, a link (which
/// may stand for a file) and a name that is no plain name stay, and each is
/// added to `left` when given.
bool MoveFolderFiles(const wxString& source, const wxString& target, std::vector<ShareBlock>* left = nullptr);

/// Copies the visible regular files directly in `source` (no hidden file or
/// folder) into `target`, replacing what stands there (a link is replaced,
/// never written through). True only when there was a file and every one was
/// copied (false too when both name one folder); a visible link, a name that
/// is no plain name and a file larger than kShareCopyBound are not copied,
/// and each such entry, and each file whose copy failed, is added to
/// `notCopied` when given. A copy the user cancelled ends it there.
bool CopyFolderFiles(const wxString& source, const wxString& target, std::vector<ShareBlock>* notCopied = nullptr);
