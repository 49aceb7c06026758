#pragma once
/// Replacing a file whole: the new content goes to a temporary file beside it,
/// is flushed to disk and then renamed over the old one, so a crash or a full
/// disk mid-write leaves the old file as it was.
#include <wx/string.h>

#include <cstdint>
#include <ctime>
#include <string>

/// Whether a link standing at a path is followed: the files a user or an
/// administrator places (the configuration file, the preference files, the
/// registry stand-in) may be links to the real ones, and are read and written
/// through them; those this program alone writes are not.
enum class FileLinks
{
    NotFollowed,
    Followed
};

class CAtomicFile
{
public:
    /// Replaces (or creates) the local file `path` with `bytes`. On failure the
    /// old file is untouched, `error` (when given) says why, and the result is false.
    /// With FileLinks::Followed a link at `path` stays: the file it names is
    /// replaced, beside itself, keeping its permission bits; a link that
    /// names no file is not written through.
    static bool Write(const wxString& path, const std::string& bytes, wxString* error = nullptr,
                      FileLinks links = FileLinks::NotFollowed);
    /// As Write, but a file that already holds exactly `bytes` is left as it
    /// is: the preference files are written several times at each start,
    /// nearly always with what they hold, and each flush to disk waits.
    static bool WriteIfChanged(const wxString& path, const std::string& bytes, wxString* error = nullptr,
                               FileLinks links = FileLinks::NotFollowed);
};

/// Every file the program writes itself goes through this module (CAtomicFile,
/// CFilePart, FillLocalFile, CreateLocalFile): each write, flush and close is
/// checked, and one that fails is told to the CWriteWatch of its thread with
/// the folder it was written in and the system's cause.
struct CWriteFailure
{
    /// The folder, as the program shows it (a share's folder as its path on
    /// the share, a local one as its local path).
    wxString folder;
    /// The system's error; 0: nothing failed.
    int code = 0;

    bool IsSet() const { return code != 0; }
    /// The disk, or the user's share of it, is full.
    bool NoRoom() const;
};

/// While it lives, keeps the first write failure on its thread (every watch
/// open on the thread sees it): a piece of work opens one and, when a step
/// failed, tells the user the cause its writes met instead of a guess.
class CWriteWatch
{
public:
    CWriteWatch();
    ~CWriteWatch();
    CWriteWatch(const CWriteWatch&) = delete;
    CWriteWatch& operator=(const CWriteWatch&) = delete;

    bool Failed() const { return m_first.IsSet(); }
    const CWriteFailure& First() const { return m_first; }
    /// Whether a write met a full disk.
    bool NoRoom() const { return m_first.NoRoom(); }

private:
    friend void NoteWriteFailure(const CWriteFailure& failure);
/// The same for a failure in the open folder `folder`, named by its local path.
void NoteWriteFailureIn(int folder, int code);
    CWriteFailure m_first;
};

/// Tells the watches of this thread of a failure the module did not see
/// itself: a folder that could not be made, a file another program (the
/// interpreter) had to write.
void NoteWriteFailure(const CWriteFailure& failure);
/// The same for a failure in the open folder `folder`, named by its local path.
void NoteWriteFailureIn(int folder, int code);

/// The system's cause when the local folder `folder` has no room left for a
/// file (ENOSPC), else 0: what another program's failed write there came to.
int LocalFolderRoomError(const wxString& folder);

/// Tests: the local folder `folder` (and what is below it) takes only `room`
/// more bytes of the program's writes; the next write that would pass it
/// fails with ENOSPC, as on a full disk. Ends when destroyed.
class CTestFolderRoom
{
public:
    CTestFolderRoom(const wxString& folder, uint64_t room);
    ~CTestFolderRoom();
    CTestFolderRoom(const CTestFolderRoom&) = delete;
    CTestFolderRoom& operator=(const CTestFolderRoom&) = delete;
};

/// Fills the local file `path`, a new empty file the program made for
/// itself (a temporary file), with `size` bytes at `data` and closes it;
/// false (the failure told to the thread's watch) when any of it failed. A
/// link at the name is not written through.
bool FillLocalFile(const wxString& path, const void* data, size_t size);

