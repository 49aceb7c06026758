#pragma once
/// What every named database operation shares: the dialect decision, the
/// query-log entry, the select shape and the stored-procedure result rules.
/// The operations themselves keep no state; each call is one request.
#include "Common/Db/StoredProcedures.h"
#include <wx/string.h>
#include <cstdint>
#include <string>

/// Asks the service which database runs behind it: `isOracle` true for
/// Oracle, false for SQL Server. A failed call shows the web-service box and
/// returns false with `isOracle` untouched: the dialect is not known.
bool IsOracleDatabase(bool& isOracle);

/// The query-log entry of a named operation (label ending in " Query ", the
/// statement as sent); written only while query logging is switched on.
void LogQueryEntry(const wxString& label, const wxString& sql);

/// Sends a select (the preview select when `preview`) and gives the result
/// XML in `answer`. A failed call shows the web-service box and returns false
/// with `answer` empty.
bool SendNamedSelect(const wxString& sql, std::string& answer, bool preview = false);

/// The select shape: log entry, call, and the answer handed to `parse`
/// (a reader of the result XML). False after a failed call, outputs untouched;
/// otherwise what the reader says (an answer that is not result XML is
/// reported by the reader and counts as a failure).
template <class Reader>
bool RunNamedSelect(const wxString& label, const wxString& sql, Reader parse, bool preview = false)
{
    LogQueryEntry(label, sql);
    std::string answer;
    if (!SendNamedSelect(sql, answer, preview))
        return false;
    return parse(answer);
}

/// The usual result of a procedure that answers an id: when a value came
/// back `id` gets it and the result is whether it is positive; without one
/// (failed call, error reported by the service, no output) `id` is untouched
/// and the result is false.
bool UsualProcedureResult(const CProcedureAnswer& answer, int32_t& id);

/// The output at `position` (0 first) as text, or empty when the answer
/// holds fewer outputs or the call failed.
wxString ProcedureOutputText(const CProcedureAnswer& answer, size_t position);
/// Whether the answer holds an output at `position`.
bool HasProcedureOutput(const CProcedureAnswer& answer, size_t position);
