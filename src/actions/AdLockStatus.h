#pragma once
/// The rules behind the two dialogs shown when a user starts an ad that
/// someone else, or a running preflight, holds locked: the notice, which way
/// out the details offer, and the two ways out themselves (taking the lock
/// over, ending the preflight). The ad comes as its list's reference.
#include "src/dblayer/AdLocks.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/string.h>

/// The reason text of a lock held by preflight; any other is a user's.
extern const char* const kPreflightLockReason;

/// The notice's message for the lock `lock`: a command's or an ending's
/// says what it is and from when it can be forced.
wxString AdLockNoticeText(const CAdLock& lock);

/// Which of the detail dialog's two actions can be pressed.
struct AdLockActions
{
    bool forceCheckin = false;
    bool abortPreflight = false;
};
/// A user's lock, or a command's or an ending's that is `abandoned` (see
/// IsAbandonedAdLock), can be taken over (with function right 9); a
/// preflight lock of a print ad or preprint can be ended. Preflight runs on
/// print ads only, so an internet ad's preflight lock offers neither.
AdLockActions AdLockActionsFor(const wxString& reason, bool abandoned, bool hasRight9, bool internet);

/// Whether the logged-in user has function right 9.
bool UserHasRight9();

/// Takes the lock `shown` (the one the details dialog showed) of the ad
/// over for the logged-in user and records it under "Force Checkin": the
/// internet ad or the print ad `ad` names (the print list names one only when
/// exactly one row is selected). Only that lock is ended: one that has
/// changed meanwhile stays its holder's. True only when the user now holds
/// the lock, which `taken` gets; otherwise the user was told why (with no ad,
/// nothing is shown) and the caller must not open the ad.
bool ForceCheckin(const AdReference& ad, const CAdLock& shown, CAdLock& taken);

/// The last check before an ad is opened: whether its lock was taken. A lock
/// someone else holds shows the lock notice for its reason; a lock that could
/// not be taken at all shows the database error box, unless the user ended
/// its wait. An ad that stays closed never does so without a word of why.
bool AdLockTakenOrSay(AdLockResult result, const CAdLock& holder);

/// What Abort Preflight came to.
enum class AbortPreflightOutcome
{
    NotDone,  ///< no right 9 (the user was told) or no print ad
    Aborted,  ///< the preflight is ended and the ad locked for the user, or no preflight holds it any more
    Failed    ///< the service refused or failed, or whether it ran is not known (the user was told)
};
/// Ends the preflight of the print ad `ad` (the one row selected in the
/// print-ad list), whose lock dialog showed `shown`; on success `changes`
/// gets its "Locked By" cell naming the user and the history pane gets the
/// entry.
AbortPreflightOutcome AbortPreflightOfSelected(const AdReference& ad, const CAdLock& shown, bool hasRight9,
                                               CAdRowChanges& changes);
