#pragma once
/// The new-comment marker of a print ad or preprint: the latest-changes row
/// that points at its newest unread comment.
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

/// Clears the marker of the print ad or preprint `ad` in the database.
MarkAsReadOutcome MarkCommentRead(const AdReference& ad);
