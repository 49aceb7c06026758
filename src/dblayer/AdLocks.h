#pragma once
/// The lock that keeps an ad to one user while its document is open in a
/// layout application, or while one command works on its files: a row of
/// KV_LockObject (ObjectType 2, the ad's, preprint's or campaign's id,
/// ISPREPRINT 0 ad / 1 preprint / 2 internet ad, the campaign unit), shown
/// in the print list's "Locked By" column.
///
/// Other workstations share the table, so every write here names the one
/// lock it means: a lock is taken only while the ad has none (in one
/// statement), and it is released, marked or ended only by naming its holder
/// and its time, so nobody's lock goes by someone else's unlock. Whatever
/// answer gets lost is read back before the caller is told.
#include "Common/Db/WriteResult.h"

#include <wx/string.h>
#include <cstdint>
#include <optional>

/// What became of a lock request.
enum class AdLockResult
{
    Locked,         ///< the row is written, in the caller's name
    AlreadyLocked,  ///< someone holds the ad; nothing written
    NotLocked       ///< no lock could be taken (no id, or the service failed); none is left in the caller's name
};

/// Which ad a lock row is of.
struct CAdLockKey
{
    wxString objectId;    ///< the ad's, preprint's or campaign's id, decimal
    int kind = 0;         ///< 0 ad, 1 preprint, 2 internet ad
    wxString unit = "0";  ///< an internet ad's campaign unit, decimal
    bool IsSet() const { return !objectId.empty(); }
};

/// One lock row as the database shows it. Holder and time name one lock: a
/// lock taken again has another time.
struct CAdLock
{
    int32_t userId = 0;
    wxString lockTime;  ///< the server's time when it was taken, "yyyy-mm-dd hh:mm:ss"
    wxString reason;
    bool IsSet() const { return !lockTime.empty(); }
    bool SameLock(const CAdLock& other) const { return userId == other.userId && lockTime == other.lockTime; }
};

/// The lock of a holder's user id text, stored time and reason, as every
/// lock read takes them. None when the holder is not a whole user id (a
/// positive 32-bit number): such a lock could not be read, and nothing may
/// be released, checked in or recorded in its name.
std::optional<CAdLock> AdLockOf(const wxString& userId, const wxString& lockTime, const wxString& reason);
/// The lock a lock dialog shows, as AdLockOf reads it; one that could not be
/// read is told to the user (the lock of the ad could not be read) and is none.
std::optional<CAdLock> ShownAdLockOf(const wxString& userId, const wxString& lockTime, const wxString& reason);

/// The reason of the lock of an open document.
extern const char* const kAdOpenedLockReason;  // "Ad is Opened"
/// The reasons of the locks Restart Ad, Create Final Output, Revert to
/// Version and Import Job Jacket hold while they work on the ad's files;
/// nobody can take such a lock over until it is abandoned.
extern const char* const kRestartLockReason;      // "Restart Ad"
extern const char* const kFinalOutputLockReason;  // "Create Final Output"
extern const char* const kRevertLockReason;       // "Revert to Version"
extern const char* const kJobJacketLockReason;    // "Import Job Jacket"

/// Whether a lock with this reason is one a command holds while it works on
/// the ad's files, or one whose session is being ended (its holder closing
/// the document, or someone taking it over): not a lock to take over.
bool IsLockOfCommandOrEnding(const wxString& reason);

/// The server time from which a lock of a command or an ending counts as
/// abandoned ("yyyy-mm-dd hh:mm:ss", from the time its command or ending
/// began: an ending's mark names it); empty when that time can't be read.
wxString AdLockAbandonedFrom(const CAdLock& lock);
/// Whether the lock of a command or an ending is abandoned by the server's
/// clock now: its holder's client ended before it did. Such a lock may be
/// taken over like a user's. False for any other lock, and when the clock
/// can't be read.
bool IsAbandonedAdLock(const CAdLock& lock);

/// The key of a print ad's or preprint's lock; unset when the id is not a number.
CAdLockKey PrintAdLockKey(const wxString& adId, bool preprint);

/// Takes the ad's lock for the logged-in user with `reason` unless someone
/// holds it. `taken` gets the lock on Locked; `holder`, when given, whoever
/// holds it on AlreadyLocked. An insert whose answer got lost is read back;
/// one that reaches the database after the call gave up does nothing.
AdLockResult TakeAdLock(const CAdLockKey& key, const wxString& reason, CAdLock& taken, CAdLock* holder = nullptr);
/// A command that replaces the ad's files takes the ad's lock with `reason`
/// (its name) first: a document someone has open would lose that user's
/// work, and nobody may open it while its files change. True with `taken`;
/// else it is told, "Ad Is Currently Locked, So <reason> Is not possible"
/// (the ad held by anyone, the user's own open document too) or the
/// database's failure (nothing after the user's Cancel), and nothing may be touched.
bool TakeAdLockForFiles(const CAdLockKey& key, const wxString& reason, CAdLock& taken);
/// Tells that the command `reason` got no lock (TakeAdLock's NotLocked):
/// the database's failure, or nothing once the user ended the wait.
void TellAdLockNotTaken(const wxString& reason);
/// Deletes the lock `lock` of the ad and no other (it is sent again once
/// when no answer came). True when the service answered.
bool ReleaseAdLock(const CAdLockKey& key, const CAdLock& lock);
/// The same delete, quiet, with its outcome for the caller to tell: landed
/// also when that lock was gone already; not known when neither send was
/// answered (the user's Cancel included: the lock may be gone).
WriteResult DeleteAdLock(const CAdLockKey& key, const CAdLock& lock);
/// A lock a command took for as long as it works on the ad: released on
/// every way out of the scope.
class CHeldAdLock
{
public:
    CHeldAdLock(const CAdLockKey& key, const CAdLock& lock) : m_key(key), m_lock(lock) {}
    ~CHeldAdLock() { ReleaseAdLock(m_key, m_lock); }
    CHeldAdLock(const CHeldAdLock&) = delete;
    CHeldAdLock& operator=(const CHeldAdLock&) = delete;

private:
    CAdLockKey m_key;
    CAdLock m_lock;
};

