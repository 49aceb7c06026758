#pragma once
/// Column layouts follow the screen: when the user drags a header, the list
/// control reports the dragged column and its new position (command 6100),
/// and the list view moves the column's entry in its layout the same way
/// before it moves the list column itself.
#include "Common/Prefs/CListColumn.h"

#include <wx/string.h>
#include <algorithm>
#include <vector>

/// Moves entry `from` to index `to`, counted once the entry has been taken
/// out (so the entry ends up at `to`). False, and nothing changed, when
/// either index is outside the layout.
template <class Entry>
bool MoveColumnEntry(std::vector<Entry>& entries, int from, int to)
{
    const int count = static_cast<int>(entries.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    Entry moved = entries[from];
    entries.erase(entries.begin() + from);
    entries.insert(entries.begin() + to, std::move(moved));
    return true;
}

/// The same for a column set (print, internet or all-ads list) whose hidden
/// records have no list column. When the list shows every record
/// (`listColumnCount` equals the set's size) the record at `from` moves to
/// `to`. Otherwise the records are found by the headers of list columns
/// `from` and `to` as they read before the move (first match each): the
/// dragged record goes to the index the target record had, in the set
/// without the dragged record, which puts it right after the target when
/// dragged to the right and right before it when dragged to the left, as on
/// screen. False, and the set unchanged, when a header has no record.
bool MoveColumnRecord(std::vector<CListColumn>& set, int listColumnCount, int from, int to,
                      const wxString& fromHeader, const wxString& toHeader);
