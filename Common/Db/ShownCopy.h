#pragma once
/// A window's copy is not the database: a write made from what a page or a
/// dialog shows (a status, a text, a note, a flag) checks, when the user
/// confirms it, that what is stored is still what the window showed. Where
/// another workstation changed it meanwhile nothing is written: the user is
/// told in one box, and the window shows what is stored now.
///
/// Every such road states its copy here (what the window showed, as texts,
/// and how the same texts are read from the database now) and asks
/// CheckShownCopy before it writes; the check, its box and what a read
/// that fails means are this module's, so no road words them its own way.
/// The read is a statement beyond the road's own, a best effort: when the
/// service refuses it, the road goes on as it did without it. A read that
/// got no answer, or whose wait the user ended, is no value: nothing is
/// written, and the failure box tells it once for the piece of work (it
/// stays quiet after the user's Cancel).
///
/// The check cannot stop a write that was held on its way past its
/// time-out and lands after another workstation's: a road whose write is
/// one statement states a guard too, a condition its WHERE gets that holds
/// only while what is stored is what the window showed, and sends it
/// through RunGuardedWrite; landing late, it changes nothing.
#include "Common/Db/WriteResult.h"

#include <wx/string.h>

#include <functional>
#include <vector>

/// What became of a read of the stored state.
enum class StoredRead
{
    Read,
    Refused,  ///< the service answered that it would not run it
    Failed    ///< no answer came (the service, the time-out, the user's Cancel)
};

/// Fills `stored` with what the database holds now, one text per line, as
/// the copy's `shown` lines are written; quiet (the check tells).
using StoredReader = std::function<StoredRead(std::vector<wxString>& stored)>;

/// What a window showed of the state its write starts from.
struct CShownCopy
{
    /// What changed, as the box names it ("the status of these components").
    wxString what;
    /// Where the user now sees what is stored ("the Components page").
    wxString where;
    /// The lines as the window showed them; their order does not count.
    std::vector<wxString> shown;
    /// The lines the write would leave stored, where it sets a state (none:
    /// not compared): found stored already, there is nothing to write.
    std::vector<wxString> wanted;
    /// The write leaves nothing of it stored (a delete): a lost answer is
    /// settled as landed when nothing is read (SettleByStoredCopy).
    bool clears = false;
    StoredReader read;
    /// A condition on the written table's row that holds only while what is
    /// stored is what the window showed (empty: none): RunGuardedWrite adds
    /// it to the statement's WHERE.
    wxString guard;
};

/// What the check found.
enum class ShownCheck
{
    AsShown,     ///< stored as shown: the write goes on
    Changed,     ///< another workstation changed it: nothing is written
    AsWanted,    ///< another workstation stored what this write would: nothing to write, nothing told
    NotChecked,  ///< the service refused the read: the write goes on as before
    NotRead      ///< no answer came, or the user ended the wait: nothing is written
};

/// The check before a write from `copy`: reads what is stored now and
/// compares it with `copy.shown` (each line once, in any order); Changed is
/// told in the one box, NotRead in the failure box (quiet after a Cancel). `stored` (when given) gets the lines read when
/// Changed, for the window to show what is stored now.
ShownCheck CheckShownCopy(const CShownCopy& copy, std::vector<wxString>* stored = nullptr);
/// Whether the write goes on after the check.
inline bool WriteGoesOn(ShownCheck check)
{
    return check == ShownCheck::AsShown || check == ShownCheck::NotChecked;
}

/// After a write from `copy` whose outcome is not known: reads what is
/// stored once the service answers, also after the user ended the wait, for
/// the window to show it; quiet (the write's box told). False when it could
/// not be read.
bool ReadStoredAfterUnknownWrite(const CShownCopy& copy, std::vector<wxString>& stored);

/// How a write from `copy` whose answer was lost is settled: what is stored
/// is read again and compared with `copy.wanted` (or, for a write that
/// `clears`, found to be nothing); found, it landed, else
/// whether it landed is not known. It is never sent again: another
/// workstation may store its own between the lost answer and a second send,
/// which would undo it.
Settle SettleByStoredCopy(const CShownCopy& copy);

/// What became of a write from a window's copy sent as one guarded statement.
struct GuardedWrite
{
    WriteResult result;
    /// The guard held it back: another workstation changed what the window
    /// showed. Told in the one box; `stored` holds what is stored now.
    bool changedElsewhere = false;
    std::vector<wxString> stored;
};

/// Sends `sql`, which ends with its WHERE (conditions joined by AND), with
/// `copy.guard` added to it, and settles a lost answer by SettleByStoredCopy:
/// held past its time-out and landing after another workstation's write, it
/// changes nothing, and the read-back tells it not known. A service that
/// refuses the guarded form gets the statement as it is (the check before it
/// still held). An answer that the guarded statement changed nothing is read
/// back: another workstation's change is told as such, what this write would
/// leave found stored is landed, anything else stays the refusal it was.
GuardedWrite RunGuardedWrite(const wxString& sql, const CShownCopy& copy);

/// A number read from or written to a column of reals, as the least such
/// column holds it (a 4-byte real: about seven digits), written as the
/// copies' lines compare it. Another value read back than the one written,
/// at that precision, is never taken for it; one the column can only have
/// rounded is not taken for another workstation's.
wxString StoredRealText(double value);
/// The guard that a column of reals `column` (NULL as 0) still holds
/// `value`, at the same precision.
wxString SameStoredRealCondition(const wxString& column, double value);

/// The one box of a copy another workstation changed, and its text.
void TellChangedElsewhere(const wxString& what, const wxString& where);
wxString ChangedElsewhereText(const wxString& what, const wxString& where);

/// A reader of a select: each row's columns `names` (a NULL one as an empty
/// text) joined with "|" make its line.
StoredReader StatementReader(const wxString& sql, std::vector<const char*> names);

/// A reader of a select's first column (whatever its name), a line a row:
/// the road's own read of the state, read again.
StoredReader FirstColumnReader(const wxString& sql);

/// The line a window's values make, as StatementReader makes a row's.
wxString ShownLine(const std::vector<wxString>& values);
