#pragma once
/// One shape for every write the program sends to the service, and one place
/// that tells its outcome.
///
/// A write is landed, not landed (the service refused it, or no byte of it
/// left this computer), or not known (it left and its answer did not come).
/// RunWrite sends it quietly (nothing shown, the log names the failure) and,
/// when its outcome is not known, settles it the one way its road names:
/// sending it again when that does no harm, reading the end state, finding
/// the write's own entry after a mark read before it, or nothing (told "not
/// known"). TellWrite is the one place the user hears of it: nothing for a
/// landed write, the outage box (once per piece of work) for one that never
/// left, the road's words (or the service's) once for a refusal, and one
/// "not known" box naming what to look at for the rest.
#include "Common/Db/CProcedureValues.h"
#include "webservice/CProcOutputPair.h"
#include "webservice/CWsErrorReport.h"

#include <wx/defs.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class Landed
{
    Yes,
    No,
    Unknown  ///< it left and no answer came: it may still land
};

/// Why a write did not land.
enum class NotLanded
{
    Refused,  ///< the service answered that it did not do it (or it was refused here before sending)
    NotSent,  ///< no byte of it left: the service is unreachable, or the work was ended before it
    Lapsed    ///< it left, its answer was lost, and it can no longer land (its deadline passed unread)
};

struct [[nodiscard]] WriteResult
{
    Landed landed = Landed::No;
    NotLanded why = NotLanded::NotSent;  ///< when landed is No
    /// The service's own words for a refusal (UTF-8 bytes), when it gave any.
    std::string serviceWords;
    /// A procedure's output parameters, when it landed with an answer.
    std::vector<CProcOutputPair> outputs;
    /// The outcome came from settling a lost answer, not from the answer.
    bool settled = false;

    static WriteResult Done(std::vector<CProcOutputPair> outputs = {});
    static WriteResult RefusedWith(std::string words);
    static WriteResult NeverSent();
    static WriteResult Lost();

    bool IsLanded() const { return landed == Landed::Yes; }
    bool IsRefused() const { return landed == Landed::No && why == NotLanded::Refused; }
    bool IsNotSent() const { return landed == Landed::No && why == NotLanded::NotSent; }
    bool IsUnknown() const { return landed == Landed::Unknown; }
    /// Not landed, for whatever reason: doing it again does it once.
    bool IsNotLanded() const { return landed == Landed::No; }
    /// The service refused the form that went first (a guard, a deadline)
    /// and this is the plain form's outcome (see the four-part RunWrite).
    bool plainForm = false;

    /// A landed procedure's first output value (empty when none).
    std::string FirstValue() const;
    /// That value as a number, read whole (ReadAnswerInt): 0 when there is
    /// none, and when it is no whole number, which is told as a broken answer.
    int32_t FirstNumber() const;
    /// Whether a landed procedure answered a first value.
    bool HasValue() const { return IsLanded() && !outputs.empty(); }
};

/// Whether a statement ran and the service answered that it changed no row
/// (its guard held it back, or what it removes was gone already): refused
/// by its answer, not by the service.
bool AnsweredUnchanged(const WriteResult& r);

/// The result of a typed request's wrapper: `status` is its return, `report`
/// the service's error report when the request has one. For the layer that
/// sends typed requests (mails, restart, revert, preflight, password reset,
/// long texts) through WriteCall::Request.
WriteResult WriteResultOf(int status, const CWsErrorReport* report = nullptr);

class Settle;

/// What one write sends.
class WriteCall
{
public:
    /// An INSERT, UPDATE or DELETE. An answer that it did nothing ("not
    /// updated") is a refusal.
    static WriteCall Statement(const wxString& sql);
    /// A stored procedure with its values, asking for `outputParameters`
    /// outputs. The service's error report is a refusal in its words.
    static WriteCall Procedure(const char* name, int outputParameters, const CProcedureValues& values);
    /// A typed request: `send` makes the call and returns WriteResultOf its
    /// wrapper. `name` names it in the log.
    static WriteCall Request(const char* name, std::function<WriteResult()> send);

    /// Whether an answer means it was done: a procedure whose output says
    /// it did not (a sentinel) is refused by its answer. By default any
    /// answer without the service's error is done.
    WriteCall& DoneWhen(std::function<bool(const WriteResult&)> done);
    /// Asked by the runner just before each send, after the mark its settling
    /// reads: false, it is not sent (NotSent), as a write that needs what
    /// the mark's read could not tell.
    WriteCall& SentOnlyIf(std::function<bool()> ready);

