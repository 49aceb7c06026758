/*
 * Shows a comment's byte count against the limit, such as 12/255.
 */
#include "src/actions/ChoiceDlgModel.h"

#include "Common/Text/CodePage.h"

wxString CommentCounterText(const wxString& comment)
{
    return wxString::Format("%zu/%d", ToSystemCodePage(comment).size(), kChoiceCommentLimit);
}
