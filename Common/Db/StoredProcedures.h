#pragma once
/// Stored procedures of print ads, preprints and ad locks, and the call that
/// the procedures the program reads with go through: the values by
/// position, one request, and a result that counts only when the call went
/// through and the service reported no error.
#include "Common/Db/CDbSelect.h"
#include "Common/Db/CProcedureValues.h"
#include "Common/Db/DbText.h"
#include "Common/Db/WriteResult.h"
#include "webservice/CProcOutputPair.h"
#include <wx/string.h>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

/// What a procedure call came back with.
struct CProcedureAnswer
{
    /// The service answered (with or without an error): a call that failed
    /// without an answer may still have run.
    bool answered = false;
    /// The call went through and the service reported no error.
    bool succeeded = false;
    /// The service's error text when it reported one.
    std::string errorDescription;
    std::vector<CProcOutputPair> outputs;

    bool HasValue() const { return succeeded && !outputs.empty(); }
    /// The first output value, empty when there is none.
    std::string FirstValue() const { return HasValue() ? outputs.front().parameterValue : std::string(); }
    /// The first value read as a number (OutputNumber).
    int32_t FirstNumber() const { return OutputNumber(FirstValue(), "the procedure's first output"); }
    /// When a value came back `out` gets it as a number; true when it is positive.
    bool Positive(int32_t& out) const
    {
        if (!HasValue())
            return false;
        out = FirstNumber();
        return out > 0;
    }
};

/// The procedures the program reads with. A procedure that writes goes out
/// through RunWrite, with the way its road settles a lost answer: none can
/// be named here.
enum class ReadingProcedure
{
    FetchOrderInfo,   ///< "PI_KV_FetchOrderInfo", seven outputs
    ExternalCategory  ///< "PS_KV_ExternalCategory", two outputs
};

/// Runs `procedure` with `values`. A failed call shows the web-service box;
/// a procedure error is logged.
CProcedureAnswer RunProcedure(ReadingProcedure procedure, const CProcedureValues& values);

/// The first 16 characters of this computer's full host name, or of its own
/// host name when the full one cannot be had.
wxString WorkStationName();
/// The same from the two names.
wxString WorkStationNameFrom(const wxString& fullHostName, const wxString& hostName);
/// Tests: the name WorkStationName() cuts (empty text: the real host name).
void ReplaceWorkStationHost(const wxString& host);
/// Tests: a computer whose host name is empty.
void ReplaceWorkStationHostWithNone();

/// The status this program last gave the ad or preprint `recordId` (its
/// decimal id): what a close that asks for a revert may take back, and
/// nothing another workstation set. -1 when it gave none, or when it gave
/// it after the first `writesBefore` statuses written here (a close
/// reported before the user's own later change does not take it back).
int32_t StatusWrittenHere(const wxString& recordId, bool preprint,
                          uint64_t writesBefore = std::numeric_limits<uint64_t>::max());
/// How many statuses this program has written so far; any thread.
uint64_t StatusWritesHereSoFar();
/// Remembers a status this program gave an ad or preprint (ChangeAdStatus
/// does so itself).
void RecordStatusWrittenHere(const wxString& recordId, bool preprint, int32_t statusId);

/// Gives ads or preprints a new production status (-1 keeps it) and records
/// the action, as a write to run: done when it answers a positive history
/// id, or -2.
WriteCall ChangeAdStatusCall(const wxString& adIds, int32_t newStatusId, const wxString& comment, int32_t actionId,
                             int32_t adKind, int32_t historyFlag);
/// Records an audit row, settled as `settle` says: landed with its id
/// (FirstNumber) when that is positive.
WriteResult InsertAuditDetail(int32_t userId, int32_t programId, int32_t recordId, const wxString& description,
                              int32_t changeKind, const wxString& oldValue, const wxString& newValue, int32_t columnId,
                              const Settle& settle);
/// Sets the priority of ads through `procedure`: the ids, a parallel list
/// (preprint flags or campaign unit ids), the priority's text and number.
WriteResult UpdatePriority(const char* procedure, const wxString& ids, const wxString& parallelList,
                           const wxString& priorityText, int32_t priority, const Settle& settle);
/// Sets the priority of print ads and preprints.
WriteResult UpdatePrintAdPriority(const wxString& adIds, const wxString& preprintFlags, const wxString& priorityText,
                                  int32_t priority, const Settle& settle);
/// Aborts the preflight of one ad: landed with the history row's id; an
/// answer of 0 (no preflight was left to end) is refused with that output.
WriteResult AbortPreflight(int32_t adId, int32_t preprintFlag, const Settle& settle);
/// Ends an ad's editing session and releases its lock, quietly, settled as
/// `settle` says; landed only with a positive answer, the session's history
/// row (FirstNumber).
WriteResult UpdateSessionAndUnlock(const wxString& adNumber, const wxString& idleTime, bool preprint, bool forced,
                                   const Settle& settle);
