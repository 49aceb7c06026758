#include "src/dialogmodels/CommentMarks.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"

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
    if (sql.empty() || !RunWriteQuery(sql))
        return MarkAsReadOutcome::Failed;
    return MarkAsReadOutcome::Written;
}
