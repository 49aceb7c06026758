/*
 * Clears the new-comment marker of a print ad or preprint, provided the comment the user saw is
 * still the newest. NewestCommentCopy keeps the shown entry together with a way to read it again;
 * MarkCommentRead has that copy checked first, then runs the update from MarkAsReadSql. When the
 * answer to the update is lost, the marker row itself is read back to settle the outcome.
 */
#include "src/dialogmodels/CommentMarks.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Text/MachineForms.h"
#include "src/dblayer/NamedSelects.h"

#include <wx/intl.h>

namespace
{
wxString CommentLine(const CHistoryRow& entry)
{
    // The shown entry and the one read back both go through here, so a change in time, user,
    // workstation or text makes the two lines differ.
    return ShownLine({MachineDateTime(entry.time), wxString::Format("%d", entry.userId), entry.workStation,
                      entry.comments});
}
}  // namespace

CShownCopy NewestCommentCopy(const wxString& commentsSql, const CHistoryRow& newest)
{
    CShownCopy copy;
    copy.what = _("the ad's comments");
    copy.where = _("a double-click on its Comments cell");
    copy.shown = {CommentLine(newest)};
    // The statement is captured by value because the reader runs after this function has returned.
    copy.read = [commentsSql](std::vector<wxString>& stored) {
        std::vector<CHistoryRow> entries;
        bool read = false;
        {
            const CQuietReads quiet;
            read = !commentsSql.empty() && FetchHistoryPane(commentsSql, entries);
        }
        if (!read)
            return LastDbCallRefused() ? StoredRead::Refused : StoredRead::Failed;
        // An empty history still counts as read: `stored` stays empty and so differs from the one
        // shown line.
        stored.clear();
        if (!entries.empty())
            stored.push_back(CommentLine(entries.front()));
        return StoredRead::Read;
    };
    return copy;
}

wxString MarkAsReadSql(bool preprint, const wxString& idText)
{
    wxString id;
    if (!SqlCheckedInt(idText, id))
        return wxString();
    return FillSqlTemplate(preprint ? "UPDATE KV_PREPRINTADLATESTCHANGES SET HISTORYID = NULL, COMMENTHISTORYID = 0 "
                                      "where PREPRINTINFOID = ^1"
                                    : "UPDATE KV_ADLATESTCHANGES SET HISTORYID = NULL, COMMENTHISTORYID = 0 where "
                                      "ADINFOID = ^1",
                           {id});
}

MarkAsReadOutcome MarkCommentRead(const AdReference& ad, const CShownCopy& shown)
{
    if (!ad.IsAd() || !ad.IsPrint())
        return MarkAsReadOutcome::NoRow;
    const wxString sql = MarkAsReadSql(ad.print.preprint, ad.print.Field(PrintAdField::AdId));
    // The empty statement is tested first, so an id that is no number ends here without a read of
    // the comments.
    if (sql.empty() || !WriteGoesOn(CheckShownCopy(shown)))
        return MarkAsReadOutcome::Failed;
    // A lost answer is settled by the marker read back, never by a second
    // try: a comment another workstation adds in between sets the marker
    // again, and a second clear would hide it.
    wxString id;
    // The result can be ignored: MarkAsReadSql has already accepted the same field.
    SqlCheckedInt(ad.print.Field(PrintAdField::AdId), id);
    CShownCopy marker;
    // The cleared state as it reads back: HISTORYID NULL as empty text, COMMENTHISTORYID as 0.
    marker.wanted = {ShownLine({wxString(), "0"})};
    marker.read = StatementReader(
        ad.print.preprint ? "SELECT HISTORYID AS COL1, COMMENTHISTORYID AS COL2 FROM KV_PREPRINTADLATESTCHANGES "
                            "WHERE PREPRINTINFOID = " + id
                          : "SELECT HISTORYID AS COL1, COMMENTHISTORYID AS COL2 FROM KV_ADLATESTCHANGES WHERE "
                            "ADINFOID = " + id,
        {"COL1", "COL2"});
    const WriteResult marked = RunWrite(WriteCall::Statement(sql), SettleByStoredCopy(marker));
    if (marked.IsLanded())
        return MarkAsReadOutcome::Written;
    // A refusal leaves the marker as it was, quietly; the rest is told.
    if (!marked.IsRefused())
    {
        WriteWords words;
        words.whether = _("the comment was marked as read");
        words.lookIn = _("the ad's comment marker");
        TellWrite(marked, words);
    }
    return MarkAsReadOutcome::Failed;
}