/// A call that hands `handed` (the ad's lock as it stands now) over to the
/// logged-in user as an open document may still run after its client gave
/// it up and told the user its outcome is not known: it would leave the
/// lock in the user's name with nothing open. The row it would make (this
/// user, "Ad is Opened", the lock's own time) is kept to be removed at the
/// next lock reads, and only while `ownEntryQuery` (the call's own entry,
/// from this workstation) finds a row: the same user's hand-over on another
/// workstation is that one's open document. False when nothing could be
/// kept (no entry to name).
bool KeepReleaseOfLateHandOver(const CAdLockKey& key, const CAdLock& handed, const wxString& ownEntryQuery);

/// The user opens the ad with the lock a hand-over left him (his own that
/// landed, or one an earlier hand-over of his left): what was kept for a
/// late one's row must not remove it.
void ForgetReleasesOfLateHandOver(const CAdLockKey& key);

/// Who holds the ad's lock now; `holder` is left unset when nobody does.
/// False when it could not be read (it is read again once).
bool ReadAdLock(const CAdLockKey& key, CAdLock& holder);

/// Locks a print ad or preprint (its number and decimal id, as its row
/// shows them) for the logged-in user as an open document, and has its row
/// show the user as "Locked By". Anything but Locked means no lock was
/// taken: the caller must not open the ad.
AdLockResult LockAdForEditing(const wxString& adNumber, const wxString& adId, bool preprint, CAdLock& taken,
                              CAdLock* holder = nullptr);
/// The same for an internet ad's campaign unit.
AdLockResult LockInternetAdForEditing(int32_t campaignId, int32_t campaignUnitId, CAdLock& taken,
                                      CAdLock* holder = nullptr);
/// Releases the user's own lock `lock` of a print ad or preprint and clears
/// its row's "Locked By" cell.
void UnlockAdRow(const wxString& adNumber, bool preprint, const CAdLockKey& key, const CAdLock& lock);

/// What became of ending an editing session.
enum class AdSessionEnd
{
    Ended,    ///< the session is recorded and the lock gone
    Gone,     ///< the lock was no longer the one named (taken over, or ended already): nothing done
    Failed,   ///< nothing was marked: the lock stands as it was
    Refused,  ///< the service refused the end: the lock went without the session's record
    Unknown,  ///< the service did not answer: the lock may stay marked until the end lands or it is abandoned
    Cancelled, ///< the user ended the wait before the end went out: a close's lock is gone, a take-over's as it was
    /// A take-over the user ended once its mark went in, whose holder's
    /// reason put back got no answer: the lock may stay marked as taken over
    /// until it counts as abandoned (`markedUntil`)
    GiveBackNotKnown
};
/// Ends the editing session of the lock `lock` and removes it, through the
/// procedure that ends whatever session the ad has: the lock is marked
/// first (`forced` tells whether a take-over or the document's close ends
/// it), so that no other lock can be the one the procedure ends. A lock
/// that a command holds, or that is marked already, is not ended (Gone)
/// unless a take-over ends it abandoned. An end that got no answer is
/// never sent again and its marked lock stays: the first may still land,
/// and it must find that lock, not another holder's. The row's
/// "Locked By" empties; `sessionKey` (when given) receives the session
/// ended, which the caller has the History page reload; on Unknown,
/// `markedUntil` (when given) the server time from which the marked lock
/// counts as abandoned (empty when it can't be named).
AdSessionEnd UnlockAndEndSession(const wxString& adNumber, const wxString& idleTime, bool preprint, bool forced,
                                 const CAdLockKey& key, const CAdLock& lock, int32_t* sessionKey = nullptr,
                                 wxString* markedUntil = nullptr);
/// The one box of a session's end whose outcome is not known: the ad stays
/// locked until the service ends it, or until `markedUntil`, from when a
/// forced check-in can.
void ShowSessionEndNotKnown(const wxString& adNumber, const wxString& markedUntil);

/// Whether the text has the form of an ad, preprint or campaign number
/// (letters, digits, "-" and "_", 1 to 50 of them): texts from plug-ins are
/// checked before they name an ad in SQL.
bool IsAdNumberForm(const wxString& text);

/// A condition for a write's WHERE that holds only until its client gives
/// up on the call (the database's clock before now and the call's
/// time-out): a write that reaches the database later does nothing, so
/// that what the user was told stays true. False when the clock could not
/// be read.
bool WriteDeadlineCondition(wxString& condition);
