#include "src/printlist/CommentDoubleClick.h"

#include "Common/Db/SqlText.h"
#include "src/printlist/PrintListData.h"

int CommentClickColumn(int x, int scrollX, const std::vector<int>& widths)
{
    int right = -scrollX;
    for (size_t col = 0; col < widths.size(); ++col)
    {
        right += widths[col];
        if (right >= x)
            return static_cast<int>(col);
    }
    return static_cast<int>(widths.size());
}

CommentClick DecideCommentClick(bool searchRunning, int row, int x, int scrollX, const std::vector<int>& widths,
                                const std::vector<wxString>& headers, const wxString& commentsHeader,
                                const std::function<int(int col)>& imageAt)
{
    if (searchRunning || row < 0)
        return CommentClick::Ignore;
    const int col = CommentClickColumn(x, scrollX, widths);
    if (col >= static_cast<int>(headers.size()) || headers[col] != commentsHeader)
        return CommentClick::PassOn;
    return imageAt && imageAt(col) == kPrintImgComment ? CommentClick::ShowComment : CommentClick::PassOn;
}

wxString CommentHistorySql(bool preprint, const wxString& idText, bool oracle)
{
    wxString id;
    if (!SqlCheckedInt(idText, id))
        return wxString();
    if (preprint)
        return "SELECT AOPREPRINTINFO.PrePrintNumber AS COL1, KV_AOPREPRINTHISTORY.REVISIONNO AS COL2, "
               "KV_AOPREPRINTHISTORY.USERID AS COL5, KV_AOPREPRINTHISTORY.WORKSTATIONADDRESS AS COL6, "
               "AOPRODACTION.Name AS COL7, " +
               wxString(oracle ? "TO_CHAR(KV_AOPREPRINTHISTORY.TIMESTAMP, 'yyyy-mm-dd hh24:mi:ss') AS COL8"
                               : "Convert(varchar(20), KV_AOPREPRINTHISTORY.TIMESTAMP, 120) AS COL8") +
               ", KV_AOPREPRINTHISTORY.REASON AS COL9, KV_AOPREPRINTHISTORY.CUSTOMERID AS COL10, "
               "KV_AOPREPRINTHISTORY.PrevProdStatusId AS COL11, KV_AOPREPRINTHISTORY.NewProdStatusId AS COL12 "
               "FROM KV_AOPREPRINTHISTORY,AOPREPRINTINFO, AOPRODACTION WHERE KV_AOPREPRINTHISTORY.PreprintInfoID = "
               "AOPREPRINTINFO.ID AND AOPRODACTION.Id = KV_AOPREPRINTHISTORY.ActionId AND AOPRODACTION.Program = 161 "
               "AND AOPREPRINTINFO.ID = " +
               id + " AND AOPRODACTION.NAME = 'Comments' Order by KV_AOPREPRINTHISTORY.ID desc";
    return "SELECT A.ADNUMBER as COL1, H.REVISIONNO as COL2, H.USERID as COL5, H.WORKSTATIONADDRESS as COL6, "
           "H.ACTION as COL7," +
           wxString(oracle ? "TO_CHAR(H.TIMESTAMP, 'yyyy-mm-dd hh24:mi:ss') as COL8"
                           : "Convert(varchar(20), H.TIMESTAMP, 120) as COL8") +
           ", H.REASON as COL9,H.CUSTOMERID as COL10,MH.PrevProdStatusId AS COL11, MH.NewProdStatusId AS COL12 "
           " FROM AOADHISTORY H INNER JOIN AOADINFO A on H.AdInfoID = A.ID INNER JOIN AoAdContent C ON C.AdInfoID = "
           "A.ID AND C.VersionNum = 1 AND (H.RevisionNo = C.VersionNum OR H.RevisionNo IS NULL) left outer join "
           "KV_AOADHISTORY MH on MH.aoadhistoryid = H.Id where A.ID =" +
           id + " AND  H.ACTION = 'Comments'  Order by H.Id desc ";
}
