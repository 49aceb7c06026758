#pragma once
/// The one way the program reads, writes, copies, renames and deletes files
/// on the share: ad folders, the component store and its archive, output,
/// proof and outsourcing folders.
///
/// Paths are the Windows paths the program keeps, or local ones. The folder
/// walk (platform/FolderWalk.h) gives a path's local root (the user's own
/// configuration, taken as it stands) and opens the parts below it, which
/// come from stored data and from whoever can write the share, one at a
/// time, each without following a link: a link anywhere below the root makes
/// the path name nothing. A local path that reaches a share's root is a share
/// path from there on. Whatever is then done
/// is done in the folder so opened, to a name in it: a link found there is a
/// link (listed, removed or replaced as one, never gone through); a new file
/// is a part file created exclusively in its folder and renamed in place.
///
/// Names that come from outside (a folder listing, an archive entry, an FTP
/// listing) are checked with IsPlainName where they enter; Names() does it for
/// the folders listed here, and passes over a listed name whose bytes do not
/// come back from its text (one that is not UTF-8): its text would reach
/// another entry.
///
/// Hard-linked files are read, copied and moved as any other file: the
/// system lets no one link a file they could not read and write themselves,
/// and no write here goes through a link of either kind. A copy keeps the
/// source's permission bits (never set-id or sticky). A copy off the share
/// that a caller bounds stops at its bound; what a step refused is told by
/// ShareBlockOf, in the words of ShareBlock::Text.
#include "platform/FolderWalk.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class CFilePart;

/// Whether `name`, taken from outside, names one entry of one folder: not
/// empty, not "." or "..", and without "/" or "\" (which the path mapping
/// turns into a separator) or a NUL (where the system's name would end).
bool IsPlainName(const wxString& name);

/// The most bytes a name of the share may take (the system's limit on one
/// name, in UTF-8).
constexpr size_t kShareNameBytes = 255;

/// Why a name from outside (a web address's, an archive's entry, a dropped
/// or requested file's, an FTP listing's) cannot be the name of a file of its
/// own on the share, as a phrase a box or the ad's history shows after the
/// name ("its name holds a line break or another control character"); empty
/// when it can. Every road asks it before anything is written. Besides what
/// IsPlainName refuses: a name of blanks only (of any script), one the program gives its
/// unfinished files (CFilePart), one holding a line break or another control
/// character (among them those that turn the reading order of what follows
/// around) or a character that shows as nothing (Unicode's format
/// characters and the rest of its default-ignorable ones), one the share, a Windows file server, cannot hold (only
/// dots, a trailing dot or blank, one of < > : " | ? *, a device's name such
/// as CON or LPT1.jpg), and one longer than kShareNameBytes.
wxString ShareNameRefusal(const wxString& name);

/// What names one file on the share: names that differ only in case or in
/// the Unicode form of their accents ("Logo.tif", "LOGO.TIF"; "Mu\u0308ller",
/// "M\u00fcller") have one key, as a Windows file server takes them for one
/// file. A road that writes several names in one piece of work compares
/// these, so that a later name never writes over an earlier one's file.
wxString ShareNameKey(const wxString& name);

/// How much of a long name ReadableName shows: its first and last characters.
constexpr size_t kReadableNameHead = 200;
constexpr size_t kReadableNameTail = 56;

/// A name as a person reads it in a box, the history or the log: a line
/// break, tab, other control or format character, or a blank other than the
/// space, shown as \n, \r, \t or \xNN; one
/// longer than any file's name may be (more than kReadableNameHead +
/// kReadableNameTail + 1 characters) by its start and its end with an
/// ellipsis between, however long it is.
wxString ReadableName(const wxString& name);

/// What stands at a name, as its folder lists it.
enum class ShareEntry
{
    None,
    File,
    Folder,
    Link,
    Other
};

/// No bound on a copy.
constexpr uint64_t kShareNoBound = std::numeric_limits<uint64_t>::max();
/// Part files (CFilePart) nobody wrote to for this many seconds belong to no
/// write still going, here or on another workstation: a copy or transfer
/// that falls silent for far less fails and removes its own.
constexpr long kLeftPartFileAge = 3600;
/// The largest file copied off the share into the user's own folders: as
/// large as one entry of a job jacket may be unpacked.
constexpr uint64_t kShareCopyBound = uint64_t(1) << 30;
/// The largest picture decoded whole for a pane (a preview, a thumbnail).
constexpr uint64_t kSharePictureBound = uint64_t(256) << 20;

/// Why a step on the share was not done.
enum class ShareRefusal
{
    None,        ///< nothing stood in the way
    Missing,     ///< nothing stands there, or a folder on the way is missing
    Link,        ///< a link stands there, or in the place of a folder on the way
    NotPlain,    ///< a name that is not one plain name, or a path that steps out with ".."
    NotAFile,    ///< a folder, pipe or device where a file was wanted
    NotAFolder,  ///< a file or anything else where a folder was wanted
    TooLarge,    ///< larger than the step's bound
    Failed,      ///< the system refused to read it (rights, a file in use)
    CopyFailed,  ///< it was read, but its copy could not be made (a full disk, the target's rights)
    MoveFailed,  ///< the system refused to move it
    Cancelled    ///< the user ended the wait of the work it belonged to
};

