#include "src/actions/AdLockStatus.h"
#include "Common/Db/PrintAdFields.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "src/actions/ProdActionIds.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "Common/Db/WriteResult.h"
#include "webservice/WsSettlingCalls.h"

#include <functional>
#include <optional>

#include <wx/intl.h>

const char* const kPreflightLockReason = "Preflight";

namespace
{

wxString ForcedCheckinComment()
{
    return "Forced Checkin by user : " + CUsrUsersTbl::Instance()->GetFirstLastName(LoggedInUserId);
}

void ShowLockDatabaseError()
{
    ShowDatabaseFailure(wxGetTranslation("Operation could not be completed due to database error"),
                        wxGetTranslation("Application Error"), wxOK | wxCENTRE);
}

/// The words of the holder's lock removed by a forced check-in.
WriteWords TakeOverReleaseWords()
{
    WriteWords words;
    words.refused = wxGetTranslation("Operation could not be completed due to database error");
    words.caption = "Application Error";
    words.whether = wxGetTranslation("the holder's lock of the ad was removed");
    words.checkFirst = wxGetTranslation("Open the ad again to see who holds it now; while its holder still does, "
                                        "Force Checkin is offered again.");
    return words;
}

/// The words of the forced check-in's record in the ad's history.
WriteWords ForcedCheckinRecordWords()
{
    WriteWords words;
    words.refused = wxGetTranslation("Unable to Update Comments in Database");
    words.whether = wxGetTranslation("the forced check-in was recorded in the history");
    words.lookIn = wxGetTranslation("the ad's history");
    words.style = wxOK;
    return words;
}

/// Writes the record of a forced check-in once the holder's lock is gone,
/// whatever comes of the lock the user takes next: also after the user
/// ended the wait of the take-over, the holder's lock being gone all the same.
void RecordForcedCheckin(const std::function<void()>& record)
{
    const CWsSettlingCalls settling;
    record();
}

void ShowLockNotice(const CAdLock& holder)
{
    ShowMessage(AdLockNoticeText(holder), wxGetTranslation("Ad is locked"), wxOK | wxICON_INFORMATION);
}

/// What the ad's lock says of an abort of its preflight that did not answer
/// as done: its answer was lost (its own entry not found), or it found no
/// preflight left to end.
struct AbortLockLook
{
    enum Kind
    {
        Found,     ///< the abort's own entry, found late: `found`
        Gone,      ///< no preflight holds the ad any more: it is the user's to take as it is
        Notice,    ///< an earlier abort of his elsewhere holds it open: `now`
        NotKnown,  ///< it may still land
        LockError  ///< refused, or answered and the lock could not be read again
    } kind = LockError;
    CAdLock now;
    int32_t found = 0;
};

/// Reads the ad's lock after the abort: `answered` when the procedure said
/// no preflight was left, else its answer was lost and `found` is what its
/// entry's look found (0 none, -1 unread). `lookAgain` looks for the entry
/// once more. An abort that may still land keeps the release of the lock it
/// would hand over (`ownEntryQuery` finds its entry).
AbortLockLook LookAtLockAfterAbort(const CAdLockKey& key, const CAdLock& shown, bool answered, int32_t found,
                                   const wxString& ownEntryQuery, const std::function<int32_t()>& lookAgain)
{
    AbortLockLook look;
    CAdLock now;
    const bool read = ReadAdLock(key, now);
    // A lock in the user's own name: this abort's when it landed since its
    // entry was looked for (no preflight is left for it to land on after
    // this look); else the same user's abort on another workstation handed
    // him the same row, and that one has the ad open with it.
    bool ownOpen = read && now.IsSet() && now.userId == LoggedInUserId && now.reason == kAdOpenedLockReason;
    if (ownOpen && !answered && found == 0)
        found = lookAgain();
    if (ownOpen && found > 0)
    {
        look.kind = AbortLockLook::Found;
        look.found = found;
        return look;
    }
    if (ownOpen && (answered || found == 0))
    {
        // Or an earlier abort of his here, told as not known, handed it
        // over late: what was kept for it gives it back now.
        SweepAbandonedLockInserts();
        CAdLock after;
        if (!ReadAdLock(key, after))
        {
            // Answered, nothing was handed over; unanswered, what the
            // abort did is not known: a failed read tells nothing of it.
            if (answered)
                return look;
        }
        else if (after.SameLock(now) && after.reason == now.reason)
        {
            look.kind = AbortLockLook::Notice;
            look.now = now;
            return look;
        }
        else
        {
            now = after;
            ownOpen = false;
        }
    }
    // No entry of ours: a preflight gone meanwhile leaves the ad to be taken
    // as the caller finds it (an abort still held finds none either, and
    // records nothing).
    if (read && !ownOpen && (!now.IsSet() || now.reason != kPreflightLockReason))
    {
        look.kind = AbortLockLook::Gone;
        return look;
    }
    if (answered)
        return look;
    // Landing after the user heard so, it would leave the ad locked in his
    // name with nothing open: that lock is given back at his next lock read.
    // Unread, the preflight's lock is the one the dialog showed (another
    // one's row is not named, so nothing else goes). One already in his
    // name, whose entry could not be read, may be this abort's.
    const CAdLock& handed = read ? now : shown;
    if ((handed.reason != kPreflightLockReason && !ownOpen) || !KeepReleaseOfLateHandOver(key, handed, ownEntryQuery))
        KVLOG("An abort of a preflight may still land and leave the ad locked in the user's name", key.objectId);
    look.kind = AbortLockLook::NotKnown;
    return look;
}

bool ForceCheckinInternet(const AdReference& ad, const CAdLock& shown, int32_t actionId, CAdLock& taken)
{
    if (!ad.IsInternet() || !ad.IsAd())
        return false;
    // Only the lock the dialog showed goes: one taken meanwhile is its holder's.
    CAdLockKey key;
    key.objectId = SqlInt(ad.internet.campaignId);
    key.kind = 2;
    key.unit = SqlInt(ad.internet.campaignUnitId);
    // A lock its holder gave back since the dialog showed it is forced by
    // nobody: as with a print ad, the take-over records nothing. The delete
    // below answers the same whether or not the lock was there; a read that
    // fails leaves the take-over as it was.
    CAdLock stored;
    bool goneBefore = false;
    {
        const CQuietReads quiet;
        goneBefore = ReadAdLock(key, stored) && !stored.SameLock(shown);
    }
    const WriteResult released = DeleteAdLock(key, shown);
    if (!released.IsLanded())
    {
        // The service failed, not the take-over. An unanswered delete (the
        // user's Cancel too) may have removed the holder's lock, leaving the
        // ad free: the user looks before taking it again.
        TellWrite(released, TakeOverReleaseWords());
        return false;
    }
    // The holder's lock is gone: a record of it the history does not get is
    // told (a lost answer settled from the history). One its holder gave
    // back before the take-over was forced by nobody, as with a print ad.
    if (!goneBefore)
        RecordForcedCheckin([&] {
            int32_t historyId = 0;
            TellWrite(WriteInternetStatus({ad}, -1, ForcedCheckinComment(), actionId, false, historyId),
                      ForcedCheckinRecordWords());
        });
    if (CWsSettlingCalls::WorkCancelled())
        return false;
    CAdLock holder;
    return AdLockTakenOrSay(
        LockInternetAdForEditing(ad.internet.campaignId, ad.internet.campaignUnitId, taken, &holder), holder);
}

bool ForceCheckinPrint(const AdReference& ad, const CAdLock& shown, int32_t actionId, CAdLock& taken)
{
    if (!ad.IsPrint() || !ad.IsAd())
        return false;
    const bool preprint = ad.print.preprint;
    const wxString adNumber = ad.print.Field(PrintAdField::AdNumber);
    const wxString adId = ad.print.Field(PrintAdField::AdId);
    int32_t sessionKey = 0;
    wxString markedUntil;
    // The holder's session ends with his lock, and only while it is the one
    // shown; gone meanwhile, the ad is free or someone else's, as the lock
    // taken next finds.
    const AdSessionEnd end = UnlockAndEndSession(adNumber, wxString(), preprint, true, PrintAdLockKey(adId, preprint),
                                                 shown, &sessionKey, &markedUntil);
    if (end == AdSessionEnd::Failed || end == AdSessionEnd::Refused)
    {
        // Failed, nothing went out: after the user's Cancel the holder's
        // lock is as it was, and the failure was no database's.
        if (end == AdSessionEnd::Refused || !CWsSettlingCalls::WorkCancelled())
            ShowLockDatabaseError();
        return false;
    }
    if (end == AdSessionEnd::Unknown)
    {
        ShowSessionEndNotKnown(adNumber, markedUntil);
        return false;
    }
    if (end == AdSessionEnd::GiveBackNotKnown)
    {
        // The holder keeps his document open; only the mark on his lock
        // may stay, and with it the ad, until the lock counts as abandoned.
        TellNotKnownCheckingFirst(
            wxString::Format(_("the lock of ad %s was given back to its holder"), adNumber),
            wxString::Format(_("Open the ad again to see its lock: while its reason names your check-in, it can be "
                               "checked in by force from %s."),
                             markedUntil.empty() ? wxString(_("a later time")) : markedUntil));
        return false;
    }
    // The user gave the take-over up: the holder keeps his lock.
    if (end == AdSessionEnd::Cancelled)
        return false;
    if (end == AdSessionEnd::Ended && sessionKey > 0)
        if (const auto history = ShownHistoryPage())
            history->LoadSessions(sessionKey, preprint);
    if (end == AdSessionEnd::Ended)
    {
        // The holder's session is ended: a record of it the history does not
        // get is told (a lost answer settled from the history).
        RecordForcedCheckin([&] {
            int32_t historyId = 0;
            TellHistoryWrite(ChangeAdStatusSettled(historyId, adId + ",", -1, ForcedCheckinComment(), actionId,
                                                   preprint ? 1 : 0, 0),
                             wxGetTranslation("Unable to Update Comments in Database"),
                             _("the forced check-in was recorded in the history"));
        });
    }
    // The user gave the take-over up once the holder's session had ended:
    // the ad is free, and no lock of his is taken nor failure told.
    if (CWsSettlingCalls::WorkCancelled())
        return false;
    CAdLock holder;
    return AdLockTakenOrSay(LockAdForEditing(adNumber, adId, preprint, taken, &holder), holder);
}
}  // namespace

