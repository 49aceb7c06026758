#pragma once
/// Column layouts follow the screen: when the user drags a header, the list
/// control reports the dragged column and its new position (command 6100),
/// and the list view moves the column's entry in its layout the same way
/// before it moves the list column itself.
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

/// The same for a column set whose hidden records have no list column.
/// When the list shows every record (`listColumnCount` equals the set's
/// size) the record at `from` moves to `to`. Otherwise the records are found
/// by the headers of list columns `from` and `to` as they read before the
/// move (first match each): the dragged record goes to the index the target
/// record had, in the set without the dragged record, which puts it right
/// after the target when dragged to the right and right before it when
/// dragged to the left, as on screen. False, and the set unchanged, when a
/// header has no record.
template <class Record, class HeaderOf>
bool MoveColumnRecord(std::vector<Record>& set, int listColumnCount, int from, int to,
                      const wxString& fromHeader, const wxString& toHeader, HeaderOf headerOf)
{
    if (listColumnCount == static_cast<int>(set.size()))
        return MoveColumnEntry(set, from, to);
    int dragged = -1;
    int target = -1;
    for (int i = 0; i < static_cast<int>(set.size()) && (dragged < 0 || target < 0); ++i)
    {
        const wxString& header = headerOf(set[i]);
        if (dragged < 0 && header == fromHeader)
            dragged = i;
        if (target < 0 && header == toHeader)
            target = i;
    }
    if (dragged < 0 || target < 0)
        return false;
    Record moved = set[dragged];
    set.erase(set.begin() + dragged);
    set.insert(set.begin() + std::min<size_t>(target, set.size()), std::move(moved));
    return true;
}