    const wxString& Name() const { return m_name; }

private:
    // Only the runner sends: every write goes out with the way its road
    // settles a lost answer.
    friend WriteResult RunWrite(const WriteCall& call, const Settle& settle);
    /// Sends it once, quietly: the log names a failure, no box is shown.
    WriteResult SendOnce() const;
    static WriteResult SendStatement(const wxString& sql);

    wxString m_name;
    std::function<WriteResult()> m_send;
    std::function<bool(const WriteResult&)> m_done;
    std::function<bool()> m_ready;
};

/// What a read of the end state found.
enum class EndState
{
    There,     ///< the write's effect is in the database
    NotThere,  ///< it is not (yet)
    Unread     ///< the read failed: nothing is known
};

/// How a road settles a write whose answer was lost. Every write names one.
class Settle
{
public:
    /// Sending it again does no harm (a delete of named rows, setting a value
    /// that nobody else sets): the second send's outcome settles the first;
    /// a second that finds nothing left to change finds the first's work.
    /// It goes out even after the user ended the work's wait.
    static Settle SendAgain();
    /// The end state read back. Found: landed. Not found: it may still be on
    /// its way, so not known.
    static Settle ReadEndState(std::function<EndState()> read);
    /// The write carries a deadline after which it does nothing, and its
    /// call gave up only after that: the end state read back is final.
    /// Found: landed; not found: it never will (Lapsed).
    static Settle ReadPastDeadline(std::function<EndState()> read);
    /// The write's own entry, found after a mark read before the write (the
    /// history's newest id). The mark is a best effort: when it cannot be
    /// read the write still goes, and a lost answer is not known. `find`
    /// gets the mark; found: landed, not found: not known.
    static Settle OwnEntryAfterMark(std::function<wxString()> mark, std::function<EndState(const wxString& mark)> find);
    /// Nothing can tell (a mail, a password reset): a lost answer is told
    /// "not known".
    static Settle None();

    enum class Kind
    {
        SendAgain,
        ReadEndState,
        ReadPastDeadline,
        OwnEntryAfterMark,
        None
    };
    Kind GetKind() const { return m_kind; }

private:
    friend WriteResult RunWrite(const WriteCall& call, const Settle& settle);
    friend WriteResult RunWrite(const WriteCall& added, const Settle& addedSettle, const WriteCall& plain,
                                const Settle& plainSettle);
    explicit Settle(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    std::function<EndState()> m_read;
    std::function<wxString()> m_mark;
    std::function<EndState(const wxString&)> m_find;
};

/// Sends `call` and settles a lost answer as `settle` says. Quiet: nothing
/// is shown (TellWrite tells); failures of the settling reads are only logged.
WriteResult RunWrite(const WriteCall& call, const Settle& settle);
/// A write in a form that goes beyond what the service is known to hold (a
/// deadline, a guard) with the plain form to send when the service refuses
/// the added one: the refusal costs only what the form added.
WriteResult RunWrite(const WriteCall& added, const Settle& addedSettle, const WriteCall& plain,
                     const Settle& plainSettle);

/// The road's words for its outcome.
struct WriteWords
{
    /// Told when the write was refused; empty: the service's own words
    /// (or, when it gave none, the outage box's text).
    wxString refused;
    /// What may have been done, for the "not known" box: "the comment was
    /// recorded" gives "… whether the comment was recorded is not known …".
    wxString whether;
    /// Where to look before doing it again ("the ad's history").
    wxString lookIn;
    /// For a write no list shows, a whole sentence of what to check before
    /// doing it again, told instead of "Look in …" ("Try to log in with the
    /// new password before setting it again.").
    wxString checkFirst;
    /// The refusal box's caption and buttons.
    wxString caption = "Message";
    long style = wxOK | wxCENTRE;
};

/// Tells `result` once, as the class comment says; true when it landed.
bool TellWrite(const WriteResult& result, const WriteWords& words);
/// The one "not known" box, for a protocol that builds its own outcome
/// (a lock, a session's end, a saved search) from a write whose answer was
/// lost: `whether` and `lookIn` as in WriteWords.
void TellNotKnown(const wxString& whether, const wxString& lookIn);
/// The text of that box.
wxString NotKnownText(const wxString& whether, const wxString& lookIn);
/// The same box for a write no list shows: `checkFirst` is the whole
/// sentence of what to check before doing it again.
void TellNotKnownCheckingFirst(const wxString& whether, const wxString& checkFirst);
wxString NotKnownTextCheckingFirst(const wxString& whether, const wxString& checkFirst);
