#pragma once
/// A left double-click on the print list opens an ad's newest comment when
/// it hits the "Comments" cell that shows the new-comment marker.
#include <wx/string.h>

#include <functional>
#include <vector>

/// What the double-click does.
enum class CommentClick
{
    Ignore,       ///< nothing at all (a search runs, or no row under the mouse)
    PassOn,       ///< the list's own double-click handling
    ShowComment   ///< the newest comment of the row
};

/// The list column under `x` (list client coordinates), the columns laid
/// out from `-scrollX` with `widths`: the first whose right edge reaches x;
/// widths.size() when x lies right of the last column.
int CommentClickColumn(int x, int scrollX, const std::vector<int>& widths);

/// The decision for a double-click at `x` on list row `row` (-1: none).
/// `headers` are the list's column headers; `imageAt(col)` the row's image
/// in that column; `commentsHeader` the translated "Comments".
CommentClick DecideCommentClick(bool searchRunning, int row, int x, int scrollX, const std::vector<int>& widths,
                                const std::vector<wxString>& headers, const wxString& commentsHeader,
                                const std::function<int(int col)>& imageAt);

/// The statement that reads the "Comments" entries of an ad or preprint
/// (`idText` its database id), newest first, in the service's dialect;
/// empty when the id is not a number.
wxString CommentHistorySql(bool preprint, const wxString& idText, bool oracle);
