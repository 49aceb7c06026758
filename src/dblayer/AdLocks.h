#pragma once
/// The lock that keeps an ad to one user while its document is open in a
/// layout application: a row of KV_LockObject (ObjectType 2, the ad's,
/// preprint's or campaign's id, ISPREPRINT 0 ad / 1 preprint / 2 internet
/// ad, REASON "Ad is Opened"), shown in the print list's "Locked By" column.
#include <wx/string.h>
#include <cstdint>

/// What became of a lock request.
enum class AdLockResult
{
    Locked,         ///< the row is written
    AlreadyLocked,  ///< someone holds the ad; nothing written
    NotLocked       ///< no row could be written (no id, or the write failed)
};

/// Locks a print ad or preprint (its number and decimal id, as its row
/// shows them) for the logged-in user, with the database server's own time,
/// and has its row show the user as "Locked By". Anything but Locked means
/// no lock was taken: the caller must not open the ad.
AdLockResult LockAdForEditing(const wxString& adNumber, const wxString& adId, bool preprint);
/// The same for an internet ad's campaign unit.
AdLockResult LockInternetAdForEditing(int32_t campaignId, int32_t campaignUnitId);
/// Writes the lock row of an ad (`kind` 0 ad, 1 preprint, 2 internet ad with
/// its campaign unit) for `userId` unless the ad already has one, then reads
/// back whose lock stands: AlreadyLocked for the one who lost a race.
AdLockResult InsertAdLock(const wxString& objectId, int kind, const wxString& campaignUnit, int32_t userId);
/// Deletes the lock of a print ad or preprint and clears its row's "Locked
/// By" cell; nothing when `skip` is set. The number must have an ad number's
/// form; anything else sends nothing. True when the delete went through.
bool UnlockAdRow(const wxString& adNumber, bool preprint, bool skip);
/// Ends the editing session and removes the lock in one procedure (the row's
/// "Locked By" empties). True on
/// success; `sessionKey` (when given) receives the session ended, which the
/// caller has the History page reload.
bool UnlockAndEndSession(const wxString& adNumber, const wxString& idleTime, bool preprint, bool forced,
                         int32_t* sessionKey = nullptr);

/// Whether the text has the form of an ad, preprint or campaign number
/// (letters, digits, "-" and "_", 1 to 50 of them): texts from plug-ins are
/// checked before they name an ad in SQL.
bool IsAdNumberForm(const wxString& text);
