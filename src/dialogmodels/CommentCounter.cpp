/*
 * Formats a comment's byte count against 255 without capping it, as in "300/255".
 */
#include "src/dialogmodels/CommentCounter.h"

#include "Common/Text/CodePage.h"

wxString CommentCounterText(const wxString& comment)
{
    return wxString::Format("%zu/255", ToSystemCodePage(comment).size());
}