wxString AdLockNoticeText(const CAdLock& lock)
{
    if (lock.reason == kPreflightLockReason)
        return wxGetTranslation("The Ad you are trying to open is locked,\n because it's being preflighted.");
    if (!IsLockOfCommandOrEnding(lock.reason))
        return wxGetTranslation("The Ad you are trying to open is locked,\n because it's opened by other user.");
    // Nobody may take it over while its command may still be at work, but
    // it must not stay for good: the user is told from when it can be forced.
    return wxString::Format(wxGetTranslation("The Ad you are trying to open is locked,\n because \"%s\" is in "
                                             "progress.\n If it is still locked at %s, it can be forced then."),
                            lock.reason, AdLockAbandonedFrom(lock));
}

AdLockActions AdLockActionsFor(const wxString& reason, bool abandoned, bool hasRight9, bool internet)
{
    const bool preflight = reason == kPreflightLockReason;
    AdLockActions actions;
    actions.forceCheckin = !preflight && (!IsLockOfCommandOrEnding(reason) || abandoned) && hasRight9;
    actions.abortPreflight = preflight && !internet;
    return actions;
}

bool UserHasRight9()
{
    const CUser* user = CUser::Get();
    return user && user->HasRight9();
}

bool ForceCheckin(const AdReference& ad, const CAdLock& shown, CAdLock& taken)
{
    // Only a user's open document, or a command's lock whose client is long
    // gone, can be taken over, as the dialog offers.
    if (shown.reason == kPreflightLockReason || (IsLockOfCommandOrEnding(shown.reason) && !IsAbandonedAdLock(shown)))
    {
        ShowLockNotice(shown);
        return false;
    }
    const int32_t actionId = ProdActionIdOrNone("Force Checkin");
    return ad.IsInternet() ? ForceCheckinInternet(ad, shown, actionId, taken)
                           : ForceCheckinPrint(ad, shown, actionId, taken);
}