/// A refusal and the path it stopped at, for the road's message or history.
struct ShareBlock
{
    ShareRefusal why = ShareRefusal::None;
    /// The path of the part that stopped the step (a folder on the way, or
    /// the entry itself), as the program spells paths.
    wxString at;
    /// The bound a TooLarge file went past.
    uint64_t bound = 0;

    bool Stops() const { return why != ShareRefusal::None; }
    /// Whether the program itself declined the step (a link, a name, a kind,
    /// a size), rather than finding nothing there or the system failing it.
    bool IsRefusal() const;
    /// One sentence: "S:\ads\4711 is a link, which is not followed."
    wxString Text() const;
};

/// Why `path` names no `wanted` entry (a File or a Folder) that a step could
/// take, a file larger than `bound` included; looked at anew, for the message
/// of a step that failed or before a road commits to what it found.
ShareBlock ShareBlockOf(const wxString& path, ShareEntry wanted, uint64_t bound = kShareNoBound);

/// Why a copy of the file `from` failed: Cancelled when the user ended the
/// wait of the work (ShareCancelled), else the block that stood in the way of
/// reading it, else a CopyFailed one (its target's side failed).
ShareBlock ShareCopyBlock(const wxString& from, uint64_t bound = kShareNoBound);

/// The lines of several blocks, one a line, each line once.
wxString ShareBlockLines(const std::vector<ShareBlock>& blocks);

/// A folder on the share, opened once.
class CShareFolder
{
public:
    CShareFolder() = default;
    ~CShareFolder();
    CShareFolder(CShareFolder&& other) noexcept;
    CShareFolder& operator=(CShareFolder&& other) noexcept;
    CShareFolder(const CShareFolder&) = delete;
    CShareFolder& operator=(const CShareFolder&) = delete;

    /// The folder `path` names; not open when a part below the root is
    /// missing, a link or no folder.
    static CShareFolder Open(const wxString& path);
    /// As Open, making the missing folders on the way (the root too).
    static CShareFolder Make(const wxString& path);
    /// The folder that holds the entry `path` names, with that entry's name
    /// in `name`. Not open when the path names its root itself (a drive, a
    /// share, a mapped folder), holds "..", or its folder can't be opened.
    static CShareFolder OpenParent(const wxString& path, wxString& name, bool make = false);

    bool IsOpen() const { return m_fd >= 0; }
    /// The path it was opened by, for the log and for messages.
    const wxString& Path() const { return m_path; }
    /// The path of the entry `name` in it, for the log and for messages.
    wxString PathOf(const wxString& name) const;
    /// Whether both are open and are one folder, however each was reached.
    bool IsSameAs(const CShareFolder& other) const;

    /// The subfolder `name`, not through a link; made when missing and `make`.
    CShareFolder Sub(const wxString& name, bool make = false) const;
    ShareEntry Kind(const wxString& name) const;
    /// Whether its entries can be listed: a folder may be open to be searched
    /// but not to be read.
    bool CanList() const;
    /// Every plain name in the folder; any other name is passed over, logged
    /// and, when `passedOver` is given, added to it (its bytes made readable).
    std::vector<wxString> Names(std::vector<wxString>* passedOver = nullptr) const;
    /// The plain names of the regular files in it (no link, no folder).
    std::vector<wxString> FileNames() const;

    /// Opens `name` for reading when it is a regular file: not a link, pipe
    /// or device. Judged by what was opened, so a swap after any check gains
    /// nothing. -1 otherwise; the caller closes it.
    int OpenFile(const wxString& name) const;
    /// The whole file `name`; false past `bound` bytes.
    bool Read(const wxString& name, std::string& bytes, uint64_t bound = kShareNoBound) const;
    /// Creates or replaces `name` with `bytes`.
    bool Write(const wxString& name, const std::string& bytes) const;
    /// A part file that takes the place of `name` on Commit.
    std::unique_ptr<CFilePart> NewFile(const wxString& name) const;
    /// Copies the file `name` (as OpenFile takes it) to `toName` in `to`,
    /// with its permission bits; nothing when it is larger than `bound`.
    bool CopyTo(const wxString& name, const CShareFolder& to, const wxString& toName, bool keepTimes = false,
                uint64_t bound = kShareNoBound) const;
    /// Moves the file `name` to `toName` in `to`, replacing what stands
    /// there; across file systems it is copied (nothing when it is larger
    /// than `bound`), and the source goes once the copy is whole, if its
    /// name still stands for the file copied (true also when another moved
    /// it away meanwhile).
    bool MoveTo(const wxString& name, const CShareFolder& to, const wxString& toName,
                uint64_t bound = kShareNoBound) const;
    /// Renames the entry `from` to `to` in this folder, replacing a file or
    /// link of that name.
    bool Rename(const wxString& from, const wxString& to) const;
    /// Removes `name`: a file or link itself, a folder with everything in it,
    /// no link below it followed.
    bool Remove(const wxString& name) const;
    /// Removes the folder `name` only when it is empty.
    bool RemoveEmptyFolder(const wxString& name) const;
    /// Removes the part files (CFilePart) of writes cut short in it: those
    /// nobody wrote to for `untouchedFor` seconds, so none of a write going
    /// on here or on another workstation. Each is logged.
    void RemoveLeftParts(long untouchedFor) const;

private:
    CShareFolder(int fd, const wxString& path);

