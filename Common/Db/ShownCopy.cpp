/*
 * Compares the text lines a window displayed with the lines the database holds now, before, during
 * and after a write. The two reader factories turn a select into such lines, and the check, the
 * settling of lost answers and the guarded write all fetch them through `copy.read`. A caller runs
 * CheckShownCopy first, then sends its statement through RunGuardedWrite, which builds its own
 * settling from the same copy. The real-number helpers give lines and guards a matching precision.
 */
#include "Common/Db/ShownCopy.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CUtils.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/translation.h>

#include <algorithm>
#include <cmath>

ShownCheck CheckShownCopy(const CShownCopy& copy, std::vector<wxString>* stored)
{
    std::vector<wxString> now;
    // A copy without a reader counts as refused, so the write goes on unchecked.
    switch (copy.read ? copy.read(now) : StoredRead::Refused)
    {
    case StoredRead::Refused:
        KVLOG("What is stored could not be compared with what was shown: the service refused the read", copy.what);
        return ShownCheck::NotChecked;
    case StoredRead::Failed:
        // No answer is no value: a write made as if it had been checked could
        // undo another workstation's. The user's Cancel ends the work quietly.
        KVLOG("What is stored could not be compared with what was shown, so nothing was written: the read got no "
              "answer",
              copy.what);
        ShowWebserviceError();
        return ShownCheck::NotRead;
    case StoredRead::Read:
        break;
    }
    std::vector<wxString> shown = copy.shown;
    std::vector<wxString> wanted = copy.wanted;
    // Sorting makes order irrelevant but keeps duplicates: two equal lines shown against one
    // stored is a change.
    std::sort(shown.begin(), shown.end());
    std::sort(wanted.begin(), wanted.end());
    std::sort(now.begin(), now.end());
    if (shown == now)
        return ShownCheck::AsShown;
    if (!wanted.empty() && wanted == now)
        return ShownCheck::AsWanted;
    // `now` is sorted by this point, so the caller gets the lines in sorted order, not in the
    // order read.
    KVLOG("Another workstation changed what a window showed; nothing was written", copy.what);
    if (stored)
        *stored = now;
    TellChangedElsewhere(copy.what, copy.where);
    return ShownCheck::Changed;
}

bool ReadStoredAfterUnknownWrite(const CShownCopy& copy, std::vector<wxString>& stored)
{
    // Has to stay alive until the read below returns.
    const CWsSettlingCalls settling;
    return copy.read && copy.read(stored) == StoredRead::Read;
}

Settle SettleByStoredCopy(const CShownCopy& copy)
{
    // The copy is captured by value because the settling may run after the caller's own copy is
    // gone.
    return Settle::ReadEndState([copy] {
        std::vector<wxString> now;
        // An empty `wanted` proves nothing unless the write clears; then reading no lines means it
        // landed.
        if ((copy.wanted.empty() && !copy.clears) || !copy.read || copy.read(now) != StoredRead::Read)
            return EndState::Unread;
        std::vector<wxString> wanted = copy.wanted;
        std::sort(wanted.begin(), wanted.end());
        std::sort(now.begin(), now.end());
        return now == wanted ? EndState::There : EndState::NotThere;
    });
}

GuardedWrite RunGuardedWrite(const wxString& sql, const CShownCopy& copy)
{
    GuardedWrite out;
    const Settle settle = SettleByStoredCopy(copy);
    if (copy.guard.empty())
    {
        out.result = RunWrite(WriteCall::Statement(sql), settle);
        return out;
    }
    // AND binds tighter than OR: with a WHERE of "a OR b" the guard would restrict only b, so such
    // conditions need parentheses.
    out.result = RunWrite(WriteCall::Statement(sql + " AND " + copy.guard), settle, WriteCall::Statement(sql), settle);
    // After the plain form ran, an unchanged answer can't be blamed on the guard.
    if (out.result.plainForm || !AnsweredUnchanged(out.result))
        return out;
    // The service ran it and changed nothing: the guard may have held it back.
    std::vector<wxString> now;
    if (!copy.read || copy.read(now) != StoredRead::Read)
        return out;
    std::vector<wxString> shown = copy.shown;
    std::vector<wxString> wanted = copy.wanted;
    std::sort(shown.begin(), shown.end());
    std::sort(wanted.begin(), wanted.end());
    std::sort(now.begin(), now.end());
    // Tested before `shown`, so a write that would leave everything as displayed counts as done,
    // not as refused.
    if ((!wanted.empty() || copy.clears) && now == wanted)
    {
        out.result = WriteResult::Done();
        return out;
    }
    if (now == shown)
        return out;
    KVLOG("Another workstation changed what a window showed; the guarded write changed nothing", copy.what);
    out.changedElsewhere = true;
    out.stored = now;
    TellChangedElsewhere(copy.what, copy.where);
    return out;
}