bool AdLockTakenOrSay(AdLockResult result, const CAdLock& holder)
{
    switch (result)
    {
    case AdLockResult::Locked:
        return true;
    case AdLockResult::AlreadyLocked:
        ShowLockNotice(holder);
        return false;
    case AdLockResult::NotLocked:
        break;
    }
    TellAdLockNotTaken(kAdOpenedLockReason);
    return false;
}

AbortPreflightOutcome AbortPreflightOfSelected(const AdReference& ad, const CAdLock& shown, bool hasRight9,
                                               CAdRowChanges& changes)
{
    if (!hasRight9)
    {
        ShowMessage(wxGetTranslation("User doesn't have sufficient Privileges to Abort Preflight"),
                    wxGetTranslation("Privilege Error"), wxOK | wxICON_INFORMATION);
        return AbortPreflightOutcome::NotDone;
    }
    if (!ad.IsPrint() || !ad.IsAd())
        return AbortPreflightOutcome::NotDone;
    const wxString recordId = ad.print.Field(PrintAdField::AdId);
    long id = 0;
    if (!recordId.ToLong(&id))
        return AbortPreflightOutcome::Failed;
    const bool preprint = ad.print.preprint;
    const CAdLockKey key = PrintAdLockKey(recordId, preprint);
    // The procedure hands the preflight's lock to the user and records the
    // abort in the ad's history: when its answer is lost, that entry (this
    // user's, from this workstation) tells whether it ran. The lock can't:
    // the same user on another workstation gets the same one. Where the
    // entry is not found, the lock the ad has now says what is left to do.
    HistoryWrite entry;
    entry.actionName = "Abort Preflight";
    entry.workStationAsId = true;
    wxString mark;
    int32_t found = -1;
    std::optional<AbortLockLook> look;
    const WriteResult r = AbortPreflight(
        static_cast<int32_t>(id), preprint ? 1 : 0,
        Settle::OwnEntryAfterMark(
            [&] {
                mark = ReadHistoryMark(preprint);
                return mark;
            },
            [&](const wxString&) {
                found = HistoryEntryAfter(preprint, recordId + ",", mark, entry);
                if (found > 0)
                    return EndState::There;
                look = LookAtLockAfterAbort(key, shown, false, found, OwnHistoryEntryQuery(preprint, recordId, mark, entry),
                                            [&] { return HistoryEntryAfter(preprint, recordId + ",", mark, entry); });
                return look->kind == AbortLockLook::Found ? EndState::There : EndState::NotThere;
            }));
    int32_t historyId = -1;
    if (r.IsLanded())
        historyId = look ? look->found : r.settled ? found : r.FirstNumber();
    else if (r.IsNotSent())
    {
        // It never left: nothing was handed over, and the service is out.
        TellWrite(r, WriteWords());
        return AbortPreflightOutcome::Failed;
    }
    else
    {
        // Answered 0: no preflight was left to end (it ended meanwhile).
        const bool nothingLeft = r.IsRefused() && !r.outputs.empty() && r.outputs.front().parameterValue == "0";
        if (!look && (nothingLeft || r.IsUnknown()))
        {
            const CWsSettlingCalls settling;
            look = LookAtLockAfterAbort(key, shown, nothingLeft, found, OwnHistoryEntryQuery(preprint, recordId, mark, entry),
                                        [&] { return HistoryEntryAfter(preprint, recordId + ",", mark, entry); });
        }
        switch (look ? look->kind : AbortLockLook::LockError)
        {
        case AbortLockLook::Found:
            historyId = look->found;
            break;
        case AbortLockLook::Gone:
            ForgetReleasesOfLateHandOver(key);
            return AbortPreflightOutcome::Aborted;
        case AbortLockLook::Notice:
            ShowLockNotice(look->now);
            return AbortPreflightOutcome::Failed;
        case AbortLockLook::NotKnown:
            // It may still land: aborting again would find no preflight.
            TellNotKnown(wxGetTranslation("the preflight was aborted"), wxGetTranslation("the ad's history"));
            return AbortPreflightOutcome::Failed;
        case AbortLockLook::LockError:
            // The service's refusal comes without a box: it is told here.
            ShowLockDatabaseError();
            return AbortPreflightOutcome::Failed;
        }
    }
    // The user opens the ad with the lock this abort handed him.
    ForgetReleasesOfLateHandOver(key);
    CAdRowChange change(ad);
    change.lockedById = LoggedInUserId.load();
    changes.push_back(change);
    if (ShownHistoryPage() && historyId >= 0)
        HistoryPage()->AppendLatestHistory(historyId, preprint, recordId);
    return AbortPreflightOutcome::Aborted;
}
