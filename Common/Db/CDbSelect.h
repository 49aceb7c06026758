#pragma once
/// One select sent to the service and its answer, with the failure policy
/// every runner of the database layer shares: a failed call or an answer
/// that is not result XML is reported (the box, and the log for a broken
/// answer) and never taken for an empty result.
#include "Common/Db/CResultXml.h"
#include "Common/Db/DbRowReader.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include <wx/string.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

/// How a runner reports a failed call.
enum class DbFailure
{
    ShowBox,  ///< the "Webservice Error" box
    Quiet     ///< nothing shown; the caller decides
};


/// What became of a statement handed to the service.
enum class DbCall
{
    Answered,  ///< an answer came
    Refused,   ///< not sent: the statement holds a NUL (logged)
    Failed     ///< the call failed; the caller reports it by its own rule
};

/// The one way a statement reaches the service's select (or, with
/// `preview`, preview) operation at the preference's URL, as UTF-8. The
/// wrappers carry text only up to its first NUL, so a statement holding one
/// would run cut short: it is refused here, for every caller.
DbCall CallDbSelect(const wxString& sql, std::string& answer, bool preview = false);
class WriteCall;

/// The write operation, for the write runner alone: a statement that writes
/// goes out through RunWrite, with the way its road settles a lost answer.
class CDbWriteOperation
{
    friend class WriteCall;
    /// As CallDbSelect, for the write operation; `updated` is the service's
    /// answer, `status` the wrapper's result.
    static DbCall CallDbWrite(const wxString& sql, bool& updated, int& status);
};

/// Whether the calling thread's last statement through CallDbSelect or
/// CallDbWrite was refused by the service (it answered with a fault): it did
/// not run. False after an answer, and after a failure that may have lost
/// one. A statement a road sends beyond what the service is known to hold
/// (a mark, a read-back, a guarded form) is given up on a refusal, and the
/// road goes on without it.
bool LastDbCallRefused();

/// Whether an answer can be read. One that is not result XML is logged (with
/// `context`, the statement or the reader's name) and, unless `report` is
/// Quiet, reported with the web-service box.
bool AcceptAnswer(const CResultXml& xml, const wxString& context, DbFailure report = DbFailure::ShowBox);

/// Whether every number column read by the calling thread since
/// `refusedBefore` (DbRow::RefusedNumbers) was a whole number. An answer
/// holding one that is none is broken as one that is not result XML is:
/// logged with `context` and the column, reported unless Quiet.
bool AcceptAnswerNumbers(size_t refusedBefore, const wxString& context, DbFailure report = DbFailure::ShowBox);

/// A number the service gave as a text a caller kept (a runner's column, a
/// procedure's output, a row's field), read whole as DbRow::Int reads a
/// column. One that is no whole number is no value: it is logged naming
/// `what` and the text and, unless Quiet, reported with the web-service box;
/// false then, `value` unchanged. An empty text (a NULL column) is none
/// either: a caller to whom NULL means something asks for it first.
bool ReadAnswerInt(const wxString& text, int32_t& value, const wxString& what,
                   DbFailure report = DbFailure::ShowBox);
/// As ReadAnswerInt, for a decimal number ("." as its separator).
bool ReadAnswerDecimal(const wxString& text, double& value, const wxString& what,
                       DbFailure report = DbFailure::ShowBox);
/// As ReadAnswerInt, for a column the service may give as NULL (an empty
/// text), which means `null`.
bool ReadAnswerIntOr(const wxString& text, int32_t null, int32_t& value, const wxString& what,
                     DbFailure report = DbFailure::ShowBox);

/// The name `table` gives the id the service gave as text (ReadAnswerInt,
/// naming `what`); null when the text is empty, no whole number, or names
/// no row.
class ACorvexTable;
const wxString* NameOfAnswerId(const ACorvexTable* table, const wxString& id, const wxString& what,
                               DbFailure report = DbFailure::ShowBox);
/// Selects the production group whose id the service gave as text (none
/// for an empty one): false, told as ReadAnswerInt tells it and with the
/// current group kept, when it is no whole number (or there are no
/// preferences).
class CReadPrefs;
bool SelectAnswerGroup(CReadPrefs* prefs, const wxString& groupId);
/// A procedure's output value as a number (ReadAnswerInt): 0 when it is
/// empty, as for no value, and when it is no whole number, told so.
int32_t OutputNumber(const std::string& value, const wxString& what);

/// Parses an answer obtained elsewhere; a usable one goes to `read`, one that
/// is not result XML, or whose number columns `read` found no numbers, is
/// reported (see AcceptAnswer, AcceptAnswerNumbers) and gives false.
template <class Reader>
bool ReadAnswer(const std::string& answer, const wxString& context, Reader read)
{
    CResultXml xml(answer);
    if (!AcceptAnswer(xml, context))
        return false;
    const size_t refusedBefore = DbRow::RefusedNumbers();
    read(xml);
    return AcceptAnswerNumbers(refusedBefore, context);
}

class CDbSelect
{
public:
    /// Sends `sql` (UTF-8) to the service's select operation at the
    /// preference's URL and parses the answer. True when an answer came that
    /// reads as result XML (possibly without rows).
    bool Run(const wxString& sql, DbFailure report = DbFailure::ShowBox);

    /// After a false Run: whether the call itself failed (no answer).
    bool CallFailed() const { return m_callFailed; }
    /// The parsed answer; valid after a true Run.
    const CResultXml& Result() const { return *m_result; }
    const tinyxml2::XMLElement* FirstRow() const { return m_result ? m_result->FirstRow() : nullptr; }

private:
    std::string m_answer;
    std::unique_ptr<CResultXml> m_result;
    bool m_callFailed = false;
};

/// What the calling thread's statements met so far: a piece of work that
/// compares two readings tells a service that refused a statement (it was
/// reached) from one that gave no answer, and an answer without rows.
struct DbCallTally
{
    unsigned refused = 0;   ///< the service answered with a refusal, or with what is not result XML
    unsigned empty = 0;     ///< selects answered without a row
    unsigned withRows = 0;  ///< selects answered with rows
    bool lastEmpty = false; ///< the last select answered had no row
};
DbCallTally ThreadDbCallTally();
/// Counts a failed call of another operation (the dialect, a procedure) as
/// the statements' failures are counted: `status` is its wrapper's result.
void CountServiceFailure(int status);

