#pragma once
/// Single stored-procedure operations of the lists, dialogs and panels: ad
/// assignments, group settings links, order information, the camera-ready,
/// outsourcing and reminder queues, contact persons, notes and the external
/// category. A call the service marks as failed counts as a failed call.
#include "Common/Db/CContactPersonRow.h"
#include "Common/Db/CSevenColumnRow.h"
#include "Common/Db/WriteResult.h"
#include <wx/string.h>
#include <array>
#include <cstdint>

/// Adds the ad's gutter-size row, quietly: landed when the procedure answers
/// a positive id (its first value). A lost answer is settled as `settle` says.
WriteResult SetAdGutterSize(const wxString& adId, int32_t gutterSizeId, const Settle& settle);
/// The two operations below answer an id in `id`: true when it is
/// positive; `id` is untouched when none came back.
/// A group id of 0 or less is sent as NULL.
bool SaveProdGroupShAppSettings(int32_t& id, int32_t productionGroupId, int32_t settingsRowId);
/// Gives a print ad its first complexity row; landed with the row's id.
WriteResult SetAdProdComplexity(const wxString& adId, const wxString& complexityId, const Settle& settle);

/// Reassigns ads (`adKind` 0 print ads, 1 preprints) to `assigneeId` (empty:
/// nobody). Landed with the procedure's answer (the history row, or -2:
/// done with nothing to record); a lost answer is settled as `settle` says.
WriteResult ChangeAssignTo(const wxString& adIds, const wxString& comment, const wxString& workStation,
                           const wxString& actionId, const wxString& userId, const wxString& assigneeId, int32_t adKind,
                           const Settle& settle);

/// Fills fields 1 to 4, 6 and 7 of `row` from the order-information
/// procedure (field 5 is never touched); "null" values become empty. With
/// `internet` set field 1 stays empty. A failed call empties those fields.
/// True when the procedure answered.
bool CallFetchOrderInfoProc(int32_t first, int32_t second, const wxString& third, const wxString& fourth,
                            int32_t fifth, const wxString& sixth, CSevenColumnRow& row, bool internet);

/// One camera-ready mail request; an ad id of -1 is sent as NULL.
struct CCameraReadyQueueEntry
{
    int32_t adId = -1;
    wxString recipients;
    wxString comment;
};
/// Queues the request. The queues are the service's own: nothing reads
/// them back, and sent again a request could be queued (and mailed) twice,
/// so a lost answer stays not known.
WriteResult QueueCameraReady(const CCameraReadyQueueEntry& entry);
/// The camera-ready queue's words, alike on every road to it.
WriteWords CameraReadyQueueWords();
/// Queues an outsourcing request: the outsourcing dialog's eight texts in
/// its order. Settled as the camera-ready queue.
WriteResult QueueOutsourcing(const std::array<wxString, 8>& texts);

/// A contact person to save, with the ids of its roles (each followed by a
/// comma), the text of a new note (empty: none) and the procedure to use.
struct CContactPersonSave
{
    CContactPersonRow person;
    wxString roleIds;
    wxString newNote;
    wxString procedureName = "PDU_CONTACTPERSONDETAILS";
    /// The newest row a lost answer is read back against (see below); empty
    /// until read.
    wxString mark;
};
/// The mark of a save whose mark the service refused to read: it is sent
/// all the same, and a lost answer stays not known.
extern const char* const kNoContactSaveMark;
/// Reads the mark of a save that adds a person or a note, before what the
/// save is made of is read; true when none is needed, it was read, or the
/// service refused the read (kNoContactSaveMark); false: the runner told
/// why, and nothing may be sent.
bool ReadContactSaveMark(CContactPersonSave& save);
/// Saves the contact person, quietly. Landed: saved (a new person's id is
/// stored in the record). Refused: the service refused it, or the procedure
/// answered 0 or less (ContactEmailInUse: -1). A lost answer is settled: a
/// new person or a new note by finding it after the mark read first, an
/// update without a note (harmless twice) by sending it once more; only what
/// that cannot settle is not known. Nothing is sent when the mark cannot be
/// read (NotSent: the runner told why).
WriteResult SaveContactPersonDetails(CContactPersonSave& save);
/// Whether the procedure refused the save because its e-mail address is in
/// use by another contact person (its answer -1).
bool ContactEmailInUse(const WriteResult& saved);

/// The five notes of an account; `selector` "0" saves all five, "1" to "5"
/// only the one at that position. Quiet. The notes are one row per account,
/// written whole: a lost answer is settled by sending them once more.
WriteResult SaveAccountNotes(const wxString& accountId, const wxString& customerNotes, const wxString& adMaterial,
                             const wxString& graphicalProfiles, const wxString& proofing, const wxString& imageBank,
                             const wxString& selector);
/// The order's one notes text, written whole; a lost answer is settled as
/// `settle` says.
WriteResult SaveOrderNotes(const wxString& orderKey, const wxString& notes, const Settle& settle);
/// An empty id is sent as -1; quiet. A lost answer is settled by sending
/// the delete once more.
WriteResult DeleteContactPerson(const wxString& contactPersonId);
/// Queues a manual reminder for the ad, quietly; landed, the procedure's
/// answer is its first value (1 queued, -2 the ad's reminder is disabled).
/// A lost answer is not known: a second send could send a second reminder.
WriteResult UpdateReminderQueue(const wxString& adNumber);
/// The external category text into `category`; true when the procedure's
/// first answer is positive. The text is untouched when none came back.
bool GetExternalCategory(wxString& category);