namespace
{
/// A 4-byte real's precision: its values are 2^-23 of their size apart.
constexpr double kRealStep = 1.0 / 8388608.0;
}  // namespace

wxString StoredRealText(double value)
{
    wxString text;
    // Infinities, NaN and sizes from 3.0e38 up, close to a 4-byte real's limit of about 3.4e38,
    // take the raw form.
    if (std::isfinite(value) && std::fabs(value) < 3.0e38)
        return DoubleToString8(text, value);
    return DoubleToString8Raw(text, value);
}

wxString SameStoredRealCondition(const wxString& column, double value)
{
    // Two values the lines take for the same differ by at most one step of
    // a real, and by the last of eight decimals; the guard allows two.
    const double tolerance = std::ceil((std::fabs(value) * 2 * kRealStep + 2e-8) * 1e8) / 1e8;
    wxString valueText, toleranceText;
    DoubleToString8Raw(valueText, value);
    DoubleToString8Raw(toleranceText, tolerance);
    return "ABS(COALESCE(" + column + ", 0) - " + valueText + ") <= " + toleranceText;
}

wxString ChangedElsewhereText(const wxString& what, const wxString& where)
{
    return wxString::Format(wxGetTranslation("Another workstation changed %s since it was shown, so nothing was "
                                             "written; %s now shows what is stored."),
                            what, where);
}

void TellChangedElsewhere(const wxString& what, const wxString& where)
{
    ShowMessage(ChangedElsewhereText(what, where), wxGetTranslation("Information Alert"), wxOK | wxICON_INFORMATION);
}

wxString ShownLine(const std::vector<wxString>& values)
{
    wxString line;
    // Empty values keep their place: "a", "" and "c" give "a||c".
    for (size_t i = 0; i < values.size(); ++i)
        line << (i ? "|" : "") << values[i];
    return line;
}

StoredReader FirstColumnReader(const wxString& sql)
{
    return [sql](std::vector<wxString>& stored) {
        std::vector<wxString> values;
        bool read = false;
        {
            const CQuietReads quiet;
            read = RunListQuery(sql, values);
        }
        // Asked right after the query, before another database call can replace the answer;
        // `stored` stays untouched on failure.
        if (!read)
            return LastDbCallRefused() ? StoredRead::Refused : StoredRead::Failed;
        stored = values;
        return StoredRead::Read;
    };
}

StoredReader StatementReader(const wxString& sql, std::vector<const char*> names)
{
    // Only the pointers in `names` are kept, so the texts must outlive the reader, as string
    // literals do.
    return [sql, names = std::move(names)](std::vector<wxString>& stored) {
        std::vector<std::vector<wxString>> columns;
        bool read = false;
        {
            const CQuietReads quiet;
            read = RunNColumnQuery(sql, names, columns);
        }
        if (!read)
            return LastDbCallRefused() ? StoredRead::Refused : StoredRead::Failed;
        stored.clear();
        // Columns are turned into rows: {1,2} and {A,B} become "1|A" and "2|B". The first column
        // sets the row count.
        const size_t rows = columns.empty() ? 0 : columns.front().size();
        for (size_t row = 0; row < rows; ++row)
        {
            std::vector<wxString> values;
            for (const std::vector<wxString>& column : columns)
                values.push_back(row < column.size() ? column[row] : wxString());
            stored.push_back(ShownLine(values));
        }
        return StoredRead::Read;
    };
}
