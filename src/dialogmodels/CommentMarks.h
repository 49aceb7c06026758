#pragma once
/// The new-comment marker of a print ad or preprint: the latest-changes row
/// that points at its newest unread comment.
#include "Common/Db/CHistoryRow.h"
#include "Common/Db/ShownCopy.h"
#include "src/lists/AdReference.h"

#include <wx/string.h>

/// The update that clears the marker of ad or preprint `idText` (checked
/// to be a number; empty text when it isn't).
wxString MarkAsReadSql(bool preprint, const wxString& idText);

enum class MarkAsReadOutcome
{
    NoRow,    ///< no print ad named: nothing written
    Written,  ///< the marker is cleared in the database; the list clears its row's
    Failed    ///< the update did not go through; the marker stays
};

/// What the comment window showed: `newest`, the first entry `commentsSql`
/// read (newest first). Read again when the user marks it read, a comment
/// another workstation added since is the one the marker points at.
CShownCopy NewestCommentCopy(const wxString& commentsSql, const CHistoryRow& newest);

/// Clears the marker of the print ad or preprint `ad` in the database,
/// while its newest comment is still the one `shown`: a newer one keeps its
/// marker, and the user is told.
MarkAsReadOutcome MarkCommentRead(const AdReference& ad, const CShownCopy& shown);