/// Creates the local file `path` readable by the user alone, holding
/// `bytes` and flushed to disk; never over an existing file or through a
/// link. False, nothing left at the name, when it could not; `error` gets
/// the system's error (EEXIST: the name is taken).
bool CreateLocalFile(const wxString& path, const std::string& bytes, int* error = nullptr);

/// Reads the local file `path` into `bytes`, `limit` bytes at most (a longer
/// file is cut there: the caller tells it by the size), only when a plain file
/// stands there: a link is not followed (unless `links` says so), and a pipe
/// or device is not read (it would hold the window). `openError` gets the
/// open's errno, 0 when it opened: opened and false is no plain file.
bool ReadLocalPlainFile(const wxString& path, size_t limit, std::string& bytes, int* openError = nullptr,
                        FileLinks links = FileLinks::NotFollowed);

/// A file replaced whole from a stream. The bytes go to a part file of a
/// short, fresh, hidden name in the target's folder (so it fits there however
/// long the target's name is), created exclusively (so it is never an
/// existing file, another target's finished copy or a link), and take the
/// target's place only on Commit, by a rename within that same open folder:
/// whatever stands at the target's name (a file, a link) is replaced, never
/// written through. A part not committed is removed.
class CFilePart
{
public:
    /// Creates the part beside the local file `path`; IsOpen says whether it could.
    explicit CFilePart(const wxString& path);
    /// Creates the part in the open folder `folder` for its entry `name`
    /// (a plain name); the folder is held open until the part is done. A
    /// failure names the folder as `shownFolder` (empty: its local path).
    CFilePart(int folder, const wxString& name, const wxString& shownFolder = wxString());
    /// Creates the part beside `path` readable by the user alone, named
    /// `privatePrefix` and a few letters: in a shared temporary folder, a
    /// prefix that carries the run's id lets a later start remove the part
    /// of a run that was killed.
    CFilePart(const wxString& path, const wxString& privatePrefix);
    ~CFilePart();
    CFilePart(const CFilePart&) = delete;
    CFilePart& operator=(const CFilePart&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    /// Appends bytes; on failure the part is removed and false returned.
    bool Write(const void* data, size_t size);
    /// Why the part could not be made, written or put in place; not set
    /// while nothing failed (told to the thread's watch as well).
    const CWriteFailure& Failure() const { return m_failure; }
    /// Gives the part these access and modification times; call after the last Write.
    bool SetTimes(const struct timespec times[2]);
    /// Gives the part these permission bits as they stand, the process's
    /// mask left out (a file the Parts make readable and writable by all).
    bool SetMode(unsigned mode);
    /// Flushes the part to disk and puts it in the target's place; false
    /// (the part removed) when it can't.
    bool Commit();
    /// Removes the part, leaving the target as it was.
    void Drop();
    /// Whether `fileName` is a part file's name: one a crash may have left
    /// behind, never a finished file.
    static bool IsPartName(const wxString& fileName);

private:
    void Create();
    /// Keeps the first failure and tells the thread's watch; false.
    bool Failed(int code);

    int m_dir = -1;
    std::string m_target;
    std::string m_part;
    std::string m_prefix;
    wxString m_shownFolder;
    int m_fd = -1;
    CWriteFailure m_failure;
};

/// Whether a process holds a record lock (fcntl) on the local file `path`,
/// as the toolkit's single-instance file is held by the run that made it;
/// true too when that cannot be told (the file cannot be opened). A link at
/// the name is not followed.
bool LocalFileRecordLocked(const wxString& path);

/// An exclusive advisory lock (flock) on the lock file `path` beside the
/// data it guards, for a read-modify-write that two copies of the program
/// may run at once. The lock file is created when missing, never through a
/// link, and never written. Held until destroyed.
class CFileLock
{
public:
    /// Tries for about `waitMs` milliseconds; IsHeld says whether it got it.
    CFileLock(const wxString& path, int waitMs);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool IsHeld() const { return m_fd >= 0; }
    /// Not held because another holder kept it past the wait (not because
    /// the lock file could not be made or opened).
    bool IsHeldElsewhere() const { return m_heldElsewhere; }

private:
    int m_fd = -1;
    bool m_heldElsewhere = false;
};
