#include "src/dialogmodels/CommentMarks.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"

#include <wx/intl.h>

namespace
{
// Print-row field of the database id (AoAdInfo.Id or PreprintInfoId).
}  // namespace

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

MarkAsReadOutcome MarkCommentRead(const AdReference& ad)
{
    if (!ad.IsAd() || !ad.IsPrint())
        return MarkAsReadOutcome::NoRow;
    const wxString sql = MarkAsReadSql(ad.print.preprint, ad.print.Field(PrintAdField::AdId));
    if (sql.empty())
        return MarkAsReadOutcome::Failed;
    // Clearing the marker twice does no harm: a lost answer is settled by a second try.
    const WriteResult marked = RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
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