    int m_fd = -1;
    wxString m_path;
    /// The entry whose path it was opened by (OpenParent).
    wxString m_entry;
};

/// While one lives, every folder a path on this thread is walked through is
/// opened once and taken again by the later walks of the thread (the folder
/// walk's own scope, platform/FolderWalk.h): a fill that reaches many files
/// below one store walks the store's folders once. Each stays the folder it
/// was when first opened, never a link put in its place later.
using CShareWalkScope = CFolderWalkScope;

/// The same steps for one path each.
ShareEntry ShareKind(const wxString& path);
bool ShareFileExists(const wxString& path);
bool ShareFolderExists(const wxString& path);
bool ShareMakeFolder(const wxString& path);
/// Makes the last folder of `path` only, in a parent that is there; true
/// when `path` then names a folder (a root that is there included).
bool ShareMakeLastFolder(const wxString& path);
bool ShareReadFile(const wxString& path, std::string& bytes, uint64_t bound = kShareNoBound);
bool ShareWriteFile(const wxString& path, const std::string& bytes);
/// Copies the file `from` to `to`, replacing what stands at `to`; the
/// target's folder must exist. Nothing when `from` is larger than `bound`.
bool ShareCopyFile(const wxString& from, const wxString& to, bool keepTimes = false,
                   uint64_t bound = kShareNoBound);
bool ShareMoveFile(const wxString& from, const wxString& to);
/// Copies a local file (a picture made in the program's own temporary
/// folder, a file the user chose or dropped) to `to` on the share, replacing
/// what stands at `to`; the target's folder must exist. The source is
/// reached as any path is: one below a share's root is a share path. A file
/// larger than kShareCopyBound is not copied (ShareCopyBlock tells why).
/// `mode`, when given, is the new file's permission bits as they stand;
/// otherwise the new file has the program's own (the umask's).
bool ShareCopyLocalFile(const wxString& localPath, const wxString& to, int mode = -1);
/// Removes the entry `path` names, as CShareFolder::Remove. Refuses a path
/// that names a root.
bool ShareRemove(const wxString& path);

/// A share file held open for a reader that takes only a file name (an image
/// decoder, Ghostscript): Name() reaches the opened file itself while this
/// lives, whatever happens to the path meanwhile.
class CShareFileReader
{
public:
    explicit CShareFileReader(const wxString& path);
    ~CShareFileReader();
    CShareFileReader(const CShareFileReader&) = delete;
    CShareFileReader& operator=(const CShareFileReader&) = delete;
    bool IsOpen() const { return m_fd >= 0; }
    /// The opened file's own name; empty when it is not open.
    wxString Name() const;
    /// The opened file's size in bytes; 0 when it is not open.
    uint64_t Size() const;
    /// The opened file's bytes from its start; false past `bound` bytes.
    bool Read(std::string& bytes, uint64_t bound = kShareNoBound) const;
    /// At most `most` bytes from the opened file's start (a text's head, a
    /// magic number); false when none could be read.
    bool ReadHead(std::string& bytes, size_t most) const;
    /// Copies the opened file to the new local file `localPath` (in a folder
    /// of the program's own), with its permission bits; nothing when it holds
    /// more than `bound` bytes.
    bool CopyTo(const wxString& localPath, uint64_t bound) const;

private:
    int m_fd = -1;
    const wxString m_path;
};

/// CRC-32 (IEEE 802.3, as zip and PNG) of a whole file, read in blocks
/// (0 for an empty file). Nothing when the file could not be opened or read
/// to its end (a folder, a file gone, a read error): no checksum, never one
/// of the bytes that happened to come. The path is opened as it stands: a
/// file on the share is handed over as the name of the file held open by
/// CShareFileReader.
std::optional<uint32_t> ComputeFileCrc32(wxString path);

/// Every read and copy here is a step of the calling thread's work: on a
/// thread with a wait (the window's) one that lasts shows what it reads and
/// the user may end it, which fails it, leaves no part file and fails the
/// work's later reads at once. Whether the user ended the work so: what
/// failed since is told as cancelled, not as a file that could not be read.
bool ShareCancelled();

/// What the thread's wait says while the file `path` is read: `format`
/// (translated) with the path on one line, e.g. "Checking %s...".
std::string ShareWaitSubject(const char* format, const wxString& path);
