#pragma once
/// The history entries every production action leaves: the ad history row
/// with the database server's time, the preprint history row, and the link
/// of an ad history row to its production statuses and action. Each answers
/// the new row's id in `newId`; true when it is positive. Without an id
/// (failed call, error reported by the service) `newId` keeps its value.
#include "Common/Db/WriteResult.h"

#include <wx/defs.h>
#include <wx/string.h>
#include <cstdint>
#include <optional>

/// The history rows' procedures, as writes to run (RunWrite): each is done
/// when it answers a positive id, the new row's.
/// `workStation`: the first 16 characters of the host name; a customer id
/// of -1 is sent as NULL.
WriteCall InsertAdHistoryCall(int32_t adId, int32_t userId, const wxString& actionName, const wxString& reason,
                              int32_t revision, const wxString& workStation, int32_t customerId);
/// The reason goes unchanged; a status id of -1 is sent as it is.
WriteCall InsertPrePrintHistoryCall(int32_t preprintId, int32_t userId, int32_t actionId, const wxString& reason,
                                    int32_t revision, const wxString& workStation, int32_t customerId,
                                    int32_t previousStatusId, int32_t newStatusId);
/// Status ids of -1 and an empty action id are sent as NULL.
WriteCall InsertAdHistoryEntryCall(int32_t historyId, int32_t previousStatusId, int32_t newStatusId,
                                   const wxString& actionId);
/// The ad history row `historyId` (written) gets its link; a lost answer is
/// settled by the table, never by sending it again (two links would show
/// as two History rows).
WriteResult CompleteAdHistoryEntry(int32_t historyId, int32_t previousStatusId, int32_t newStatusId,
                                   const wxString& actionId);

/// The database server's time as "date time" (the "T" between them made a
/// blank, the fraction of a second cut); empty when the query failed. Every
/// reading sets the program's clock (CClock) by the server's.
wxString ReadServerTime();
/// Reads the server's time again, without a box of its own: the program's
/// clock follows the server's through its summer-time changes and a
/// workstation clock that was stepped. Unread, the clock keeps its last
/// reading. Every refresh of the lists runs it, and the program every few
/// minutes while it runs.
void RereadServerTime();

/// The newest entry of the print ads' (or the preprints') history now: "0"
/// when there is none, empty when it can't be read (no box: the caller's
/// write tells its own failure). An entry after it was written since.
wxString ReadHistoryMark(bool preprint);
/// The work-station column of a history table: AOADHISTORY's and
/// KV_AOPREPRINTHISTORY's (`Address`), KV_INTERNETADHISTORY's (`Name`).
enum class WorkStationColumn
{
    Address,
    Name
};
/// " AND <column> …" naming this workstation in a history query as the
/// procedure stored it: the same user on another workstation writes entries
/// under the same user id. A procedure that takes the name as an identifier
/// (`asIdentifier`) stores each character beyond ASCII as "_"; one that takes
/// it as free text stores it whole; an empty name is stored as NULL, or as
/// the empty text where a typed request left it out.
wxString OwnWorkStationCondition(WorkStationColumn column, bool asIdentifier);

/// What a write records in the history, so that its own entry is told from
/// any other this user writes from this workstation meanwhile (a plug-in
/// report on another thread, another command).
struct HistoryWrite
{
    /// The action id the entry carries; -1: none.
    int32_t actionId = -1;
    /// An entry that the procedure writes without its status link carries
    /// its action's name (a print ad's) or that action's id (a preprint's):
    /// then it is known by that name.
    wxString actionName;
    /// The status the write sets; -1: it sets none.
    int32_t newStatusId = -1;
    /// The procedure takes the work station as an identifier.
    bool workStationAsId = false;
    /// The comment the entry carries, as the procedure stores it; none: any.
    std::optional<wxString> reason;
};

/// The newest entry of `write` made after `mark` by the logged-in user from
/// this workstation in the history of every one of the ads `ids` ("1,2,");
/// 0 when an ad has none, -1 when the history can't be read.
int32_t HistoryEntryAfter(bool preprint, const wxString& ids, const wxString& mark, const HistoryWrite& write);

/// A query with a row when the ad `adId` has the entry of `write` made
/// after `mark` by the logged-in user from this workstation; empty when
/// the id is no number or there is no mark.
wxString OwnHistoryEntryQuery(bool preprint, const wxString& adId, const wxString& mark, const HistoryWrite& write);

/// Where a history-settled write's "not known" box tells the user to look.
wxString InTheAdsHistory();
/// The one box of a write whose outcome is not known: `what` says what may
/// have been done ("the comment was recorded"); look in the ad's history.
void ShowWriteNotKnown(const wxString& what);
/// TellWrite with the road's refusal words and what may have been done,
/// to be looked for in the ad's history. Answers whether it landed.
bool TellHistoryWrite(const WriteResult& result, const wxString& refused, const wxString& whether, long style = wxOK);
/// An outcome summed up over several writes (landed, not, not known), to be
/// told as one: not landed reads as refused.
WriteResult ResultOf(Landed landed);

/// ChangeAdStatus whose lost answer is settled by the ads' history (the
/// procedure writes one entry per ad, with the comment): quiet; `historyId`
/// gets the history id when it landed.
WriteResult ChangeAdStatusSettled(int32_t& historyId, const wxString& adIds, int32_t newStatusId, const wxString& comment,
                                  int32_t actionId, int32_t adKind, int32_t historyFlag);
/// An entry of an action that sets no status, written by this user from
/// this workstation in the history of the ad (or preprint) `recordId`: a
/// print ad's is known by `actionName`, a preprint's by `actionId`. A lost
/// answer is settled by the history, as ChangeAdStatusSettled does. A
/// preprint's entry carries the statuses given (-1: none); a print ad's
/// gets them from CompleteAdHistoryEntry. The entry is of revision 1, the
/// one the History page lists.
WriteResult InsertActionHistorySettled(int32_t& historyId, bool preprint, const wxString& recordId,
                                       const wxString& actionName, int32_t actionId, const wxString& reason,
                                       int32_t previousStatusId = -1, int32_t newStatusId = -1);
/// HandleRestartAd of one ad whose lost answer is settled the same way (the
/// restart writes one entry in the ad's history).
WriteResult HandleRestartAdSettled(int32_t& historyId, const wxString& adId, int32_t newStatusId, const wxString& comment,
                                   int32_t actionId, int32_t isPreprint);
