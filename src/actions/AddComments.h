#pragma once
/// A production comment on the selected print ads and preprints, recorded
/// as a production action without a status change.
#include "src/lists/AdReference.h"

#include <wx/string.h>
#include <vector>

/// Records `comment` as action `actionName` for the print ads `ads` (ads in
/// one call, then preprints in another, each id followed by ","). A single
/// row's History page, when showing, gets the entry on top. False when
/// there is nothing to write or a write failed; then "Unable to Update
/// Comments in Database" has been shown (unless the comment was empty).
bool WriteComments(const std::vector<AdReference>& ads, const wxString& comment, const wxString& actionName);

/// OK of the Add Comment dialog: enabled exactly while there is a comment.
inline bool IsAddCommentOkEnabled(const wxString& comment)
{
    return !comment.empty();
}
