#pragma once
/// The entries of "Set as Default Search": "None", today and the next seven
/// days (their ">" an "=" while the to-do searches go by publication date),
/// then the user's saved searches; which entry a stored default selects, and
/// what storing an entry writes.
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

/// The nine fixed entries and the saved searches' names after them.
std::vector<wxString> BuildDefaultSearchChoices(const wxDateTime& today, bool pubDate,
                                                const std::vector<wxString>& savedSearchNames);

/// The entry the stored default selects (-1: none, for a number beyond the
/// list). A whole number is an index and leaves `defaultSearchIndex` alone;
/// a name found sets it to its index; anything else selects "None" and sets 0.
int SelectStoredDefaultSearch(const wxString& stored, const std::vector<wxString>& entries,
                              int32_t& defaultSearchIndex);

/// What the entry at `index` is stored as: its index up to 8, else its text.
wxString DefaultSearchValue(int index, const wxString& entryText);

/// Stores the entry at `index` as the user's default search unless it is
/// the one stored last (`DefaultSearchIndex`); true when it was sent.
bool SaveDefaultSearch(int index, const wxString& entryText);
