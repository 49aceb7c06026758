#include "src/dialogmodels/CommentMarks.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Session/IAdListAccess.h"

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

MarkAsReadOutcome MarkSelectedCommentRead()
{
    std::shared_ptr<IAdListAccess> lists = IAdListAccess::Instance();
    const int row = lists->GetFirstSelected();
    if (row < 0)
        return MarkAsReadOutcome::NoRow;
    const wxString sql = MarkAsReadSql(lists->IsPreprint(row), lists->GetColumnText(row, PrintAdField::AdId));
    if (sql.empty() || !RunWriteQuery(sql))
        return MarkAsReadOutcome::Failed;
    lists->ClearCommentMarker(row);
    return MarkAsReadOutcome::Written;
}
