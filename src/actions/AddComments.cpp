#include "src/actions/AddComments.h"
#include "Common/Db/PrintAdFields.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "src/actions/ProdActionIds.h"
#include "src/dblayer/HistoryEntries.h"

#include <wx/intl.h>

#include <vector>

namespace
{
// Print-row field of the database id (AoAdInfo.Id or PreprintInfoId).

bool CommentWriteFailed()
{
    ShowDatabaseFailure(_("Unable to Update Comments in Database"), _("Message"), wxOK);
    return false;
}

/// Tells a comment's write that did not land. With the print ads' comment
/// stored, a failure box alone would invite adding it to all of them again,
/// and the print ads would have it twice: the one box of a preprints' write
/// that did not land (refused, or it never left) says which part has it.
/// One that may still land is not invited again either: added again it could
/// stand twice.
bool CommentWriteTold(const WriteResult& result, bool printAdsHaveIt)
{
    if (printAdsHaveIt && result.IsNotLanded())
    {
        ShowMessage(_("Unable to Update Comments in Database for the preprints. The comment is recorded for the print "
                      "ads: add it again to the preprints alone."),
                    _("Message"), wxOK | wxICON_ERROR);
        return false;
    }
    return TellHistoryWrite(result, _("Unable to Update Comments in Database"),
                            printAdsHaveIt ? _("the comment was recorded for the preprints (the print ads have it)")
                                           : _("the comment was recorded"));
}
}  // namespace

bool WriteComments(const std::vector<AdReference>& ads, const wxString& comment, const wxString& actionName,
                   std::vector<AdReference>* recorded)
{
    if (recorded)
        recorded->clear();
    if (comment.empty())
        return false;
    if (ads.empty())
        return CommentWriteFailed();
    const int32_t actionId = ProdActionIdOrNone(actionName);
    wxString adIds, preprints;
    std::vector<AdReference> printAds, preprintAds;
    for (const AdReference& ad : ads)
    {
        wxString id;
        if (!SqlCheckedInt(ad.print.Field(PrintAdField::AdId), id))
            continue;
        (ad.print.preprint ? preprints : adIds) << id << ",";
        (ad.print.preprint ? preprintAds : printAds).push_back(ad);
    }
    // A failed write must not reach the layout applications as a comment
    // that was stored; one whose answer was lost is settled by the history,
    // so that a comment told as failed is not sent again.
    int32_t historyId = 0;
    if (!adIds.empty())
    {
        const WriteResult written = ChangeAdStatusSettled(historyId, adIds, -1, comment, actionId, 0, 1);
        if (!written.IsLanded())
            return CommentWriteTold(written, false);
    }
    if (recorded)
        *recorded = printAds;
    if (!preprints.empty())
    {
        const WriteResult written = ChangeAdStatusSettled(historyId, preprints, -1, comment, actionId, 1, 1);
        if (!written.IsLanded())
            return CommentWriteTold(written, !adIds.empty());
    }
    if (adIds.empty() && preprints.empty())
        return CommentWriteFailed();
    if (recorded)
        recorded->insert(recorded->end(), preprintAds.begin(), preprintAds.end());
    // The page shows the entry as stored, the status it was written at too;
    // a read of it that fails keeps the page as it was (its box says so).
    if (ads.size() == 1)
        if (const auto history = ShownHistoryPage())
            history->AppendLatestHistory(historyId > 0 ? static_cast<unsigned long>(historyId) : 0,
                                         ads.front().print.preprint, ads.front().print.Field(PrintAdField::AdId));
    return true;
}
