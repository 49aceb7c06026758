#pragma once
/// A production comment on the selected print ads and preprints, recorded
/// as a production action without a status change.
#include "src/lists/AdReference.h"

#include <wx/string.h>
#include <vector>

/// Records `comment` as action `actionName` for the print ads `ads` (ads in
/// one call, then preprints in another, each id followed by ","). A single
/// row's History page, when showing, gets the entry on top. False when
/// there is nothing to write or a write did not land; then "Unable to
/// Update Comments in Database" has been shown (unless the comment was
/// empty), or the outage box for a write that never left.
/// When the ads' write landed and the preprints' failed, the user is told
/// that the print ads have it, so that adding it again goes to the
/// preprints alone. A write whose answer was lost and which the history
/// does not have may still land: that is told as not known, without
/// inviting it again. `recorded`, when given, gets the ads whose comment is
/// stored: all, none, or the print ads alone.
bool WriteComments(const std::vector<AdReference>& ads, const wxString& comment, const wxString& actionName,
                   std::vector<AdReference>* recorded = nullptr);

/// OK of the Add Comment dialog: enabled exactly while there is a comment.
inline bool IsAddCommentOkEnabled(const wxString& comment)
{
    return !comment.empty();
}
